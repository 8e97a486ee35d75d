// The trigger table of a device's Lua script on a seed-database project: its columns, the
// logic-source selection asked for by a click, drops of a logic source onto rows, and the
// messages that tell the application the table's target went.
#include "SeedLogicDeviceTest.h"

#include "TEditControllerScriptLUATrigger.h"
#include "TKRCtrlFactory.h"

#include "IScriptLUA.h"
#include "LogicID.h"

#include "IUndoManager.h"
#include "QuorPropertyManager.h"
#include "TQuorEditCtrlDragObject.h"

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Fixture whose script has three triggers with fixed roles: row 0 points at the device's own logic
// source, row 1 at that of a second device, and row 2 is empty. The tests address the rows by
// these positions and tell assignments apart by the values own and foreign, so changing the script
// text in SetUp changes what they prove.
class LuaTriggerCtrl : public SeedLogicDeviceTest
{
protected:
    void SetUp() override
    {
        SeedLogicDeviceTest::SetUp();
        other = AddNetDevice();
        ASSERT_NE(other, nullptr);
        script = dynamic_cast<IScriptLUA*>(logic->GetLuaScript());
        ASSERT_NE(script, nullptr);
        own = Source(device);
        foreign = Source(other);
        // Both source values must be known by now, because they are written into the text as
        // decimal ids. Row 0 has a function and a comment, row 1 a function only and row 2
        // neither, which gives each fallback of the function column its own row.
        script->AsKRObject()->AsPropertyManager()->SetPropText(
            QStringLiteral("Script"),
            QStringLiteral("function a() end\nfunction b() end\n"
                           "trigger = {{id=%1, func=a, comment='Start'}, {id=%2, func=b}, {}}")
                .arg(own)
                .arg(foreign));
        // Setting the text is not enough: the tests read the trigger objects, so the script is
        // parsed before a controller is opened on them.
        ASSERT_TRUE(script->ParseScript());
    }
    void TearDown() override
    {
        script = nullptr;
        SeedLogicDeviceTest::TearDown();
    }
    // The first system function of the device as a logic source value.
    static unsigned int Source(IBaseDevice* of)
    {
        auto* ofLogic = dynamic_cast<TLogic*>(of->GetLogic());
        // The device number goes into the bits from 24 up and the base of the system function
        // range into those below. Device 9 with base 0x10 would give 0x09000010. The base has to
        // stay below 0x01000000, or the OR would mix it into the device number.
        return (of->AsKRO()->AsBO()->GetID() << 24) | ofLogic->GetSystemFctsRange()->GetBase();
    }
    // Hands the caller a controller in edit mode over the script's triggers, with the undo manager
    // attached last, once the context is set. Destroying it sends a message of its own, which
    // matters to tests that leave a handler in app.onReceived.
    std::unique_ptr<TEditControllerScriptLUATrigger> Make()
    {
        auto c = std::make_unique<TEditControllerScriptLUATrigger>(nullptr, nullptr);
        c->Initialize();
        c->SetEditMode(cmEdit);
        c->SetContext(Triggers(), true, nullptr);
        c->AttachUndoManager();
        return c;
    }
    Bo_ns::IBlockObject* Triggers() { return dynamic_cast<TKRObjectVec*>(script->GetTriggers()); }
    // The index counts from zero in the order of the script's trigger table, while the first
    // column shows the number from one.
    IKRObject* Trigger(quint32 index) { return dynamic_cast<TKRObjectVec*>(script->GetTriggers())->GetKRObject(index); }
    static TLogicID* LogicOf(IKRObject* trigger)
    {
        return dynamic_cast<TLogicID*>(trigger->AsPropertyManager()->GetPropObject(QStringLiteral("LogicID")));
    }
    // A drag of the logic source onto the row, its source column hit.
    static void AimDrag(TQuorEditCtrlDragObject& drag, TLogicID* source, Bo_ns::IQuorEditObject* row, int column)
    {
        drag.AddObject(source->AsEditObject(), nullptr);
        // Without a row the drag has no target, so only the selection can say which triggers are
        // meant.
        if (row)
            drag.AddTarget(row, -1, nullptr);
        drag.SetHitColumn(column);
    }

    IBaseDevice* other = nullptr;
    IScriptLUA* script = nullptr;
    unsigned int own = 0;
    unsigned int foreign = 0;
};

} // namespace

// The function column prefers the comment, then the function name, then a placeholder: row 0 shows
// "Start" although its function is a, row 1 shows "b".
TEST_F(LuaTriggerCtrl, RowsShowNumberFunctionAndSourceWithTheDeviceOnlyWhenForeign)
{
    TKRCtrlFactory factory;
    IQuorEditController* made = factory.CreateController(nullptr, kCtrlKindScriptLUATrigger, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetControllerTypeID(), 0x01120082u);
    // What the factory made goes back through the factory, unlike the controller from Make, which
    // its unique_ptr deletes.
    EXPECT_TRUE(factory.ReleaseController(nullptr, made));

    auto c = Make();
    EXPECT_EQ(c->GetContextCaption(), QStringLiteral("TriggerTable"));
    EXPECT_EQ(c->GetElementName(), QStringLiteral("LUA Trigger"));
    ASSERT_EQ(c->GetObjectCount(nullptr, false, false), 3u);
    const QString ownText = LogicOf(Trigger(0))->GetDescription(false, false);
    const QString foreignText = LogicOf(Trigger(1))->GetDescription(true, false);
    // If both descriptions were equal, the table below could not tell whether row 1 shows the
    // device prefix.
    ASSERT_NE(foreignText, LogicOf(Trigger(1))->GetDescription(false, false)) << "a prefix to look for";
    const struct
    {
        int row;
        QStringList cells;
    } rows[] = {
        {0, {"1", "Start", ownText, ""}},
        {1, {"2", "b", foreignText, ""}},
        {2, {"3", "(unknown function)", LogicOf(Trigger(2))->GetDescription(false, false), ""}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        Bo_ns::IQuorEditObject* object = c->GetObject(nullptr, uint32_t(row.row));
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(c->GetCellText(object, column), row.cells[column]) << column;
    }
    // A null object gets the same placeholder as a trigger without a function, but an empty source
    // cell.
    EXPECT_EQ(c->GetCellText(nullptr, 1), QStringLiteral("(unknown function)"));
    EXPECT_EQ(c->GetCellText(nullptr, 2), QString());
}

TEST_F(LuaTriggerCtrl, AClickOnTheSourceColumnAsksForTheSelectedTriggersSource)
{
    auto c = Make();
    // The click names row 1, yet the request depends on the selection, so with nothing selected no
    // message may go out.
    c->ClearSelection(false);
    c->OnObjectClick(1, TEditControllerScriptLUATrigger::kColumnSource);
    EXPECT_TRUE(app.Got(TEditControllerScriptLUATrigger::kMsgChooseLogic).empty()) << "nothing selected";

    c->SelectByIndex(1);
    c->OnObjectClick(1, 1);
    EXPECT_TRUE(app.Got(TEditControllerScriptLUATrigger::kMsgChooseLogic).empty()) << "another column";

    QString dropProperty;
    // The drag object is read while the message is being delivered, as its pointer is not relied
    // on after the click returns. The check of the message number also matters at the end of the
    // test: dropProperty is destroyed before the controller, whose farewell message still reaches
    // this handler and must not touch it.
    app.onReceived = [&](uint32_t msg, quintptr w, intptr_t) {
        if (msg == TEditControllerScriptLUATrigger::kMsgChooseLogic && w)
            dropProperty = GetActionParam<QString>(reinterpret_cast<TQuorEditCtrlDragObject*>(w),
                                                   QStringLiteral("DropProperty"));
    };
    c->OnObjectClick(1, TEditControllerScriptLUATrigger::kColumnSource);
    const auto got = app.Got(TEditControllerScriptLUATrigger::kMsgChooseLogic);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].w, 0u);
    // The message carries the address of the ILogicID interface, which can differ from that of the
    // TLogicID object, hence the cast before the conversion to an integer.
    EXPECT_EQ(got[0].l, intptr_t(static_cast<ILogicID*>(LogicOf(Trigger(1)))));
    EXPECT_EQ(dropProperty, QStringLiteral("LogicID"));
}

TEST_F(LuaTriggerCtrl, ADroppedSourceGoesToTheDropRowOrTheWholeSelection)
{
    auto c = Make();
    TLogicID* source = LogicOf(Trigger(0));
    // Another single row selected: the selection moves to the drop row, which alone takes it.
    c->SelectByIndex(2);
    TQuorEditCtrlDragObject drag(nullptr, nullptr);
    AimDrag(drag, source, c->GetObject(nullptr, 1), TEditControllerScriptLUATrigger::kColumnSource);
    // Starting from false shows that OnDragOver itself accepts the drag.
    drag.SetAccepted(false);
    EXPECT_TRUE(c->OnDragOver(&drag));
    EXPECT_TRUE(drag.GetAccepted());
    EXPECT_EQ(GetActionParam<QString>(&drag, QStringLiteral("DropProperty")), QStringLiteral("LogicID"));
    c->OnDragDrop(&drag);
    EXPECT_EQ(c->GetSelectedIndex(), 1);
    EXPECT_EQ(LogicOf(Trigger(1))->GetValue(), own);
    // Row 2 was selected before the drop, so a drop that went to the old selection would show
    // here.
    EXPECT_NE(LogicOf(Trigger(2))->GetValue(), own);

    // With several rows selected every one of them takes it.
    c->SelectAll();
    // The source is now row 1, which took the value own in the first drop. Rows 0 and 1 therefore
    // hold it already, and row 2 is the one that proves the assignment.
    TQuorEditCtrlDragObject all(nullptr, nullptr);
    AimDrag(all, LogicOf(Trigger(1)), nullptr, TEditControllerScriptLUATrigger::kColumnSource);
    c->OnDragOver(&all);
    c->OnDragDrop(&all);
    for (quint32 i = 0; i < 3; ++i)
        EXPECT_EQ(LogicOf(Trigger(i))->GetValue(), own) << i;
}

// Row 1 starts with the foreign value and the first object dragged is always row 0 with the own
// value, so a wrong assignment to row 1 would change what is compared.
TEST_F(LuaTriggerCtrl, DropsThatAssignNothing)
{
    auto c = Make();
    const unsigned int before = LogicOf(Trigger(1))->GetValue();
    {
        SCOPED_TRACE("another column");
        c->SelectByIndex(1);
        TQuorEditCtrlDragObject drag(nullptr, nullptr);
        AimDrag(drag, LogicOf(Trigger(0)), c->GetObject(nullptr, 1), 1);
        drag.SetAccepted(false);
        // The result is true here as well; whether the drop is welcome is told by GetAccepted
        // alone.
        EXPECT_TRUE(c->OnDragOver(&drag));
        EXPECT_FALSE(drag.GetAccepted());
        // The drop is sent although the drag was not accepted, because OnDragDrop has to refuse it
        // by itself.
        c->OnDragDrop(&drag);
        EXPECT_EQ(LogicOf(Trigger(1))->GetValue(), before);
    }
    {
        SCOPED_TRACE("no row selected");
        c->ClearSelection(false);
        TQuorEditCtrlDragObject drag(nullptr, nullptr);
        AimDrag(drag, LogicOf(Trigger(0)), nullptr, TEditControllerScriptLUATrigger::kColumnSource);
        c->OnDragOver(&drag);
        c->OnDragDrop(&drag);
        EXPECT_EQ(LogicOf(Trigger(1))->GetValue(), before);
    }
    {
        SCOPED_TRACE("two objects dragged");
        c->SelectByIndex(1);
        TQuorEditCtrlDragObject drag(nullptr, nullptr);
        AimDrag(drag, LogicOf(Trigger(0)), c->GetObject(nullptr, 1), TEditControllerScriptLUATrigger::kColumnSource);
        // Up to here the drag equals one that is accepted; the second object alone makes the
        // difference.
        drag.AddObject(LogicOf(Trigger(2))->AsEditObject(), nullptr);
        drag.SetAccepted(false);
        c->OnDragOver(&drag);
        EXPECT_FALSE(drag.GetAccepted());
        c->OnDragDrop(&drag);
        EXPECT_EQ(LogicOf(Trigger(1))->GetValue(), before);
    }
}

TEST_F(LuaTriggerCtrl, LosingTheScriptAndGoingAwayAreAnnounced)
{
    auto c = Make();
    EXPECT_TRUE(app.Got(TEditControllerScriptLUATrigger::kMsgLogicTarget).empty());
    // Taking the context away is announced once with both parameters zero, meaning no target.
    // Opening the table in Make announced nothing.
    c->SetContext(nullptr, true, nullptr);
    const auto lost = app.Got(TEditControllerScriptLUATrigger::kMsgLogicTarget);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].w, 0u);
    EXPECT_EQ(lost[0].l, 0);

    // Taken before the reset, since c gives no pointer afterwards. It is kept as the interface
    // type because the message names the controller by that type.
    IQuorEditController* face = c.get();
    IQuorEditController* announced = nullptr;
    app.onReceived = [&](uint32_t msg, quintptr w, intptr_t l) {
        // The first parameter is the address of a pointer to the controller, not the controller
        // itself, so it is followed once, during delivery.
        if (msg == TEditControllerScriptLUATrigger::kMsgControllerGone && l == 2)
            announced = *reinterpret_cast<IQuorEditController**>(w);
    };
    c.reset();
    EXPECT_EQ(app.Got(TEditControllerScriptLUATrigger::kMsgControllerGone).size(), 1u);
    // The controller is already destroyed, so the two pointers may be compared but not followed.
    EXPECT_EQ(announced, face);
}
