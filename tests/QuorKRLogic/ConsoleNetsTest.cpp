// The console list of a virtual mixer over a seed project's network device: a mixer gets its first
// console when its list is filled, Add stops at the device's console limit and is one undo step,
// a rename names the console's unit, Remove takes the console's unit with it, the order moves
// only after the user agreed; and a screenshot of the list.
#include "ControllerViewFixture.h"

#include "TEditControllerConsoles.h"

#include "IConsoleNet.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "KRRedirector.h"
#include "NetDevice.h"
#include "VirtualMixer.h"

#include "QuorPropertyManager.h"

#include <QAction>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Every test starts from one device with a console limit of four and one mixer that has no
// consoles yet. Opening the controller on the mixer's console view fills the list, which creates
// the first console, so tests count consoles and units after that step. They then run actions by
// number (1 adds, 7 removes, 8 renames, 100 and 101 move) and compare the mixer's consoles, the
// device's units and the rows shown. These must agree, because a console is backed by a unit of
// the device.
class ConsoleNetsTest : public ControllerViewFixture<>
{
protected:
    // The base fixture has to be set up first, and the device must exist before SetLimit, which
    // reads its controller type. A failed assertion here keeps the test body from running with a
    // null device or mixer.
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        // Four leaves room for three adds after the console the list makes itself; the tests that
        // keep this limit add two at most.
        SetLimit(4);
        mixer = AddVirtualMixer(device);
        ASSERT_NE(mixer, nullptr);
    }
    // The console limit for the device's controller type.
    void SetLimit(quint32 value)
    {
        // The table keeps the key without its "RESOURCE." prefix.
        Krd_ns::TConstants::SetValue(QStringLiteral("Default"), QStringLiteral("MAX_CONSOLE_COUNT"), value);
        // The limit is stored under the device's own controller type as well as under Default, so
        // a lookup by either key gives the same number. SetUp writes it again before each test, so
        // the 2 left by the limit test does not carry over.
        Krd_ns::TConstants::SetValue(device->GetLogicControllerType(), QStringLiteral("MAX_CONSOLE_COUNT"), value);
    }
    // The context is the block object of the mixer's console view, not the mixer itself. Opening
    // is not a neutral step: a mixer with no consoles has one afterwards. The mixer must not be
    // null.
    TEditControllerConsoles* OpenConsoles(TVirtualMixer* of)
    {
        return Open<TEditControllerConsoles>(of->GetConsoles()->AsBlockObject());
    }
    // A null unit gives an empty text, so a missing unit shows up as a failed comparison instead
    // of a crash.
    static QString LabelOf(IIOUnit* unit)
    {
        return unit ? unit->AsKRO()->AsPropertyManager()->GetPropertyText(QStringLiteral("Label"), nullptr, QString()) : QString();
    }
    // The cast gives null for an item that is not a console. Several callers use the result
    // directly, so the index has to name an existing console.
    IConsoleNet* ConsoleAt(TVirtualMixer* of, quint32 index)
    {
        return dynamic_cast<IConsoleNet*>(of->GetConsoles()->GetItem(index));
    }
    quint32 Count(TVirtualMixer* of) { return of->GetConsoles()->GetCount(); }

    TNetDevice* device = nullptr;
    TVirtualMixer* mixer = nullptr;
};

TEST_F(ConsoleNetsTest, AMixerWithoutConsolesGetsOneWhenItsListIsFilled)
{
    // The count must be zero before the list opens, otherwise the one console found afterwards
    // would not prove that filling the list made it.
    ASSERT_EQ(Count(mixer), 0u);
    auto* ctrl = OpenConsoles(mixer);
    EXPECT_EQ(ctrl->GetMixer(), static_cast<IVirtualMixer*>(mixer));
    ASSERT_EQ(Count(mixer), 1u);
    ASSERT_EQ(RowCount(), 1);
    // The console's name in every column, its unit's label as the mixer gave it.
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Console 1"));
    // The same row object is asked for another column below, and the mixer's own edit object,
    // which is no console, has to give an empty text.
    Bo_ns::IQuorEditObject* row = ctrl->GetObject(nullptr, 0);
    EXPECT_EQ(ctrl->GetCellText(row, 3), QStringLiteral("Console 1"));
    EXPECT_EQ(ctrl->GetCellText(mixer->AsKRO()->AsEditObject(), 0), QString());
    EXPECT_EQ(LabelOf(ConsoleAt(mixer, 0)->GetConsoleUnit()), QStringLiteral("Console 1"));
    EXPECT_EQ(ctrl->GetContextCaption(), QStringLiteral("Console units"));
    EXPECT_EQ(ctrl->GetElementName(), QStringLiteral("Console unit"));
    EXPECT_EQ(ctrl->GetControllerTypeID(), 0x0112004Eu);
    // Filling the list again adds nothing more.
    ctrl->UpdateObjectsList();
    EXPECT_EQ(Count(mixer), 1u);
}

TEST_F(ConsoleNetsTest, TheActionsAreTheConsoleEditCategorysWithTheirShortcuts)
{
    OpenConsoles(mixer);
    // The vectors are compared as a whole, so the order counts too: Rename (8) stands before
    // Remove (7). The numbers are the ones the other tests pass to Enabled, Run and Trigger.
    const std::vector<TRegisteredAction> expected{
        {1, "ECA_ADD", "Add Console", "Ctrl+A"},
        {8, "ECA_RNM", "Rename Console ...", "Ctrl+N"},
        {7, "ECA_DEL", "Remove Console", "Ctrl+D"},
        {100, "ECA_CONSOLE_MOVE_LEFT", "Move Left", "Ctrl+Left"},
        {101, "ECA_CONSOLE_MOVE_RIGHT", "Move Right", "Ctrl+Right"},
    };
    EXPECT_EQ(Actions(), expected);
    for (const TRegisteredAction& action : expected)
        EXPECT_EQ(controller->GetAction(action.Id)->property("category").toString(), QStringLiteral("ConsoleEdit"))
            << action;
}

TEST_F(ConsoleNetsTest, AddStopsAtTheConsoleLimit)
{
    // Filling the list makes the first console even when the limit is 0. Add is then enabled only
    // while the count is below the limit: with limit 1 the count stays at 1, with limit 2 it goes
    // from 1 to 2.
    const struct
    {
        quint32 limit;
        bool enabled; // with the one console the list made
    } cases[] = {{0, false}, {1, false}, {2, true}, {4, true}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.limit);
        SetLimit(tc.limit);
        // A new mixer for each case keeps the starting count at one. It also shows that the limit
        // counts per mixer: in the case with limit 2 the device already carries a console from
        // each of the two earlier mixers, and Add is still enabled.
        TVirtualMixer* fresh = AddVirtualMixer(device);
        ASSERT_NE(fresh, nullptr);
        OpenConsoles(fresh);
        ASSERT_EQ(Count(fresh), 1u);
        EXPECT_EQ(Enabled(1), tc.enabled);
        EXPECT_EQ(Trigger(1), tc.enabled);
        EXPECT_EQ(Count(fresh), tc.enabled ? 2u : 1u);
    }
    // At the limit the last add is refused and changes nothing.
    SetLimit(2);
    OpenConsoles(mixer);
    ASSERT_TRUE(Run(1));
    EXPECT_EQ(Count(mixer), 2u);
    // The refusal is checked twice, in the state of the action and in a direct run, so neither
    // path may go past the limit.
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Run(1));
    EXPECT_EQ(Count(mixer), 2u);
    EXPECT_EQ(RowCount(), 2);
}

TEST_F(ConsoleNetsTest, AnAddedConsoleIsOneUndoStepThatSavesTheUnitList)
{
    OpenConsoles(mixer);
    // Counted after opening, because the list's first console has already added a unit. The add
    // must then bring exactly one more.
    const size_t units = device->GetIOUnits().size();
    ASSERT_TRUE(Run(1));
    ASSERT_EQ(Count(mixer), 2u);
    EXPECT_EQ(device->GetIOUnits().size(), units + 1);
    // A console is a unit of the device: the step holds the unit list, not an empty record.
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Add Console unit")) << UndoSteps().toStdString();
    EXPECT_FALSE(UndoSteps().contains(QStringLiteral("(0 Objects"))) << UndoSteps().toStdString();
}

TEST_F(ConsoleNetsTest, RemoveAndRenameAreEnabledWithoutSelectionTheMovesNever)
{
    OpenConsoles(mixer);
    ASSERT_TRUE(Run(1));
    controller->ClearSelection(true);
    EXPECT_TRUE(Enabled(7));
    EXPECT_TRUE(Enabled(8));
    // The second of two consoles has a neighbour on its left, so a move would have somewhere to
    // go; the action is disabled all the same.
    SelectRows({1});
    EXPECT_FALSE(Enabled(100));
    EXPECT_FALSE(Enabled(101));
    EXPECT_FALSE(Trigger(100));
    EXPECT_FALSE(Trigger(101));
    // No message was shown, so the trigger stopped before the question that MoveConsole asks.
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Column(0), (QStringList{"Console 1", "Console 2"}));
}

TEST_F(ConsoleNetsTest, ARenameNamesTheConsolesUnitAndIsUndone)
{
    auto* ctrl = OpenConsoles(mixer);
    IConsoleNet* console = ConsoleAt(mixer, 0);
    ASSERT_NE(console, nullptr);
    SelectRows({0});
    EXPECT_EQ(ctrl->GetSelectedIOUnit(), console->GetConsoleUnit());
    // The host asks the user after the controller put in the default text.
    QString offered;
    // The handler reads the text the controller offers and replaces it in the same parameters. The
    // controller reads them again afterwards, so what the handler leaves there becomes the new
    // name.
    ctrl->SetOnNotifyActionState([&](TQuorEditControllerBase*, TQuorEditControllerBase*,
                                     TQuorEditCtrlDragObject* params, int32_t state, TQuorEditControllerAction action) {
        if (action == 8 && state == eatActionBegin) {
            offered = GetActionParamStr(params, QStringLiteral("LabelText"));
            SetActionParam<QString>(params, QStringLiteral("LabelText"), QStringLiteral("Desk A"));
        }
    });
    // The text passed in is not the one that counts: the default offered starts with the present
    // name, and the unit ends up with the handler's "Desk A", not with "typed".
    ASSERT_TRUE(ctrl->Rename(QStringLiteral("typed"), nullptr));
    EXPECT_TRUE(offered.startsWith(QStringLiteral("Console 1"))) << offered.toStdString();
    EXPECT_EQ(LabelOf(console->GetConsoleUnit()), QStringLiteral("Desk A"));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Desk A"));
    Undo()->Undo();
    // The console pointer from before is still used here. Undoing a rename changes the label only,
    // unlike undoing an add or a remove, which remakes the units and consoles.
    EXPECT_EQ(LabelOf(console->GetConsoleUnit()), QStringLiteral("Console 1"));
    // Only a console is renamed here.
    EXPECT_FALSE(ctrl->SetObjectName(mixer->AsKRO()->AsEditObject(), QStringLiteral("X"), nullptr));
    EXPECT_FALSE(ctrl->SetObjectName(nullptr, QStringLiteral("X"), nullptr));
}

TEST_F(ConsoleNetsTest, RemoveTakesTheConsolesUnit)
{
    OpenConsoles(mixer);
    ASSERT_TRUE(Run(1));
    // After the removal this pointer serves only for comparing addresses; it must not be
    // dereferenced, as its unit has left the device.
    IIOUnit* second = ConsoleAt(mixer, 1)->GetConsoleUnit();
    const size_t units = device->GetIOUnits().size();
    SelectRows({1});
    ASSERT_TRUE(Run(7));
    EXPECT_EQ(Count(mixer), 1u);
    EXPECT_EQ(device->GetIOUnits().size(), units - 1);
    for (IIOUnit* unit : device->GetIOUnits())
        EXPECT_NE(unit, second);
    EXPECT_EQ(Column(0), (QStringList{"Console 1"}));
    // One step, recorded by the device alone.
    EXPECT_FALSE(LastUndoCaption().isEmpty()) << UndoSteps().toStdString();
}

TEST_F(ConsoleNetsTest, UndoingAnAddOrARemoveBringsTheUnitListAndTheConsolesBack)
{
    OpenConsoles(mixer);
    const size_t units = device->GetIOUnits().size();
    // Each case starts with two consoles and units + 1 units, since units was counted with one
    // console. Adding gives 3 and units + 2, removing gives 1 and units. The second case relies on
    // the undo of the first having restored that start.
    const struct
    {
        const char* what;
        TQuorEditControllerAction action;
        quint32 consoles; // after the action
        size_t unitsAfter;
    } cases[] = {
        {"add", 1, 3, units + 2},
        {"remove", 7, 1, units},
    };
    ASSERT_TRUE(Run(1));
    ASSERT_EQ(Count(mixer), 2u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Remove works on the selected row, here the second console; Add needs no selection.
        if (c.action == 7)
            SelectRows({1});
        ASSERT_TRUE(Run(c.action));
        ASSERT_EQ(Count(mixer), c.consoles);
        ASSERT_EQ(device->GetIOUnits().size(), c.unitsAfter);
        // The undo remakes the device's units and their consoles: the list goes first.
        controller.reset();
        Undo()->Undo();
        EXPECT_EQ(Undo()->GetLastError().toStdString(), "no undo error");
        // Both consoles as before the action, each on its own unit of the device.
        EXPECT_EQ(device->GetIOUnits().size(), units + 1);
        ASSERT_EQ(Count(mixer), 2u);
        // Consoles and units are fetched anew, because pointers taken before the undo may refer to
        // objects it replaced. Finding the unit in the device's list shows that the console is
        // tied to a current unit.
        for (quint32 i = 0; i < 2; ++i) {
            IIOUnit* unit = ConsoleAt(mixer, i)->GetConsoleUnit();
            const std::vector<IIOUnit*> all = device->GetIOUnits();
            EXPECT_NE(std::find(all.begin(), all.end(), unit), all.end()) << i;
            EXPECT_EQ(LabelOf(unit), QStringLiteral("Console %1").arg(i + 1));
        }
        // The next case needs an open controller again. The mixer has two consoles at this point,
        // so filling the list adds none.
        OpenConsoles(mixer);
        EXPECT_EQ(Column(0), (QStringList{"Console 1", "Console 2"}));
    }
}

TEST_F(ConsoleNetsTest, AConsoleOfAnotherMixerIsNotRemovedHere)
{
    TVirtualMixer* other = AddVirtualMixer(device);
    ASSERT_NE(other, nullptr);
    // Added directly on the mixer, since no list is opened for it that would make its first
    // console.
    ASSERT_NE(other->AddConsole(), nullptr);
    auto* ctrl = OpenConsoles(mixer);
    ASSERT_EQ(Count(mixer), 1u);
    // The entry holds a real console of the same device, so only its belonging to another mixer
    // can be the reason for the refusal. Both counts must stay as they were.
    Bo_ns::TListObject foreign(ConsoleAt(other, 0)->AsKRObject()->AsEditObject(), 0, QString(), 0);
    EXPECT_FALSE(ctrl->DoRemoveElement(&foreign));
    EXPECT_FALSE(ctrl->DoRemoveElement(nullptr));
    EXPECT_EQ(Count(other), 1u);
    EXPECT_EQ(Count(mixer), 1u);
}

TEST_F(ConsoleNetsTest, TheOrderMovesOnlyAfterTheUserAgreed)
{
    auto* ctrl = OpenConsoles(mixer);
    ASSERT_TRUE(Run(1));
    ASSERT_TRUE(Run(1));
    ASSERT_EQ(Column(0), (QStringList{"Console 1", "Console 2", "Console 3"}));
    // Calls MoveConsole directly, because the move actions are disabled. The answer is queued
    // before the call that asks for it: 6 means Yes, 7 means No. Action 100 is used for both ways;
    // the Direction parameter decides, -1 for left and 1 for right. The result is saved before the
    // parameters are reset.
    const auto move = [&](uint32_t row, int direction, int answer) {
        SelectRows({row});
        answers.push_back(answer);
        TQuorEditCtrlDragObject* params = ctrl->CreateActionParams(100, nullptr, true, false);
        SetActionParam<int>(params, QStringLiteral("Direction"), direction);
        const bool moved = ctrl->MoveConsole(params);
        params->Reset();
        return moved;
    };
    // No: nothing moves, but the question was asked with Yes and No.
    EXPECT_FALSE(move(2, -1, 7));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Id, 0x60020064u);
    EXPECT_EQ(shown[0].Letters, QStringLiteral("YN"));
    EXPECT_EQ(Column(0), (QStringList{"Console 1", "Console 2", "Console 3"}));
    // Yes: the third console one place to the left; the first cannot go further left.
    EXPECT_TRUE(move(2, -1, 6));
    EXPECT_EQ(Column(0), (QStringList{"Console 1", "Console 3", "Console 2"}));
    EXPECT_FALSE(move(0, -1, 6));
    EXPECT_EQ(Column(0), (QStringList{"Console 1", "Console 3", "Console 2"}));
    // And one place to the right.
    EXPECT_TRUE(move(0, 1, 6));
    // Row 0 held "Console 1", which changed places with "Console 3" to its right.
    EXPECT_EQ(Column(0), (QStringList{"Console 3", "Console 1", "Console 2"}));
    // Without a carried console nobody is asked.
    shown.clear();
    TQuorEditCtrlDragObject* empty = ctrl->CreateActionParams(100, nullptr, false, false);
    // Cleared explicitly, so that the parameters exist but carry no console; the null parameters
    // below are a separate case.
    empty->ClearObjects();
    EXPECT_FALSE(ctrl->MoveConsole(empty));
    EXPECT_FALSE(ctrl->MoveConsole(nullptr));
    EXPECT_TRUE(shown.empty());
}

TEST_F(ConsoleNetsTest, WithoutAMixersConsoleViewTheListIsEmptyAndAddDoesNothing)
{
    // The device is a valid block object but not a console view, so the controller finds no mixer.
    auto* ctrl = Open<TEditControllerConsoles>(device->AsBO());
    EXPECT_EQ(ctrl->GetMixer(), nullptr);
    EXPECT_EQ(RowCount(), 0);
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Run(1));
    // The mixer on this device still has no console: the first one is made only for a list opened
    // on that mixer's view.
    EXPECT_EQ(Count(mixer), 0u);
    EXPECT_EQ(ctrl->GetSelectedIOUnit(), nullptr);
}

TEST_F(ConsoleNetsTest, TheDefaultContextIsTheConsoleViewOfTheNavigatedMixer)
{
    auto* ctrl = Open<TEditControllerConsoles>(nullptr);
    Bo_ns::IBlockObject* consoles = mixer->GetConsoles()->AsBlockObject();
    // A mixer itself, a console of it (a child of the mixer), the view itself; a device has none.
    ASSERT_NE(mixer->AddConsole(), nullptr);
    // A mixer, one of its consoles and the view itself all lead to the same view. For the device
    // and for null the call must return false and leave the context null.
    const struct
    {
        const char* name;
        Bo_ns::IBlockObject* navigated;
        Bo_ns::IBlockObject* expected; // none: no default
    } cases[] = {
        {"mixer", mixer->AsKRO()->AsBO(), consoles},
        {"console", ConsoleAt(mixer, 0)->AsKRObject()->AsBO(), consoles},
        {"view", consoles, consoles},
        {"device", device->AsKRO()->AsBO(), nullptr},
        {"nothing", nullptr, nullptr},
    };
    app.navigator.navigating = true;
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        app.navigator.navigated = tc.navigated;
        // Reset to null in each pass, so a view found by an earlier case cannot pass for the
        // result of this one.
        Bo_ns::IBlockObject* context = nullptr;
        EXPECT_EQ(ctrl->GetDefaultContext(context, nullptr), tc.expected != nullptr);
        EXPECT_EQ(context, tc.expected);
    }
    app.navigator.navigated = nullptr;
}

TEST_F(ConsoleNetsTest, TheFactoryMakesTheConsoleAndDisplayControllers)
{
    const struct
    {
        uint32_t kind;
        const char* name;
    } cases[] = {
        {0x0112004E, "TEditControllerConsoles"},
        {0x0112005D, "TEditControllerDisplay"},
        {0x0112005E, "TEditControllerDisplayLine"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        IQuorEditController* made = factory.CreateController(&container, tc.kind, nullptr);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetSelf()->GetClassName(), QString::fromLatin1(tc.name));
        EXPECT_EQ(made->GetControllerTypeID(), tc.kind);
        // A controller made by the factory is given back to the same factory with the same
        // container, within the pass that made it.
        EXPECT_TRUE(factory.ReleaseController(&container, made));
    }
}

TEST_F(ConsoleNetsTest, ScreenshotOfAMixersConsoles)
{
    OpenConsoles(mixer);
    ASSERT_TRUE(Run(1));
    ASSERT_TRUE(Run(1));
    SelectRows({1});
    // The name is put into the parameters at the start of the action, as in the rename test,
    // because the text given to Rename alone does not decide the label.
    controller->SetOnNotifyActionState([](TQuorEditControllerBase*, TQuorEditControllerBase*,
                                          TQuorEditCtrlDragObject* params, int32_t state, TQuorEditControllerAction) {
        if (state == eatActionBegin)
            SetActionParam<QString>(params, QStringLiteral("LabelText"), QStringLiteral("Main Desk"));
    });
    ASSERT_TRUE(controller->Rename(QStringLiteral("Main Desk"), nullptr));
    SetColumns({QStringLiteral("Console")});
    // The rows are checked before the picture is attempted, so this part also counts on a machine
    // without a display, where the test is then skipped.
    ASSERT_EQ(Column(0), (QStringList{"Console 1", "Main Desk", "Console 3"}));
    if (!CanTakePicture())
        GTEST_SKIP() << "no X server";
    EXPECT_FALSE(SavePicture(QStringLiteral("consoleNets.png")).isEmpty());
}

} // namespace
