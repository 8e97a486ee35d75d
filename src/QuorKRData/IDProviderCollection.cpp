/*
 * Keeps the provider objects of list-based value types in step with their lists. LoadProviders
 * resolves the type name to its schema through the class broker, takes the entries from the caller
 * or from the reader, and compares them with the IDs the project's register already knows. New
 * entries gain a provider, known ones are refreshed, and those no longer listed go.
 */
#include "IDProviderCollection.h"

#include "KRIDProvider.h"
#include "KRXMLObject.h"
#include "IKRProject.h"
#include "KRObjectVec.h"

#include "IHWInfoDB.h"

#include "IQuorItemIDDef.h"
#include "IItemRegister.h"
#include "ListObject.h"
#include "ObjectIDSchema.h"
#include "QuorClassBroker.h"

#include <set>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// The named lists of the hardware database in use; none without one.
bool ReadDatabaseList(const QString& name, std::vector<TIDListEntry>& entries, quint32& number)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (!db)
        return false;
    TObjectsList list(nullptr, QStringLiteral("IDDPRV_LdPrvs_Tmp"));
    if (!db->ListNamedIDs(name, &list, &number))
        return false;
    // Cleared only after the database has answered, so a failed read leaves the caller's entries
    // as they were.
    entries.clear();
    for (const TListObject& entry : list)
        entries.push_back({quint32(entry.GetValue()), entry.Caption(), nullptr});
    return true;
}

TIDProviderCollection::TListReader& ListReader()
{
    // One reader serves all collections; returning a reference lets SetListReader replace it in
    // place.
    static TIDProviderCollection::TListReader reader = &ReadDatabaseList;
    return reader;
}

} // namespace

TIDProviderCollection::TIDProviderCollection(IBlockObject* parent, quint32 id) : TKRObject(parent, id, false, 0) {}

TIDProviderCollection::~TIDProviderCollection()
{
    // The vectors go while this object, their parent, is still a whole TIDProviderCollection.
    m_vectors.clear();
}

void TIDProviderCollection::SetListReader(TListReader reader)
{
    ListReader() = reader ? std::move(reader) : TListReader(&ReadDatabaseList);
}

TKRObjectVec* TIDProviderCollection::GetVector(quint32 key) const
{
    // find, unlike the index operator, leaves no empty slot behind for an unknown key.
    const auto it = m_vectors.find(key);
    return it == m_vectors.end() ? nullptr : it->second.get();
}

TKRObjectVec* TIDProviderCollection::FindOrCreateVector(quint32 key)
{
    std::unique_ptr<TKRObjectVec>& vector = m_vectors[key];
    if (!vector)
        vector = std::make_unique<TKRObjectVec>(&TKRIDProvider::ClassID, this, key, u"Vector", 0);
    return vector.get();
}

void TIDProviderCollection::LoadProviders(const QString& listName, const QString& typeName,
                                          const std::vector<TIDListEntry>* items)
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    auto* def = broker ? dynamic_cast<IQuorItemIDDef*>(broker->GetDataTypeDef(typeName)) : nullptr;
    const TObjectIDSchema* schema = def ? def->GetSchema() : nullptr;
    if (!schema)
        return;
    IKRProject* project = GetProject();
    IItemRegister* reg = project ? project->AsIR() : nullptr;

    std::vector<TIDListEntry> entries;
    quint32 listNumber = 0;
    if (items)
        entries = *items;
    // Even with given items the list is read when the schema number is 0, because the list's
    // number then becomes the key; the entries read along with it are dropped.
    if (!items || schema->SchemaKey == 0) {
        std::vector<TIDListEntry> read;
        if (ListReader() && ListReader()(listName, read, listNumber) && !items)
            entries = std::move(read);
    }
    const quint32 key = schema->SchemaKey != 0 ? schema->SchemaKey : listNumber;

    // The IDs the project provides for the schema already, ours among them.
    std::set<quint32> oldIDs;
    if (reg) {
        TObjectsList held(nullptr, QStringLiteral("IDDPRV_LdPrvs_OldIDs"));
        reg->GetProviderEntries(schema, held);
        for (const TListObject& entry : held)
            oldIDs.insert(quint32(entry.GetValue()));
    }
    TKRObjectVec* vector = FindOrCreateVector(key);
    std::set<quint32> listed;
    for (const TIDListEntry& entry : entries) {
        listed.insert(entry.Number);
        // An ID the project already provides gets no second provider, even if the existing one
        // lives outside this vector. A number listed twice also ends here the second time.
        if (oldIDs.count(entry.Number)) {
            if (auto* provider = dynamic_cast<TKRIDProvider*>(vector->GetByID(entry.Number)))
                provider->RefreshDefinition(1);
            continue;
        }
        // An entry named like an XML class takes its attributes from it (the TFT lists' sizes and limits).
        auto* provider = TKRXMLObject::HasXMLClassDefinition(entry.Text)
                             ? new TKRIDProvider(TKRIDProvider::TNamed{}, vector, entry.Text, entry.Number, reg,
                                                 schema, entry.Object)
                             : new TKRIDProvider(vector, entry.Text, entry.Number, reg, schema, entry.Object);
        vector->InsertElem(quint32(-1), provider, false);
        oldIDs.insert(entry.Number);
    }
    // With 1, 2 and 3 provided before and 1, 2 and 4 listed now, 4 is new by this point, 1 and 2
    // are refreshed and 3 is deleted. An ID held outside this vector is not found and stays.
    for (quint32 id : oldIDs) {
        if (listed.count(id))
            continue;
        if (IKRObject* provider = vector->GetByID(id))
            vector->Delete(provider->AsBO());
    }
}

void TIDProviderCollection::ReloadProviders()
{
    UpdateHWData(0, 0);
}

} // namespace Krd_ns
