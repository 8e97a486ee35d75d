// The clickable areas of drawn controls.
#include "QuorResourceLoad.h"
#include "TQuorActionMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A QRect built from two points includes both of them, so Corners(0, 0, 20, 20) is 21 pixels wide
// and high.
QRect Corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

class ActionMgr : public ::testing::Test
{
protected:
    // The handler writes into the fixture through this, so it must not be called after the fixture
    // is gone.
    TQuorActionDef::THandler Recorder()
    {
        return [this](uint32_t id, uint32_t parameter) { calls.push_back({id, parameter}); };
    }
    TQuorActionMgr mgr;
    std::vector<std::pair<uint32_t, uint32_t>> calls;
};

} // namespace

TEST_F(ActionMgr, OfOverlappingAreasTheFirstAddedAnswers)
{
    mgr.AddAction(1, 11, Corners(0, 0, 20, 20), Recorder(), 6, 10);
    mgr.AddAction(2, 22, Corners(10, 10, 30, 30), Recorder(), 6, 11);
    // The point (15, 15) lies in both areas and goes to id 1; (25, 25) lies only in the second and
    // goes to id 2.
    EXPECT_TRUE(mgr.HandleClick(15, 15, 6));
    EXPECT_TRUE(mgr.HandleClick(25, 25, 6));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair(1u, 11u));
    EXPECT_EQ(calls[1], std::make_pair(2u, 22u));
    // The cursor follows the same order: 10 from the first area, not 11 from the second.
    EXPECT_EQ(mgr.GetCursor(15, 15), 10);
}

TEST_F(ActionMgr, AClickOfAnotherKindFindsNothing)
{
    mgr.AddAction(1, 0, Corners(0, 0, 20, 20), Recorder(), 1, 0);
    EXPECT_FALSE(mgr.HandleClick(5, 5, 6));
    EXPECT_TRUE(calls.empty());
    TQuorActionDef found = TQuorActionDef::ForLookup();
    EXPECT_FALSE(mgr.FindAction(5, 5, 6, found));
    EXPECT_EQ(found.Cursor, -32768);
    // The cursor answers whatever the kind.
    mgr.AddAction(2, 0, Corners(0, 0, 20, 20), Recorder(), 6, 12);
    // Both areas cover the point. The answer is 0 from the first, of kind 1; a lookup limited to
    // kind 6 would have given 12.
    EXPECT_EQ(mgr.GetCursor(5, 5), 0);
}

TEST_F(ActionMgr, TheRightAndBottomEdgesAreInside)
{
    mgr.AddAction(7, 0, Corners(10, 10, 20, 30), Recorder(), 6, 0);
    // The area runs from 10 to 20 across and from 10 to 30 down, so x = 20 and y = 30 still hit,
    // while 21, 31 and 9 miss.
    const struct
    {
        int x, y;
        bool inside;
    } cases[] = {{10, 10, true},  {20, 30, true},  {20, 10, true},
                 {21, 30, false}, {20, 31, false}, {9, 15, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        TQuorActionDef found;
        EXPECT_EQ(mgr.FindAction(c.x, c.y, 6, found), c.inside);
        if (c.inside) {
            EXPECT_EQ(found.Id, 7u);
        }
    }
}

TEST_F(ActionMgr, CursorMinusOneKeepsTheScreensAndOutsideIsTheDefault)
{
    // This cursor is set outside the manager, so the test puts it back to 0 at its end.
    SetQuorScreenCurrentCursor(kCursorPanClosedHand);
    mgr.AddAction(1, 0, Corners(0, 0, 9, 9), Recorder(), 6, -1);
    EXPECT_EQ(mgr.GetCursor(3, 3), kCursorPanClosedHand);
    EXPECT_EQ(mgr.GetCursor(50, 50), 0);
    SetQuorScreenCurrentCursor(0);
}

TEST_F(ActionMgr, AfterClearEveryLookupFailsAndAHandlerMayRefillTheManager)
{
    mgr.AddAction(
        1, 0, Corners(0, 0, 9, 9),
        [this](uint32_t, uint32_t) {
            // Runs without the manager's lock.
            mgr.Clear();
            mgr.AddAction(2, 0, Corners(0, 0, 9, 9), Recorder(), 6, 0);
        },
        6, 0);
    EXPECT_TRUE(mgr.HandleClick(1, 1, 6));
    // The handler removed its own area during the click and added one in the same place, so
    // exactly one is left.
    EXPECT_EQ(mgr.Count(), 1u);
    EXPECT_TRUE(mgr.HandleClick(1, 1, 6));
    // The first handler records nothing, so the single entry comes from the second click, on the
    // area with id 2.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, 2u);
    mgr.Clear();
    EXPECT_FALSE(mgr.HandleClick(1, 1, 6));
    EXPECT_EQ(mgr.GetCursor(1, 1), 0);
}
