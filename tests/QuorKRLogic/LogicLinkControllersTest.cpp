// The snapshot-logic, pot-control and control-link controllers on a network device of a
// seed-database project: default contexts, limits with their messages, the source selection of a
// pot control, a condition's trigger picked at once, by a click and by a drop, and conditions
// reordered by a drag.
#include "LogicControllersFixture.h"

#include "TQuorLogicFrame.h"
#include "TEditControllerControlLink.h"
#include "TEditControllerControlLinkCondition.h"
#include "TEditControllerPotCtrl.h"
#include "TEditControllerSnapshotLogic.h"
#include "TQuorEditCtrlInitTypeSingleLogic.h"

#include "ControlLink.h"
#include "ControlLinkCondition.h"
#include "IVirtualMixer.h"
#include "LogicID.h"

#include "IUndoManager.h"
#include "QuorPropertyManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Runs the snapshot, pot control, control link and condition controllers against the fixture's
// device and checks the resulting objects, messages and selections. Some tests call the
// controllers' handlers directly and others go through numbered actions. Drags are built by hand
// and offered to OnDragOver before OnDragDrop, which is the order the drop tests rely on. A
// request to pick a trigger is seen as message 1128 in the application's received list, so tests
// clear that list right before the step they measure.
TEST_F(LogicControllersTest, SnapshotListTakesTheMixerOfTheNavigatedObject)
{
    IVirtualMixer* mixer = device->AddVirtualMixer();
    ASSERT_NE(mixer, nullptr);
    TKRObjectVec* logics = mixer->GetSnapshotLogics();
    ASSERT_NE(logics, nullptr);
    // Gives the table below an object inside the list to navigate from, besides the mixer that
    // holds it.
    Bo_ns::IBlockObject* snapshot = Elements(logics)->InsertNew(0xFFFFFFFF);
    ASSERT_NE(snapshot, nullptr);
    // No vector is passed, so Make sets no context and the default has to be found from the
    // navigator.
    auto* snapshots = Make<TEditControllerSnapshotLogic>(0x01120045, nullptr);
    ASSERT_NE(snapshots, nullptr);

    // The mixer and a snapshot logic inside it must both lead to the same list; the device and an
    // empty navigator must give false.
    const struct
    {
        const char* what;
        Bo_ns::IBlockObject* navigated;
        bool found;
    } cases[] = {
        {"the mixer", mixer->AsKRO()->AsBO(), true},
        {"a snapshot logic", snapshot, true},
        {"the device", device, false},
        {"nothing", nullptr, false},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.what);
        app.navigator.nodeObject = one.navigated;
        // Starts at null in each case, so a pointer found in the previous one cannot satisfy the
        // check.
        Bo_ns::IBlockObject* context = nullptr;
        EXPECT_EQ(snapshots->GetDefaultContext(context, nullptr), one.found);
        if (one.found) {
            EXPECT_EQ(context, logics->GetBlockObject());
        }
    }
    // Snapshot logics are not dragged.
    snapshots->SetContext(logics->GetBlockObject(), true, nullptr);
    EXPECT_FALSE(snapshots->IsActionEnabled(53, nullptr));
    EXPECT_FALSE(snapshots->IsActionEnabled(54, nullptr));
    // Enabled on the same context, this shows that the two refusals above are specific to their
    // actions.
    EXPECT_TRUE(snapshots->IsActionEnabled(52, nullptr));
}

TEST_F(LogicControllersTest, PotControlSelectAimsTheLogicFrameAtItsLogicID)
{
    TQuorLogicFrame frame;
    QObject callback;
    // The frame and the callback reach the controller through this object, which Make hands to the
    // factory in place of its plain one.
    TQuorEditCtrlInitTypeSingleLogic init;
    init.LogicFrame = &frame;
    init.FrameCallback = &callback;
    auto* pots = Make<TEditControllerPotCtrl>(0x01120053, logic->GetPotControls(), &init);
    ASSERT_NE(pots, nullptr);
    const uint32_t limit = pots->GetListContext().GetLimit();
    // A limit of zero would let the fill loop below pass without adding a pot control.
    ASSERT_GT(limit, 0u);
    EXPECT_EQ(pots->GetContextCaption(),
              device->GetDeviceTypeName() + " \"" + device->GetDisplayName() + "\", Potentiometer Control");
    // Without a selection Select ... does nothing.
    pots->OnSourceSelect(nullptr);
    EXPECT_EQ(frame.Settings().ModeFlags, 0u);
    EXPECT_FALSE(frame.isVisible());
    for (uint32_t i = 0; i < limit; ++i)
        ASSERT_TRUE(pots->ExecuteAction(1, nullptr));
    // Brings the list up to date with the adds, so the enabled states are checked on a full list.
    pots->UpdateObjectsList();
    EXPECT_FALSE(pots->IsActionEnabled(1, nullptr));
    EXPECT_FALSE(pots->IsActionEnabled(4, nullptr));
    EXPECT_TRUE(pots->IsActionEnabled(53, nullptr));
    // Leaves exactly one row selected, whatever the adds selected, so the frame has a single
    // possible target.
    pots->ClearSelection(true);
    ASSERT_TRUE(pots->SelectByIndex(0));
    EXPECT_TRUE(pots->IsActionEnabled(100, nullptr));
    pots->OnSourceSelect(nullptr);
    auto* first = Elements(logic->GetPotControls())->GetByIndex(0);
    // The element arrives as a block object and is cast across to IKRObject to reach its
    // properties.
    auto* logicID = dynamic_cast<TLogicID*>(
        dynamic_cast<IKRObject*>(first)->AsPropertyManager()->GetPropObject(QStringLiteral("LogicID")));
    ASSERT_NE(logicID, nullptr);
    // The frame must edit the pot control's own ID object, not one with an equal value.
    EXPECT_EQ(frame.GetEditID(), static_cast<ILogicID*>(logicID));
    EXPECT_EQ(frame.GetTarget(), &callback);
    // The number is the device ID that the fixture sets with SetID(3, 1).
    EXPECT_EQ(frame.GetDeviceNumber(), 3u);
    EXPECT_TRUE(frame.isVisible());
}

TEST_F(LogicControllersTest, ControlLinksStopAtTheLimitWithTheMessage)
{
    auto* links = Make<TEditControllerControlLink>(0x0112007F, logic->GetControlLinks());
    ASSERT_NE(links, nullptr);
    // Read from the controller, so the test follows the limit in force instead of repeating the
    // fixture's number.
    const uint32_t limit = links->GetListContext().GetLimit();
    ASSERT_GT(limit, 0u);
    EXPECT_EQ(links->GetContextCaption(),
              device->GetDeviceTypeName() + " \"" + device->GetDisplayName() + "\", Control Links");
    for (uint32_t i = 0; i < limit; ++i)
        links->OnAdd(nullptr);
    EXPECT_EQ(Elements(logic->GetControlLinks())->Size(), limit);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(links->IsActionEnabled(1, nullptr));
    // Called although action 1 is disabled: the handler itself has to hold the limit. The
    // fixture's presenter records the message and answers it with 1, so no dialog waits for a
    // user.
    links->OnAdd(nullptr);
    EXPECT_EQ(Elements(logic->GetControlLinks())->Size(), limit);
    // Fatal, because the next line reads element 0.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Id, 0xA0020069u);
}

// Adds one control link and a controller on its condition list. Both pointers are borrowed: the
// link belongs to the device's vector and the controller to the fixture's owned list, so neither
// is deleted here.
class ConditionsTest : public LogicControllersTest
{
protected:
    // If an ASSERT fails here, googletest does not run the test body, so the tests can use link
    // and conditions without checking them.
    void SetUp() override
    {
        LogicControllersTest::SetUp();
        Bo_ns::IBlockObject* made = Elements(logic->GetControlLinks())->InsertNew(0xFFFFFFFF);
        link = dynamic_cast<TControlLink*>(made);
        ASSERT_NE(link, nullptr);
        conditions = Make<TEditControllerControlLinkCondition>(0x01120080, link->GetConditions());
        ASSERT_NE(conditions, nullptr);
    }
    // Gives the condition's live trigger, so setting a value through it changes the condition. An
    // index without a condition gives null.
    TLogicID* Trigger(uint32_t index)
    {
        auto* condition = dynamic_cast<IKRObject*>(Elements(link->GetConditions())->GetByIndex(index));
        return condition ? dynamic_cast<TLogicID*>(
                               condition->AsPropertyManager()->GetPropObject(QStringLiteral("Trigger")))
                         : nullptr;
    }

    // The list with the count of conditions, their remote module IDs 1, 2, ... to tell them apart.
    void Conditions(uint32_t count)
    {
        // Adds what is missing and removes nothing, so a repeated call with the same count just
        // renumbers.
        while (Elements(link->GetConditions())->Size() < count)
            conditions->OnAdd(nullptr);
        // Numbers follow the present position: a list moved to 1, 4, 2, 3 reads 1, 2, 3, 4 again
        // afterwards.
        for (uint32_t i = 0; i < count; ++i)
            dynamic_cast<IKRObject*>(Elements(link->GetConditions())->GetByIndex(i))
                ->AsPropertyManager()
                ->SetPropUInt16(QStringLiteral("RemoteModuleID"), quint16(i + 1));
        conditions->UpdateObjectsList();
    }
    // The remote module IDs in list order.
    std::vector<QString> Order()
    {
        std::vector<QString> ids;
        // Bounded by the vector's size, which leaves out the placeholder row that the controller
        // shows after the conditions.
        for (uint32_t i = 0; i < Elements(link->GetConditions())->Size(); ++i)
            ids.push_back(conditions->GetCellText(conditions->GetObject(nullptr, i), 3));
        return ids;
    }
    void SelectRow(int32_t row)
    {
        // Clearing first makes this the sole selected row.
        conditions->ClearSelection(true);
        conditions->SelectByIndex(uint32_t(row));
    }
    // A drag that carries the object onto the row and column, from another view or from this list.
    std::unique_ptr<TQuorEditCtrlDragObject> DragOf(Bo_ns::IQuorEditObject* carried, int32_t row, int32_t column,
                                                    bool fromHere = false)
    {
        // The second argument names the list the drag started in; null stands for a drag from
        // elsewhere.
        auto params = std::make_unique<TQuorEditCtrlDragObject>(nullptr, fromHere ? conditions : nullptr);
        params->AddObject(carried, false, nullptr);
        // A negative row adds no target, while the hit index and column are still set to what was
        // passed.
        if (row >= 0)
            params->AddTarget(conditions->GetObject(nullptr, uint32_t(row)), row, nullptr);
        params->SetHitIndex(row);
        params->SetHitColumn(column);
        return params;
    }
    bool Accepts(TQuorEditCtrlDragObject& params)
    {
        // Reset first, so a true result can come from OnDragOver alone.
        params.SetAccepted(false);
        conditions->OnDragOver(&params);
        return params.GetAccepted();
    }
    // A logic source of the device's own logic.
    quint32 OwnLogic(quint32 index)
    {
        // The same layout as a stored logic ID: the device ID in the top 8 bits, the address
        // below. Device 3 with address 0x101 gives 0x03000101.
        return (quint32(device->AsKRO()->AsBO()->GetID()) << 24) | logic->GetLogicProvider(index, false)->GetAddress();
    }

    TControlLink* link = nullptr;
    TEditControllerControlLinkCondition* conditions = nullptr;
};

TEST_F(ConditionsTest, AddedConditionAsksForItsTriggerAtOnce)
{
    ASSERT_GT(conditions->GetLimit(), 0u);
    // Drops what setting up may have sent, so the single request counted below belongs to this
    // add.
    app.received.clear();
    conditions->OnAdd(nullptr);
    ASSERT_EQ(Elements(link->GetConditions())->Size(), 1u);
    EXPECT_EQ(conditions->GetSelectedCount(), 1u);
    const auto asked = app.Got(1128);
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_NE(Trigger(0), nullptr);
    // The message carries the address of the new condition's own trigger, so the answer can go
    // straight into it.
    EXPECT_EQ(asked[0].l, intptr_t(Trigger(0)));
}

TEST_F(ConditionsTest, ClickOnTheTriggerColumnOfAConditionOnly)
{
    conditions->OnAdd(nullptr);
    conditions->UpdateObjectsList();
    const struct
    {
        int32_t row;
        int32_t column;
        // The number of trigger requests expected: one for column 1 of a real condition, none for
        // another column or for the placeholder.
        size_t asked;
    } cases[] = {{0, 1, 1}, {0, 2, 0}, {1, 1, 0}};  // row 1 is the placeholder
    for (const auto& one : cases) {
        // Row and column are packed into one number, so a failure at row 1, column 1 is traced as
        // 11.
        SCOPED_TRACE(one.row * 10 + one.column);
        conditions->ClearSelection(true);
        conditions->SelectByIndex(uint32_t(one.row));
        // Cleared after selecting, because the earlier add has already sent a request and just the
        // click is to be counted.
        app.received.clear();
        conditions->OnObjectClick(one.row, one.column);
        EXPECT_EQ(app.Got(1128).size(), one.asked);
    }
    EXPECT_EQ(conditions->GetCellText(conditions->GetObject(nullptr, 1), 1),
              "Drop here to Add new Control Link Condition ...");
}

TEST_F(ConditionsTest, LogicIDDroppedOnThePlaceholderMakesAConditionWithThatTrigger)
{
    conditions->UpdateObjectsList();
    TLogicID dropped(0x03000101u, 0);
    TQuorEditCtrlDragObject params(nullptr, nullptr);
    params.AddObject(static_cast<Bo_ns::IQuorEditObject*>(&dropped), false, nullptr);
    params.SetHitColumn(1);
    // The same action that adds a plain condition; here the drag object passed with it supplies
    // the trigger.
    ASSERT_TRUE(conditions->ExecuteAction(1, &params));
    ASSERT_EQ(Elements(link->GetConditions())->Size(), 1u);
    ASSERT_NE(Trigger(0), nullptr);
    EXPECT_EQ(Trigger(0)->GetValue(), dropped.GetValue());
    // The value must be taken over and not the object, since dropped lives on this test's stack
    // and ends before the link does.
    EXPECT_NE(static_cast<void*>(Trigger(0)), static_cast<void*>(&dropped));
}

TEST_F(ConditionsTest, LogicIDDroppedOnATriggerCellSetsThatConditionsTriggerInOneStep)
{
    Conditions(3);
    const std::vector<QString> before = Order();
    // Row 2 has no trigger yet, so a nonzero value is needed to tell a successful drop from none.
    TLogicID dropped(active, OwnLogic(2));
    ASSERT_NE(dropped.GetValue(), 0u);
    // Another row is selected: the drop lands on its own row, and no row moves.
    SelectRow(0);
    auto params = DragOf(&dropped, 2, 1);
    ASSERT_TRUE(Accepts(*params));
    // OnDragOver has worked out the property from the hit column and left its name in the drag
    // object.
    EXPECT_EQ(GetActionParamStr(params.get(), QStringLiteral("DropProperty")), QStringLiteral("Trigger"));
    Bo_ns::IUndoManager* undo = active->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    conditions->AttachUndoManager();
    // Remembered after the setup edits, so a different last step afterwards must come from the
    // drop.
    Bo_ns::IUndoStep* last = undo->GetLastStep();
    conditions->OnDragDrop(params.get());
    EXPECT_EQ(Order(), before);
    ASSERT_NE(Trigger(2), nullptr);
    EXPECT_EQ(Trigger(2)->GetValue(), dropped.GetValue());
    EXPECT_NE(static_cast<void*>(Trigger(2)), static_cast<void*>(&dropped));
    // Row 0 was the selected one; its trigger stays empty and the selection moves to the row of
    // the drop.
    EXPECT_EQ(Trigger(0)->GetValue(), 0u);
    EXPECT_EQ(conditions->GetSelectedIndex(), 2);
    ASSERT_NE(undo->GetLastStep(), last);
    // One undo has to empty the trigger again, which shows that the value was set within that last
    // step.
    undo->Undo();
    EXPECT_EQ(Trigger(2)->GetValue(), 0u);
}

TEST_F(ConditionsTest, LogicIDAssignedFromTheSourceWindowGoesToTheNamedPropertyOnly)
{
    Conditions(2);
    TLogicID dropped(active, OwnLogic(1));
    const struct
    {
        const char* property;
        bool sets;
    } cases[] = {{"Trigger", true}, {"RemoteAddress", false}};
    for (const auto& one : cases) {
        SCOPED_TRACE(one.property);
        // Without the reset, the value set by the first case would still be there when the second
        // expects 0.
        Trigger(1)->SetValue(0);
        SelectRow(1);
        // With no row or column hit, the selected row and the property named below decide where
        // the ID goes.
        auto params = DragOf(&dropped, -1, -1);
        SetActionParam<bool>(params.get(), QStringLiteral("AssignDirect"), true);
        SetActionParam<QString>(params.get(), QStringLiteral("DropProperty"), QString::fromLatin1(one.property));
        EXPECT_EQ(Accepts(*params), one.sets);
        // Called for the refused property as well, so the drop itself must leave the trigger alone
        // and not rely on the earlier refusal.
        conditions->OnDragDrop(params.get());
        EXPECT_EQ(Trigger(1)->GetValue(), one.sets ? dropped.GetValue() : 0u);
        EXPECT_EQ(Trigger(0)->GetValue(), 0u);
    }
}

TEST_F(ConditionsTest, AConditionDraggedOntoAnotherRowMovesThere)
{
    Conditions(4);
    const struct
    {
        int32_t from;
        int32_t to;
        bool accepted;
        // The dragged condition ends at index to: moving row 3 to 1 gives 1, 4, 2, 3, and row 1 to
        // 2 gives 1, 3, 2, 4. The refused drag from 2 to 0 leaves the order as it was.
        std::vector<QString> order;
    } cases[] = {
        {3, 1, true, {"1", "4", "2", "3"}},
        {1, 2, true, {"1", "3", "2", "4"}},
        {2, 0, false, {"1", "2", "3", "4"}},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.from * 10 + one.to);
        // Renumbers the list that the previous case reordered, so each case starts from 1, 2, 3,
        // 4.
        Conditions(4);
        SelectRow(one.from);
        // The last argument marks this list as the origin, which makes the drag a move within it.
        auto params = DragOf(conditions->GetObject(nullptr, uint32_t(one.from)), one.to, 1, true);
        EXPECT_EQ(Accepts(*params), one.accepted);
        conditions->OnDragDrop(params.get());
        // Order reads through the controller, so its list is refreshed after the move.
        conditions->UpdateObjectsList();
        EXPECT_EQ(Order(), one.order);
    }
}

} // namespace
