/*
 * Holds the fitting model: the fit parts, the links between them, and the lists that steer error
 * ranking, ignored resources and trace output. Parts are added first, then connections, whose
 * links bind to the parts at both ends. The resource queries take a unit's ID and a resource name,
 * turn the name into an ID and ask the fit part or its link at a port. An unknown unit or port
 * yields a default value or false, not an error.
 */
#include "HWFitter.h"

#include "HWConfigConnect.h"
#include "HWFitCondition.h"
#include "HWFitPart.h"
#include "HWInfoRoot.h"
#include "IHWInfoDB.h"

#include "BOBaseVector.h"
#include "IItemRegister.h"
#include "ItemIDConverter.h"
#include "ObjectIDSchema.h"

#include <QCoreApplication>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

std::optional<QStringList>& TestArguments()
{
    static std::optional<QStringList> arguments;
    return arguments;
}

QStringList ProgramArguments()
{
    // An override counts even when it is an empty list; only a missing one lets the program's own
    // arguments through.
    if (TestArguments())
        return *TestArguments();
    return QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
}

// Entries named by text get the ID of their text as value.
void ValuesFromCaptions(TObjectsList& list)
{
    // The cast to qint32 keeps all 32 bits. The lookups cast the ID in the same way, so IDs above
    // 0x7FFFFFFF match too.
    for (TListObject& entry : list)
        entry.SetValue(qint32(HWUtf16Crc32(entry.Caption())));
}

// The register of the database whose fitter container holds the fitter;
// none for a fitter made on its own.
IItemRegister* RegisterOf(IBlockObject* container)
{
    IBlockObject* owner = container ? container->GetParent() : nullptr;
    auto* db = dynamic_cast<IHWInfoDB*>(owner);
    return db ? db->GetItemRegister() : nullptr;
}

IIDSpace* IDSpaceOf(IBlockObject* container)
{
    auto* vector = dynamic_cast<IBOBaseVector*>(container);
    return vector ? vector->GetIDSpace() : nullptr;
}

} // namespace

const TObjectIDSchema& THWFitter::Schema()
{
    // Lives for the whole run: providers and type definitions point at it.
    static const TObjectIDSchema schema(QStringLiteral("HWFitter"), 0x1001, 1, 254, 0, QStringLiteral("(None)"), 255,
                                        iatNextFree, nullptr, TItemIDConverter::DWord());
    return schema;
}

void THWFitter::SetArgumentsForTest(std::optional<QStringList> arguments)
{
    TestArguments() = std::move(arguments);
}

THWFitter::THWFitter(IBlockObject* parent)
    : THWInfo(parent), m_name(this, 127, QString()),
      m_parts(&ClassID_THWFitPart, this, 1, u"HWFitPart"),
      m_connections(&ClassID_THWFitConnect, this, 2, u"HWFiterConnect"),
      m_ignoredResources(nullptr, QStringLiteral("HWFitIgnoreRes")),
      m_errorRanking(nullptr, QStringLiteral("HWFitErrorRanking")),
      m_resourceLogFilter(nullptr, QStringLiteral("HWFitLogResFilter")),
      m_unitLogFilter(nullptr, QStringLiteral("HWFitLogUnitFilter")),
      m_itemID(std::make_unique<TItemIDProvider>(this, nullptr, RegisterOf(parent), &Schema(), IDSpaceOf(parent)))
{
    // Without such a root the ranking stays empty and GetErrorRank gives -1 for every value.
    if (auto* root = dynamic_cast<THWInfoRoot*>(GetDSRoot()))
        root->Relations().GetTerms(QStringLiteral("FIT_ERROR_RANK"), &m_errorRanking);
    TObjectsList units;
    TObjectsList resources;
    const QStringList arguments = ProgramArguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        // Upper-cased as a whole, the text after the equals sign included, so the IDs of filter
        // entries are made from capitals. The 12 and 11 below are the lengths of the option names
        // with that sign.
        const QString argument = arguments.at(i).toUpper();
        if (argument.startsWith(u"-UNITFILTER="))
            units.FromText(argument.mid(12));
        else if (argument.startsWith(u"-RESFILTER="))
            resources.FromText(argument.mid(11));
        else if (argument.startsWith(u"-ANIMATEFIT"))
            m_chartRounds = true;
    }
    if (units.Size() || resources.Size())
        SetLogFilters(&resources, &units);
}

THWFitter::~THWFitter()
{
    // The parts only refer to the links; the link vector owns them.
    for (quint32 i = 0; i < m_parts.Size(); ++i)
        if (auto* part = dynamic_cast<THWFitPart*>(m_parts.At(i)))
            part->Connections().ClearWithoutNotify();
    m_order.clear();
}

qint16 THWFitter::DoIOObject(TBlockFilter* filter)
{
    return THWInfo::DoIOObject(filter);
}

void THWFitter::InitNew()
{
    m_itemID->AssignNewID();
}

void THWFitter::BeforeDelete()
{
    m_itemID->Release();
    THWInfo::BeforeDelete();
}

bool THWFitter::SetOnFitState(TFittingProgressCallback event)
{
    if (event == m_onFitState)
        return false;
    m_onFitState = event;
    return true;
}

void THWFitter::ReportFitState(int state, int result)
{
    if (m_onFitState.Code)
        m_onFitState.Code(m_onFitState.Data, static_cast<IHWFitter*>(this), state, result);
}

void THWFitter::AddPart(IHWConfigPart* part)
{
    if (!part)
        return;
    auto* fitPart = dynamic_cast<THWFitPart*>(m_parts.InsertNew(BO_END_POS));
    if (!fitPart)
        return;
    // m_order only refers to the part, which sits in m_parts. Init sets the part's ID, so PartByID
    // can find it only after that call.
    m_order.push_back(fitPart);
    fitPart->Init(part);
}

void THWFitter::AddConnection(const THWConfigConnect* record)
{
    if (!record)
        return;
    // A record that a link already stands for adds nothing, so passing the same one twice leaves
    // one link.
    for (quint32 i = 0; i < m_connections.Size(); ++i)
        if (THWFitConnect* link = ConnectionAt(i); link && link->Matches(record))
            return;
    auto* link = dynamic_cast<THWFitConnect*>(m_connections.InsertNew(BO_END_POS));
    if (!link)
        return;
    // Binds the ends, so the parts of both units must have been added by now.
    link->Init(*record);
    // The size already counts the new link, so the IDs run 1, 2, 3 in the order of adding.
    link->SetID(m_connections.Size(), 0);
}

THWFitConnect* THWFitter::ConnectionAt(quint32 index)
{
    return dynamic_cast<THWFitConnect*>(m_connections.At(index));
}

IHWFitPart* THWFitter::GetFitPart(IHWConfigPart* part)
{
    for (quint32 i = 0; i < m_parts.Size(); ++i)
        if (auto* fitPart = dynamic_cast<THWFitPart*>(m_parts.At(i)); fitPart && fitPart->IsBuiltFrom(part))
            return fitPart;
    return nullptr;
}

THWFitPart* THWFitter::PartByID(quint32 id)
{
    return dynamic_cast<THWFitPart*>(m_parts.GetByID(id));
}

quint32 THWFitter::ResourceID(const QString& name)
{
    IHWInfoDB* db = GetDB();
    // The ID must equal the hash under which Reset filed the resource, or a lookup by name finds
    // no condition.
    return db ? db->GetStringHash(name) : HWStrToID(name);
}

TResourceValue THWFitter::GetConnectionResource(quint32 partID, qint32 port, const QString& resource)
{
    THWFitPart* part = PartByID(partID);
    // Standby links are passed over, so a port that has only such a link gives the default value.
    THWFitConnect* link = part ? part->FindConnectionAtPort(port) : nullptr;
    return link ? link->GetCapacity(ResourceID(resource)) : TResourceValue();
}

TResourceValue THWFitter::GetPartResource(quint32 partID, const QString& resource, quint32 flags)
{
    THWFitPart* part = PartByID(partID);
    return part ? part->GetValueByID(ResourceID(resource), flags) : TResourceValue();
}

void THWFitter::SetIgnoredResources(const TObjectsList* list)
{
    // Null empties the list. Reset reads it while making the conditions, so a change shows only
    // after the parts' next Reset.
    m_ignoredResources.Clear();
    if (list)
        for (const TListObject& entry : *list)
            m_ignoredResources.Add(entry);
    ValuesFromCaptions(m_ignoredResources);
}

void THWFitter::SetLogFilters(const TObjectsList* resources, const TObjectsList* units)
{
    // The two arguments treat null differently: for resources it empties the filter, for units it
    // leaves the old one in place.
    m_resourceLogFilter.Clear();
    if (resources)
        for (const TListObject& entry : *resources)
            m_resourceLogFilter.Add(entry);
    if (units) {
        m_unitLogFilter.Clear();
        for (const TListObject& entry : *units)
            m_unitLogFilter.Add(entry);
    }
    // Only resource entries are named by text; a unit entry's value is compared with the unit's ID
    // as it stands.
    ValuesFromCaptions(m_resourceLogFilter);
}

bool THWFitter::IsResourceIgnored(quint32 id)
{
    return m_ignoredResources.FindByValue(qint32(id)) != nullptr;
}

bool THWFitter::IsUnitLogged(quint32 id)
{
    // An empty filter lets every unit through, the reverse of the ignore list, where empty means
    // that nothing is ignored.
    return m_unitLogFilter.Size() == 0 || m_unitLogFilter.FindByValue(qint32(id)) != nullptr;
}

bool THWFitter::IsResourceLogged(quint32 id)
{
    return m_resourceLogFilter.Size() == 0 || m_resourceLogFilter.FindByValue(qint32(id)) != nullptr;
}

bool THWFitter::IsResourceUnconnected(quint32 partID, const QString& resource)
{
    THWFitPart* part = PartByID(partID);
    if (!part)
        return false;
    TResourceMap ids;
    part->CollectResourceIDs(ids);
    const quint32 id = ResourceID(resource);
    // An ID the unit doesn't know gives false. True therefore says that the unit or one of its
    // active links has the resource, but the unit has claimed it on no active link.
    if (!ids.count(id))
        return false;
    THWDBObjectVector& links = part->Connections();
    for (quint32 i = 0; i < links.Size(); ++i) {
        auto* link = dynamic_cast<THWFitConnect*>(links.At(i));
        if (link && !link->IsOnStandby() && link->IsClaimedBy(id, part))
            return false;
    }
    return true;
}

bool THWFitter::HasPartResource(quint32 partID, const QString& resource)
{
    THWFitPart* part = PartByID(partID);
    return part && part->HasProvision(resource);
}

void THWFitter::SetDSRoot(IHWInfoRoot* root)
{
    SetDSRootCache(root, root ? dynamic_cast<TBlockObject*>(root->AsHWInfo()->AsBlockObject()) : nullptr);
}

void THWFitter::SetName(const QString& name)
{
    m_name.SetText(name);
}

QString THWFitter::GetName()
{
    return m_name.GetText();
}

qint32 THWFitter::GetErrorRank(qint32 value)
{
    // The rank is the position in the list: with 30, 10, 20 the value 10 has rank 1. For a value
    // listed twice the first position counts, and -1 marks one that isn't listed.
    for (int i = 0; i < m_errorRanking.Size(); ++i)
        if (m_errorRanking[i].GetValue() == value)
            return i;
    return -1;
}

} // namespace Hwinfo_ns
