// The controllers of a device's logic objects on a network device of a seed-database project:
// the family table through the factory, the limits of Add and Paste with their messages, the
// captions, the level detects' meter action and the logic functions with their sources.
#include "LogicControllersFixture.h"

#include "TEditControllerClockLogic.h"
#include "TEditControllerCombiLogic.h"
#include "TEditControllerLevelDetect.h"
#include "TEditControllerLogicDelay.h"
#include "TEditControllerLogicFct.h"
#include "TEditControllerLogicFctSrc.h"
#include "TEditControllerMuteLogic.h"
#include "TEditControllerSelLogic.h"
#include "IQuorLogicTreeDest.h"

#include "ClockLogic.h"
#include "DSPFunctionsInfo.h"
#include "LevelDetect.h"
#include "LogicDelay.h"
#include "LogicFct.h"
#include "LogicID.h"
#include "SelectorLogic.h"

#include "QuorPropertyManager.h"
#include "TQuorECContainerBase.h"
#include "TQuorEditClipboard.h"

#include <QAction>

#include <gtest/gtest.h>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Makes each controller with no context, so the type ID, element name and actions compared here
// come from the controller itself and not from a device's list.
TEST_F(LogicControllersTest, FamilyTableThroughTheFactory)
{
    const struct
    {
        uint32_t kind;
        const char* element;
        // Object names of the action list's QAction children, joined by one space in the order of
        // children(). Both the set and its order are compared, so an action added in the middle
        // changes the expected string.
        const char* actionKeys;
    } rows[] = {
        {0x01120029, "ClockLogic", "ECA_ADD ECA_DEL ECA_DUMMMY ECA_CUT ECA_COPY ECA_PASTE"},
        {0x01120027, "Level Detect", "ECA_ADD ECA_DEL ECA_DUMMMY ECA_CUT ECA_COPY ECA_PASTE"},
        {0x01120028, "LogicDelay", "ECA_ADD ECA_DEL ECA_DUMMMY ECA_CUT ECA_COPY ECA_PASTE ECA_SOURCE_SEL"},
        {0x0112002B, "Selector Logic",
         "ECA_ADD ECA_DEL ECA_DUMMMY ECA_CUT ECA_COPY ECA_PASTE ECA_SOURCE_LSEL ECA_SOURCE_RSEL"},
        {0x01120040, "Combind Logic", ""},
        {0x01120041, "Mute Logic", ""},
        {0x0112001A, "Logic Function", "ECA_ADD ECA_DEL ECA_DUMMMY ECA_CUT ECA_COPY ECA_PASTE"},
        {0x0112001B, "Logic Function Source",
         "ECA_SOURCESELECT ECA_SRCDEL ECA_SRCDUMMMY ECA_SRCCUT ECA_SRCCOPY ECA_SRCPASTE"},
    };
    for (const auto& row : rows) {
        // The same assertions run for every row, so the element name in the trace is what tells a
        // failing row from the others.
        SCOPED_TRACE(row.element);
        auto* made = Make<TQuorEditControllerBase>(row.kind, nullptr);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetControllerTypeID(), row.kind);
        EXPECT_EQ(made->GetElementName(), QString::fromLatin1(row.element));
        QStringList keys;
        // The action list may hold children that are no actions; the cast skips them.
        for (QObject* child : made->GetActionList()->children())
            if (auto* action = qobject_cast<QAction*>(child))
                keys << action->objectName();
        // Compared as std::string, so that a mismatch prints as readable text.
        EXPECT_EQ(keys.join(QLatin1Char(' ')).toStdString(), std::string(row.actionKeys));
    }
}

// Fills the list up to the limit the controller itself reports, then tries one element more. The
// first part must stay without a message, the second must add nothing and show exactly one.
TEST_F(LogicControllersTest, ClockLogicsStopAtTheLimitWithTheMessage)
{
    auto* clocks = Make<TEditControllerClockLogic>(0x01120029, logic->GetClockLogics());
    ASSERT_NE(clocks, nullptr);
    // Read at run time, so the test follows whatever limit applies to this device. With a limit of
    // zero the fill loop would not run and nothing would be proved about filling.
    const uint32_t limit = clocks->GetListContext().GetLimit();
    ASSERT_GT(limit, 0u);
    EXPECT_EQ(clocks->GetContextCaption(),
              device->GetDeviceTypeName() + " \"" + device->GetDisplayName() + "\", Clock Logics");
    for (uint32_t i = 0; i < limit; ++i)
        clocks->OnAdd(nullptr);
    EXPECT_EQ(Elements(logic->GetClockLogics())->Size(), limit);
    EXPECT_TRUE(shown.empty());
    // A full list turns off actions 1 and 4. The OnAdd call below does not go through
    // IsActionEnabled, so OnAdd has to check the limit by itself.
    EXPECT_FALSE(clocks->IsActionEnabled(1, nullptr));
    EXPECT_FALSE(clocks->IsActionEnabled(4, nullptr));
    clocks->OnAdd(nullptr);
    EXPECT_EQ(Elements(logic->GetClockLogics())->Size(), limit);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Id, 0xA002004Au);
    // Elements are numbered from 1 in list order.
    auto* second = Elements(logic->GetClockLogics())->GetByIndex(1);
    EXPECT_EQ(second->GetID(), 2u);
}

TEST_F(LogicControllersTest, NoContextDisablesAddAndGivesTheBareCaptions)
{
    auto* clocks = Make<TEditControllerClockLogic>(0x01120029, nullptr);
    auto* selectors = Make<TEditControllerSelLogic>(0x0112002B, nullptr);
    auto* functions = Make<TEditControllerLogicFct>(0x0112001A, nullptr);
    ASSERT_TRUE(clocks && selectors && functions);
    // The three pointers have different types and a braced list in a range-for needs one, hence
    // the casts to the common base.
    for (TQuorEditControllerBase* one : {static_cast<TQuorEditControllerBase*>(clocks),
                                         static_cast<TQuorEditControllerBase*>(selectors),
                                         static_cast<TQuorEditControllerBase*>(functions)}) {
        SCOPED_TRACE(one->GetClassName().toStdString());
        EXPECT_FALSE(one->IsActionEnabled(1, nullptr));
        EXPECT_FALSE(one->IsActionEnabled(4, nullptr));
        // Action 52 stays enabled, so a controller without a context does not simply refuse
        // everything.
        EXPECT_TRUE(one->IsActionEnabled(52, nullptr));
    }
    // Without a context the selector controller still puts its family name after the placeholder,
    // while the function controller returns one fixed text.
    EXPECT_EQ(selectors->GetContextCaption(), "(no context) Selector Logics");
    EXPECT_EQ(functions->GetContextCaption(), "<NO Logic Context!>");
    EXPECT_EQ(functions->GetLogicDest(), nullptr);
}

TEST_F(LogicControllersTest, SelectorLogicNeedsSelectors)
{
    auto* selectors = Make<TEditControllerSelLogic>(0x0112002B, logic->GetSelectorLogics());
    ASSERT_NE(selectors, nullptr);
    // A positive limit and an enabled action 1 rule out the limit as the reason for the refusal
    // below: the check for selectors happens inside OnAdd.
    ASSERT_GT(selectors->GetListContext().GetLimit(), 0u);
    EXPECT_TRUE(selectors->IsActionEnabled(1, nullptr));
    selectors->OnAdd(nullptr);
    EXPECT_EQ(Elements(logic->GetSelectorLogics())->Size(), 0u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Id, 0xA0020037u);
    EXPECT_EQ(shown[0].Letters, "O");
}

// The meter action: the record's MaxPerDevice and the uses are the test's.
class TMeteredLevelDetects : public TEditControllerLevelDetect
{
public:
    using TEditControllerLevelDetect::TEditControllerLevelDetect;
    // The count that CountFunctionUses reports for function 52; a test sets it before it asks for
    // the state of action 100.
    int uses = 0;

protected:
    // Gives the same mask and success for whatever device is passed, so the action's state depends
    // only on the element's ID and on the uses.
    bool GetDSPMask(IBaseDevice*, uint32_t& mask) override
    {
        mask = 0x04;
        return true;
    }
    // A question about another function than 52 gets -1, which cannot be mistaken for a count of 0
    // or more.
    int CountFunctionUses(IBaseDevice*, uint32_t functionID) override { return functionID == 52 ? uses : -1; }
};

TEST_F(LogicControllersTest, LevelDetectMeterActionAgainstMaxPerDevice)
{
    // The DSP function records are read before the controller is built. The assertion on
    // MaxPerDevice below pins the 20 on which all the cases rest.
    Dspfunctions_ns::GetDSPFunctionsInfo().ReadIniFile();
    TQuorEditCtrlBaseInit init;
    // The factory does not know this subclass, so it is built by hand and has to get Initialize
    // and SetEditMode here, before its context.
    auto* detects = new TMeteredLevelDetects(nullptr, &init);
    owned.emplace_back(detects);
    detects->Initialize();
    detects->SetEditMode(cmEdit);
    Bo_ns::IBOBaseVector* elements = Elements(logic->GetLevelDetects());
    // The IDs lie on both sides of the maximum of 20: one below, one equal, one above. They are in
    // the list before SetContext hands it to the controller, so no UpdateObjectsList is needed.
    for (uint32_t id = 19; id <= 21; ++id)
        elements->InsertNew(quint32(-1))->SetID(id, 1);
    detects->SetContext(logic->GetLevelDetects()->AsBaseObjectVector()->GetBlockObject(), true, nullptr);
    ASSERT_EQ(detects->GetDSPFunction().MaxPerDevice, 20u);
    // With a maximum of 20, ID 21 is refused even with 0 uses. ID 20 is accepted with 19 uses and
    // refused with 20, because one more would exceed the maximum. ID 19 with 0 uses passes both
    // conditions.
    const struct
    {
        uint32_t index;  // 0: ID 19, 1: ID 20, 2: ID 21
        int uses;
        bool enabled;
    } cases[] = {{2, 0, false}, {1, 19, true}, {1, 20, false}, {0, 0, true}};
    for (const auto& one : cases) {
        // Puts index and uses into one number: index 1 with 19 uses is traced as 119.
        SCOPED_TRACE(one.index * 100 + one.uses);
        detects->uses = one.uses;
        detects->ClearSelection(false);
        ASSERT_TRUE(detects->SelectByIndex(one.index));
        EXPECT_EQ(detects->IsActionEnabled(100, nullptr), one.enabled);
        // Action 101 stays enabled in each case, so the maximum restricts action 100 only.
        EXPECT_TRUE(detects->IsActionEnabled(101, nullptr));
    }
    // The count is back at 0, so the refusal comes from the selection, three elements with ID 21
    // among them, and not from the uses.
    detects->uses = 0;
    detects->SelectAll();
    EXPECT_FALSE(detects->IsActionEnabled(100, nullptr));
}

TEST_F(LogicControllersTest, LogicFunctionCellsAndTheSourceListFollowingOneSelectedFunction)
{
    auto* functions = Make<TEditControllerLogicFct>(0x0112001A, logic->GetLogicFcts());
    auto* sources = Make<TEditControllerLogicFctSrc>(0x0112001B, nullptr);
    ASSERT_TRUE(functions && sources);
    // The source list was made without a context; from here on it takes its function from the
    // selection of the function controller.
    sources->SetContextController(functions);
    functions->OnAdd(nullptr);
    functions->OnAdd(nullptr);
    ASSERT_EQ(Elements(logic->GetLogicFcts())->Size(), 2u);
    auto* first = dynamic_cast<TLogicFct*>(Elements(logic->GetLogicFcts())->GetByIndex(0));
    auto* second = dynamic_cast<TLogicFct*>(Elements(logic->GetLogicFcts())->GetByIndex(1));
    first->SetPropBool(QStringLiteral("And"), true);
    first->SetPropBool(QStringLiteral("InterlockOn"), true);
    first->SetPropUInt32(QStringLiteral("InterlockBus"), 7);
    // The second function has a bus number but its InterlockOn is not set here. Its empty cell in
    // column 3, against the 7 of the first, shows that the number alone is not displayed.
    second->SetPropBool(QStringLiteral("And"), false);
    second->SetPropUInt32(QStringLiteral("InterlockBus"), 9);
    // Brings the controller's rows up to date with the two functions before GetObject asks for
    // them by index.
    functions->UpdateObjectsList();
    Bo_ns::IQuorEditObject* one = functions->GetObject(nullptr, 0);
    Bo_ns::IQuorEditObject* two = functions->GetObject(nullptr, 1);
    EXPECT_EQ(functions->GetCellText(one, 0), "1");
    EXPECT_EQ(functions->GetCellText(one, 2), "AND");
    EXPECT_EQ(functions->GetCellText(one, 3), "7");
    EXPECT_EQ(functions->GetCellText(two, 2), "OR");
    EXPECT_EQ(functions->GetCellText(two, 3), "");
    ASSERT_NE(functions->GetLogicDest(), nullptr);
    // The interface pointer can differ from the address of the object that implements it, so the
    // expected value is cast to the interface first.
    EXPECT_EQ(functions->GetInterface(IQuorLogicTreeDest::InterfaceID),
              static_cast<IQuorLogicTreeDest*>(functions));

    // One function selected: its sources; two: none, and nothing to edit.
    functions->ClearSelection(true);
    ASSERT_TRUE(functions->SelectByIndex(0));
    EXPECT_EQ(sources->GetLogicFct(), static_cast<ILogicFct*>(first));
    EXPECT_TRUE(sources->IsActionEnabled(100, nullptr));
    functions->SelectAll();
    EXPECT_EQ(sources->GetLogicFct(), nullptr);
    EXPECT_FALSE(sources->IsActionEnabled(100, nullptr));
    EXPECT_FALSE(sources->IsActionEnabled(1, nullptr));
    EXPECT_EQ(sources->GetLogicTreeDest(), nullptr);
}

TEST_F(LogicControllersTest, SourceSelectionAsksTheApplicationAndTheTreeDestinationPrefersTheFirstSource)
{
    auto* functions = Make<TEditControllerLogicFct>(0x0112001A, logic->GetLogicFcts());
    auto* sources = Make<TEditControllerLogicFctSrc>(0x0112001B, nullptr);
    ASSERT_TRUE(functions && sources);
    sources->SetContextController(functions);
    functions->OnAdd(nullptr);
    functions->UpdateObjectsList();
    functions->ClearSelection(true);
    ASSERT_TRUE(functions->SelectByIndex(0));
    auto* function = dynamic_cast<TLogicFct*>(Elements(logic->GetLogicFcts())->GetByIndex(0));
    ASSERT_NE(function, nullptr);
    ASSERT_EQ(sources->GetLogicFct(), static_cast<ILogicFct*>(function));
    // The placeholder row invites a drop.
    EXPECT_EQ(sources->GetCellText(sources->GetObject(nullptr, 0), 2),
              "Drop here to Add new Logic Function Source ...");
    // The function has no source yet, so the list's own destination also serves as the tree
    // destination. Once a source is inserted below, the two differ.
    ILogicID* dest = sources->GetLogicDest();
    ASSERT_NE(dest, nullptr);
    EXPECT_EQ(sources->GetLogicTreeDest(), dest);

    // Drops what the set-up sent, so that the message counted next can only come from
    // OnSourceSelect.
    app.received.clear();
    sources->OnSourceSelect(nullptr);
    const auto asked = app.Got(1128);
    ASSERT_EQ(asked.size(), 1u);
    // The message carries the address of the destination's TLogicID as an integer.
    EXPECT_EQ(asked[0].l, intptr_t(dest->AsLogicID()));

    function->GetSources()->Insert(0xFFFFFFFF, TLogicID(0x00C00123u, 0));
    ILogicID* firstSource = &(*function->GetSources())[0];
    EXPECT_EQ(sources->GetLogicTreeDest(), firstSource);
    // Row 0 was the placeholder until now; after the update it is the inserted source.
    sources->UpdateObjectsList();
    // Falling shows image 2 in column 1 and nothing elsewhere.
    EXPECT_EQ(sources->GetImageIndex(sources->GetObject(nullptr, 0), 1), 2);
    EXPECT_EQ(sources->GetImageIndex(sources->GetObject(nullptr, 0), 2), -1);
}

TEST_F(LogicControllersTest, SourceListAnnouncesItsDestruction)
{
    TQuorEditCtrlBaseInit init;
    // Made directly through the factory and not through Make, so that the test itself decides when
    // the controller is released. Clearing the messages just before leaves only those of the
    // release.
    auto* sources = dynamic_cast<TEditControllerLogicFctSrc*>(factory.CreateController(nullptr, 0x0112001B, &init));
    ASSERT_NE(sources, nullptr);
    app.received.clear();
    factory.ReleaseController(nullptr, sources);
    const auto gone = app.Got(1141);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].l, 2);
}

} // namespace

namespace {

// A controller container with an edit clipboard, as the program's frames have.
class TClipboardContainer : public TQuorECContainerBase
{
public:
    // Controllers built on this container share this one clipboard, which is how one list can tell
    // what another has put there.
    IQuorEditClipboard* GetClipboard() override { return &clipboard; }
    TQuorEditClipboard clipboard{nullptr, this};
};

TEST_F(LogicControllersTest, CutClockLogicsNeverGoBackIntoTheirOwnList)
{
    Bo_ns::IBOBaseVector* devices = active->GetNetDevices();
    // A second network device in the same project gives a second clock logic list to paste into.
    auto* other = new TLimitedNetDevice(devices->GetBlockObject());
    other->SetID(4, 1);
    devices->InsertElem(quint32(-1), other, false);
    TClipboardContainer container;
    TQuorEditCtrlBaseInit init;
    // Builds a controller on the container with the clipboard; the lambda is used for both
    // devices, so that both controllers work with the same clipboard.
    const auto make = [&](TLogic* owner) {
        auto* made = new TEditControllerClockLogic(&container, &init);
        owned.emplace_back(made);
        made->Initialize();
        made->SetEditMode(cmEdit);
        made->SetContext(owner->GetClockLogics()->AsBaseObjectVector()->GetBlockObject(), true, nullptr);
        return made;
    };
    TEditControllerClockLogic* here = make(logic);
    TEditControllerClockLogic* there = make(other->GetLogicObject());
    here->OnAdd(nullptr);
    here->OnAdd(nullptr);
    here->UpdateObjectsList();
    here->ClearSelection(true);
    ASSERT_TRUE(here->SelectByIndex(0));

    // After action 3 the elements may go back into their own list. After action 5 on the same row
    // that list refuses them, while the other device's list still takes them.
    ASSERT_TRUE(here->ExecuteAction(3, nullptr));
    EXPECT_TRUE(here->CanPaste(here));
    EXPECT_TRUE(here->IsActionEnabled(4, nullptr));
    here->ClearSelection(true);
    ASSERT_TRUE(here->SelectByIndex(0));
    ASSERT_TRUE(here->ExecuteAction(5, nullptr));
    EXPECT_FALSE(here->IsActionEnabled(4, nullptr));
    EXPECT_TRUE(there->IsActionEnabled(4, nullptr));
    // The controllers were given the address of the local container. They are released here, while
    // it still exists, because the list that owns them outlives this function.
    owned.clear();
}

} // namespace

namespace {

TEST_F(LogicControllersTest, ExhaustedLogicAddressesRefuseAddBelowTheLimit)
{
    auto* clocks = Make<TEditControllerClockLogic>(0x01120029, logic->GetClockLogics());
    auto* detects = Make<TEditControllerLevelDetect>(0x01120027, logic->GetLevelDetects());
    auto* functions = Make<TEditControllerLogicFct>(0x0112001A, logic->GetLogicFcts());
    ASSERT_TRUE(clocks && detects && functions);
    // One free address: a clock logic fits, a level detect (two consecutive ones) does not.
    device->freeLogicRun = 1;
    detects->OnAdd(nullptr);
    EXPECT_EQ(Elements(logic->GetLevelDetects())->Size(), 0u);
    // The messages add up over the whole test: one for the level detect, still one after the clock
    // logic that fits, and three after the two refusals at the end.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Id, 0x21020025u);
    EXPECT_EQ(shown[0].Letters, "O");
    clocks->OnAdd(nullptr);
    EXPECT_EQ(Elements(logic->GetClockLogics())->Size(), 1u);
    EXPECT_EQ(shown.size(), 1u);
    // None free: nothing is added anywhere, each refusal shown once.
    device->freeLogicRun = 0;
    clocks->OnAdd(nullptr);
    functions->OnAdd(nullptr);
    EXPECT_EQ(Elements(logic->GetClockLogics())->Size(), 1u);
    EXPECT_EQ(Elements(logic->GetLogicFcts())->Size(), 0u);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].Id, 0x21020025u);
    EXPECT_EQ(shown[2].Id, 0x21020025u);
}

} // namespace
