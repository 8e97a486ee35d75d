// Parameter objects and actions: typed named parameters, the pool, the one execution path with
// its states, its undo step and its forwarding, and the platform actions.
#include "ControllerTestSupport.h"

#include "ControlTypes.h"
#include "TQuorEditCtrlDragObject.h"

#include "IQuorPropertyManager.h"
#include "IUndoManager.h"
#include "QuorPropertyManager.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>

#include <stdexcept>

using namespace ectest;

namespace {

// An undo history that records what the controller does with it.
class TRecordingUndo : public Bo_ns::IUndoManager
{
public:
    void DeleteHistory() override {}
    // Operations nest. The count of saved objects restarts at the outermost Begin, so objects
    // saved inside inner operations add up in the same step.
    void BeginEditOperation() override
    {
        ++depth;
        if (depth == 1)
            saved = 0;
    }
    // Each call counts, whichever object is passed, and the entry joins caption and property with
    // a bar. A caption of "Delete " with the property "Element" in quotes gives the text that the
    // undo test compares.
    void SaveObject(Bo_ns::IBlockObject*, const QString& caption, const QString& property,
                    const QString&) override
    {
        ++saved;
        saves.push_back(caption + "|" + property);
    }
    void DiscardLastSaved() override {}
    bool RollbackEditOperation(const QString&) override { return false; }
    // Closes one level and records the caption of the outermost End alone. Begin, Begin, End("a"),
    // End("b") leaves just "b" in steps. An End without a matching Begin is ignored, so depth
    // can't go negative.
    void EndEditOperation(const QString& caption) override
    {
        if (depth > 0 && --depth == 0)
            steps.push_back(caption);
    }
    void Undo() override {}
    void ListSteps(Bo_ns::TUndoStepLines&, time_t) override {}
    void DumpSteps(QString&, time_t) override {}
    Bo_ns::IUndoStep* GetLastStep() override { return nullptr; }
    QString GetSummary() override { return QString(); }
    void SetOnUndoEvent(Bo_ns::TUndoEvent) override {}
    void SetOnUndoDone(Bo_ns::TUndoEvent) override {}
    // Keeps the total of the last step after it has closed, until the next outermost Begin clears
    // it. GetObjectCount differs: it falls to 0 as soon as depth does.
    int GetSavedCount(Bo_ns::IBlockObject*) override { return saved; }
    int GetObjectCount(bool) override { return depth ? saved : 0; }
    bool IsIdle() override { return depth == 0; }
    QString GetLastError() override { return QString(); }

    int depth = 0;
    int saved = 0;
    QStringList saves;
    QStringList steps;
};

// A tree controller whose editing operations the test scripts, and which records the states.
class TActingController : public TTreeController
{
public:
    TActingController()
    {
        // The state is recorded before onState runs, so states caused by a nested call inside
        // onState would land after the one that triggered them. An entry reads like
        // "7:eatActionBegin".
        SetOnNotifyActionState([this](TQuorEditControllerBase*, TQuorEditControllerBase*,
                                      TQuorEditCtrlDragObject*, int32_t state,
                                      TQuorEditControllerAction action) {
            states.push_back(QString::number(action) + ":" + GetActionStateName(state));
            if (onState)
                onState(action, state);
        });
    }
    // The qualified call goes straight to the base implementation, so the tests exercise the
    // base's execution path regardless of what TTreeController adds to it.
    bool ExecuteAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override
    {
        return TQuorEditControllerBase::ExecuteAction(action, params);
    }
    // The count of carried objects is taken before the throw, so it is known for a throwing run as
    // well. -1 stands for a call without a parameter object.
    bool RemoveElement(const QString&, TQuorEditCtrlDragObject* params) override
    {
        removedCarried = params ? params->Objects().Size() : -1;
        if (removeThrows)
            throw std::runtime_error("disk on fire");
        return removeResult;
    }
    bool DoRename(TQuorEditCtrlDragObject* params) override
    {
        renamedTo = GetActionParamStr(params, QStringLiteral("LabelText"));
        return true;
    }
    // Reports success even when no object took the value. That answer travels back separately in
    // the "ResProperty" parameter, which took controls. A value of 5 with the text "5 dB" for
    // "Gain" is noted as "Gain=5/5 dB".
    bool DoChangeProperty(TQuorEditCtrlDragObject* params) override
    {
        changed = GetActionParamStr(params, QStringLiteral("PropertyName")) + "=" +
                  QString::number(GetActionParam<int>(params, QStringLiteral("PropertyValue"))) + "/" +
                  GetActionParamStr(params, QStringLiteral("PropertyValueStr"));
        SetActionParam<int>(params, QStringLiteral("ResProperty"), took ? 1 : 0);
        return true;
    }
    // Null unless a test sets it. The undo test that expects a saved object supplies a container,
    // while the one that expects none leaves this null.
    Bo_ns::IBlockObject* GetElementContainer() override { return container; }
    void OnElementActionDone(TQuorEditControllerAction action, TQuorEditCtrlDragObject*) override
    {
        done.push_back(action);
    }
    using TQuorEditControllerBase::FOptions;

    QStringList states;
    // Optional hook called during execution, while the action is still in progress. Tests use it
    // to reach the running parameters or to start a nested action.
    std::function<void(TQuorEditControllerAction, int32_t)> onState;
    Bo_ns::IBlockObject* container = nullptr;
    bool removeResult = true;
    bool removeThrows = false;
    // -2 means RemoveElement was never called, which keeps that case apart from -1 (no parameter
    // object) and 0 (nothing carried).
    int removedCarried = -2;
    QString renamedTo;
    QString changed;
    bool took = true;
    std::vector<TQuorEditControllerAction> done;
};

class ActionsTest : public TypedControllerTest
{
protected:
    // Builds a controller ready for editing. The root is assigned before Initialize, and edit mode
    // is on before the context arrives. The controller merely points at the fixture's root, so it
    // must not outlive the fixture; as a local of the test body it goes first.
    std::unique_ptr<TActingController> MakeActing()
    {
        auto c = std::make_unique<TActingController>();
        c->root = &root;
        c->Initialize();
        c->SetEditMode(cmEdit);
        c->SetContext(context(), true, nullptr);
        return c;
    }
    // Lives for the whole test, so its message counts accumulate over several actions. Tests that
    // run more than one action compare against a count taken beforehand.
    TRecordingApp app;
};

} // namespace

// Named parameters.

TEST_F(ActionsTest, ParametersReadBackByTheirOwnTypeIgnoringLetterCase)
{
    // The values sit where a wrong width or sign would show: 250 read as a signed byte would be
    // -6, 60000 as a signed 16-bit number would be -5536, and 0xFFFFFFF0 as a signed int would be
    // -16.
    TQuorEditCtrlDragObject p(nullptr, nullptr);
    Bo_ns::TQuorPropertyManager owner(nullptr);
    ASSERT_TRUE(SetActionParam<bool>(&p, "Flag", true));
    ASSERT_TRUE(SetActionParam<char>(&p, "C", char(-5)));
    ASSERT_TRUE(SetActionParam<unsigned char>(&p, "B", (unsigned char)250));
    ASSERT_TRUE(SetActionParam<short>(&p, "S", short(-30000)));
    ASSERT_TRUE(SetActionParam<unsigned short>(&p, "W", (unsigned short)60000));
    ASSERT_TRUE(SetActionParam<int>(&p, "Index", 3));
    ASSERT_TRUE(SetActionParam<unsigned int>(&p, "U", 0xFFFFFFF0u));
    ASSERT_TRUE(SetActionParam<QString>(&p, "Text", QStringLiteral("Gain")));
    ASSERT_TRUE(SetActionParam<const char16_t*>(&p, "Wide", u"Fader"));
    // A null pointer is a valid value and still creates its parameter. It is the tenth one set,
    // and the count of 10 at the end of the test includes it.
    ASSERT_TRUE(SetActionParam<Bo_ns::IQuorClass*>(&p, "Provider", nullptr));
    EXPECT_TRUE(GetActionParam<bool>(&p, "flag"));
    EXPECT_EQ(GetActionParam<char>(&p, "c"), char(-5));
    EXPECT_EQ(GetActionParam<unsigned char>(&p, "b"), 250);
    EXPECT_EQ(GetActionParam<short>(&p, "s"), short(-30000));
    EXPECT_EQ(GetActionParam<int>(&p, "s"), -30000); // read wider, it keeps its sign
    EXPECT_EQ(GetActionParam<unsigned int>(&p, "w"), 60000u);
    EXPECT_EQ(GetActionParam<int>(&p, "index"), 3);
    EXPECT_EQ(GetActionParam<unsigned int>(&p, "u"), 0xFFFFFFF0u);
    EXPECT_EQ(GetActionParamStr(&p, "TEXT"), "Gain");
    EXPECT_EQ(GetActionParamStr(&p, "wide"), "Fader");
    // The names are kept upper case in their own group.
    Bo_ns::TQuorPropertyManager* params = p.GetParams();
    EXPECT_TRUE(params->FindProperty("INDEX", false) != nullptr);
    EXPECT_EQ(params->GetGroupID("__ACTION_PARAMS__"), 1001);
    EXPECT_EQ(params->CountProperties(quint16(1001)), 10);
}

TEST_F(ActionsTest, ANameTakenByAnotherTypeRefusesAndKeepsTheValue)
{
    TQuorEditCtrlDragObject p(nullptr, nullptr);
    ASSERT_TRUE(SetActionParam<int>(&p, "Index", 3));
    // The lookup ignores case, so "INDEX" finds the int parameter stored as "Index". The text is
    // neither converted to a number nor stored beside it.
    EXPECT_FALSE(SetActionParam<QString>(&p, "INDEX", QStringLiteral("7")));
    EXPECT_EQ(GetActionParam<int>(&p, "index"), 3);
    // The same type overwrites, and the same value again still holds.
    EXPECT_TRUE(SetActionParam<int>(&p, "index", 9));
    // The result says whether the parameter now holds the value, not whether it changed. Callers
    // can't use it to detect a modification.
    EXPECT_TRUE(SetActionParam<int>(&p, "index", 9));
    EXPECT_EQ(GetActionParam<int>(&p, "Index"), 9);
    // Zero values are values too, the empty text among them.
    EXPECT_TRUE(SetActionParam<bool>(&p, "Off", false));
    EXPECT_TRUE(SetActionParam<QString>(&p, "Empty", QString()));
    // Reading "Off" back would give false for a missing parameter too, so the test asks for the
    // property itself.
    EXPECT_TRUE(p.GetParams()->HasProperty("OFF", false));
    EXPECT_EQ(GetActionParamStr(&p, "Empty"), "");
}

TEST_F(ActionsTest, MissingParametersAndUnregisteredTypesGiveNothing)
{
    TQuorEditCtrlDragObject p(nullptr, nullptr);
    // A missing parameter reads as the zero value of the requested type, which looks the same as a
    // stored zero. Code that must tell them apart has to check HasProperty.
    EXPECT_EQ(GetActionParam<int>(&p, "Nothing"), 0);
    EXPECT_FALSE(GetActionParam<bool>(&p, "Nothing"));
    EXPECT_EQ(GetActionParam<Bo_ns::IQuorClass*>(&p, "Nothing"), nullptr);
    EXPECT_EQ(GetActionParamStr(&p, "Nothing"), "");
    EXPECT_EQ(GetActionParamStr(nullptr, "Nothing"), "");
    EXPECT_FALSE(SetActionParam<int>(nullptr, "Index", 1));
    // Passes the type explicitly to reach the lookup by type. long has no registration of its own
    // and is not treated as int, even though the data holds a plain 1. The refusal must leave no
    // half-made property behind.
    EXPECT_FALSE(EC_ns::SetActionParamData(&p, typeid(long), "L", Bo_ns::TQuorPropertyData(1), nullptr));
    EXPECT_FALSE(p.GetParams()->HasProperty("L", false));
}

TEST_F(ActionsTest, AnObjectParameterHoldsTheObjectItself)
{
    TQuorEditCtrlDragObject p(nullptr, nullptr);
    Bo_ns::TQuorClassInfo* info = nullptr;
    // The unique_ptr remains the owner. It is declared after p and so destroyed before it, which
    // means the parameter may hold only the bare pointer and must not delete the object.
    std::unique_ptr<Bo_ns::IQuorClass> provider(
        Bo_ns::GetQuorClassBroker()->CreateObject(&Bo_ns::TObjectGroup::ClassID, nullptr, info));
    ASSERT_TRUE(SetActionParam<Bo_ns::IQuorClass*>(&p, "Provider", provider.get()));
    EXPECT_EQ(GetActionParam<Bo_ns::IQuorClass*>(&p, "provider"), provider.get());
}

TEST_F(ActionsTest, ResetDropsEverythingTheObjectCarried)
{
    TQuorEditCtrlDragObject p(nullptr, nullptr);
    TNode a("a");
    // The calls up to Reset give the fields values that differ from their defaults, so a field
    // that Reset forgets shows up below.
    SetActionParam<int>(&p, "Index", 3);
    p.AddObject(&a, nullptr);
    p.AddTarget(&a, 4, nullptr);
    p.SetActionID(8);
    p.SetHitIndex(2);
    p.SetHitColumn(1);
    p.SetDragState(dsDragEnter);
    p.SetAccepted(true);
    p.ActionInfo().Enabled = 1;
    p.Reset();
    EXPECT_EQ(GetActionParam<int>(&p, "Index"), 0);
    EXPECT_EQ(p.GetActionID(), 0);
    // The hit index and column go back to -1 rather than 0, because 0 would be a valid position.
    EXPECT_EQ(p.GetHitIndex(), -1);
    EXPECT_EQ(p.GetHitColumn(), -1);
    EXPECT_EQ(p.GetDragState(), dsDragMove);
    EXPECT_FALSE(p.GetAccepted());
    EXPECT_EQ(p.Objects().Size(), 0);
    EXPECT_EQ(p.Targets().Size(), 0);
    EXPECT_TRUE(p.TargetIndices().empty());
    EXPECT_EQ(p.GetFlags(), 0u);
    EXPECT_EQ(p.StartPos().Index, -1);
    EXPECT_EQ(p.ActionInfo().Enabled, 0);
}

TEST_F(ActionsTest, OwnershipOfCarriedObjectsFollowsTheLastAdd)
{
    TQuorEditCtrlDragObject p(nullptr, nullptr);
    TNode a("a"), b("b");
    p.AddObject(&a, false, nullptr);
    EXPECT_EQ(p.GetFlags() & TQuorEditCtrlDragObject::dofObjectsOwned, 0u);
    // The owned flag belongs to the whole target list, not to a single entry: this call sets it
    // and the next one clears it for both targets. An index of -1 means no position and is left
    // out of TargetIndices, whereas 5 is recorded.
    p.AddTarget(&b, true, -1, nullptr);
    EXPECT_EQ(p.GetFlags(), TQuorEditCtrlDragObject::dofTargetsOwned);
    EXPECT_TRUE(p.TargetIndices().empty());
    p.AddTarget(&b, false, 5, nullptr);
    // Both lists must end up unowned, since a and b live on the stack and nothing may delete them.
    EXPECT_EQ(p.GetFlags(), 0u);
    EXPECT_EQ(p.TargetIndices(), TQuorECIndexSet{5});
}

TEST_F(ActionsTest, TheDescriptionNamesMissingParentAndControl)
{
    TQuorEditCtrlDragObject p(nullptr, nullptr);
    // The name prints the address of the IQuorEditObject part, which may differ from the address
    // of p when there are several bases, hence the cast. The conversion to unsigned keeps the low
    // 32 bits, so a 64-bit address is cut to eight hex digits.
    const QString address =
        QString::asprintf("0x%08X", unsigned(quintptr(static_cast<Bo_ns::IQuorEditObject*>(&p))));
    EXPECT_EQ(p.GetName(),
              "<NO Parent>/DCO(" + address + ") Control(<NO Control>) Action(0) Enabled(NO) DOs(0) DOHs(0)");
    QObject control;
    auto c = MakeActing();
    TQuorEditCtrlDragObject q(&control, c.get());
    q.SetActionID(7);
    q.ActionInfo().Enabled = 1;
    TNode a("a");
    q.AddObject(&a, nullptr);
    EXPECT_TRUE(q.GetName().startsWith(c->GetName() + "/DCO(0x"));
    // The control is shown by its class name; this QObject was given no object name.
    EXPECT_TRUE(q.GetName().endsWith(") Control(QObject) Action(7) Enabled(YES) DOs(1) DOHs(0)"))
        << q.GetName().toStdString();
}

TEST_F(ActionsTest, TheRunningFlagTellsTheApplicationOncePerChange)
{
    TQuorEditCtrlDragObject p(nullptr, nullptr);
    p.SetElementActionRunning(true);
    // Repeating the current value is not a change and sends nothing, so the count stays at 1 until
    // the flag is cleared.
    p.SetElementActionRunning(true);
    EXPECT_EQ(app.count(1027), 1);
    EXPECT_TRUE(p.IsElementActionRunning());
    p.SetElementActionRunning(false);
    EXPECT_EQ(app.count(1027), 2);
    ASSERT_FALSE(app.received.empty());
    EXPECT_EQ(app.received.back().w, quintptr(&p));
}

// The pool.

TEST_F(ActionsTest, ThePoolLendsAndTakesBackItsParameterObjects)
{
    auto c = MakeActing();
    TQuorEditCtrlDragObject* first = c->CreateActionParams(58, nullptr, false, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetOwner(), c.get());
    EXPECT_EQ(first->GetActionID(), 58);
    // An object on loan refuses a new owner, even the one it already has. This keeps two users
    // from claiming the same parameters.
    EXPECT_FALSE(first->SetOwner(c.get()));
    TQuorEditCtrlDragObject* second = c->CreateActionParams(8, nullptr, false, true);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->ActionInfo().AutoReset, 1);
    // Reset is what returns an object to the pool: it clears the owner, and an object without an
    // owner counts as idle. The second object is still on loan, so the next request gets the first
    // one.
    first->Reset();
    EXPECT_EQ(first->GetOwner(), nullptr);
    // The idle one is lent again.
    EXPECT_EQ(c->CreateActionParams(3, nullptr, false, false), first);
    EXPECT_EQ(first->GetActionID(), 3);
}

TEST_F(ActionsTest, ParametersWithTheSelectionCarryTheSelectedObjects)
{
    auto c = MakeActing();
    c->SelectByIndex(0);
    TQuorEditCtrlDragObject* params = c->CreateActionParams(8, nullptr, true, false);
    ASSERT_EQ(params->Objects().Size(), 1);
    EXPECT_EQ(params->Objects()[0].GetEditObject(), root.children[0].get());
    EXPECT_TRUE(params->GetFlags() & TQuorEditCtrlDragObject::dofPrepared);
    // The caller asked for these parameters directly, with automatic reset off, so it has to give
    // them back itself.
    params->Reset();
}

// Execution.

TEST_F(ActionsTest, RenameWithoutSelectionDoesNothingAndWithOneCarriesIt)
{
    auto c = MakeActing();
    c->ClearSelection(false);
    // The check for a selection comes before the first state, so handlers don't even see
    // eatActionBegin for a rename that can't start.
    EXPECT_FALSE(c->ExecuteAction(8, nullptr));
    EXPECT_TRUE(c->states.isEmpty());
    c->SelectByIndex(0);
    EXPECT_TRUE(c->ExecuteAction(8, nullptr));
    EXPECT_EQ(c->states, (QStringList{"8:eatActionBegin", "8:eatActionEnter", "8:eatActionSucceded",
                                      "8:eatActionDone"}));
    EXPECT_FALSE(c->IsActionRunning(0));
}

// The sequences share a frame: Begin comes first and Done last, whatever happens between. Enter
// appears only if the action was neither refused nor had its acceptance withdrawn; otherwise
// Stopped takes its place. After Enter, the outcome is Succeded or Failed, and an exception counts
// as Failed. A handler that cleans up can therefore rely on Done.
TEST_F(ActionsTest, StateSequencesOfEachEnding)
{
    struct Case
    {
        const char* name;
        bool refuse;
        bool clearAccepted;
        bool result;
        // The throwing case also has result set to true, which shows that the exception alone
        // makes the action fail.
        bool throws;
        QStringList states;
        bool success;
    };
    const Case cases[] = {
        {"succeeds",
         false,
         false,
         true,
         false,
         {"7:eatActionBegin", "7:eatActionEnter", "7:eatActionSucceded", "7:eatActionDone"},
         true},
        {"fails",
         false,
         false,
         false,
         false,
         {"7:eatActionBegin", "7:eatActionEnter", "7:eatActionFailed", "7:eatActionDone"},
         false},
        {"throws",
         false,
         false,
         true,
         true,
         {"7:eatActionBegin", "7:eatActionEnter", "7:eatActionFailed", "7:eatActionDone"},
         false},
        {"refused",
         true,
         false,
         true,
         false,
         {"7:eatActionBegin", "7:eatActionStopped", "7:eatActionDone"},
         false},
        {"stopped by a state handler",
         false,
         true,
         true,
         false,
         {"7:eatActionBegin", "7:eatActionStopped", "7:eatActionDone"},
         false},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        auto c = MakeActing();
        c->SupportedActions().insert(7);
        c->removeResult = tc.result;
        c->removeThrows = tc.throws;
        if (tc.refuse)
            c->SetOnBeginElementAction([](auto*, auto, auto*) { return false; });
        // Stays null when the action never reaches eatActionEnter, which skips the last checks for
        // the refused and stopped cases. Reading it after the action works because the pool keeps
        // returned objects instead of deleting them.
        TQuorEditCtrlDragObject* seen = nullptr;
        c->onState = [&](TQuorEditControllerAction, int32_t state) {
            // Begin is the last moment to stop the action this way, as Accepted is examined before
            // Enter. The handler has to change the running parameters, since the caller passed
            // none of its own.
            if (tc.clearAccepted && state == eatActionBegin)
                c->GetRunningParams(7)->SetAccepted(false);
            if (state == eatActionEnter)
                seen = c->GetRunningParams(7);
        };
        CapturedControllerLog log;
        const int told = app.count(1027);
        EXPECT_EQ(c->ExecuteAction(7, nullptr), tc.success);
        // The application hears the element action start and end, a failed one too.
        EXPECT_EQ(app.count(1027) - told, 2);
        EXPECT_EQ(c->states, tc.states);
        EXPECT_FALSE(c->IsActionRunning(7));
        if (tc.throws) {
            // The exception does not leave ExecuteAction. Its text comes first in the log,
            // followed by the action, the element and the controller.
            EXPECT_TRUE(
                log.has("disk on fire\n\nEC::Action(Delete) FAILED for Element(Element), EditController("));
        }
        if (seen) {
            // Lent for the action, given back afterwards.
            EXPECT_EQ(seen->GetOwner(), nullptr);
            EXPECT_FALSE(seen->IsElementActionRunning());
        }
    }
}

TEST_F(ActionsTest, AnActionFromAPlatformActionTakesItsIdAndOpensOneUndoStep)
{
    auto c = MakeActing();
    TRecordingUndo undo;
    Bo_ns::IBlockObject* elements = context();
    c->container = elements;
    c->SetUndoManager(&undo);
    c->SupportedActions().insert(7);
    c->SelectByIndex(1);
    QAction* remove = c->RegisterAction(7, "ECA_DEL", "Remove", {}, QKeySequence(), "Edit");
    // trigger() does nothing on a disabled action, so support for id 7 and the selection are set
    // up before it. The handler runs before trigger() returns, and the results can be checked at
    // once.
    remove->trigger();
    EXPECT_EQ(c->removedCarried, 1);
    EXPECT_EQ(undo.saves, QStringList{"Delete |\"Element\""});
    EXPECT_EQ(undo.steps, QStringList{"Delete Element"});
    EXPECT_EQ(c->done, std::vector<TQuorEditControllerAction>{7});
    // A failure finishes the step as an error.
    c->removeResult = false;
    const int told = app.count(1027);
    c->ExecuteAction(7, nullptr);
    // Entry 0 is the successful step from the trigger, so the failed run is entry 1. value()
    // returns a default for a missing entry, which turns a lost step into a failed comparison
    // rather than an invalid access.
    EXPECT_EQ(undo.steps.value(1), "ERROR - Delete Element");
    // The failure's reset still tells the application the element action ended.
    EXPECT_EQ(app.count(1027) - told, 2);
    // Begin and End must balance on the failing path as well. A depth left at 1 would make later
    // actions nest inside this step, and their captions would never be recorded.
    EXPECT_EQ(undo.depth, 0);
    // So does an exception.
    c->removeThrows = true;
    c->ExecuteAction(7, nullptr);
    EXPECT_EQ(undo.steps.value(2), "ERROR - Delete Element");
    EXPECT_EQ(undo.depth, 0);
}

TEST_F(ActionsTest, AStepThatSavedNothingIsReportedButStillFinished)
{
    auto c = MakeActing();
    TRecordingUndo undo;
    c->SetUndoManager(&undo);
    c->SelectByIndex(0);
    CapturedControllerLog log;
    EXPECT_TRUE(c->ExecuteAction(8, nullptr));
    EXPECT_TRUE(log.has("No saved UNDO-object found for Action(Rename/) in EC - \"" + c->GetName() + "\"!"));
    // Saving nothing is only logged: the action still succeeds, and its step closes without the
    // "ERROR - " prefix.
    EXPECT_EQ(undo.steps, QStringList{"Rename Element"});
    EXPECT_TRUE(c->done.empty());
}

TEST_F(ActionsTest, TheApplicationHearsEveryStateUnderOption17)
{
    auto c = MakeActing();
    c->FOptions.insert(17);
    c->SelectByIndex(0);
    c->ExecuteAction(8, nullptr);
    std::vector<intptr_t> states;
    // The 1027 messages arrive in the same list, so they are filtered out here. In a 1236 message
    // the state is carried in l.
    for (const auto& got : app.received)
        if (got.msg == 1236)
            states.push_back(got.l);
    EXPECT_EQ(states,
              (std::vector<intptr_t>{eatActionBegin, eatActionEnter, eatActionSucceded, eatActionDone}));
    // The element action ran between two 1027s.
    EXPECT_EQ(app.count(1027), 2);
}

TEST_F(ActionsTest, ARunningIdIsNotStartedAgain)
{
    auto c = MakeActing();
    c->SelectByIndex(0);
    // -1 shows that the handler never ran, while 0 means the nested call was refused. Without that
    // refusal, each nested run would reach Enter and start another one without end.
    int nested = -1;
    c->onState = [&](TQuorEditControllerAction, int32_t state) {
        if (state == eatActionEnter)
            nested = c->ExecuteAction(8, nullptr) ? 1 : 0;
    };
    EXPECT_TRUE(c->ExecuteAction(8, nullptr));
    EXPECT_EQ(nested, 0);
    // Four states are those of the outer run alone, so the refused call reported none, not even a
    // Begin.
    EXPECT_EQ(c->states.size(), 4);
}

TEST_F(ActionsTest, ASlaveRunsAnActionOnlyWhenTheMasterLeftItUnhandled)
{
    auto master = MakeActing();
    auto slave = MakeActing();
    slave->SupportedActions().insert(7);
    master->SupportedActions().insert(100);
    slave->SetMaster(master.get());
    // The link limits forwarding twice: by the kinds of event in the flags and by the action ids
    // in the set, here 7 and 100.
    slave->SetMasterLink(master.get(), true,
                         surExecActions | surBeginAction | surDoneAction | surStopedAction,
                         TQuorECActionSet{7, 100});
    // The master removes itself: the slave is not asked.
    master->SupportedActions().insert(7);
    master->ExecuteAction(7, nullptr);
    EXPECT_EQ(slave->removedCarried, -2);
    // Id 100 has no handler in the master; the slave's base leaves it too: not handled.
    master->states.clear();
    EXPECT_FALSE(master->ExecuteAction(100, nullptr));
    // Index 2 is the place after Begin and Enter where a handled action would report Succeded or
    // Failed. Not handled is an outcome of its own, although ExecuteAction returns false for it as
    // for a failure.
    EXPECT_EQ(master->states.value(2), "100:eatActionNotHandled");
}

TEST_F(ActionsTest, ActionNamesAndTypes)
{
    auto c = MakeActing();
    // Only adding, deleting and renaming have a type of their own (1, 2 and 3); the other ids give
    // 0, known or not. An unknown id still gets a readable name with the id and the controller in
    // it, and its spelling must match exactly.
    const struct
    {
        TQuorEditControllerAction id;
        QString name;
        int type;
    } cases[] = {
        {1, "Add", 1},
        {2, "Insert", 0},
        {4, "Copy/Paste", 0},
        {6, "Replace", 0},
        {7, "Delete", 2},
        {8, "Rename", 3},
        {58, "Change Property", 0},
        {59, "Change Property", 0},
        {3, "Unkown ActionType(3) from " + c->GetName(), 0},
        {5, "Unkown ActionType(5) from " + c->GetName(), 0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.id);
        EXPECT_EQ(c->GetActionName(tc.id), tc.name);
        EXPECT_EQ(c->GetActionType(tc.id), tc.type);
    }
}

TEST_F(ActionsTest, RegisteringAnIdTwiceKeepsTheFirstAndPasteShowsItsPlainCaption)
{
    auto c = MakeActing();
    QAction* first = c->RegisterAction(4, "ECA_PASTE", "Paste", {}, QKeySequence("Ctrl+V"), "Edit");
    // The second call returns the existing QAction and ignores its other arguments, so name and
    // shortcut stay as first registered.
    QAction* again = c->RegisterAction(4, "OTHER", "Other", {}, QKeySequence(), "");
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->objectName(), "ECA_PASTE");
    EXPECT_EQ(first->shortcut(), QKeySequence("Ctrl+V"));
    EXPECT_TRUE(c->HasAction(4));
    EXPECT_FALSE(c->HasAction(5));
    // UpdateActions writes the caption again from the registration, so a text set directly on the
    // QAction lasts only until the next update.
    first->setText("stale");
    c->UpdateActions();
    EXPECT_EQ(first->text(), "Paste");
    EXPECT_EQ(first->isEnabled(), c->IsActionEnabled(4, nullptr));
    c->SupportedActions().insert(4);
    c->UpdateActions();
    EXPECT_TRUE(first->isEnabled());
}

TEST_F(ActionsTest, SetPropertyRunsChangePropertyAndAnswersWhetherAnObjectTookTheValue)
{
    auto c = MakeActing();
    c->ClearSelection(false);
    // Without a selection the change never reaches DoChangeProperty, which is why changed remains
    // empty.
    EXPECT_FALSE(c->SetProperty<int>(5, "Gain", nullptr, "5 dB"));
    EXPECT_TRUE(c->changed.isEmpty());
    c->SelectByIndex(0);
    EXPECT_TRUE(c->SetProperty<int>(5, "Gain", nullptr, "5 dB"));
    EXPECT_EQ(c->changed, "Gain=5/5 dB");
    c->took = false;
    // DoChangeProperty still returns true here, so the false can only come from "ResProperty". The
    // updated text in changed confirms that the action did run.
    EXPECT_FALSE(c->SetProperty<int>(6, "Gain", nullptr, QString()));
    EXPECT_EQ(c->changed, "Gain=6/");
    EXPECT_FALSE(c->IsActionRunning(58));
}
