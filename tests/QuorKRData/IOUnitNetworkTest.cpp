// The path search over the cabling of a device's IO units: neighbours only
// through cables recorded on both ends, every loop-free path up to ten units
// in order of length, and the shortest one bounded by a distance map.
#include "IOUnitFixture.h"
#include "TraceRecorder.h"

#include "IOUnitNetwork.h"

namespace krtest {
namespace {

using TMap = TIOUnitNwCalc::TNeighbourMap;

// A chain 1 - 2 - ... - n, both directions.
TMap Chain(quint32 n)
{
    // Below two units there is no cable, so Chain(1) gives an empty map. Chain(3) gives 1 to {2},
    // 2 to {1, 3} and 3 to {2}. Both directions have to be entered because the search walks the
    // map as it stands and does not check for the way back.
    TMap map;
    for (quint32 i = 1; i < n; ++i) {
        map[i].insert(i + 1);
        map[i + 1].insert(i);
    }
    return map;
}

std::vector<QString> Texts(const std::vector<TNodePath>& paths)
{
    // A path's text carries the separator after its last unit too, so the expected strings end in
    // " - ".
    std::vector<QString> texts;
    for (const TNodePath& path : paths)
        texts.push_back(path.GetText());
    return texts;
}

TEST_F(IOUnitTest, NeighboursNeedTheCableOnBothEnds)
{
    TIOUnit* a = Unit(2, "PT_SEED_MAPPED_UNIT", QStringLiteral("A"));
    TIOUnit* b = Unit(3, "PT_SEED_MAPPED_UNIT", QStringLiteral("B"));
    TIOUnit* c = Unit(4, "PT_SEED_MAPPED_UNIT", QStringLiteral("C"));
    ASSERT_TRUE(a->ConnectPart(3, b, 5, false));
    // Recorded on one side only: not an edge.
    c->AddPortLink(1, 2, 1);
    // The filled map is handed to the search below, which works on the map and no longer on the
    // device.
    TMap map;
    TIOUnitNwCalc::GetUnitNeighbors(device, map);
    EXPECT_EQ(map, (TMap{{2, {3}}, {3, {2}}}));
    // The length counts units, not cables: one cable between 2 and 3 makes 2.
    EXPECT_EQ(TIOUnitNwCalc::SearchShortestPath(2, 3, map), 2u);
    // Unit 4 has no entry in the map, and 255 is the answer for a target that is not reached.
    EXPECT_EQ(TIOUnitNwCalc::SearchShortestPath(4, 2, map), 255u);

    // A requirement the interfaces lack drops every edge; the map keeps what it held.
    TMap required;
    const std::set<QString> mount{QStringLiteral("MOUNT")};
    TIOUnitNwCalc::GetUnitNeighbors(device, required, &mount);
    EXPECT_TRUE(required.empty());
    // The map is already filled here. Neighbours are kept in sets, so a second run over the same
    // device must leave it equal.
    TIOUnitNwCalc::GetUnitNeighbors(device, map);
    EXPECT_EQ(map, (TMap{{2, {3}}, {3, {2}}}));
}

TEST(UnitNetwork, ShortestPathCountsTheUnitsOnIt)
{
    // From 1 to 3 both ways round, over 2 and over 4, hold three units, so the result does not
    // depend on which is tried first.
    const TMap square{{1, {2, 4}}, {2, {1, 3}}, {3, {2, 4}}, {4, {1, 3}}};
    struct Case
    {
        const char* name;
        TMap map;
        quint32 start, target, expected;
    } const cases[] = {
        {"mutual cable", {{1, {2}}, {2, {1}}}, 1, 2, 2},
        {"one-sided map entry still walks", {{1, {2}}}, 1, 2, 2},
        {"no way back", {{1, {2}}}, 2, 1, 255},
        {"start is target", Chain(3), 2, 2, 255},
        {"two ways round", square, 1, 3, 3},
        {"nine hops", Chain(10), 1, 10, 10},
        {"ten hops are too far", Chain(11), 1, 11, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TIOUnitNwCalc::SearchShortestPath(c.start, c.target, c.map), c.expected);
    }
}

TEST(UnitNetwork, DistanceMapBoundsAndRecordsTheSearch)
{
    TIOUnitNwCalc::TDistanceMap distances;
    EXPECT_EQ(TIOUnitNwCalc::SearchShortestPath(1, 4, Chain(5), &distances), 4u);
    // The start is not recorded, nor is unit 5, which lies behind the target. Each value is the
    // number of units from the start, 2 for the first neighbour.
    EXPECT_EQ(distances, (TIOUnitNwCalc::TDistanceMap{{2, 2}, {3, 3}, {4, 4}}));

    // A shorter length known for the target cuts every longer path off.
    TIOUnitNwCalc::TDistanceMap known{{4, 3}};
    // The chain reaches 4 with four units. The preset 3 is lower, so it stays and is returned
    // although no path of that length was walked.
    EXPECT_EQ(TIOUnitNwCalc::SearchShortestPath(1, 4, Chain(5), &known), 3u);
    TIOUnitNwCalc::TDistanceMap self{{2, 7}};
    // With start and target equal nothing is searched for: the entry held for the unit is
    // returned, 7, where a call without a map gives 255.
    EXPECT_EQ(TIOUnitNwCalc::SearchShortestPath(2, 2, Chain(3), &self), 7u);
}

TEST(UnitNetwork, AllPathsShortestFirstThenByNeighbourNumber)
{
    // 1 reaches 5 directly, through 2, and through 3 - 4.
    const TMap map{{1, {2, 3, 5}}, {2, {1, 5}}, {3, {1, 4}}, {4, {3, 5}}, {5, {1, 2, 4}}};
    std::vector<TNodePath> paths;
    EXPECT_EQ(TIOUnitNwCalc::SearchPaths(1, 5, map, &paths), 3);
    EXPECT_EQ(Texts(paths), (std::vector<QString>{QStringLiteral("1 - 5 - "), QStringLiteral("1 - 2 - 5 - "),
                                                  QStringLiteral("1 - 3 - 4 - 5 - ")}));
    std::vector<TNodePath> none;
    EXPECT_EQ(TIOUnitNwCalc::SearchPaths(2, 2, map, &none), 0);
    EXPECT_TRUE(none.empty());
    // Without a list to fill the result is 0, although three paths exist.
    EXPECT_EQ(TIOUnitNwCalc::SearchPaths(1, 5, map, nullptr), 0);
    std::vector<TNodePath> far;
    // Eleven units exceed the limit of ten, so the list stays empty and can be used again for the
    // next call, whose path has exactly ten.
    EXPECT_EQ(TIOUnitNwCalc::SearchPaths(1, 11, Chain(11), &far), 0);
    EXPECT_EQ(TIOUnitNwCalc::SearchPaths(1, 10, Chain(11), &far), 1);
}

TEST(UnitNetwork, SearchTracesItsStartAndResults)
{
    TraceRecorder trace;
    std::vector<TNodePath> paths;
    TIOUnitNwCalc::SearchPaths(1, 2, Chain(2), &paths);
    QStringList debug;
    // Lines of other trace kinds and those beginning with "Found Path 0" are left out. The rest is
    // compared in order: start, finish with the count, then the path found.
    for (const auto& [id, text] : trace.lines)
        if (id == TIOUnitNwCalc::TraceDebug && !text.startsWith(QStringLiteral("Found Path 0")))
            debug << text;
    EXPECT_EQ(debug, (QStringList{QStringLiteral("Search Path Search 1 -> 2"),
                                  QStringLiteral("Finished Path Search 1 -> 2, Results: 1"),
                                  QStringLiteral("Found Path Variant 1 - 2 - ")}));
}

TEST(UnitNetwork, PathKeepsEachUnitOnce)
{
    TNodePath path;
    path.AddNode(4);
    path.AddNode(7);
    // The repeated 4 is dropped, not moved to the end: the length stays 2 and the last unit stays
    // 7.
    path.AddNode(4);
    EXPECT_EQ(path.Length(), 2u);
    EXPECT_EQ(path.LastNode(), 7u);
    EXPECT_TRUE(path.Contains(4));
    EXPECT_EQ(path.GetText(), QStringLiteral("4 - 7 - "));
}

} // namespace
} // namespace krtest
