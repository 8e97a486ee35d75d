// The key-function tree over a seed project's key panels: the root by the carrier's kind and the
// kind chosen by the user, the functions a key cannot take hidden, the key's function
// preselected, the placeholder rows, following the keys list while it announces a key edit, the
// assignment of the chosen function to the listed keys, sleeping while the configuration loads
// and while a unit's mode changes, and the actions' registrations.
#include "KeyPanelsFixture.h"

#include "TCtrlKeyFunctionTree.h"
#include "TEditControllerKeys.h"

#include "IKey.h"
#include "IOUnit.h"
#include "KRObjectVec.h"
#include "KeyCarrierCollector.h"
#include "KeyFunctionsConfig.h"
#include "KeyFunctionsConfigTypes.h"
#include "NetDevice.h"
#include "TFTScheme.h"
#include "TFTView.h"
#include "VirtualKeysCarrier.h"
#include "VirtualMixer.h"

#include "IItemIDProvider.h"
#include "ListObject.h"
#include "MsgTarget.h"
#include "ObjectIDSchema.h"

#include <QCoreApplication>
#include <QModelIndex>

#include <algorithm>
#include <vector>

using namespace krlogictest;
using namespace Krd_ns;
using Keyfunctions_ns::TKeyFunctionsConfig;

namespace {

// The seed database's functions (defines "KEYFUNCTION.*").
constexpr quint16 kNoFct = 0x0000;
constexpr quint16 kTalkback = 0x8002;
constexpr quint16 kTStart = 0x9812;
constexpr quint16 kSnapRecall = 0x821E;

// Adds to the key panels a tree as the controller under test, helpers that make keys with a given
// function, and ways to select and read entries by their text.
class KeyFunctionTreeCtrl : public KeyPanelsFixture
{
protected:
    void SetUp() override
    {
        KeyPanelsFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the lines below would go on with units that may not exist.
        if (HasFatalFailure())
            return;
        // The tests count on these two units having different kinds, 1 for the central unit and 2
        // for the fader strip.
        ASSERT_EQ(central->GetKeyCarrierType(), TCtrlKeyFunctionTree::kKindCentralList);
        ASSERT_EQ(strip->GetKeyCarrierType(), TCtrlKeyFunctionTree::kKindChannelList);
    }

    TCtrlKeyFunctionTree* Tree() { return static_cast<TCtrlKeyFunctionTree*>(controller.get()); }
    TCtrlKeyFunctionTree* OpenOn(Bo_ns::IBlockObject* context) { return Open<TCtrlKeyFunctionTree>(context); }
    static IKey* KeyOf(IKeyCarrier* unit, quint32 number, quint16 function)
    {
        // The result can be null, which is passed on, so callers assert it before use.
        IKey* key = unit->GetOrAddKey(number, 0);
        // With kNoFct the key is left as it is; no function is written to it.
        if (key && function != kNoFct)
            key->SetFunction(function);
        return key;
    }
    // A new key of the fader view with the function.
    IKey* ViewKey(quint16 function)
    {
        // Appends to the strip's own keys. The cast gives null if the new object is no key, and
        // the caller has to check for that.
        auto* key = dynamic_cast<IKey*>(strip->GetKeys()->InsertNewKRObject(Bo_ns::BO_END_POS));
        if (key)
            key->SetFunction(function);
        return key;
    }
    // Reads through the key without a test, so a key has to be checked before it is passed in.
    static Bo_ns::IBlockObject* BlockOf(IKey* key) { return key->AsKRO()->AsBO(); }

    // Selects exactly the first entry of the text; false when there is none.
    bool SelectText(const QString& text)
    {
        // Cleared even when no entry matches, so a failed search leaves nothing selected from
        // before.
        controller->ClearSelection(true);
        for (uint32_t i = 0; i < controller->GetFlatCount(); ++i) {
            // Compares the text of column 0 and stops at the first match; the result is that of
            // the selection itself, so a refused selection also gives false.
            if (controller->GetCellText(controller->GetObject(nullptr, i), 0) == text)
                return controller->SelectByIndex(i);
        }
        return false;
    }
    // The texts of the selected entries.
    QStringList Selected()
    {
        QStringList texts;
        for (const Bo_ns::TListObject& entry : *controller->GetSelectedList())
            texts << controller->GetCellText(entry.GetEditObject(), 0);
        return texts;
    }
    // Meant for comparing before and after an action, since steps made while setting up are
    // counted too.
    int StepCount()
    {
        Bo_ns::TUndoStepLines lines;
        Undo()->ListSteps(lines, 0);
        return int(lines.size());
    }
    // Holds the modes in the order they were entered, so a mode that was left again can still be
    // found.
    std::vector<int> Modes;
    void RecordModes()
    {
        // Changes before this call are not recorded, so it belongs after the tree is opened and
        // before the action under test.
        controller->SetOnEditModeChanged(
            [this](TQuorEditControllerBase* c) { Modes.push_back(c->GetEditMode()); });
    }
};

TEST_F(KeyFunctionTreeCtrl, RegistersReloadAndSelect)
{
    OpenOn(nullptr);
    // The comparison includes the order: the reload is registered before the selection although
    // its number is higher.
    EXPECT_EQ(Actions(),
              (std::vector<TRegisteredAction>{{110, "ECA_KEYFUNCTIONS_LOAD_CFG", "Reload Config", ""},
                                              {100, "ECA_KEY_SET_KEYFUNCTION", "Select", ""}}));
    for (int id : {100, 110})
        EXPECT_EQ(controller->GetAction(id)->property("category").toString(), QString()) << id;
    EXPECT_EQ(controller->GetControllerTypeID(), 0x0112006Bu);
    // 54, the drag action, is supported although it is not among the registered actions above.
    for (int id : {54, 100, 110})
        EXPECT_TRUE(controller->IsActionSupported(id)) << id;
}

TEST_F(KeyFunctionTreeCtrl, ListsTheRootOfTheCarriersKindOrOfTheKindChosen)
{
    // Leading blanks mark the entries below a group, here the three under Monitoring.
    const QStringList general{"No function", "User defined",      "Talkback",         "Snapshot recall",
                              "Monitoring",  "  Monitor speaker", "  Monitor phones", "  Monitoring"};
    const QStringList fader{"No function", "PFL", "Fader start", "Encoder functions", "Fader encoder functions"};
    const struct Case
    {
        const char* name;
        bool channelCarrier;
        // The kind chosen by the user, with 0 for none, 1 for the central list and 2 for the
        // channel list. forcedAfter tells whether the choice survived.
        qint32 forced;
        qint32 filterKind;
        QStringList rows;
        qint32 forcedAfter;
    } cases[] = {
        {"central list carrier", false, 0, 1, general, 0},
        {"central list carrier, channel list chosen", false, 2, 2, fader, 2},
        {"central list carrier, central list chosen", false, 1, 1, general, 1},
        {"channel list carrier drops the choice", true, 1, 2, fader, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two units have their own types, so one branch is cast to give both a common one.
        IKeyCarrier* carrier = c.channelCarrier ? static_cast<IKeyCarrier*>(strip) : central;
        auto* tree = OpenOn(carrier->AsKRO()->AsBO());
        // The choice is made after opening, and the same context is then set again so that the
        // choice and the carrier meet. On the central unit a chosen 2 lists the fader functions;
        // on the strip a chosen 1 falls back to 0 and the strip's own 2 applies.
        tree->SetKFKind(c.forced);
        tree->SetContext(carrier->AsKRO()->AsBO(), true, nullptr);
        EXPECT_EQ(tree->GetFilter().Kind, c.filterKind);
        EXPECT_EQ(tree->GetFilter().CarrierNumber, quint16(carrier->GetCarrierPartType()));
        EXPECT_EQ(Shown(&view), c.rows);
        EXPECT_EQ(tree->GetKFKind(), c.forcedAfter);
        // The carrier's own kind stays what it is, whatever list was chosen for it.
        EXPECT_EQ(tree->GetCarrierKind(), c.channelCarrier ? 2 : 1);
        EXPECT_TRUE(Selected().isEmpty()) << "a carrier has no present function";
    }
}

TEST_F(KeyFunctionTreeCtrl, AKeyHidesWhatItCannotTakeAndSelectsItsFunction)
{
    IKey* key = KeyOf(central, 3, kTalkback);
    ASSERT_NE(key, nullptr);
    auto* tree = OpenOn(BlockOf(key));
    EXPECT_EQ(tree->GetKey(), key);
    EXPECT_EQ(tree->GetKeyCarrier(), static_cast<IKeyCarrier*>(central));
    EXPECT_EQ(Selected(), QStringList{"Talkback"});
    EXPECT_EQ(tree->GetKeyFunctionKind(), 1);
    // A key's own test decides, not the carrier's part.
    for (int row = 0; row < RowCount(); ++row) {
        // The row number is also used as the entry's flat index, so a view row and the
        // controller's entry are compared pairwise.
        auto* node =
            dynamic_cast<Keyfunctions_ns::TKFStructInfo*>(controller->GetObject(nullptr, uint32_t(row)));
        ASSERT_NE(node, nullptr) << row;
        // A group has no function ID to test, so it is left out of the comparison.
        if (node->Kind != Keyfunctions_ns::kfkFunction)
            continue;
        // The entry holds only an index into the configuration; the function ID the key is asked
        // about comes from there.
        const quint16 id =
            TKeyFunctionsConfig::Instance().GetKFInfo(quint32(node->InfoIndex), true).FunctionID;
        EXPECT_EQ(!view.isRowHidden(row, {}), key->IsFunctionAllowed(id)) << node->Label.toStdString();
    }
    // A fader strip's key: its function lies below the channel list only.
    IKey* faderKey = ViewKey(kTStart);
    ASSERT_NE(faderKey, nullptr);
    // Confirms that the new key belongs to the strip and took the function; otherwise the
    // selection below would tell nothing about the channel list.
    ASSERT_EQ(faderKey->GetKeyCarrier(), static_cast<IKeyCarrier*>(strip));
    ASSERT_EQ(faderKey->GetFunctionID(), kTStart);
    // The same tree moves from a central key to one of the strip, so whatever the first key left
    // behind must not keep it at the central list.
    tree->SetContext(BlockOf(faderKey), true, nullptr);
    EXPECT_EQ(Selected(), QStringList{"Fader start"});
    EXPECT_EQ(tree->GetKeyFunctionKind(), 2);
    // With no chosen kind, a key makes its carrier's kind the chosen one.
    EXPECT_EQ(tree->GetKFKind(), 2);
}

TEST_F(KeyFunctionTreeCtrl, AVirtualKeyHidesTheFunctionItsPartIsDenied)
{
    // Snapshot recall is denied to virtual keys.
    TKRObjectVec carriers(&TVirtualKeysCarrier::ClassID, device, 30, u"VKeys", 0);
    TKeyCarrierCollector collector(mixer, &carriers, 0);
    IKeyCarrier* carrier = collector.AddCarrier();
    ASSERT_NE(carrier, nullptr);
    IKey* key = KeyOf(carrier, 1, kTalkback);
    ASSERT_NE(key, nullptr);
    // The premise of the test: the key itself has to refuse the function, or its missing row would
    // have another cause.
    ASSERT_FALSE(key->IsFunctionAllowed(kSnapRecall));
    OpenOn(BlockOf(key));
    // These are the rows of the central list with Snapshot recall as the one row missing.
    EXPECT_EQ(Shown(&view), (QStringList{"No function", "User defined", "Talkback", "Monitoring", "  Monitor speaker",
                                    "  Monitor phones", "  Monitoring"}));
    EXPECT_EQ(Selected(), QStringList{"Talkback"});
    // The key lives in the local carrier vector, so the tree lets go of it and is released before
    // that vector is destroyed at the end of the test.
    controller->SetContext(nullptr, true, nullptr);
    controller.reset();
}

TEST_F(KeyFunctionTreeCtrl, ShowsThePlaceholdersWithNothingToList)
{
    const QStringList placeholders{"No keyfunctions available here.", "Select key or module."};
    auto* tree = OpenOn(nullptr);
    EXPECT_EQ(Shown(&view), placeholders) << "no context";
    // A placeholder row may be known by its index or by its object, and either answer is accepted.
    for (int row = 0; row < RowCount(); ++row)
        EXPECT_TRUE(controller->IsPlaceholderIndex(uint32_t(row)) ||
                    controller->IsCustomObject(controller->GetObject(nullptr, uint32_t(row))));
    // A carrier of no kind admits no root.
    tree->SetContext(device->AsKRO()->AsBO(), true, nullptr);
    EXPECT_EQ(Shown(&view), placeholders) << "no carrier";
    tree->SetContext(central->AsBO(), true, nullptr);
    EXPECT_FALSE(Shown(&view).contains(placeholders[0]));
    // Switched off is different from having nothing to list: after the update even the placeholder
    // rows are gone.
    tree->SetEditMode(cmOff);
    tree->UpdateObjectsList();
    EXPECT_EQ(Shown(&view), QStringList()) << "switched off";
}

TEST_F(KeyFunctionTreeCtrl, NamesItsEntriesAndCallsAnythingElseInvalid)
{
    auto* tree = OpenOn(central->AsBO());
    // A node of its own, not one from the list, so the text can come only from its label.
    Keyfunctions_ns::TKFStructInfo node;
    node.Label = QStringLiteral("Some entry");
    EXPECT_EQ(tree->GetCellText(&node, 0), QStringLiteral("Some entry"));
    // An edit object of another type and a null pointer get the same text, so the call needs no
    // check beforehand.
    EXPECT_EQ(tree->GetCellText(central->AsEditObject(), 0),
              QStringLiteral("Invalid KeyFunction InfoObject"));
    EXPECT_EQ(tree->GetCellText(nullptr, 0), QStringLiteral("Invalid KeyFunction InfoObject"));
}

TEST_F(KeyFunctionTreeCtrl, FollowsTheKeysListWhileItAnnouncesAKeyEdit)
{
    auto* tree = OpenOn(nullptr);
    // Starts switched off, so the edit mode expected later must come from the announcement.
    tree->SetEditMode(cmOff);
    int started = 0;
    tree->SetOnKeyEditStarted([&](TQuorEditControllerBase*) { ++started; });
    TEditControllerKeys* keys = EditKeys(central, {1, 2});
    // At least one, because the keys list may announce its edit more than once while it is being
    // set up.
    EXPECT_GE(started, 1);
    EXPECT_EQ(tree->GetContextController(), keys);
    EXPECT_EQ(tree->GetEditMode(), cmEdit);
    ASSERT_NE(tree->GetKey(), nullptr);
    EXPECT_EQ(tree->GetKeyCarrier(), static_cast<IKeyCarrier*>(central));
    // An end announced by another controller changes nothing.
    TQuorEditCtrlBaseInit init;
    TEditControllerKeys other(&container, &init);
    // The sender travels in the message as a TQuorEditControllerBase pointer. It differs from the
    // linked list, so the link has to stay.
    app.Dispatch(QUOR_WM_KR5APP_KEY_EC_EDIT_EVENT, eke_KeyEdit_Stop,
                 intptr_t(static_cast<TQuorEditControllerBase*>(&other)));
    EXPECT_EQ(tree->GetContextController(), keys);
    // The same message with the linked list as sender ends the link, and the key goes with it.
    app.Dispatch(QUOR_WM_KR5APP_KEY_EC_EDIT_EVENT, eke_KeyEdit_Stop,
                 intptr_t(static_cast<TQuorEditControllerBase*>(keys)));
    EXPECT_EQ(tree->GetContextController(), nullptr);
    EXPECT_EQ(tree->GetKey(), nullptr);
}

TEST_F(KeyFunctionTreeCtrl, SelectGivesTheChosenFunctionToTheListedKeys)
{
    auto* tree = OpenOn(nullptr);
    // Without a keys list there are no keys to receive a function, so the action stays disabled
    // until EditKeys links one.
    EXPECT_FALSE(Enabled(100)) << "no keys list linked";
    TEditControllerKeys* keys = EditKeys(central, {1, 2});
    ASSERT_EQ(keysView.RowCount(), 2);
    EXPECT_TRUE(Enabled(100));
    ASSERT_TRUE(SelectText(QStringLiteral("Talkback")));
    ASSERT_EQ(Selected(), QStringList{"Talkback"});
    // Taken after the selection, so the difference below belongs to the action alone.
    const int stepsBefore = StepCount();
    EXPECT_TRUE(Trigger(100));
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(keysView.KeyAt(row)->GetFunctionID(), kTalkback) << row;
    // Two keys were changed but just one step was added, so a single undo takes back the whole
    // assignment.
    EXPECT_EQ(StepCount(), stepsBefore + 1) << UndoSteps().toStdString();
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Set Key FunctionID KeyFunctions"));
    (void)keys;
    (void)tree;
}

TEST_F(KeyFunctionTreeCtrl, NothingOrAGroupIsNoFunctionToCarry)
{
    auto* tree = OpenOn(central->AsBO());
    TQuorEditCtrlDragObject params(nullptr, tree);
    // Null parameters and empty ones are different questions: without parameters the action is
    // enabled in general, while parameters that carry no object disable it.
    EXPECT_TRUE(tree->IsActionEnabled(54, nullptr));
    EXPECT_FALSE(tree->IsActionEnabled(54, &params)) << "nothing carried";
    Keyfunctions_ns::TKFStructInfo group;
    // The object is a tree entry like a function's, so its kind alone makes the answer no.
    group.Kind = Keyfunctions_ns::kfkGroup;
    params.AddObject(static_cast<Bo_ns::IQuorEditObject*>(&group), nullptr);
    EXPECT_FALSE(tree->IsActionEnabled(54, &params));
}

TEST_F(KeyFunctionTreeCtrl, ADragCarriesTheFunctionsItem)
{
    auto* tree = OpenOn(central->AsBO());
    ASSERT_TRUE(SelectText(QStringLiteral("Talkback")));
    TQuorEditCtrlDragObject* drag = tree->GetDragObject(nullptr, 54, true, true);
    ASSERT_NE(drag, nullptr);
    ASSERT_EQ(drag->Objects().Size(), 1);
    EXPECT_TRUE(tree->IsActionEnabled(54, drag));
    // The tests below read the drag object after this call, when the carried entry has to be
    // readable as an item and no longer just as a row of the tree.
    tree->DoDragStart(drag);
    const Bo_ns::TListObject& carried = drag->Objects()[0];
    ASSERT_TRUE(carried.IsType(typeid(Bo_ns::IQuorClass)));
    // IQuorClass is asked at run time for its ID provider face, because the drag entry gives out
    // nothing more specific.
    auto* item = dynamic_cast<Bo_ns::IItemIDProvider*>(carried.GetObject<Bo_ns::IQuorClass>());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetID(), kTalkback);
    EXPECT_EQ(item->GetSchema()->SchemaKey, quint32(Keyfunctions_ns::kfcKeyFunction));
}

TEST_F(KeyFunctionTreeCtrl, SleepsWhileTheConfigurationLoadsOrClears)
{
    // The steps build on each other: 1 and 4 put the tree to sleep, 2, 3 and 5 wake it, 6 finds it
    // awake and leaves it so, and 7 switches it off. The order of the rows therefore matters.
    const struct Step
    {
        int code;
        int mode;
    } steps[] = {
        {1, cmSleep}, {2, cmEdit}, {4, cmSleep}, {5, cmEdit},
        {1, cmSleep}, {3, cmEdit}, {6, cmEdit},  {7, cmOff},
    };
    auto* tree = OpenOn(central->AsBO());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.code);
        app.Dispatch(QUOR_WM_KR5APP_KEYFUNCTION_CFG, quintptr(step.code), 0);
        EXPECT_EQ(tree->GetEditMode(), step.mode);
    }
}

TEST_F(KeyFunctionTreeCtrl, ReloadConfigSleepsForTheLoadAndListsAgain)
{
    auto* tree = OpenOn(central->AsBO());
    const QStringList before = Shown(&view);
    RecordModes();
    EXPECT_TRUE(Enabled(110));
    EXPECT_TRUE(Trigger(110));
    // The sleep is over by the time the action returns, so it can be found only among the recorded
    // modes.
    EXPECT_NE(std::find(Modes.begin(), Modes.end(), int(cmSleep)), Modes.end());
    EXPECT_EQ(tree->GetEditMode(), cmEdit);
    // The rows must equal those from before, which shows that the list was filled again after the
    // load.
    EXPECT_EQ(Shown(&view), before);
    app.quorMode = -1;
    EXPECT_FALSE(Enabled(110));
}

TEST_F(KeyFunctionTreeCtrl, SleepsWhileAUnitsModeOrTypeChanges)
{
    // The acting controller's kind, the action, the state and the tree's own sleep decide
    // together. Enter asks only an awake tree and Done only a sleeping one, so a change is asked
    // for exactly when it would alter something.
    const struct Case
    {
        const char* name;
        uint32_t kind;
        TQuorEditControllerAction action;
        bool asleep;
        int32_t state;
        bool asks;
    } cases[] = {
        {"IO unit mode, enter", 0x01120058, 109, false, eatActionEnter, true},
        {"console module type, enter", 0x0112004F, 113, false, eatActionEnter, true},
        {"asleep already, enter", 0x01120058, 109, true, eatActionEnter, false},
        {"asleep, done", 0x0112004F, 109, true, eatActionDone, true},
        {"awake, done", 0x0112004F, 109, false, eatActionDone, false},
        {"another action", 0x01120058, 110, false, eatActionEnter, false},
        {"another controller", 0x0112004D, 109, false, eatActionEnter, false},
    };
    auto* tree = OpenOn(central->AsBO());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the tree back to edit mode, so each case starts from the same state.
        tree->SetEditMode(cmEdit);
        if (c.asleep)
            tree->Hibernate();
        TQuorEditCtrlBaseInit init;
        // Stands in for the unit's controller and reports the kind given by the case.
        TFakeKeyRemote acting(&container, &init, c.kind);
        // NeedsHibernate receives no controller, so the acting one and its kind can reach it only
        // through these parameters.
        TQuorEditCtrlDragObject* params = acting.CreateActionParams(c.action, nullptr, false, false);
        // The call only answers the question; the case itself puts the tree to sleep and wakes it
        // again.
        EXPECT_EQ(tree->NeedsHibernate(c.action, c.state, params), c.asks);
        if (c.asleep)
            tree->WakeUp(nullptr);
    }
}

TEST_F(KeyFunctionTreeCtrl, ListensToTheBusWhileItLives)
{
    OpenOn(nullptr);
    // Kept before the release, because the controller can no longer be asked for its window
    // afterwards.
    platform::MsgTarget* window = controller->GetHandle();
    for (uint32_t msg : {1328u, 1329u})
        EXPECT_EQ(app.dispatching[msg], std::vector<platform::MsgTarget*>{window}) << msg;
    // The release must remove the window from both message lists, or a later dispatch would reach
    // a window that is gone.
    controller.reset();
    for (uint32_t msg : {1328u, 1329u})
        EXPECT_TRUE(app.dispatching[msg].empty()) << msg;
}

} // namespace
