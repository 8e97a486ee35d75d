// The keys list over a seed project's key panel, linked to the IO unit editor whose selection
// gives its keys: rows of the selected keys, keys made for the listing and removed again, the key
// function drop as one undo step, colours, conditional labels and colour logic, default and
// independent keys, the key-carrier request to a console's modules list, the key-editing
// messages, sleeping while a unit's mode or type changes, and a screenshot of the list.
#include "ControllerViewFixture.h"
#include "KeysViewFixture.h"

#include "TEditControllerKeys.h"
#include "TKRCtrlFactory.h"

#include "BUnitItemIdent.h"
#include "IDSchemes.h"
#include "IKey.h"
#include "IOUnit.h"
#include "KRObjectVec.h"
#include "KeyFunctionsConfig.h"
#include "LogicID.h"
#include "NetDevice.h"
#include "VirtualMixer.h"

#include "IHWInfoDB.h"
#include "ItemIDProvider.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <cstdio>
#include <stdexcept>
#include <memory>
#include <vector>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

constexpr quint16 kTalkback = 0x8002;
constexpr quint16 kMonSpeaker = 0x8010;

class KeysCtrlTest : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        mixer = AddVirtualMixer(device);
        ASSERT_NE(mixer, nullptr);
        // A fader module whose strips are no faders of a mixer: its keys are its own, not those
        // of the mixer's default unit.
        panel = Unit(40, "PT_SEED_FADER_MODULE", QStringLiteral("Faders"));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->SetMixerKey(quint8(mixer->GetID())));
        panel->SetPropUInt8(QStringLiteral("PFader"), TIOUnit::PFaderNone);
        ASSERT_FALSE(panel->UsesDefaultUnit());
        ASSERT_NE(panel->GetKeyContextKind(), 0);
        remote = FakeRemote(0x0112004D);
        remote->module = panel;
        remote->keyNumbers = {1, 2, 3};
        remote->SetContext(panel->AsBO(), true, nullptr);
    }
    void TearDown() override
    {
        params.reset();
        keysView.keys.reset();
        remotes.clear();
        providers.clear();
        ControllerViewFixture::TearDown();
    }

    TIOUnit* Unit(quint32 number, const char* type, const QString& label)
    {
        return AddSeedUnit(device, number, type, label);
    }
    // The remote's rows (keys 1, 2, 3 of the module) selected, the keys list linked to it.
    TEditControllerKeys* KeysOf(std::initializer_list<uint32_t> rows)
    {
        remote->SelectRows(rows, nullptr);
        return keysView.Link(&container, remote);
    }
    // Another selection in the remote, followed by the keys list.
    void Reselect(std::initializer_list<uint32_t> rows) { remote->SelectRows(rows, keysView.keys.get()); }
    TFakeKeyRemote* FakeRemote(uint32_t kind)
    {
        TQuorEditCtrlBaseInit init;
        init.Control = &remoteView;
        remotes.push_back(std::make_unique<TFakeKeyRemote>(&container, &init, kind));
        TFakeKeyRemote* remote = remotes.back().get();
        remote->Initialize();
        remote->SetEditMode(cmEdit);
        return remote;
    }
    // A key function as the key-function tree carries it: its ID provider.
    Bo_ns::IItemIDProvider* Provider(quint32 id, quint32 schema = Keyfunctions_ns::kfcKeyFunction)
    {
        providers.push_back(std::make_unique<Bo_ns::TItemIDProvider>(id, active->AsIR(), FindIDSchema(schema)));
        return providers.back().get();
    }
    // Parameters of a key action that carry the listed keys of the rows.
    TQuorEditCtrlDragObject* Params(std::initializer_list<int> rows)
    {
        params = std::make_unique<TQuorEditCtrlDragObject>(nullptr, keysView.keys.get());
        params->SetOwner(keysView.keys.get());
        for (int row : rows)
            params->AddObject(keysView.KeyAt(row)->AsKRO()->AsEditObject(), nullptr);
        return params.get();
    }
    bool RunKeys(TQuorEditControllerAction action, TQuorEditCtrlDragObject* with)
    {
        return keysView.keys->ExecuteAction(action, with);
    }
    int StepCount()
    {
        Bo_ns::TUndoStepLines lines;
        Undo()->ListSteps(lines, 0);
        return int(lines.size());
    }
    static std::vector<quint32> KeyNumbers(TIOUnit* unit)
    {
        std::vector<quint32> numbers;
        for (quint32 i = 0; i < unit->GetKeys()->Size(); ++i)
            numbers.push_back(unit->GetKeys()->GetKRObject(i)->AsBO()->GetID());
        return numbers;
    }
    static std::vector<quint32> Logics(IKey* key)
    {
        std::vector<quint32> logics;
        for (quint32 i = 0; i < key->GetColorCount(); ++i) {
            quint32 logic = 0;
            key->GetKeyLogic(i, logic);
            logics.push_back(logic);
        }
        return logics;
    }

    TNetDevice* device = nullptr;
    TVirtualMixer* mixer = nullptr;
    TIOUnit* panel = nullptr;
    TFakeKeyRemote* remote = nullptr;
    TVTFilterableStringTree remoteView;
    TKeysView keysView;
    std::vector<std::unique_ptr<TFakeKeyRemote>> remotes;
    std::vector<std::unique_ptr<Bo_ns::TItemIDProvider>> providers;
    std::unique_ptr<TQuorEditCtrlDragObject> params;
};

// ---- the listed keys -----------------------------------------------------------------------------

TEST_F(KeysCtrlTest, TheSelectedKeysAreListedSelectedAndMadeWhereMissing)
{
    ASSERT_TRUE(KeyNumbers(panel).empty());
    TEditControllerKeys* keys = KeysOf({0, 1, 2});
    EXPECT_EQ(keys->GetKeyCarrier(), static_cast<IKeyCarrier*>(panel));
    ASSERT_EQ(keysView.RowCount(), 3);
    // The carrier had no keys: the listing made them, numbered as the selection named them.
    EXPECT_EQ(KeyNumbers(panel), (std::vector<quint32>{1, 2, 3}));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(keysView.Cell(row, 0), panel->GetKey(quint32(row + 1))->AsKRO()->AsEditObject()->GetName());
    EXPECT_EQ(keys->GetSelectedCount(), 3u);
    // The keys list follows its remote's selection: one key is one row.
    Reselect({2});
    ASSERT_EQ(keysView.RowCount(), 1);
    EXPECT_EQ(keysView.KeyAt(0), panel->GetKey(3));
}

TEST_F(KeysCtrlTest, AKeyMadeOnlyForTheListGoesWhenTheSelectionLeavesItButAKeyWithAFunctionStays)
{
    KeysOf({1});
    EXPECT_EQ(KeyNumbers(panel), (std::vector<quint32>{2}));
    Reselect({0});
    // Key 2 held nothing: it went with the selection.
    EXPECT_EQ(KeyNumbers(panel), (std::vector<quint32>{1}));
    ASSERT_TRUE(panel->GetKey(1)->SetFunction(kTalkback));
    Reselect({2});
    EXPECT_EQ(KeyNumbers(panel), (std::vector<quint32>{1, 3}));
    // A key still listed stays although it holds nothing.
    Reselect({2, 0});
    EXPECT_EQ(KeyNumbers(panel), (std::vector<quint32>{1, 3}));
}

TEST_F(KeysCtrlTest, AConsoleUnitAsContextAsksTheRemoteForTheSelectedModule)
{
    TIOUnit* console = Unit(50, "PT_SEED_CONSOLE", QStringLiteral("Desk"));
    ASSERT_NE(console, nullptr);
    ASSERT_EQ(console->GetKeyContextKind(), 0);
    TFakeKeyRemote* remote = FakeRemote(TEditControllerKeys::kKindConsoleModules);
    remote->module = panel;
    remote->keyNumbers = {1, 3};
    remote->SetContext(console->AsBO(), true, nullptr);
    remote->SelectAll();
    TEditControllerKeys* keys = keysView.Link(&container, remote);
    EXPECT_GE(remote->requests, 1);
    EXPECT_EQ(keys->GetKeyCarrier(), static_cast<IKeyCarrier*>(panel));
    ASSERT_EQ(keysView.RowCount(), 2);
    EXPECT_EQ(keysView.KeyAt(1), panel->GetKey(3));

    // No module selected: no carrier, no rows, no key action, key editing stopped.
    remote->module = nullptr;
    keys->UpdateContext(remote);
    EXPECT_EQ(keys->GetKeyCarrier(), nullptr);
    EXPECT_EQ(keysView.RowCount(), 0);
    for (TQuorEditControllerAction action : {54, 100, 101, 105, 109})
        EXPECT_FALSE(keys->IsActionEnabled(action, nullptr)) << action;
    ASSERT_FALSE(app.Got(QUOR_WM_KR5APP_KEY_EC_EDIT_EVENT).empty());
    EXPECT_EQ(app.Got(QUOR_WM_KR5APP_KEY_EC_EDIT_EVENT).back().w, quintptr(eke_KeyEdit_Stop));
}

TEST_F(KeysCtrlTest, NamesKindActionsAndFactory)
{
    TEditControllerKeys* keys = KeysOf({0});
    EXPECT_EQ(keys->GetControllerTypeID(), 0x0112006Au);
    EXPECT_EQ(keys->GetElementName(), QStringLiteral("KeyFunctions"));
    EXPECT_EQ(keys->GetContextCaption(), QStringLiteral("KeyFunctions"));
    const std::vector<std::pair<int, const char*>> names{
        {100, "Set Key FunctionID"},
        {101, "Add new color"},
        {102, "Delete selected color"},
        {103, "Add new conditional label"},
        {104, "Delete selected conditional label"},
        {105, "Change color priority"},
        {106, "Change label priority"},
        {107, "Change key color logic"},
        {108, "Make selected key independent"},
        {109, "Make selected key as default"},
    };
    for (const auto& [id, name] : names)
        EXPECT_EQ(keys->GetActionName(id), QString::fromLatin1(name)) << id;
    std::unique_ptr<TQuorEditControllerBase> made(
        dynamic_cast<TQuorEditControllerBase*>(factory.CreateController(nullptr, 0x0112006A, nullptr)));
    EXPECT_NE(dynamic_cast<TEditControllerKeys*>(made.get()), nullptr);
    // Only "Assign" is a menu action; the others run with the key editors' parameters.
    keysView.keys->GetActionList();
    QAction* assign = keysView.keys->GetAction(100);
    ASSERT_NE(assign, nullptr);
    EXPECT_EQ(assign->objectName(), QStringLiteral("ECA_KEY_SET_KEYFUNCTION"));
    EXPECT_EQ(assign->text(), QStringLiteral("Assign"));
    EXPECT_TRUE(assign->shortcut().isEmpty());
    EXPECT_EQ(keysView.keys->GetAction(101), nullptr);
}

// ---- key functions -------------------------------------------------------------------------------

TEST_F(KeysCtrlTest, AKeyFunctionDropIsOneUndoStepThatGoesBack)
{
    KeysOf({0, 1});
    IKey* key = keysView.KeyAt(1);
    ASSERT_NE(key, nullptr);
    TQuorEditCtrlDragObject drag(nullptr, nullptr);
    Bo_ns::TListObject carried;
    carried.SetObject<Bo_ns::IQuorClass>(Provider(kTalkback)->AsQuorClass(), false);
    drag.Objects().Add(carried);
    drag.AddTarget(key->AsKRO()->AsEditObject(), 1, nullptr);
    EXPECT_TRUE(keysView.keys->OnDragOver(&drag));
    EXPECT_TRUE(drag.GetAccepted());
    EXPECT_EQ(drag.GetActionID(), 100);
    const int before = StepCount();
    keysView.keys->OnDragDrop(&drag);
    EXPECT_EQ(key->GetFunctionID(), kTalkback);
    EXPECT_EQ(StepCount(), before + 1) << qPrintable(UndoSteps());
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Set Key FunctionID KeyFunctions"));
    // The other listed key kept its function.
    EXPECT_EQ(keysView.KeyAt(0)->GetFunctionID(), 0);
    Undo()->Undo();
    EXPECT_EQ(panel->GetKey(2)->GetFunctionID(), 0);
}

TEST_F(KeysCtrlTest, AKeyIdentifierTargetGetsItsKeyMadeAndAssigned)
{
    KeysOf({0});
    TBUnitItemIdent ident(40, 3, TBUnitItemIdent::itKeyInterface, nullptr, quint8(device->GetID()));
    TQuorEditCtrlDragObject drag(nullptr, nullptr);
    Bo_ns::TListObject carried;
    carried.SetObject<Bo_ns::IQuorClass>(Provider(kMonSpeaker)->AsQuorClass(), false);
    drag.Objects().Add(carried);
    drag.AddTarget(&ident, 0, nullptr);
    EXPECT_TRUE(keysView.keys->OnDragOver(&drag));
    EXPECT_TRUE(keysView.keys->ExecuteAction(100, &drag));
    ASSERT_NE(panel->GetKey(3), nullptr);
    EXPECT_EQ(panel->GetKey(3)->GetFunctionID(), kMonSpeaker);
    // The drag item now names the key itself.
    EXPECT_EQ(drag.Targets()[0].GetEditObject(), panel->GetKey(3)->AsKRO()->AsEditObject());
}

TEST_F(KeysCtrlTest, ADropOfAnotherIDTypeOrOfSeveralObjectsOrOnNothingIsRefused)
{
    KeysOf({0});
    IKey* key = keysView.KeyAt(0);
    struct TCase
    {
        const char* name;
        int functions;      // carried key-function objects
        quint32 schema;     // their ID type
        bool target;        // a key to drop on
    };
    const TCase cases[] = {
        {"colour code", 1, 30, true},
        {"two functions", 2, Keyfunctions_ns::kfcKeyFunction, true},
        {"no drag item", 1, Keyfunctions_ns::kfcKeyFunction, false},
    };
    for (const TCase& c : cases) {
        TQuorEditCtrlDragObject drag(nullptr, nullptr);
        for (int i = 0; i < c.functions; ++i) {
            Bo_ns::TListObject carried;
            carried.SetObject<Bo_ns::IQuorClass>(Provider(kTalkback, c.schema)->AsQuorClass(), false);
            drag.Objects().Add(carried);
        }
        if (c.target)
            drag.AddTarget(key->AsKRO()->AsEditObject(), 0, nullptr);
        drag.SetAccepted(true);
        EXPECT_FALSE(keysView.keys->OnDragOver(&drag)) << c.name;
        EXPECT_FALSE(drag.GetAccepted()) << c.name;
        EXPECT_FALSE(keysView.keys->ExecuteAction(100, &drag)) << c.name;
        EXPECT_EQ(key->GetFunctionID(), 0) << c.name;
    }
}

TEST_F(KeysCtrlTest, TheFunctionTextJoinsTheGroupPathWithAnArrow)
{
    KeysOf({0});
    ASSERT_TRUE(keysView.KeyAt(0)->SetFunction(kTalkback));
    Keyfunctions_ns::TKeyFunctionsConfig& tree = Keyfunctions_ns::TKeyFunctionsConfig::Instance();
    const QString plain = tree.GetKeyFunctionLabel(kTalkback, false, panel);
    ASSERT_FALSE(plain.isEmpty());
    const QString text = keysView.keys->GetPropertyText(0, QStringLiteral("functionid"));
    EXPECT_EQ(text, QStringLiteral("General->") + plain);
    keysView.keys->UpdateObjectsList();
    EXPECT_EQ(keysView.Cell(0, 1), text);
    // Outside the selection, the empty text.
    EXPECT_TRUE(keysView.keys->GetPropertyText(5, QStringLiteral("FUNCTIONID")).isEmpty());
}

// ---- colours, labels and colour logic -------------------------------------------------------------

TEST_F(KeysCtrlTest, ColoursStopAtFiveAndStillSucceedAndPrioritiesWrapInEightBits)
{
    KeysOf({0});
    IKey* key = keysView.KeyAt(0);
    // The function's class gives the key its colours and labels.
    ASSERT_TRUE(key->SetFunction(kTalkback));
    while (key->GetColorCount() < 4)
        ASSERT_TRUE(RunKeys(101, Params({0})));
    EXPECT_TRUE(RunKeys(101, Params({0})));
    EXPECT_EQ(key->GetColorCount(), 5u);
    // A sixth colour changes nothing and still counts as done.
    EXPECT_TRUE(RunKeys(101, Params({0})));
    EXPECT_EQ(key->GetColorCount(), 5u);
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Add new color KeyFunctions"));

    // Distinct colour logics show where each colour went.
    for (int index = 0; index < 5; ++index) {
        TLogicID logic(quint32(0x100 + index), 0);
        TQuorEditCtrlDragObject* with = Params({0});
        SetActionParam<int>(with, QStringLiteral("Index"), index);
        SetActionParam<Bo_ns::IQuorClass*>(with, QStringLiteral("NewLogicIDRef"), &logic);
        ASSERT_TRUE(RunKeys(107, with)) << index;
    }
    ASSERT_EQ(Logics(key), (std::vector<quint32>{0x100, 0x101, 0x102, 0x103, 0x104}));
    struct TCase
    {
        int index;
        int offset;
        bool done;
        std::vector<quint32> after;
    };
    const TCase cases[] = {
        {2, 255, true, {0x100, 0x102, 0x101, 0x103, 0x104}}, // 2 + 255 wraps to 1
        {0, 4, true, {0x104, 0x102, 0x101, 0x103, 0x100}},
        {4, 1, false, {0x104, 0x102, 0x101, 0x103, 0x100}},  // past the last colour
        {7, 255, false, {0x104, 0x102, 0x101, 0x103, 0x100}},
    };
    for (const TCase& c : cases) {
        TQuorEditCtrlDragObject* with = Params({0});
        SetActionParam<int>(with, QStringLiteral("Index"), c.index);
        SetActionParam<int>(with, QStringLiteral("NewPrioOffset"), c.offset);
        EXPECT_EQ(RunKeys(105, with), c.done) << c.index << "+" << c.offset;
        EXPECT_EQ(Logics(key), c.after) << c.index << "+" << c.offset;
    }
    // Deleting: an existing colour goes, an index outside fails.
    TQuorEditCtrlDragObject* with = Params({0});
    SetActionParam<int>(with, QStringLiteral("Index"), 1);
    EXPECT_TRUE(RunKeys(102, with));
    EXPECT_EQ(Logics(key), (std::vector<quint32>{0x104, 0x101, 0x103, 0x100}));
    with = Params({0});
    SetActionParam<int>(with, QStringLiteral("Index"), 9);
    EXPECT_FALSE(RunKeys(102, with));
    EXPECT_EQ(key->GetColorCount(), 4u);
}

TEST_F(KeysCtrlTest, ConditionalLabelsStopAtTenAndActOnEveryCarriedKey)
{
    KeysOf({0, 1});
    IKey* first = keysView.KeyAt(0);
    IKey* second = keysView.KeyAt(1);
    ASSERT_TRUE(first->SetFunction(kTalkback));
    ASSERT_TRUE(second->SetFunction(kTalkback));
    const quint32 start = first->GetLabelCount();
    EXPECT_TRUE(RunKeys(103, Params({0, 1})));
    EXPECT_EQ(first->GetLabelCount(), start + 1);
    EXPECT_EQ(second->GetLabelCount(), start + 1);
    while (first->GetLabelCount() < 10)
        ASSERT_TRUE(RunKeys(103, Params({0})));
    EXPECT_TRUE(RunKeys(103, Params({0})));
    EXPECT_EQ(first->GetLabelCount(), 10u);

    TQuorEditCtrlDragObject* with = Params({0});
    SetActionParam<int>(with, QStringLiteral("Index"), 0);
    SetActionParam<int>(with, QStringLiteral("NewPrioOffset"), 1);
    EXPECT_TRUE(RunKeys(106, with));
    with = Params({0});
    SetActionParam<int>(with, QStringLiteral("Index"), 9);
    SetActionParam<int>(with, QStringLiteral("NewPrioOffset"), 1);
    EXPECT_FALSE(RunKeys(106, with));

    with = Params({1});
    SetActionParam<int>(with, QStringLiteral("Index"), 0);
    EXPECT_TRUE(RunKeys(104, with));
    EXPECT_EQ(second->GetLabelCount(), start);
    EXPECT_EQ(first->GetLabelCount(), 10u);
}

TEST_F(KeysCtrlTest, ObjectsThatAreNoKeysAreSkippedAndAMissingLogicChangesNothing)
{
    KeysOf({0});
    IKey* key = keysView.KeyAt(0);
    ASSERT_TRUE(key->SetFunction(kTalkback));
    ASSERT_TRUE(RunKeys(101, Params({0})));
    const std::vector<quint32> before = Logics(key);
    // No logic reference: nothing is called.
    TQuorEditCtrlDragObject* with = Params({0});
    SetActionParam<int>(with, QStringLiteral("Index"), 0);
    EXPECT_FALSE(RunKeys(107, with));
    EXPECT_EQ(Logics(key), before);
    // Only a non-key carried: the action fails.
    TQuorEditCtrlDragObject other(nullptr, keysView.keys.get());
    other.AddObject(panel->AsKRO()->AsEditObject(), nullptr);
    EXPECT_FALSE(RunKeys(101, &other));
}

// A keys list whose colour priority change fails as a hardware fault would.
class TFaultingKeys : public TEditControllerKeys
{
public:
    using TEditControllerKeys::TEditControllerKeys;

protected:
    bool DoSetKeyColorPrio(TQuorEditCtrlDragObject*) override { throw std::runtime_error("bus fault"); }
};

TEST_F(KeysCtrlTest, AFaultInAColourPriorityChangeFailsTheActionAndLeavesNothingOpen)
{
    remote->SelectRows({0}, nullptr);
    TQuorEditCtrlBaseInit init;
    init.Control = &keysView.view;
    keysView.keys = std::make_unique<TFaultingKeys>(&container, &init);
    TEditControllerKeys* keys = keysView.keys.get();
    keys->Initialize();
    keys->SetEditMode(cmEdit);
    keys->SetContextController(remote);
    keys->UpdateContext(remote);
    keys->AttachUndoManager();
    ASSERT_EQ(keysView.RowCount(), 1);
    const QString before = UndoSteps();
    EXPECT_FALSE(RunKeys(105, Params({0})));
    // The undo edit and the GUI lock were closed on the way out, the action may run again.
    EXPECT_TRUE(Undo()->IsIdle());
    EXPECT_FALSE(keys->IsGUILocked());
    EXPECT_FALSE(keys->IsActionRunning(105));
    EXPECT_EQ(Undo()->GetObjectCount(false), 0);
    EXPECT_FALSE(RunKeys(105, Params({0})));
    EXPECT_TRUE(Undo()->IsIdle());
}

// ---- removing, default and independent keys ------------------------------------------------------

TEST_F(KeysCtrlTest, RemoveDeletesAnEmptyKeyAndReportsFailureForAKeyItsCarrierKeeps)
{
    KeysOf({0, 1});
    ASSERT_TRUE(panel->GetKey(2)->SetFunction(kTalkback));
    EXPECT_FALSE(keysView.keys->IsActionEnabled(7, nullptr));
    EXPECT_TRUE(RunKeys(7, Params({0})));
    EXPECT_EQ(panel->GetKey(1), nullptr);
    // The carrier keeps a key with a function: nothing went, so nothing is reported as done.
    EXPECT_FALSE(RunKeys(7, Params({1})));
    EXPECT_NE(panel->GetKey(2), nullptr);
}

TEST_F(KeysCtrlTest, MakeDefaultDeletesTheUnitsOwnKeyAndMakeIndependentNeedsADefaultUnit)
{
    KeysOf({0});
    IKey* key = keysView.KeyAt(0);
    ASSERT_TRUE(key->SetFunction(kTalkback));
    auto entries = [this](std::initializer_list<qint32> numbers) {
        params = std::make_unique<TQuorEditCtrlDragObject>(nullptr, keysView.keys.get());
        for (qint32 number : numbers)
            params->Objects().Add(Bo_ns::TListObject(number, QString()));
        return params.get();
    };
    EXPECT_TRUE(RunKeys(109, entries({1})));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Make selected key as default KeyFunctions"));
    // The own key went; the list made a plain one again for its row.
    ASSERT_NE(panel->GetKey(1), nullptr);
    EXPECT_EQ(panel->GetKey(1)->GetFunctionID(), 0);
    EXPECT_EQ(keysView.RowCount(), 1);
    // A key the unit does not hold does nothing.
    EXPECT_FALSE(RunKeys(109, entries({3})));
    // This unit takes no keys from a default unit: none can be made independent.
    EXPECT_FALSE(RunKeys(108, entries({1})));
}

// ---- messages and sleeping -------------------------------------------------------------------------

TEST_F(KeysCtrlTest, KeyEditingIsAnnouncedAndTheQueryRepeatsTheStart)
{
    TEditControllerKeys* keys = KeysOf({0});
    std::vector<TFakeKR5App::TGot> got = app.Got(QUOR_WM_KR5APP_KEY_EC_EDIT_EVENT);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().w, quintptr(eke_KeyEdit_Start));
    EXPECT_EQ(got.back().l, intptr_t(static_cast<TQuorEditControllerBase*>(keys)));
    app.received.clear();
    app.onReceived = [](uint32_t, quintptr, intptr_t) {};
    keys->HandleECMsg(QUOR_WM_EC_KEY_EDIT_QUERY, 0, 0);
    got = app.Got(QUOR_WM_KR5APP_KEY_EC_EDIT_EVENT);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].w, quintptr(eke_KeyEdit_Start));
    EXPECT_EQ(QUOR_WM_KR5APP_KEY_EC_EDIT_EVENT, 1329u);
    EXPECT_EQ(QUOR_WM_EC_KEY_EDIT_QUERY, 1330u);
    // Switched off: withdrawn.
    app.received.clear();
    keys->SetEditMode(cmOff);
    keys->UpdateContext(remote);
    got = app.Got(QUOR_WM_KR5APP_KEY_EC_EDIT_EVENT);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().w, quintptr(eke_KeyEdit_Stop));
}

TEST_F(KeysCtrlTest, TheListSleepsWhileAUnitControllerChangesAModeOrType)
{
    TEditControllerKeys* keys = KeysOf({0});
    struct TCase
    {
        uint32_t kind;
        TQuorEditControllerAction action;
        bool sleeps;
    };
    const TCase cases[] = {
        {0x01120058, 109, true}, {0x01120058, 113, true}, {0x0112004F, 109, true}, {0x0112004F, 113, true},
        {0x0112004D, 109, false}, {0x01120058, 110, false}, {0x0112006A, 113, false},
    };
    for (const TCase& c : cases) {
        TFakeKeyRemote* source = FakeRemote(c.kind);
        TQuorEditCtrlDragObject action(nullptr, source);
        action.ActionInfo().Master = source;
        keys->NotifyActionState(source, source, c.action, eatActionEnter, &action);
        EXPECT_EQ(keys->GetEditMode() == cmSleep, c.sleeps) << std::hex << c.kind << " " << std::dec << c.action;
        keys->NotifyActionState(source, source, c.action, eatActionDone, &action);
        EXPECT_EQ(keys->GetEditMode(), cmEdit) << std::hex << c.kind << " " << std::dec << c.action;
    }
}

TEST_F(KeysCtrlTest, TheListNamesEachKeyByItsNumberAndShowsTheColoursItWasGiven)
{
    KeysOf({0, 1, 2});
    ASSERT_EQ(keysView.RowCount(), 3);
    // Unnamed keys show their own numbers, the numbers the module's key identifiers carry.
    EXPECT_EQ(keysView.Column(0), (QStringList{QStringLiteral("(Key 1)"), QStringLiteral("(Key 2)"),
                                               QStringLiteral("(Key 3)")}));
    IKey* key = keysView.KeyAt(0);
    ASSERT_TRUE(key->SetFunction(kTalkback));
    while (key->GetColorCount() < 2)
        ASSERT_TRUE(RunKeys(101, Params({0})));
    // The colour codes of the new project's palette: 2 is "Red", 4 "Green" in the seed texts.
    const struct
    {
        quint32 index;
        quint8 code;
        quint8 flash;
    } colours[] = {{0, 2, 1}, {1, 4, 0}};
    for (const auto& c : colours) {
        quint8 code = c.code;
        quint8 flash = c.flash;
        EXPECT_TRUE(key->SetColor(c.index, code, flash)) << c.index;
        EXPECT_EQ(key->GetColor(c.index), c.code) << c.index;
    }
    keysView.keys->UpdateObjectsList();
    EXPECT_EQ(keysView.Cell(0, 2), QStringLiteral("Red, Green"));
}

// ---- a picture for a person ------------------------------------------------------------------------

class KeysView : public KeysCtrlTest
{
};

TEST_F(KeysView, ScreenshotOfAPanelsKeysWithFunctionsAndColours)
{
    KeysOf({0, 1, 2});
    ASSERT_EQ(keysView.RowCount(), 3);
    ASSERT_TRUE(keysView.KeyAt(0)->SetFunction(kTalkback));
    ASSERT_TRUE(keysView.KeyAt(1)->SetFunction(kTalkback));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(RunKeys(101, Params({0})));
    ASSERT_TRUE(RunKeys(101, Params({1})));
    // Colours of the new project's palette, so that their names show.
    const struct
    {
        int row;
        quint32 index;
        quint8 code;
    } colours[] = {{0, 0, 2}, {0, 1, 4}, {1, 0, 1}};
    for (const auto& c : colours) {
        quint8 code = c.code;
        quint8 flash = 0;
        ASSERT_TRUE(keysView.KeyAt(c.row)->SetColor(c.index, code, flash)) << c.row << " " << c.index;
    }
    keysView.keys->UpdateObjectsList();
    // Each row names its key, its function with the group and its colours.
    EXPECT_EQ(keysView.Column(1).size(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(keysView.Cell(row, 1).startsWith(QStringLiteral("General->"))) << row;
    EXPECT_EQ(keysView.Cell(0, 2).count(QLatin1Char(',')), 1);
    EXPECT_FALSE(keysView.Cell(1, 2).isEmpty());
    // Only the first row selected, so that the others read as plain rows.
    keysView.keys->ClearSelection(true);
    keysView.keys->SelectByIndex(0);
    keysView.keys->UpdateGUI(true);
    keysView.view.setColumnWidth(0, 120);
    keysView.view.setColumnWidth(1, 220);
    if (!CanTakePicture())
        GTEST_SKIP() << "no X server";
    keysView.view.show();
    QCoreApplication::processEvents();
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("keys_list.png"));
    const QImage picture = keysView.view.grab().toImage();
    ASSERT_TRUE(picture.save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
    // The rows are drawn: the picture is not one flat colour.
    const QRgb corner = picture.pixel(1, 1);
    bool varied = false;
    for (int y = 0; y < picture.height() && !varied; y += 3)
        for (int x = 0; x < picture.width() && !varied; x += 3)
            varied = picture.pixel(x, y) != corner;
    EXPECT_TRUE(varied);
}

} // namespace
