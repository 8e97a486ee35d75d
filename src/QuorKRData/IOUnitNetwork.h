#pragma once
// Searches the cabling between the IO units of a device: which units are
// neighbours (a cable counts only when both ends record it), every loop-free
// path between two units up to 10 units long, and the shortest one.
// Stateless; main thread only.
#include "IOUnitNodePath.h"

#include <QString>

#include <map>
#include <set>
#include <vector>

namespace Krd_ns {

class IBaseDevice;

class TIOUnitNwCalc
{
public:
    using TNeighbourMap = std::map<quint32, std::set<quint32>>;
    using TDistanceMap = std::map<quint32, quint32>;
    // Units on one path at most, both ends included.
    static constexpr quint32 MaxPathUnits = 10;
    // The answer of the shortest search when no path is within reach.
    static constexpr quint32 NoPath = 255;
    static constexpr quint32 TraceDebug = 0x2005;
    static constexpr quint32 TraceHeavy = 0x2006;

    // Adds to the map the mutual links of every unit; with requirements, only ports whose
    // interface carries every named resource count. The map is not cleared first.
    static void GetUnitNeighbors(IBaseDevice* device, TNeighbourMap& neighbours,
                                 const std::set<QString>* requirements = nullptr);
    // Every loop-free path from start to target, shortest first; the number found.
    static int SearchPaths(quint32 start, quint32 target, const TNeighbourMap& neighbours,
                           std::vector<TNodePath>* results);
    // The unit count of the shortest path, or 255; the distance map, when given, keeps the
    // shortest length found to each unit and bounds the search by the target's entry.
    static quint32 SearchShortestPath(quint32 start, quint32 target, const TNeighbourMap& neighbours,
                                      TDistanceMap* distances = nullptr);
};

} // namespace Krd_ns
