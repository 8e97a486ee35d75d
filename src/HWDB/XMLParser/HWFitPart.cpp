/*
 * Builds one unit's side of the fitting model and answers how much that unit has of a resource.
 * Init reads the configuration part and collects the resources, rules and constants active in its
 * mode; Reset turns them into conditions, one per resource ID, and adds the unit's demand.
 * GetValueByID then asks the data-set constants, these conditions, the flows on the active links
 * and the unit's properties, in that order. Init must come before Reset, and links belong before
 * Reset too, since the complexity counts them.
 */
#include "HWFitPart.h"

#include "HWFctBlock.h"
#include "HWFitCondition.h"
#include "HWPartInfo.h"
#include "HWResource.h"
#include "IHWConfigPart.h"
#include "IHWFitter.h"
#include "IHWInfoDB.h"
#include "IUnitPortManager.h"

#include "PropertyDescShared.h"
#include "QuorDataTrace.h"
#include "QuorPropertyInfoTypesEx.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

const QString CoreDistance = QStringLiteral("CORE_DISTANCE");

// With neither sign flag every defined value passes; with one or both only
// values of those signs (never 0).
bool Accepts(const TResourceValue& value, quint32 flags)
{
    const bool negative = flags & THWFitPart::cfNegative;
    const bool positive = flags & THWFitPart::cfPositive;
    if (!negative && !positive)
        return value.Value != HWUndefined;
    // The sign test is for additive values only: with cfNegative an additive -5 passes while 0 and
    // 5 don't, but a define of 5 does.
    if (value.Kind != TResourceValue::rvkAdditive)
        return true;
    return (negative && value.Value < 0) || (positive && value.Value > 0);
}

} // namespace

THWFitPart::THWFitPart(IBlockObject* parent)
    : THWInfo(parent), m_connections(&ClassID_THWFitConnect, this, 1, u"HWFitPartConnect"),
      m_conditions(&ClassID_THWFitCondition, this, 2, u"HWFitCondition")
{
    TQuorPropertyInfoTypesEx set[] = {
        {CoreDistance, ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWFitPart::~THWFitPart()
{
    // The links belong to the fitter; this list only refers to them.
    m_connections.ClearWithoutNotify();
}

// m_configPart is a plain pointer that isn't cleared when the configuration part goes away; the
// handle to the same object tells. Ask this before each use of the pointer outside Init.
bool THWFitPart::ConfigPartAlive() const
{
    return m_configPart && m_configObject.IsAlive();
}

QString THWFitPart::GetLabel()
{
    return ConfigPartAlive() ? m_configPart->GetDisplayText() : QString();
}

QString THWFitPart::GetChartText()
{
    if (!ConfigPartAlive())
        return QString();
    return QStringLiteral("%1 %2 (D=%3)").arg(GetID()).arg(m_configPart->GetDisplayText()).arg(m_coreDistance);
}

qint32 THWFitPart::GetCoreDistanceValue()
{
    return m_coreDistance;
}

IHWPartInfo* THWFitPart::GetPartInfo()
{
    return m_partInfo;
}

void THWFitPart::Init(IHWConfigPart* part)
{
    m_configPart = part;
    auto* object = dynamic_cast<TBlockObject*>(part);
    m_configObject = TBlockObjectHandle(object);
    auto* unit = dynamic_cast<IUnitPortManager*>(part);
    // A null part ends here as well, since a cast of null yields null, so the calls on part below
    // have an object. A fresh fit part then keeps its defaults: no definition, empty resource
    // lists and error rank -1.
    if (!unit)
        return;
    SetID(part->GetObjectID(), 0);
    m_hostID = part->GetHostUnitID();
    m_fctBits = unit->GetModeBits();
    IHWFitter* fitter = GetActiveFitter();
    if (IHWInfoDB* db = GetDB())
        m_partInfo = dynamic_cast<THWPartInfo*>(db->GetPartInfo(quint32(unit->GetTypeID())));
    m_coreDistance = part->GetCoreDistance();
    SetPropInt32(CoreDistance, m_coreDistance);
    if (m_partInfo) {
        // The order counts: Reset gives the entries of lists 0, 1 and 2 the kinds additive, check
        // and define, so both arrays must change together.
        const quint32 kinds[3] = {THWFctBlock::cidResources, THWFctBlock::cidRules, THWFctBlock::cidConsts};
        for (int i = 0; i < 3; ++i) {
            m_resourceLists[i].Clear();
            m_partInfo->GetUniqueElems(kinds[i], m_fctBits, &m_resourceLists[i]);
        }
    }
    m_errorRank = m_partInfo && fitter ? fitter->GetErrorRank(m_partInfo->GetClass()) : -1;
}

void THWFitPart::SetCondition(quint32 id, const TResourceValue& value, const QString& condition)
{
    // For a repeated ID the existing condition gets the new value and the new condition text is
    // dropped. Reset goes through resources, rules, constants and then the demand, so the later
    // source supplies the value.
    if (THWFitCondition* existing = ConditionOf(id)) {
        existing->SetValue(value);
        return;
    }
    m_conditions.InsertElem(BO_END_POS, new THWFitCondition(id, value, condition, nullptr), true);
}

THWFitCondition* THWFitPart::ConditionOf(quint32 id)
{
    return dynamic_cast<THWFitCondition*>(m_conditions.GetByID(id));
}

bool THWFitPart::TraceUnit()
{
    IHWFitter* fitter = GetActiveFitter();
    return fitter && fitter->IsUnitLogged(GetID());
}

void THWFitPart::Reset()
{
    m_conditions.ClearWithoutNotify();
    IHWFitter* fitter = GetActiveFitter();
    const quint32 kinds[3] = {TResourceValue::rvkAdditive, TResourceValue::rvkCheck, TResourceValue::rvkDefine};
    for (int i = 0; i < 3; ++i) {
        for (const TListObject& entry : m_resourceLists[i]) {
            IHWInfo* info = entry.GetObject<IHWInfo>();
            auto* resource = info ? dynamic_cast<THWResource*>(info) : nullptr;
            if (!resource || (fitter && fitter->IsResourceIgnored(quint32(resource->GetHash()))))
                continue;
            SetCondition(quint32(resource->GetHash()),
                         TResourceValue(resource->GetPropInt32(QStringLiteral("Value")), kinds[i]),
                         resource->GetPropertyText(QStringLiteral("Condition"), nullptr, QString()));
        }
    }
    const bool alive = ConfigPartAlive();
    SetCondition(DemandInID, TResourceValue(alive ? m_configPart->GetDemand(false) : 0, TResourceValue::rvkAdditive),
                 QString());
    SetCondition(DemandOutID, TResourceValue(alive ? m_configPart->GetDemand(true) : 0, TResourceValue::rvkAdditive),
                 QString());
    // Two links, distance 1, 5 conditions and ID 3 give 0x02000000 + 0x10000000 + 50000 + 65532 =
    // 0x1201C34C. With the rest equal, the smaller ID gives the larger number. The sum is a
    // quint32: 16 links reach the distance's bits, and only the low four bits of the distance
    // remain.
    m_complexity = (m_connections.Size() << 24) + (quint32(m_coreDistance) << 28) + m_conditions.Size() * 10000u +
                   (0xFFFFu - GetID());
    if (TraceUnit())
        internal::TraceBuilt(0x08000005, [&] {
            return QStringLiteral("%1 PartComplexity Part %2 = %3")
                .arg(QStringLiteral("THWFitPart::Reset"), GetLabel())
                .arg(m_complexity, 8, 16, QLatin1Char('0'));
        });
}

TResourceValue THWFitPart::GetValueByID(const quint32& id, quint32 flags)
{
    const qint32 missing = (flags & cfUnknownIsUndefined) ? HWUndefined : HWNotSet;
    TResourceValue r(missing, TResourceValue::rvkNone);
    if (!(flags & cfLocalOnly)) {
        IHWFitter* fitter = GetActiveFitter();
        // A constant of kind define outranks all that the unit has itself, even its object ID. A
        // result of another kind is thrown away below.
        r.Merge(fitter ? fitter->GetHWInfo()->GetConstByID(id) : GetConstByID(id));
        if (r.Kind == TResourceValue::rvkDefine)
            return r;
    }
    r = TResourceValue(missing, TResourceValue::rvkNone);
    IHWInfoDB* db = GetDB();
    static const quint32 objectID = HWStrToID(QStringLiteral("OBJECTID"));
    if (id == objectID) {
        if (ConfigPartAlive())
            return TResourceValue(qint32(m_configPart->GetObjectID()), TResourceValue::rvkDefine);
        return TResourceValue();
    }
    if (THWFitCondition* own = ConditionOf(id)) {
        // While the unit's own condition is open the links aren't asked either, as their flows
        // alone would pass for the unit's whole value.
        if (!own->IsEvaluated())
            return TResourceValue();
        const TResourceValue& value = own->GetValue();
        // A define with a set value is final. One that is HWNotSet stays in r as a placeholder
        // which a link's value may still fill. A check condition leaves r as it is.
        if (value.Kind == TResourceValue::rvkDefine) {
            r.Merge(value);
            if (value.Value != HWNotSet)
                return r;
        } else if (value.Kind == TResourceValue::rvkAdditive && Accepts(value, flags)) {
            r.Merge(value);
        }
    }
    for (quint32 i = 0; i < m_connections.Size(); ++i) {
        auto* link = dynamic_cast<THWFitConnect*>(m_connections.At(i));
        if (!link || link->IsOnStandby())
            continue;
        const TResourceValue f = link->GetFlowValue(id, this);
        if (f.Kind == TResourceValue::rvkNone)
            continue;
        // The first accepted flow is taken, further additive ones are summed. An own 500 with
        // flows of -200 and -100 gives 200; with cfNegative the 500 is refused above and the
        // result is -300. An absolute flow doesn't change an additive sum.
        if (r.Kind == TResourceValue::rvkNone ||
            (r.Kind == TResourceValue::rvkDefine && r.Value == HWNotSet)) {
            if (Accepts(f, flags))
                r.Merge(f);
        } else if (r.Kind == TResourceValue::rvkAdditive && f.Kind == TResourceValue::rvkAdditive) {
            if (Accepts(f, flags))
                r.Accumulate(f);
        }
        if (r.Kind == TResourceValue::rvkDefine)
            break;
    }
    // Last resort, when neither conditions nor links gave a kind: the ID is turned back into its
    // text, and a property of that name counts as a define. Without a database there is no text
    // and so no lookup.
    if (r.Kind == TResourceValue::rvkNone && !(flags & cfLocalOnly) && ConfigPartAlive()) {
        const QString name = db ? db->GetHashText(id) : QString();
        auto* properties = dynamic_cast<IQuorPropertyManager*>(m_configPart);
        if (properties && !name.isEmpty() && properties->HasProperty(name, true))
            r.Merge(TResourceValue(properties->GetPropInt32(name), TResourceValue::rvkDefine));
    }
    return r;
}

bool THWFitPart::AddConnection(IHWFitConnect* connection)
{
    // Links on standby aren't compared, so a new link may be listed beside a standby one that
    // IsSame would match.
    for (quint32 i = 0; i < m_connections.Size(); ++i) {
        auto* listed = dynamic_cast<THWFitConnect*>(m_connections.At(i));
        if (listed && !listed->IsOnStandby() && listed->IsSame(connection))
            return false;
    }
    auto* link = dynamic_cast<THWFitConnect*>(connection);
    if (!link)
        return false;
    m_connections.InsertElem(BO_END_POS, link, false);
    return true;
}

THWFitConnect* THWFitPart::FindConnectionAtPort(qint32 port)
{
    for (quint32 i = 0; i < m_connections.Size(); ++i) {
        auto* link = dynamic_cast<THWFitConnect*>(m_connections.At(i));
        if (link && !link->IsOnStandby() && link->IsEnd(this, port))
            return link;
    }
    return nullptr;
}

bool THWFitPart::HasProvision(const QString& resource)
{
    IHWInfoDB* db = GetDB();
    THWFitCondition* condition = ConditionOf(db ? db->GetStringHash(resource) : HWStrToID(resource));
    // Zero counts as a provision, a negative value doesn't. The condition needn't be evaluated, so
    // this can be asked right after Reset.
    return condition && condition->GetValue().Kind == TResourceValue::rvkAdditive && condition->GetValue().Value >= 0;
}

} // namespace Hwinfo_ns
