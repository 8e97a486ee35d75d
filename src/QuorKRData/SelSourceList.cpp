/*
 * Keeps a labelled, numbered list of source entries and finds entries by the audio values they
 * hold. The number follows the life of the list: drawn in InitNew, activated in AfterLoading for a
 * loaded list and released in BeforeDelete. Streaming writes the label as a values block and then
 * the entries as a named child. Both lookups walk the entries in order, so of several equal
 * entries the first is returned.
 */
#include "SelSourceList.h"

#include "AudioID.h"
#include "IDSchemes.h"
#include "IKRProject.h"
#include "SelSource.h"

#include "BOBaseVector.h"
#include "BlockFilter.h"
#include "ItemIDProvider.h"
#include "ObjectIDSchema.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TSelSourceList::ClassID{0x83695422, 0x9D38, 0x4CAD, 0xA2, 0xF1, 0x06,
                                           0x0E,       0x66,   0x15,   0xE9, 0xC1};

// The schema is looked up on the first call and the result is kept for later ones, so all lists
// share it.
const TObjectIDSchema& TSelSourceList::Schema()
{
    static const TObjectIDSchema* schema = FindIDSchema(76, QStringLiteral("Selector Source List"));
    return *schema;
}

TSelSourceList::TSelSourceList(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"SELLIST");
    IKRProject* project = GetProject();
    auto* vector = dynamic_cast<IBOBaseVector*>(parent);
    // The ID space comes from the vector the list is created in; under another kind of parent it
    // is null, as is the project argument when there is no project.
    m_itemID = std::make_unique<TItemIDProvider>(AsBO(), nullptr, project ? project->AsIR() : nullptr,
                                                 &Schema(), vector ? vector->GetIDSpace() : nullptr);
    m_sources = std::make_unique<TKRObjectVec>(&TSelSource::ClassID, AsBO(), SourcesID, u"SelSource", 0);
}

TSelSourceList::~TSelSourceList()
{
    // The entries point back at the list.
    m_sources.reset();
    // Goes after the entries, so the ID provider still exists while they are destroyed.
    m_itemID.reset();
}

qint16 TSelSourceList::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    EndIOBlock(values);
    // With bffValuesOnly the label alone is streamed and the entries are left out.
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* sources = m_sources.get();
        filter->DoIONamedBO(u"&SelSources", sources, SourcesID);
    }
    return state;
}

void TSelSourceList::InitNew()
{
    TKRObject::InitNew();
    m_itemID->AssignNewID();
}

void TSelSourceList::BeforeDelete()
{
    m_itemID->Release();
    TKRObject::BeforeDelete();
}

void TSelSourceList::AfterLoading(TBlockFilter* filter)
{
    TKRObject::AfterLoading(filter);
    // A loaded number is not drawn anew: it only has to be found by its references.
    m_itemID->Activate();
}

IItemIDProvider* TSelSourceList::GetItemIDProvider()
{
    return m_itemID.get();
}

void TSelSourceList::AssignFrom(IQuorEditObject* source)
{
    auto* other = dynamic_cast<TSelSourceList*>(source);
    // The test for the list itself also keeps the loop below finite: appending to the list being
    // read would raise its Size() with each pass.
    if (!other || other == this)
        return;
    // The label is replaced while the entries add up: a list of two entries assigned from one of
    // three ends with five.
    GetLabelValue()->SetText(other->GetLabelValue()->GetText());
    // Appended behind the entries already there.
    for (quint32 i = 0; i < other->m_sources->Size(); ++i) {
        auto* from = dynamic_cast<TSelSource*>(other->m_sources->GetByIndex(i));
        auto* entry = from ? dynamic_cast<TSelSource*>(m_sources->InsertNew(BO_END_POS)) : nullptr;
        if (entry)
            entry->AssignFrom(from);
    }
}

IKRObject* TSelSourceList::FindSourceEntry(const TAudioID& audioID)
{
    TAudioID right = audioID.Detached();
    // Builds the right side the same way TSelSource fills it in for a first left source at channel
    // offset 0. A stereo source is therefore looked for with its sub-channel 1 on the right, a
    // mono source with itself on both sides.
    if (audioID.GetProviderFormat() == AF_STEREO)
        right.SetSubChannel(1);
    for (quint32 i = 0; i < m_sources->Size(); ++i) {
        auto* entry = dynamic_cast<TSelSource*>(m_sources->GetByIndex(i));
        if (entry && entry->GetSourceLeft().GetValue() == audioID.GetValue() &&
            entry->GetSourceRight().GetValue() == right.GetValue())
            return entry;
    }
    return nullptr;
}

IKRObject* TSelSourceList::FindSourcePairEntry(const TAudioID& left, const TAudioID& right)
{
    for (quint32 i = 0; i < m_sources->Size(); ++i) {
        auto* entry = dynamic_cast<TSelSource*>(m_sources->GetByIndex(i));
        // The sides are not interchangeable: an entry holding A left and B right is not found when
        // asked for B and A.
        if (entry && entry->GetSourceLeft().GetValue() == left.GetValue() &&
            entry->GetSourceRight().GetValue() == right.GetValue())
            return entry;
    }
    return nullptr;
}

} // namespace Krd_ns
