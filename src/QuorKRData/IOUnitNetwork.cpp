/*
 * Turns the recorded cables of a device into a map from unit number to neighbouring units and
 * searches that map breadth first. GetUnitNeighbors builds the map, and both searches only read
 * it, so one map can serve many searches. Each search keeps a frontier of partial paths and
 * lengthens all of them by one unit per round, which is why shorter paths come up before longer
 * ones. Loops are prevented per path and not by a common visited set, so different paths may cross
 * the same unit. Lengths count units, not cables: 1 -> 2 -> 3 has length 3.
 */
#include "IOUnitNetwork.h"

#include "IBaseDevice.h"
#include "IOUnit.h"
#include "IOUnitPortConnect.h"
#include "KRObjectVec.h"
#include "KRTrace.h"

#include "IHWInterface.h"

#include "QuorDataTrace.h"

namespace Krd_ns {

namespace {

// Shared empty set that lets NeighboursOf return a reference for a unit without an entry.
const std::set<quint32> NoNeighbours;

// Looks up without inserting, since the map is const here. The reference stays valid only while
// the map keeps its entry.
const std::set<quint32>& NeighboursOf(const TIOUnitNwCalc::TNeighbourMap& map, quint32 node)
{
    auto found = map.find(node);
    return found == map.end() ? NoNeighbours : found->second;
}

// For the trace only; the set gives the numbers in ascending order.
QString SetText(const std::set<quint32>& set)
{
    QStringList numbers;
    for (quint32 n : set)
        numbers << QString::number(n);
    return numbers.join(QLatin1Char(' '));
}

} // namespace

// Works from each unit's own side. The requirements are tested on the near port only, the far port
// being tested when its unit has its turn, so the map can hold A -> B without B -> A.
void TIOUnitNwCalc::GetUnitNeighbors(IBaseDevice* device, TNeighbourMap& neighbours,
                                     const std::set<QString>* requirements)
{
    if (!device)
        return;
    for (IIOUnit* entry : device->GetIOUnits()) {
        auto* unit = dynamic_cast<TIOUnit*>(entry);
        if (!unit)
            continue;
        TKRObjectVec* connects = unit->GetConnects();
        // Holds the unit's connection vector locked while it is walked.
        Quorutil_ns::TBAutoLock guard(connects, false, "TIOUnitNwCalc::GetUnitNeighbors");
        for (quint32 i = 0; i < connects->Size(); ++i) {
            auto* connection = dynamic_cast<TIOUnitPortConnect*>(connects->GetKRObject(i));
            if (!connection)
                continue;
            // An empty set of requirements acts like none at all.
            if (requirements && !requirements->empty()) {
                Hwinfo_ns::IHWInterface* hwInterface = unit->GetHWInterface(connection->GetID());
                // A port without a hardware interface fails as soon as anything is required; after
                // that every named resource must be present.
                bool passes = hwInterface != nullptr;
                for (const QString& name : *requirements)
                    passes = passes && hwInterface->HasResource(reinterpret_cast<const char16_t*>(name.utf16()));
                if (!passes)
                    continue;
            }
            auto* remote = dynamic_cast<TIOUnit*>(device->GetUnit(connection->GetRemoteUnit()));
            if (!remote)
                continue;
            // A cable counts only when the other end records it too.
            TIOUnitPortConnect* back = remote->GetConnection(connection->GetRemotePort());
            if (!back || back->GetRemoteUnit() != unit->GetID())
                continue;
            // The entry is created only here, after all tests, so a unit without a valid link has
            // none. Several cables to the same unit count once.
            std::set<quint32>& set = neighbours[unit->GetID()];
            set.insert(connection->GetRemoteUnit());
            if (TraceWanted(TraceHeavy))
                Bo_ns::internal::Trace(TraceHeavy, QStringLiteral("Node %1 Neighbors %2").arg(unit->GetID()).arg(SetText(set)));
        }
    }
}

// Appends to the results without clearing them, while the returned count covers this call alone.
// If start equals target nothing is found, because each path already contains its start.
int TIOUnitNwCalc::SearchPaths(quint32 start, quint32 target, const TNeighbourMap& neighbours,
                               std::vector<TNodePath>* results)
{
    Bo_ns::internal::Trace(TraceDebug, QStringLiteral("Search Path Search %1 -> %2").arg(start).arg(target));
    std::vector<TNodePath> frontier(1);
    frontier.front().AddNode(start);
    int found = 0;
    while (!frontier.empty()) {
        std::vector<TNodePath> next;
        for (const TNodePath& path : frontier) {
            for (quint32 neighbour : NeighboursOf(neighbours, path.LastNode())) {
                // Keeps each path free of loops and so makes the search end even on a ring of
                // cables.
                if (path.Contains(neighbour))
                    continue;
                // Works on a copy, as the same path is lengthened once for each of its neighbours.
                TNodePath extended = path;
                extended.AddNode(neighbour);
                if (neighbour == target && results) {
                    results->push_back(extended);
                    ++found;
                    if (TraceWanted(TraceDebug))
                        Bo_ns::internal::Trace(TraceDebug, QStringLiteral("Found Path %1: %2 -> %3 = %4")
                                                               .arg(found, 3, 10, QLatin1Char('0'))
                                                               .arg(start)
                                                               .arg(target)
                                                               .arg(extended.GetText()));
                    // A path that has arrived is not lengthened any further.
                    continue;
                }
                // Only paths of up to 9 units go on. The target was tested above, so one reached
                // as the tenth unit still counts.
                if (extended.Length() < MaxPathUnits) {
                    next.push_back(extended);
                    if (TraceWanted(TraceHeavy))
                        Bo_ns::internal::Trace(TraceHeavy, QStringLiteral("Add Test Path %1: %2 -> %3 = %4")
                                                               .arg(int(next.size()), 3, 10, QLatin1Char('0'))
                                                               .arg(start)
                                                               .arg(target)
                                                               .arg(extended.GetText()));
                }
            }
        }
        // The next round starts from the longer paths; when none are left, the search is over.
        frontier.swap(next);
    }
    Bo_ns::internal::Trace(TraceDebug, QStringLiteral("Finished Path Search %1 -> %2, Results: %3").arg(start).arg(target).arg(found));
    if (results)
        for (const TNodePath& path : *results)
            Bo_ns::internal::Trace(TraceDebug, QStringLiteral("Found Path Variant %1").arg(path.GetText()));
    return found;
}

// Searches like SearchPaths but stops lengthening paths that cannot beat the best length. A
// distance map reused between calls must belong to the same start, because its entries are lengths
// from there.
quint32 TIOUnitNwCalc::SearchShortestPath(quint32 start, quint32 target, const TNeighbourMap& neighbours,
                                          TDistanceMap* distances)
{
    quint32 best = NoPath;
    // A length already known for the target bounds the search from the beginning and is the answer
    // when nothing shorter turns up.
    if (distances)
        if (auto known = distances->find(target); known != distances->end())
            best = known->second;
    Bo_ns::internal::Trace(TraceDebug, QStringLiteral("Search Shortest Path Search %1 -> %2").arg(start).arg(target));
    std::vector<TNodePath> frontier(1);
    frontier.front().AddNode(start);
    // Equal ends skip the search: the answer is then the target's entry in the map, or NoPath.
    while (!frontier.empty() && start != target) {
        std::vector<TNodePath> next;
        for (const TNodePath& path : frontier) {
            for (quint32 neighbour : NeighboursOf(neighbours, path.LastNode())) {
                if (path.Contains(neighbour))
                    continue;
                TNodePath extended = path;
                extended.AddNode(neighbour);
                const quint32 length = extended.Length();
                // Notes every unit passed on the way, not just the target, so one search also
                // shortens later ones from this start.
                if (distances) {
                    auto entry = distances->find(neighbour);
                    if (entry == distances->end() || length < entry->second)
                        (*distances)[neighbour] = length;
                }
                if (neighbour == target) {
                    // Cannot make the answer worse: paths are lengthened only while shorter than
                    // best, so one more unit reaches best at most.
                    best = length;
                    if (TraceWanted(TraceDebug))
                        Bo_ns::internal::Trace(TraceDebug, QStringLiteral("Found Path %1 -> %2 = %3")
                                                               .arg(start)
                                                               .arg(target)
                                                               .arg(extended.GetText()));
                    continue;
                }
                // With best at 4, a path of 3 units may go on and one of 4 may not, since it could
                // only reach the target at 5.
                if ((best == 0 || length < best) && length < MaxPathUnits) {
                    next.push_back(extended);
                    if (TraceWanted(TraceHeavy))
                        Bo_ns::internal::Trace(TraceHeavy, QStringLiteral("Add Test Path %1: %2 -> %3 = %4")
                                                               .arg(int(next.size()), 3, 10, QLatin1Char('0'))
                                                               .arg(start)
                                                               .arg(target)
                                                               .arg(extended.GetText()));
                }
            }
        }
        frontier.swap(next);
    }
    Bo_ns::internal::Trace(TraceDebug, QStringLiteral("Finished Shortest Path Search %1 -> %2, Results: %3")
                                          .arg(start)
                                          .arg(target)
                                          .arg(best));
    return best;
}

} // namespace Krd_ns
