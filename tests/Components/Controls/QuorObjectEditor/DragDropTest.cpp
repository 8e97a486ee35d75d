// Drag and drop on the controller's side: the drag object, who accepts a drag over a view, a drop
// inside the own view and a drop on the Add row.
#include "ControllerTestSupport.h"

#include "ControlTypes.h"
#include "TQuorEditCtrlDragObject.h"

using namespace ectest;
using namespace Bo_ns;

namespace {

class TDragTree : public TTreeController
{
public:
    using TTreeController::TTreeController;
    bool MoveSelectionTo(int32_t target, int32_t anchor) override
    {
        moves.push_back({target, anchor});
        return true;
    }
    // Handled only when accepted, so that slaves are asked otherwise.
    bool OnDragOver(TQuorEditCtrlDragObject *object) override
    {
        return TTreeController::OnDragOver(object) && object->GetAccepted();
    }
    std::vector<std::pair<int32_t, int32_t>> moves;
};

class DragDropTest : public TypedControllerTest
{
protected:
    std::unique_ptr<TDragTree> Make(QObject *view, std::initializer_list<int> supported,
                                    std::initializer_list<int> options = {})
    {
        TQuorEditCtrlBaseInit init;
        init.Control = view;
        auto c = std::make_unique<TDragTree>(nullptr, &init);
        c->root = &root;
        for (int action : supported)
            c->FSupportedActions.set(action);
        TQuorECOptions set = *c->GetOptions();
        for (int o : options)
            set.set(o);
        c->SetOptions(set);
        c->Initialize();
        c->SetEditMode(cmEdit);
        c->SetContext(context(), true, nullptr);
        return c;
    }
};

} // namespace

TEST_F(DragDropTest, ADragCarriesTheSelectionAndTheSameObjectComesBackUntilReset)
{
    auto c = Make(&control, {52});
    c->ClearSelection(true);
    ASSERT_TRUE(c->SelectByIndices({0, 2}, true, false));
    TQuorEditCtrlDragObject *drag = nullptr;
    c->OnDragStart(drag);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag, c->GetOwnDragObject());
    EXPECT_EQ(drag->GetActionID(), 54);
    EXPECT_EQ(drag->ActionInfo().Enabled, 1);
    EXPECT_EQ(drag->ActionInfo().Master, c.get());
    EXPECT_EQ(drag->GetControl(), &control);
    ASSERT_EQ(drag->Objects().Size(), 2);
    // Asked again without a reset: the same object with the same objects, though the selection moved.
    c->ClearSelection(true);
    c->SelectByIndex(1);
    EXPECT_EQ(c->GetDragObject(&control, 54, false, true), drag);
    ASSERT_EQ(drag->Objects().Size(), 2);
    EXPECT_EQ(drag->Objects()[0].GetEditObject()->GetName(), "a");
    // The end of the drag resets it; the next drag carries the new selection.
    c->EndDrag(nullptr);
    EXPECT_EQ(drag->Objects().Size(), 0);
    c->OnDragStart(drag);
    ASSERT_EQ(drag->Objects().Size(), 1);
    EXPECT_EQ(drag->Objects()[0].GetEditObject()->GetName(), "b");
}

TEST_F(DragDropTest, WhoAcceptsADrag)
{
    QObject otherView;
    const struct
    {
        const char *name;
        bool own;                         // the drag started in the controller's own view
        std::initializer_list<int> here;  // actions of the controller under the mouse
        std::initializer_list<int> slave; // of its slave linked for drags (none: no slave)
        bool accepted;
        bool bySlave;
    } cases[] = {
        {"own, no move", true, {}, {}, false, false},
        {"own, move", true, {53}, {}, true, false},
        {"foreign, no 55", false, {53}, {}, false, false},
        {"foreign, 55", false, {55}, {}, true, false},
        {"foreign, slave with 55", false, {}, {55}, true, true},
        {"foreign, slave without", false, {}, {53}, false, false},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        auto here = Make(&control, tc.here);
        auto source = Make(&otherView, {});
        std::unique_ptr<TDragTree> slave;
        if (tc.slave.size()) {
            slave = Make(nullptr, tc.slave);
            ASSERT_TRUE(here->AddSlave(slave.get()));
            slave->SetMasterLink(here.get(), true, surDoDragOver | surSelection, {});
        }
        TQuorEditCtrlDragObject *drag = tc.own ? here->GetDragObject(&control, 54, true, true)
                                               : source->GetDragObject(&otherView, 54, true, true);
        drag->SetDragState(dsDragEnter);
        here->DoDragOver(drag);
        EXPECT_EQ(drag->GetAccepted(), tc.accepted);
        EXPECT_EQ(drag->ActionInfo().Asked, here.get());
        EXPECT_EQ(drag->ActionInfo().Target, tc.bySlave ? slave.get() : here.get());
        if (slave)
            here->RemoveSlave(slave.get());
    }
}

TEST_F(DragDropTest, ADropInTheOwnViewMovesByTheDistanceFromTheStartOnlyWithMove)
{
    for (bool move : {false, true}) {
        SCOPED_TRACE(move);
        auto c = move ? Make(&control, {53}) : Make(&control, {});
        TQuorEditCtrlDragObject *drag = c->GetDragObject(&control, 54, true, true);
        drag->StartPos().Index = 1;
        drag->SetHitIndex(4);
        c->DoDragOver(drag);
        c->DoDragDrop(drag, 4, 0);
        if (move) {
            ASSERT_EQ(c->moves.size(), 1u);
            EXPECT_EQ(c->moves[0], (std::pair<int32_t, int32_t>{4, 1}));
        } else {
            EXPECT_TRUE(c->moves.empty());
        }
        EXPECT_FALSE(c->IsGUILocked());
        // A drag from another view moves nothing here.
        QObject otherView;
        drag->SetControl(&otherView);
        c->moves.clear();
        c->DoDragDrop(drag, 4, 0);
        EXPECT_TRUE(c->moves.empty());
    }
}

TEST_F(DragDropTest, ADropOnTheAddRowRunsAddWithTheDragObject)
{
    auto c = Make(&control, {1, 53, 55}, {15});
    // a, b, c and the Add row at flat index 3 of the top level.
    ASSERT_TRUE(c->IsPlaceholderIndex(3));
    TQuorEditCtrlDragObject *drag = c->GetDragObject(&control, 54, true, true);
    c->SetDragTarget(drag, c->GetObject(nullptr, 3));
    ASSERT_EQ(drag->Targets().Size(), 1);
    c->executed.clear();
    drag->ActionInfo().Target = c.get();
    c->DoDragDrop(drag, 3, 3);
    ASSERT_EQ(c->executed.size(), 1u);
    EXPECT_EQ(c->executed[0], 1);
    EXPECT_EQ(drag->Targets().Size(), 0);
    EXPECT_TRUE(c->moves.empty());
    // The same drop on an element moves instead.
    drag->StartPos().Index = 0;
    drag->SetHitIndex(2);
    c->DoDragDrop(drag, 2, 2);
    EXPECT_EQ(c->moves.size(), 1u);
    EXPECT_EQ(c->executed.size(), 1u);
}
