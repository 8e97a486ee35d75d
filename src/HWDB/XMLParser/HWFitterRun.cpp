// The fitting run: redundancy groups, one run per scenario, rounds of the
// parts' steps until nothing changes, then the checks.
#include "HWFitPart.h"
#include "HWFitter.h"
#include "HWInterface.h"
#include "IHWPartInfo.h"

#include "OPMHub.h"
#include "QuorDataTrace.h"
#include "TQuorFI.h"

#include <algorithm>

namespace Hwinfo_ns {

using namespace Bo_ns;

// Runs the fitting and turns its results into task messages and a final state. The links are first
// paired into redundancy groups; then RunScenario runs once per scenario, or once with -1 when no
// redundancy is checked or no group exists. A scenario sets links on standby, resets the fit
// objects, repeats the parts' steps until a round brings no update, and then lets parts and links
// add their complaints to m_results. An empty m_results means success. Neither m_groups nor
// m_results is emptied at the start, so the run is meant to be made once per fitter.
qint32 THWFitter::DoFit(bool checkRedundancy)
{
    Quorinfo_ns::TQuorFI trace(u"THWFitter::DoFit");
    ReportFitState(IHWFittingProvider::fsFitting, -1);
    bool allGood = true;
    // Two scenarios per group: two groups give n = 4 and the scenarios 0 to 3.
    const qint32 n = BuildRedundancyGroups();
    Quorinfo_ns::OPMBeginTask(QStringLiteral("Checking hardware definition"), 0);
    if (checkRedundancy && n > 0) {
        for (qint32 k = 0; k < n; ++k) {
            Quorinfo_ns::OPMBeginTask(QStringLiteral("Redundancy scenario %1/%2").arg(k + 1).arg(n), 1);
            // RunScenario judges success by an empty m_results and assigns standby only while it
            // is empty, so leftovers of the previous scenario must go. After the loop only the
            // results of the last scenario remain.
            m_results.clear();
            const bool ok = RunScenario(k);
            for (const TIOUnitFitResult& result : m_results) {
                if (result.Kind == TIOUnitFitResult::frkOK)
                    continue;
                if (result.Kind == TIOUnitFitResult::frkInfo)
                    Quorinfo_ns::OPMAddInfo(GetResultText(result, true));
                else
                    Quorinfo_ns::OPMAddError(GetResultText(result, true));
            }
            Quorinfo_ns::OPMEndTask(ok);
            // A failed scenario does not end the loop; the remaining ones still run and report,
            // but the total stays failed.
            allGood = allGood && ok;
        }
    } else {
        allGood = RunScenario(-1);
        for (const TIOUnitFitResult& result : m_results)
            Quorinfo_ns::OPMAddError(GetResultText(result, true));
    }
    Quorinfo_ns::OPMEndTask(allGood);
    const qint32 result = allGood ? frSucceeded : frFailed;
    ReportFitState(IHWFittingProvider::fsFitted, result);
    return result;
}

// Collects, per part and group number, the links whose port names a nonzero "Group", and keeps the
// groups with exactly two links. Returns the number of scenarios, 0 without groups. It adds to
// m_groups without emptying it first.
qint32 THWFitter::BuildRedundancyGroups()
{
    for (quint32 i = 0; i < m_connections.Size(); ++i) {
        THWFitConnect* link = ConnectionAt(i);
        if (!link)
            continue;
        for (int end = 0; end < 2; ++end) {
            THWFitPart* part = link->GetPart(end);
            IHWPartInfo* info = part ? part->GetPartInfo() : nullptr;
            auto* port = info ? dynamic_cast<THWInterface*>(
                                    info->GetInterface(quint32(link->GetPort(end)), part->GetFctBits()))
                              : nullptr;
            if (!port)
                continue;
            const quint32 group = quint32(port->GetPropInt32(QStringLiteral("Group")));
            if (group == 0)
                continue;
            // The part ID goes above the low 16 bits and the group number into them: part 3 with
            // group 2 gives 0x30002. The trace below splits the key the same way, which needs
            // group numbers below 0x10000.
            const quint32 key = group + (part->GetID() << 16);
            std::deque<quint32>& members = m_groups[key];
            members.push_back(link->GetID());
            // The third link and each further one adds a result; the group itself is then dropped
            // below because its size is not 2.
            if (members.size() > 2) {
                TIOUnitFitResult result;
                result.Kind = TIOUnitFitResult::frkRedundancy;
                result.FirstRef = part->GetID();
                result.Text = QStringLiteral("Too much redundancy ports");
                result.Rank = quint32(part->GetCoreDistanceValue());
                m_results.push_back(result);
            }
        }
    }
    // Erasing yields the next iterator, so the loop advances by hand only for groups it keeps.
    // Later code indexes members 0 and 1 unchecked and relies on this filter.
    for (auto it = m_groups.begin(); it != m_groups.end();) {
        if (it->second.size() != 2) {
            it = m_groups.erase(it);
            continue;
        }
        // The link remembers its key, which RunScenario passes back to IsStandbyInScenario.
        for (quint32 id : it->second)
            if (auto* link = dynamic_cast<THWFitConnect*>(m_connections.GetByID(id)))
                link->SetGroup(it->first);
        ++it;
    }
    if (m_groups.empty())
        return 0;
    internal::Trace(0x08000004,
                    QStringLiteral("Several Power scenarios will be checked. Use MsgLevel5 for detailed output"));
    qint32 number = 0;
    for (const auto& [key, members] : m_groups)
        for (quint32 id : members)
            internal::Trace(0x08000005, QStringLiteral("Scene%1 Part %2 Group %3 ConID %4")
                                            .arg(number++, 3, 10, QLatin1Char('0'))
                                            .arg(key >> 16)
                                            .arg(key & 0xFFFF)
                                            .arg(QString::number(id, 16).toUpper().rightJustified(8, u'0')));
    return qint32(m_groups.size() * 2);
}

// The position of a group in the ordered map selects its bit in m_scenario, and the bit selects
// the member on standby. In scenario 2 (binary 10) the first group rests members[0] and the second
// members[1]. Scenario -1 has all bits set, so members[1] rests in each group. An unknown key
// gives false.
bool THWFitter::IsStandbyInScenario(quint32 key, quint32 connectionID)
{
    quint32 i = 0;
    for (const auto& [groupKey, members] : m_groups) {
        if (groupKey == key) {
            const quint32 bit = (quint32(m_scenario) >> (i % 32)) & 1;
            return members[bit] == connectionID;
        }
        ++i;
    }
    return false;
}

void THWFitter::ResetFitObjects()
{
    for (quint32 i = 0; i < m_connections.Size(); ++i)
        if (THWFitConnect* link = ConnectionAt(i))
            link->Reset();
    for (quint32 i = 0; i < m_parts.Size(); ++i)
        if (auto* part = dynamic_cast<THWFitPart*>(m_parts.At(i)))
            part->Reset();
}

// The sort is stable, so parts that compare equal keep their order from the previous sort.
void THWFitter::SortParts(const std::function<bool(THWFitPart*, THWFitPart*)>& before)
{
    std::stable_sort(m_order.begin(), m_order.end(), before);
}

bool THWFitter::RunScenario(qint32 scenario)
{
    m_scenario = scenario;
    // IsStandbyInScenario reads m_scenario, so it must be set before this loop. If the grouping
    // already left results, no standby state is assigned.
    for (quint32 i = 0; i < m_connections.Size() && m_results.empty(); ++i)
        if (THWFitConnect* link = ConnectionAt(i))
            link->SetStandby(IsStandbyInScenario(link->GetGroup(), link->GetID()));
    ResetFitObjects();
    SortParts([](THWFitPart* a, THWFitPart* b) { return a->GetComplexity() < b->GetComplexity(); });
    qint32 round = 0;
    quint32 updates = 0;
    // At least one round runs, and the last one is the round without updates: 5, 2 and 0 updates
    // make three rounds and leave round at 3.
    do {
        if (round >= MaxRounds) {
            // Every round must learn something new, so this only guards against a fault.
            TIOUnitFitResult result;
            result.Kind = TIOUnitFitResult::frkInfo;
            result.Text = QStringLiteral("Fitting stopped after %1 rounds without a result").arg(round);
            // The entry also makes the scenario fail, because m_results is no longer empty.
            m_results.push_back(result);
            break;
        }
        if (m_chartRounds)
            WriteDebugChart(true, round);
        updates = 0;
        for (THWFitPart* part : m_order)
            updates += part->DoFitStep();
        internal::Trace(0x08000005, QStringLiteral("Fitting Round %1 got %2 Updates").arg(round).arg(updates));
        ++round;
    } while (updates > 0);
    // The final state gets the next free number, so after rounds 0 to 2 it is chart 3.
    if (m_chartRounds)
        WriteDebugChart(true, round++);
    // The unsigned comparison puts negative ranks last: -1 counts as 4294967295. The order matters
    // because the checks may stop early.
    SortParts([](THWFitPart* a, THWFitPart* b) { return quint32(a->GetErrorRank()) < quint32(b->GetErrorRank()); });
    for (THWFitPart* part : m_order) {
        // Tested before each part, not within its check, so the list can grow past the limit: with
        // exactly 100 results one more part is still checked.
        if (m_results.size() > MaxResults)
            break;
        part->Check(m_results);
    }
    for (quint32 i = 0; i < m_connections.Size(); ++i) {
        if (m_results.size() > MaxResults)
            break;
        THWFitConnect* link = ConnectionAt(i);
        if (link && !link->IsOnStandby())
            link->Check(m_results);
    }
    // Taken before the explaining lines are added, since those go into m_results too and say
    // nothing about success.
    const bool failed = !m_results.empty();
    if (scenario != -1) {
        const bool report = failed && !m_groups.empty();
        if (report) {
            TIOUnitFitResult heading;
            heading.Kind = TIOUnitFitResult::frkInfo;
            heading.Text = QStringLiteral("The redundancy scenario was computed as the following:");
            m_results.push_back(heading);
        }
        quint32 i = 0;
        for (const auto& [key, members] : m_groups) {
            // Must match the bit choice in IsStandbyInScenario, so members[b] is the link on
            // standby. The index advances before any skip, which keeps it in step with the map.
            const quint32 b = (quint32(scenario) >> (i++ % 32)) & 1;
            auto* used = dynamic_cast<THWFitConnect*>(m_connections.GetByID(members[1 - b]));
            auto* spare = dynamic_cast<THWFitConnect*>(m_connections.GetByID(members[b]));
            if (!used || !spare)
                continue;
            const QString text = QStringLiteral("Connection %1<->%2 used instead %3<->%4")
                                     .arg(used->GetEndText(0, true), used->GetEndText(1, true),
                                          spare->GetEndText(0, true), spare->GetEndText(1, true));
            internal::Trace(0x08000005, text);
            if (report) {
                TIOUnitFitResult line;
                line.Kind = TIOUnitFitResult::frkInfo;
                line.Text = text;
                m_results.push_back(line);
            }
        }
    }
    return !failed;
}

} // namespace Hwinfo_ns
