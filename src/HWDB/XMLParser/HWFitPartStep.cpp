// The fit part's work during a fitting: one step per round, and the check
// after the rounds.
#include "HWFitCondition.h"
#include "HWFitPart.h"

#include "QuorDataTrace.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {
// Added to a step's count while the part still learns new resource IDs, so
// that the rounds go on.
constexpr quint32 NewIDsUpdate = 10000000;
} // namespace

// f gets each link that isn't on standby, in list order; it can't end the walk early.
template <class F> void THWFitPart::ForActiveConnections(F&& f)
{
    for (quint32 i = 0; i < m_connections.Size(); ++i) {
        auto* link = dynamic_cast<THWFitConnect*>(m_connections.At(i));
        if (link && !link->IsOnStandby())
            f(link);
    }
}

quint32 THWFitPart::DoFitStep()
{
    const bool traced = TraceUnit();
    // A unit's label is asked of its owner: only for a message that is written.
    if (traced)
        internal::TraceBuilt(0x08000005, [&] {
            return QStringLiteral("Evaluating Part: %1 (ID=%2)").arg(GetLabel()).arg(GetID());
        });
    quint32 local = 0;
    for (quint32 i = 0; i < m_conditions.Size(); ++i) {
        auto* condition = dynamic_cast<THWFitCondition*>(m_conditions.At(i));
        // A condition counts only in the step that decides it. Later steps skip it, so this count
        // falls to 0 once nothing more can be decided.
        if (condition && condition->GetValue().IsValid() && !condition->IsEvaluated()) {
            condition->Evaluate(this);
            if (condition->IsEvaluated())
                ++local;
        }
    }
    quint32 conn = 0;
    ForActiveConnections([&](THWFitConnect* link) { conn += quint32(link->EvaluateConditions(this)); });
    quint32 known = 0;
    // Comes after both evaluations, so that values decided in this step can go onto the links at
    // once.
    local += Distribute(known);
    if (traced)
        internal::TraceBuilt(0x08000005, [&] {
            return QStringLiteral("Done Part: %1 (%2 Local, %3 Conn %4 Resources Known)")
                .arg(GetLabel())
                .arg(local)
                .arg(conn)
                .arg(known);
        });
    return local + conn;
}

void THWFitPart::CollectResourceIDs(TResourceMap& map)
{
    for (quint32 i = 0; i < m_conditions.Size(); ++i) {
        auto* condition = dynamic_cast<THWFitCondition*>(m_conditions.At(i));
        // Only the ID and kind matter here: the value is a HWNotSet placeholder, and callers get
        // the real one from GetValueByID.
        if (condition && condition->GetValue().IsValid())
            map[condition->GetID()].Merge(TResourceValue(HWNotSet, condition->GetValue().Kind));
    }
    ForActiveConnections([&](THWFitConnect* link) { link->CollectFlowIDs(map); });
}

quint32 THWFitPart::Distribute(quint32& known)
{
    TResourceMap ids;
    CollectResourceIDs(ids);
    quint32 count = 0;
    for (const auto& entry : ids)
        if (OfferResource(entry.first, GetValueByID(entry.first, cfUnknownIsUndefined)) == 1)
            ++count;
    // The first step finds m_knownIDs at 0, so 7 IDs and 2 accepted offers return 10000002. If the
    // next step finds 7 again, only its offers count.
    const bool changed = ids.size() != m_knownIDs;
    m_knownIDs = quint32(ids.size());
    known = m_knownIDs;
    return changed ? count + NewIDsUpdate : count;
}

// Returns 1 for an additive value that a link took, 2 when several links could take it, else 0;
// Distribute counts only the 1.
int THWFitPart::OfferResource(quint32 id, const TResourceValue& value)
{
    if (value.Kind == TResourceValue::rvkDefine && value.Value != HWNotSet) {
        // Absolute values go onto every link that carries them, and never count.
        ForActiveConnections([&](THWFitConnect* link) { link->Offer(id, value, this); });
        return 0;
    }
    if (value.Kind != TResourceValue::rvkAdditive)
        return 0;
    THWFitConnect* candidate = nullptr;
    for (quint32 i = 0; i < m_connections.Size(); ++i) {
        auto* link = dynamic_cast<THWFitConnect*>(m_connections.At(i));
        if (!link || link->IsOnStandby())
            continue;
        const TResourceValue capacity = link->GetCapacity(id);
        const bool set = capacity.Kind == TResourceValue::rvkLink && capacity.Value != HWNotSet;
        // A link fits when its capacity is set, the other end hasn't claimed the ID and the signs
        // agree: a value of 300 needs a capacity of 0 or more, while -300 or 0 goes with any set
        // capacity.
        if (set && (value.Value <= 0 || capacity.Value >= 0) && !link->IsClaimedByOther(id, this)) {
            // More than one link could carry it: it is not placed at all.
            if (candidate)
                return 2;
            candidate = link;
        }
    }
    return candidate && candidate->Offer(id, value, this) ? 1 : 0;
}

bool THWFitPart::IsClaimed(quint32 id)
{
    bool claimed = false;
    ForActiveConnections([&](THWFitConnect* link) { claimed = claimed || link->IsClaimedBy(id, this); });
    return claimed;
}

void THWFitPart::CollectResources(TResourceMap& map)
{
    for (quint32 i = 0; i < m_conditions.Size(); ++i) {
        auto* condition = dynamic_cast<THWFitCondition*>(m_conditions.At(i));
        if (!condition || !condition->GetValue().IsValid())
            continue;
        const TResourceValue value = GetValueByID(condition->GetID(), cfUnknownIsUndefined);
        AddToResourceMap(map, condition->GetID(), value);
    }
    ForActiveConnections([&](THWFitConnect* link) { link->CollectFlowValues(map, this); });
}

// Each of the two loops stops at its first finding, so at most one rule result and one shortage
// are added and the return value is 0, 1 or 2.
int THWFitPart::Check(std::deque<TIOUnitFitResult>& results)
{
    TResourceMap ids;
    CollectResourceIDs(ids);
    int count = 0;
    const quint32 rank = quint32(m_coreDistance);
    for (quint32 i = 0; i < m_conditions.Size(); ++i) {
        auto* condition = dynamic_cast<THWFitCondition*>(m_conditions.At(i));
        if (!condition || condition->GetValue().Kind != TResourceValue::rvkCheck)
            continue;
        // Evaluated again even if a step has already decided it, so that the verdict rests on the
        // values after the last round.
        condition->Evaluate(this);
        TIOUnitFitResult result;
        result.FirstRef = GetID();
        result.Rank = rank;
        // A rule that stays open is reported too, with its condition text instead of a resource
        // ID.
        if (!condition->IsEvaluated()) {
            result.Kind = TIOUnitFitResult::frkUndecidable;
            result.Text = QStringLiteral("Bedingung konnte nicht ausgewertet werden: ") + condition->GetCondition();
        } else if (condition->GetResult() != 0) {
            result.Kind = TIOUnitFitResult::frkRuleHolds;
            result.ResourceID = condition->GetID();
            result.Value = condition->GetValue().Value;
        } else {
            continue;
        }
        results.push_back(result);
        ++count;
        break;
    }
    for (const auto& entry : ids) {
        const TResourceValue value = GetValueByID(entry.first, cfUnknownIsUndefined);
        // A negative value is a shortage only if the unit hasn't claimed the ID on a link. With
        // 500 of its own and flows of -300 and -400 the value is -200 and is reported; with -300
        // alone, 200 remain.
        if (IsClaimed(entry.first) || value.Value >= 0)
            continue;
        TIOUnitFitResult result;
        result.Kind = TIOUnitFitResult::frkShortage;
        // A shortage is put down to the host unit if there is one, a rule result above to the unit
        // itself.
        result.FirstRef = m_hostID ? m_hostID : GetID();
        result.ResourceID = entry.first;
        result.Value = value.Value;
        result.Rank = rank;
        results.push_back(result);
        ++count;
        // The map is sorted by ID, so of several shortages the one with the lowest ID is reported.
        break;
    }
    return count;
}

} // namespace Hwinfo_ns
