// The condition lists of output functions and the source lists of super-output-function inputs
// on a device of the seed database: their cells, the enabling by selection, the source windows a
// click opens with the property to fill, drops and assignments with their undo step, reordering
// that spares the default row, the level and phase settings, and the notices when a list goes.
#include "OutputFctCtrlFixture.h"

#include "TEditControllerOutputFctConds.h"
#include "TEditControllerSOFConds.h"
#include "TLinkCtrlNotify.h"

#include "GlobalData.h"
#include "GlobalPot.h"
#include "IPotProviderID.h"

#include "IUndoManager.h"

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// A click on a cell or an Add ends in one of these three requests. The ids are sums, so kOpenLogic
// is 0x400 + 104 = 1128. The neighbours 0x400 + 103 and 0x400 + 113, which a list without context
// sends, are different messages and are not recorded by the handler in CondsTest.
constexpr uint32_t kOpenLogic = 0x400 + 104;
constexpr uint32_t kOpenAudio = 0x400 + 114;
constexpr uint32_t kOpenPot = 0x400 + 116;

// What the application window got from a source request while its parameters were alive.
struct TRequest
{
    uint32_t Msg = 0;
    // True when the request came with a parameter object. DropProperty is read from that object
    // and stays empty without one.
    bool WithParams = false;
    QString DropProperty;
    // The address of the property object to fill, carried as an integer. A comparison has to cast
    // to the same type the list sent, which for pots is IPotID.
    intptr_t Reference = 0;
};

// Base of both test classes below. It records the source window requests the controller sends and
// builds the drags the tests feed back into it. Drags are passed straight to OnDragOver and
// OnDragDrop, so no mouse is involved.
class CondsTest : public OutputFctCtrlFixture
{
protected:
    void SetUp() override
    {
        OutputFctCtrlFixture::SetUp();
        // Installed after the base SetUp and replaced by tests that listen for another message.
        // Everything but the three open requests is dropped, so a test can count the entries in
        // requests exactly.
        app.onReceived = [this](uint32_t msg, quintptr w, intptr_t l) {
            if (msg != kOpenLogic && msg != kOpenAudio && msg != kOpenPot)
                return;
            auto* params = reinterpret_cast<TQuorEditCtrlDragObject*>(w);
            // The property name is copied into a QString here, inside the callback, because w is
            // just a pointer to the sender's parameter object.
            requests.push_back(
                {msg, params != nullptr,
                 params ? GetActionParamStr(params, QStringLiteral("DropProperty")) : QString(), l});
        };
    }
    void TearDown() override
    {
        // The handler captures this and writes to requests, so it is taken out before the base
        // class tears down and may cause further messages.
        app.onReceived = {};
        OutputFctCtrlFixture::TearDown();
    }
    // A global pot labelled as given; its reference value.
    quint32 GlobalPot(const QString& label)
    {
        IKRObject* pot = active->GetGlobalData()->AddGlobalPot(3);
        // A result of 0 means that no pot was made. The tests also read 0 as "nothing assigned",
        // so a failure here would look like an empty reference.
        if (!pot)
            return 0;
        pot->GetLabelValue()->SetText(label);
        return dynamic_cast<TGlobalPot*>(pot)->GetPotProvider(false)->GetAddress();
    }
    // A drag from elsewhere that carries the reference onto the row and column.
    std::unique_ptr<TQuorEditCtrlDragObject> DropOf(Bo_ns::IQuorEditObject* carried, int32_t row,
                                                    int32_t column)
    {
        // Both constructor arguments are null, so the drag names no list as its origin; MoveOf
        // passes the controller instead. The carried object remains the caller's, and the tests
        // declare it before the drag so that it outlives it.
        auto params = std::make_unique<TQuorEditCtrlDragObject>(nullptr, nullptr);
        params->AddObject(carried, false, nullptr);
        // A negative row adds no target. The tests use row and column -1 for an assignment from a
        // source window, where AssignDirect and DropProperty say what to fill and the selection
        // says in which row.
        if (row >= 0)
            params->AddTarget(controller->GetObject(nullptr, uint32_t(row)), row, nullptr);
        params->SetHitIndex(row);
        params->SetHitColumn(column);
        return params;
    }
    // A drag of one of the list's own rows onto another.
    std::unique_ptr<TQuorEditCtrlDragObject> MoveOf(int32_t from, int32_t to)
    {
        // Naming the controller as origin makes this a move within the list, which is judged by
        // the rules for reordering and not by those for filling a cell.
        auto params = std::make_unique<TQuorEditCtrlDragObject>(nullptr, controller.get());
        params->AddObject(controller->GetObject(nullptr, uint32_t(from)), false, nullptr);
        params->AddTarget(controller->GetObject(nullptr, uint32_t(to)), to, nullptr);
        params->SetHitIndex(to);
        params->SetHitColumn(1);
        return params;
    }
    bool Accepts(TQuorEditCtrlDragObject& params)
    {
        // Cleared first, so that a handler that leaves the flag alone counts as a refusal and a
        // drag used twice does not show its earlier answer. OnDragOver may also write to the
        // parameters: after an accepted audio drag over column 5, DropProperty holds "Source2".
        params.SetAccepted(false);
        controller->OnDragOver(&params);
        return params.GetAccepted();
    }

    // Grows over the whole test. Tests that check one click clear it after selecting the row and
    // before clicking.
    std::vector<TRequest> requests;
};

// Works on one fresh output function, whose list already holds its default condition at index 0.
// Conditions added by a test start at index 1.
class OutputFctConds : public CondsTest
{
protected:
    void SetUp() override
    {
        CondsTest::SetUp();
        function = AddFunction(QStringLiteral("Mix"));
        ASSERT_NE(function, nullptr);
    }
    TEditControllerOutputFctConds* OpenConds()
    {
        // The titles fix the column numbers used throughout: 1 is the condition, 2 to 4 are
        // source, phase and level of the first input, and 5 to 7 the same for the second.
        SetColumns({"No.", "Condition", "Source 1", "Ph", "Level 1", "Source 2", "Ph", "Level 2"});
        return Open<TEditControllerOutputFctConds>(ConditionsOf(function));
    }
    // The function with conditions up to the count (the default one included).
    void Conditions(quint32 count)
    {
        // Conditions(3) on a new function adds two, since the default one counts. The list never
        // shrinks here. A failed assertion returns from this helper, which also keeps the loop
        // from running forever, but the calling test goes on.
        while (ConditionsOf(function)->Size() < count)
            ASSERT_NE(AddCondition(function), nullptr);
    }
    // Looks the condition up at each call instead of keeping a pointer, which matters after an
    // undo has put new objects into the list.
    TOFCondition* Cond(quint32 row) { return ConditionOf(function, row); }

    TOutputFct* function = nullptr;
};

TEST_F(OutputFctConds, ANewFunctionShowsItsDefaultConditionAndThePlaceholder)
{
    TEditControllerOutputFctConds* conds = OpenConds();
    EXPECT_EQ(conds->GetControllerTypeID(), 0x0112001Du);
    EXPECT_EQ(conds->GetElementName(), QStringLiteral("OF Condition"));
    EXPECT_EQ(conds->GetContextCaption(), function->GetDisplayName());
    EXPECT_EQ(conds->GetLimit(), 10u);
    // One default condition plus the placeholder row that follows the last condition.
    ASSERT_EQ(RowCount(), 2);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("(Default)"));
    EXPECT_EQ(Cell(0, 4), QStringLiteral("0 dB"));
    EXPECT_EQ(Cell(0, 7), QStringLiteral("0 dB"));
    EXPECT_TRUE(conds->IsPlaceholder(conds->GetObject(nullptr, 1)));
    for (int column = 1; column < 8; ++column)
        EXPECT_EQ(Cell(1, column), QString()) << column;

    // At the limit the placeholder goes, and Add and Paste with it.
    SetConst(QStringLiteral("MAX_OUTPUT_FCT_CONDITIONS"), 3);
    // With the limit lowered to 3 and three conditions present, the list has no room for a
    // placeholder: 3 rows, where a higher limit would give 4.
    Conditions(3);
    // The list was open while the limit and the number of conditions changed. Setting the same
    // context again makes it build its rows from the new state.
    conds->SetContext(ConditionsOf(function), true, nullptr);
    EXPECT_EQ(RowCount(), 3);
    SelectRows({1});
    // Copying must succeed first. With a condition copied, a disabled Paste below comes from the
    // full list and not from having nothing to paste.
    ASSERT_TRUE(Run(3));
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Enabled(4));
    EXPECT_TRUE(shown.empty());
}

TEST_F(OutputFctConds, WithoutContextTheSourceWindowsLoseTheirAim)
{
    Open<TEditControllerOutputFctConds>(nullptr);
    const auto logic = Sent(0x400 + 103);
    const auto audio = Sent(0x400 + 113);
    ASSERT_EQ(logic.size(), 1u);
    EXPECT_EQ(logic[0].w, 0u);
    EXPECT_EQ(logic[0].l, 0);
    ASSERT_EQ(audio.size(), 1u);
    EXPECT_EQ(audio[0].w, 0u);
    // The two windows are cleared differently: the logic window gets 0, the audio window the
    // address of the shared empty reference.
    EXPECT_EQ(audio[0].l, intptr_t(&TAudioID::Empty()));
    EXPECT_FALSE(Enabled(1));
    EXPECT_EQ(controller->GetContextCaption(), QString());
}

TEST_F(OutputFctConds, CellsShowLevelsPotsPhaseAndTheDeviceOfAForeignLogicSource)
{
    Conditions(3);
    const quint32 pot = GlobalPot(QStringLiteral("Gain"));
    ASSERT_NE(pot, 0u);
    // -101 is the level that the cell shows as "Off"; other values appear as decibels, so -6 gives
    // "-6 dB".
    Cond(1)->SetPropInt8(QStringLiteral("Level1"), char(-101));
    Cond(2)->SetPropInt8(QStringLiteral("Level1"), char(-6));
    // An assigned pot adds its label to the level, giving "-6 dB + Gain" in column 4. Level 2 of
    // the same condition has no pot and stays at a plain "12 dB".
    Property<TPotID>(Cond(2), "Pot1")->SetValue(pot);
    Cond(2)->SetPropInt8(QStringLiteral("Level2"), char(12));
    // The source comes before its phase, because a reference without a provider has no phase to
    // switch. Source 1 gets a signal but no phase, so column 3 must stay empty while column 6
    // shows the sign.
    Property<TAudioID>(Cond(1), "Source2")->SetValue(Signal(0, 1));
    Property<TAudioID>(Cond(1), "Source2")->SetPhase(true);
    Property<TAudioID>(Cond(1), "Source1")->SetValue(Signal(1, 0));

    TNetDevice* other = AddNetDevice(QStringLiteral("Edge"));
    ASSERT_NE(other, nullptr);
    // A full logic address has the device ID in its top eight bits and the provider's address
    // below. ID 2, for example, contributes 0x02000000. The ID is made unsigned before the shift,
    // so that one of 128 or more does not run into a sign bit.
    const quint32 foreign = (quint32(other->AsKRO()->AsBO()->GetID()) << 24) |
                            other->GetLogicObject()->GetLogicProvider(3, false)->GetAddress();
    Property<TLogicID>(Cond(1), "Condition")->SetValue(OwnLogic(3));
    Property<TLogicID>(Cond(2), "Condition")->SetValue(foreign);
    OpenConds();

    EXPECT_EQ(Cell(1, 4), QStringLiteral("Off"));
    EXPECT_EQ(Cell(2, 4), QStringLiteral("-6 dB + Gain"));
    EXPECT_EQ(Cell(2, 7), QStringLiteral("12 dB"));
    EXPECT_EQ(Cell(1, 6), QString(QChar(0x03C6)));
    EXPECT_EQ(Cell(1, 3), QString());
    EXPECT_EQ(Cell(1, 5), Property<TAudioID>(Cond(1), "Source2")->GetDisplayName(false, true, false, false));
    // Rules out that the comparison on the next line passes because both texts are empty.
    EXPECT_FALSE(Cell(1, 2).isEmpty());
    EXPECT_EQ(Cell(1, 2), Property<TAudioID>(Cond(1), "Source1")->GetDisplayName(false, true, false, false));

    TLogicID* own = Property<TLogicID>(Cond(1), "Condition");
    TLogicID* far = Property<TLogicID>(Cond(2), "Condition");
    // Checks the premise of the next two lines: if the text with and without the device were the
    // same, they could not tell whether the list picks the right form for a foreign source.
    ASSERT_NE(far->GetDescription(true, false), far->GetDescription(false, false));
    EXPECT_EQ(Cell(1, 1), own->GetDescription(false, false));
    EXPECT_EQ(Cell(2, 1), far->GetDescription(true, false));
    // The placeholder is numbered as well, so three conditions give the numbers 1 to 4.
    EXPECT_EQ(Column(0), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(OutputFctConds, TheDefaultRowInTheSelectionKeepsRemoveAndTheLogicWindowOff)
{
    Conditions(3);
    OpenConds();
    const struct
    {
        // The rows to select, then the expected state of actions 7 and 100, then that of 3, 5 and
        // 101. In the case {0, 2} the default row alone is enough to turn removing off, although
        // row 2 could go.
        std::vector<uint32_t> rows;
        bool remove;
        bool copy;
    } cases[] = {{{0, 2}, false, true}, {{0}, false, true}, {{1, 2}, true, true}, {{}, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.rows));
        // Selecting by index adds to the selection, so each case starts from none. The last case
        // has no rows and tests just that state.
        controller->ClearSelection(true);
        for (uint32_t row : c.rows)
            ASSERT_TRUE(controller->SelectByIndex(row));
        EXPECT_EQ(Enabled(7), c.remove);
        EXPECT_EQ(Enabled(100), c.remove);
        EXPECT_EQ(Enabled(3), c.copy);
        // Cut follows Copy and not Remove: it is enabled even when the default row is the only one
        // selected.
        EXPECT_EQ(Enabled(5), c.copy);
        EXPECT_EQ(Enabled(101), c.copy);
        EXPECT_FALSE(Enabled(53));
    }
    // The ids this list takes but leaves to nobody end as not done.
    SelectRows({1});
    for (TQuorEditControllerAction action : {109, 110, 111, 114, 115}) {
        EXPECT_TRUE(Enabled(action)) << action;
        EXPECT_FALSE(Run(action)) << action;
    }
}

TEST_F(OutputFctConds, AClickOpensTheSourceWindowOfTheCellsProperty)
{
    Conditions(3);
    OpenConds();
    const struct
    {
        // Source and phase columns lead to the same property, so columns 2 and 3 both open the
        // audio window for Source1. A level column opens the pot window, as the pot is what can be
        // picked there.
        uint32_t row;
        int column;
        uint32_t msg;
        const char* property;
    } cases[] = {{1, 1, kOpenLogic, "Condition"}, {0, 2, kOpenAudio, "Source1"},
                 {2, 3, kOpenAudio, "Source1"},   {2, 4, kOpenPot, "Pot1"},
                 {0, 5, kOpenAudio, "Source2"},   {1, 6, kOpenAudio, "Source2"},
                 {1, 7, kOpenPot, "Pot2"}};
    for (const auto& c : cases) {
        // Labels a failure with row and column as one number: row 2, column 4 shows as 24.
        SCOPED_TRACE(c.row * 10 + c.column);
        SelectRows({c.row});
        // Cleared after the selection, so that the count of one below is about the click alone.
        requests.clear();
        controller->OnObjectClick(int32_t(c.row), c.column);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].Msg, c.msg);
        EXPECT_TRUE(requests[0].WithParams);
        EXPECT_EQ(requests[0].DropProperty, QString::fromLatin1(c.property));
        Bo_ns::IQuorClass* property = Cond(c.row)->GetPropObject(QString::fromLatin1(c.property));
        // The reference travels as a bare integer, so the test must arrive at the same pointer
        // type as the sender. A TPotID is converted to its IPotID base first, since a base may lie
        // at another address than the whole object.
        if (c.msg == kOpenLogic)
            EXPECT_EQ(requests[0].Reference, intptr_t(dynamic_cast<TLogicID*>(property)));
        else if (c.msg == kOpenAudio)
            EXPECT_EQ(requests[0].Reference, intptr_t(dynamic_cast<TAudioID*>(property)));
        else
            EXPECT_EQ(requests[0].Reference, intptr_t(static_cast<IPotID*>(dynamic_cast<TPotID*>(property))));
    }
    // Row 0 has no logic source to pick; column 0 edits nothing.
    for (int column : {0, 8}) {
        // Column 8 is one past the last title, so this covers a hit outside the cells as well as
        // the number column.
        SelectRows({1});
        requests.clear();
        controller->OnObjectClick(1, column);
        EXPECT_TRUE(requests.empty()) << column;
    }
    SelectRows({0});
    requests.clear();
    controller->OnObjectClick(0, 1);
    EXPECT_TRUE(requests.empty());
}

TEST_F(OutputFctConds, AddAddsAConditionAndOpensTheLogicWindowOnIt)
{
    OpenConds();
    ASSERT_TRUE(Trigger(1));
    ASSERT_EQ(ConditionsOf(function)->Size(), 2u);
    // The new condition is selected at once, in front of the placeholder, and the single request
    // below points to its Condition property.
    EXPECT_EQ(controller->GetSelectedIndex(), 1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Msg, kOpenLogic);
    EXPECT_EQ(requests[0].Reference, intptr_t(Property<TLogicID>(Cond(1), "Condition")));
    // Compared as a whole, so order, captions and shortcuts all count. The entry with id 0 is the
    // separator. The phase switch, 107, can be run but has no entry here.
    const std::vector<TRegisteredAction> rows{{1, "ECA_SRCADD", "Add...", ""},
                                              {7, "ECA_SRCDEL", "Remove", ""},
                                              {0, "ECA_SRCDUMMMY", "-", ""},
                                              {5, "ECA_SRCCUT", "Cut", "Ctrl+X"},
                                              {3, "ECA_SRCCOPY", "Copy", "Ctrl+C"},
                                              {4, "ECA_SRCPASTE", "Paste", "Ctrl+V"},
                                              {103, "ECA_LEVEL1OFF", "Set Level1 to \"Off\"", ""},
                                              {104, "ECA_LEVEL2OFF", "Set Level2 to \"Off\"", ""},
                                              {105, "ECA_LEVEL1ZERO", "Set Level1 to \"0dB\"", ""},
                                              {106, "ECA_LEVEL2ZERO", "Set Level2 to \"0dB\"", ""}};
    EXPECT_EQ(Actions(), rows);
}

TEST_F(OutputFctConds, AnAudioDropOnColumnFiveSetsThatRowsSecondSourceInOneStep)
{
    Conditions(3);
    OpenConds();
    // Row 1 is selected while the drop goes to row 2. The checks below show that the row under the
    // drop wins and that the selected one is left as it was.
    SelectRows({1});
    TAudioID carried = Carried(0, 1);
    auto params = DropOf(&carried, 2, 5);
    ASSERT_TRUE(Accepts(*params));
    // The drag-over has turned column 5 into a property name, which the parameters now carry on to
    // the drop.
    EXPECT_EQ(GetActionParamStr(params.get(), QStringLiteral("DropProperty")), QStringLiteral("Source2"));
    // Remembered to prove that the drop is a single step: after one Undo the last step must be
    // this one again.
    Bo_ns::IUndoStep* before = Undo()->GetLastStep();
    controller->OnDragDrop(params.get());
    EXPECT_EQ(Property<TAudioID>(Cond(2), "Source2")->GetValue(), Signal(0, 1));
    EXPECT_EQ(Property<TAudioID>(Cond(1), "Source2")->GetValue(), 0u);
    EXPECT_EQ(controller->GetSelectedIndex(), 2);
    EXPECT_EQ(controller->GetSelectedCount(), 1u);
    ASSERT_NE(Undo()->GetLastStep(), before);
    Undo()->Undo();
    EXPECT_EQ(Property<TAudioID>(Cond(2), "Source2")->GetValue(), 0u);
    EXPECT_EQ(Undo()->GetLastStep(), before);
}

TEST_F(OutputFctConds, TheSourceWindowsAssignButtonWritesTheNamedProperty)
{
    Conditions(2);
    OpenConds();
    // With no target in the drag, the selected row is the one that gets filled.
    SelectRows({1});
    TAudioID carried = Carried(1, 0);
    auto params = DropOf(&carried, -1, -1);
    // Both parameters have to be in place before Accepts, since the drag has no row or column from
    // which the list could tell what to fill.
    SetActionParam<bool>(params.get(), QStringLiteral("AssignDirect"), true);
    SetActionParam<QString>(params.get(), QStringLiteral("DropProperty"), QStringLiteral("Source1"));
    ASSERT_TRUE(Accepts(*params));
    controller->OnDragDrop(params.get());
    EXPECT_EQ(Property<TAudioID>(Cond(1), "Source1")->GetValue(), Signal(1, 0));
    EXPECT_EQ(Property<TAudioID>(Cond(1), "Source2")->GetValue(), 0u);
}

TEST_F(OutputFctConds, ALogicSourceNeverReachesTheDefaultCondition)
{
    // Two conditions are needed: the default one, which must refuse the logic source, and another
    // that takes the same reference, so that the refusal is shown to depend on the row.
    Conditions(2);
    OpenConds();
    TLogicID carried(active, OwnLogic(3));
    // Dropped on its column, and assigned from the window with the default row selected.
    SelectRows({1});
    auto onDefault = DropOf(&carried, 0, 1);
    EXPECT_FALSE(Accepts(*onDefault));
    // Dropped in spite of the refusal: OnDragDrop has to hold the rule by itself and not rely on
    // the caller having asked OnDragOver.
    controller->OnDragDrop(onDefault.get());
    SelectRows({0});
    auto assigned = DropOf(&carried, -1, -1);
    SetActionParam<bool>(assigned.get(), QStringLiteral("AssignDirect"), true);
    SetActionParam<QString>(assigned.get(), QStringLiteral("DropProperty"), QStringLiteral("Condition"));
    EXPECT_FALSE(Accepts(*assigned));
    controller->OnDragDrop(assigned.get());
    EXPECT_EQ(Property<TLogicID>(Cond(0), "Condition")->GetValue(), 0u);
    EXPECT_EQ(Cell(0, 1), QStringLiteral("(Default)"));

    // The other condition takes it.
    SelectRows({0});
    // The default row is still selected here. It does not block the drop, because the drag names
    // row 1 as its target.
    auto onSecond = DropOf(&carried, 1, 1);
    ASSERT_TRUE(Accepts(*onSecond));
    controller->OnDragDrop(onSecond.get());
    EXPECT_EQ(Property<TLogicID>(Cond(1), "Condition")->GetValue(), carried.GetValue());
}

TEST_F(OutputFctConds, ReorderingSparesTheDefaultRow)
{
    Conditions(4);
    // The level serves as a mark: -20 shows where this condition ends up after a move, while the
    // others keep their starting level.
    Cond(3)->SetPropInt8(QStringLiteral("Level1"), char(-20));
    OpenConds();
    auto first = MoveOf(0, 2);
    EXPECT_FALSE(Accepts(*first));
    auto aboveDefault = MoveOf(3, 0);
    EXPECT_FALSE(Accepts(*aboveDefault));
    SelectRows({3});
    // The refused move is carried out anyway, and the marked condition must still be at index 3
    // afterwards.
    controller->OnDragDrop(aboveDefault.get());
    EXPECT_EQ(Cond(3)->GetPropInt8(QStringLiteral("Level1")), -20);

    // Dragging starts only on a row below the default.
    EXPECT_FALSE(Enabled(54, first.get()));
    // Index 1 is the highest place a condition can take. The move from 3 to 1 puts the marked
    // condition there and shifts the others down, with the default still at 0.
    auto toSecond = MoveOf(3, 1);
    EXPECT_TRUE(Enabled(54, toSecond.get()));
    ASSERT_TRUE(Accepts(*toSecond));
    SelectRows({3});
    controller->OnDragDrop(toSecond.get());
    // Rebuilds the rows from the new order before a cell is read.
    controller->UpdateObjectsList();
    EXPECT_EQ(Cond(1)->GetPropInt8(QStringLiteral("Level1")), -20);
    // The ID follows the position: the condition moved from index 3 now answers with 1.
    EXPECT_EQ(Cond(1)->GetID(), 1u);
    EXPECT_EQ(Cell(0, 1), QStringLiteral("(Default)"));
}

TEST_F(OutputFctConds, LevelSettingsApplyToTheSelectionInOneStepEach)
{
    Conditions(3);
    OpenConds();
    SelectRows({1, 2});
    ASSERT_TRUE(Trigger(103));
    EXPECT_EQ(Cond(1)->GetPropInt8(QStringLiteral("Level1")), -101);
    EXPECT_EQ(Cond(2)->GetPropInt8(QStringLiteral("Level1")), -101);
    // The default condition was not selected, so it keeps its 0 dB. Its level is not protected in
    // the way its condition is.
    EXPECT_EQ(Cond(0)->GetPropInt8(QStringLiteral("Level1")), 0);
    ASSERT_TRUE(Trigger(104));
    EXPECT_EQ(Cond(2)->GetPropInt8(QStringLiteral("Level2")), -101);
    EXPECT_EQ(Cell(2, 7), QStringLiteral("Off"));
    // Taken after both "Off" actions. One Undo after action 105 must lead back here and restore
    // -101 in both conditions, which shows that the two changes share a step.
    Bo_ns::IUndoStep* before = Undo()->GetLastStep();
    ASSERT_TRUE(Trigger(105));
    EXPECT_EQ(Cond(1)->GetPropInt8(QStringLiteral("Level1")), 0);
    EXPECT_EQ(Cond(2)->GetPropInt8(QStringLiteral("Level1")), 0);
    // The undo puts back the whole list as new objects: the view lets go of the rows first and is
    // built again afterwards, before the next action.
    controller->ClearSelection(true);
    Undo()->Undo();
    EXPECT_EQ(Undo()->GetLastStep(), before);
    EXPECT_EQ(Cond(1)->GetPropInt8(QStringLiteral("Level1")), -101);
    EXPECT_EQ(Cond(2)->GetPropInt8(QStringLiteral("Level1")), -101);
    controller->UpdateObjectsList();
    SelectRows({1, 2});
    ASSERT_TRUE(Trigger(106));
    EXPECT_EQ(Cond(2)->GetPropInt8(QStringLiteral("Level2")), 0);
}

TEST_F(OutputFctConds, ThePhaseSwitchActsOnTheCarriedConditions)
{
    Conditions(3);
    // Both conditions need a signal, or the switch would be disabled for want of a phase.
    Property<TAudioID>(Cond(1), "Source2")->SetValue(Signal(0, 0));
    Property<TAudioID>(Cond(2), "Source2")->SetValue(Signal(0, 1));
    OpenConds();
    SelectRows({1, 2});
    // The controller hands out the parameter object and the test does not delete it; it calls
    // Reset when done with it.
    TQuorEditCtrlDragObject* params = controller->CreateActionParams(107, nullptr, true, false);
    ASSERT_NE(params, nullptr);
    // Action 107 learns from the parameters which source to switch and to which state. The state
    // is set, not toggled, so all selected conditions end up alike.
    SetActionParam<QString>(params, QStringLiteral("AudioIDProp"), QStringLiteral("Source2"));
    SetActionParam<bool>(params, QStringLiteral("Phase"), true);
    ASSERT_TRUE(Enabled(107, params));
    ASSERT_TRUE(Run(107, params));
    EXPECT_TRUE(Property<TAudioID>(Cond(1), "Source2")->GetPhase());
    EXPECT_TRUE(Property<TAudioID>(Cond(2), "Source2")->GetPhase());
    EXPECT_FALSE(Property<TAudioID>(Cond(1), "Source1")->GetPhase());
    EXPECT_EQ(Cell(2, 6), QString(QChar(0x03C6)));
    params->Reset();
    // A source without provider has no phase to switch.
    SelectRows({0});
    TQuorEditCtrlDragObject* empty = controller->CreateActionParams(107, nullptr, true, false);
    SetActionParam<QString>(empty, QStringLiteral("AudioIDProp"), QStringLiteral("Source2"));
    EXPECT_FALSE(Enabled(107, empty));
    empty->Reset();
}

TEST_F(OutputFctConds, AReferenceDroppedOnThePlaceholderMakesAConditionWithIt)
{
    const quint32 pot = GlobalPot(QStringLiteral("Gain"));
    OpenConds();
    TPotID carried(active, pot);
    // With just the default condition present, row 1 is the placeholder. Column 7 is the second
    // level, so the carried pot must end up in Pot2.
    auto params = DropOf(&carried, 1, 7);
    ASSERT_TRUE(controller->IsPlaceholder(controller->GetObject(nullptr, 1)));
    ASSERT_TRUE(Accepts(*params));
    // The drag-over comes first, while the target is still known. The targets are then cleared,
    // and Add is run with the same parameters to make the condition and fill it.
    params->ClearTargets();
    ASSERT_TRUE(Run(1, params.get()));
    ASSERT_EQ(ConditionsOf(function)->Size(), 2u);
    EXPECT_EQ(Property<TPotID>(Cond(1), "Pot2")->GetValue(), carried.GetValue());
    EXPECT_FALSE(Property<TPotID>(Cond(1), "Pot1")->IsAssigned());
}

TEST_F(OutputFctConds, AGoingListTellsTheThreeSourceWindows)
{
    auto* conds = OpenConds();
    // Converted while the object still exists. After the reset the pointer is compared by value
    // and not followed.
    IQuorEditController* face = conds;
    std::vector<std::pair<intptr_t, IQuorEditController*>> told;
    // Replaces the handler of CondsTest, so requests stays empty in this test. The record is read
    // inside the callback, while the sender's data is there.
    app.onReceived = [&](uint32_t msg, quintptr w, intptr_t l) {
        if (msg == TLinkCtrlNotify::kMsgLinkControlGone) {
            auto* record = reinterpret_cast<TLinkCtrlNotify*>(w);
            told.push_back({l, record->Controller});
            EXPECT_EQ(record->Control, nullptr);
        }
    };
    controller.reset();
    ASSERT_EQ(told.size(), 3u);
    for (intptr_t i = 0; i < 3; ++i) {
        // The windows are told in a fixed order, numbered 1, 2 and 3 in the second message
        // parameter.
        EXPECT_EQ(told[size_t(i)].first, i + 1);
        EXPECT_EQ(told[size_t(i)].second, face);
    }
}

// The same kind of checks for the list of sources at input 0 of a super output function. There is
// one source per row here, so five columns are enough, and several action ids differ from those of
// the condition list.
class SOFConds : public CondsTest
{
protected:
    void SetUp() override
    {
        CondsTest::SetUp();
        function = AddSuper(QStringLiteral("Feed"));
        ASSERT_NE(function, nullptr);
        input = InputOf(function, 0);
        ASSERT_NE(input, nullptr);
    }
    TEditControllerSOFConds* OpenSources()
    {
        // Column 2 is the source, 3 its phase and 4 its level.
        SetColumns({"No.", "Condition", "Source", "Ph", "Level"});
        return Open<TEditControllerSOFConds>(input);
    }
    void Sources(quint32 count)
    {
        // As with Conditions, the default source counts: Sources(3) leaves two conditional ones at
        // indexes 1 and 2.
        while (input->Size() < count)
            ASSERT_NE(AddSource(input), nullptr);
    }
    TSOFSource* Src(quint32 row) { return SourceOf(input, row); }

    TSuperOutputFct* function = nullptr;
    TSOFSources* input = nullptr;
};

TEST_F(SOFConds, CellsShowTheDefaultTheLevelWithItsPotAndThePlaceholder)
{
    Sources(3);
    const quint32 pot = GlobalPot(QStringLiteral("Gain"));
    // A level of 0 is still written out in front of the pot, as "0 dB + Gain".
    Src(1)->SetPropInt8(QStringLiteral("Level"), char(0));
    Property<TPotID>(Src(1), "PotID")->SetValue(pot);
    Src(2)->SetPropInt8(QStringLiteral("Level"), char(-101));
    Property<TAudioID>(Src(2), "SourceID")->SetValue(Signal(0, 0));
    Property<TAudioID>(Src(2), "SourceID")->SetPhase(true);
    TEditControllerSOFConds* sources = OpenSources();
    EXPECT_EQ(sources->GetControllerTypeID(), 0x01120036u);
    EXPECT_EQ(sources->GetElementName(), QStringLiteral("SOF Conditional Source"));
    EXPECT_EQ(sources->GetLimit(), 5u);
    EXPECT_EQ(sources->GetContextCaption(), function->GetChildDisplayName(input));
    // Three sources and the placeholder, which is still there because the limit is 5.
    ASSERT_EQ(RowCount(), 4);
    EXPECT_EQ(Row(0, 2), (QStringList{"1", "(Default)"}));
    EXPECT_EQ(Cell(1, 4), QStringLiteral("0 dB + Gain"));
    EXPECT_EQ(Cell(2, 4), QStringLiteral("Off"));
    EXPECT_EQ(Cell(2, 3), QString(QChar(0x03C6)));
    EXPECT_EQ(Cell(2, 2), Property<TAudioID>(Src(2), "SourceID")->GetDisplayName(false, true, false, false));
    // This list writes its hint into the source column of the placeholder, whereas the condition
    // list leaves columns 1 to 7 of that row blank.
    EXPECT_EQ(Cell(3, 2), QStringLiteral("Drop here to Add new SOF Conditional Source ..."));
    EXPECT_EQ(Cell(3, 1), QString());
}

TEST_F(SOFConds, TwoSelectedSourcesTakeTheLevelsButNoSingleSourceAction)
{
    Sources(3);
    Property<TAudioID>(Src(1), "SourceID")->SetValue(Signal(0, 0));
    Property<TAudioID>(Src(2), "SourceID")->SetValue(Signal(0, 1));
    OpenSources();
    SelectRows({1, 2});
    // Phase switching needs exactly one selected source in this list. The condition list runs 107
    // on two rows at once.
    for (TQuorEditControllerAction action : {100, 101, 104, 107})
        EXPECT_FALSE(Enabled(action)) << action;
    TQuorEditCtrlDragObject* params = controller->CreateActionParams(107, nullptr, true, false);
    SetActionParam<QString>(params, QStringLiteral("AudioIDProp"), QStringLiteral("SourceID"));
    SetActionParam<bool>(params, QStringLiteral("Phase"), true);
    // Run must refuse by itself even with complete parameters, and the check after it shows that
    // the phase stayed off.
    EXPECT_FALSE(Run(107, params));
    params->Reset();
    EXPECT_FALSE(Property<TAudioID>(Src(1), "SourceID")->GetPhase());
    // The ids are not shared with the condition list: here 102 sets "Off" and 103 sets 0 dB, while
    // there 103 sets Level1 to "Off".
    ASSERT_TRUE(Trigger(102));
    EXPECT_EQ(Src(1)->GetLevel(), -101);
    EXPECT_EQ(Src(2)->GetLevel(), -101);
    ASSERT_TRUE(Trigger(103));
    EXPECT_EQ(Src(1)->GetLevel(), 0);
    EXPECT_EQ(Src(2)->GetLevel(), 0);

    // One selected: the phase follows the editor's check box for that source only.
    SelectRows({2});
    // Asked for again after the Reset above, so that the parameters belong to the new selection of
    // one row.
    params = controller->CreateActionParams(107, nullptr, true, false);
    SetActionParam<QString>(params, QStringLiteral("AudioIDProp"), QStringLiteral("SourceID"));
    SetActionParam<bool>(params, QStringLiteral("Phase"), true);
    ASSERT_TRUE(Run(107, params));
    params->Reset();
    EXPECT_TRUE(Property<TAudioID>(Src(2), "SourceID")->GetPhase());
    EXPECT_FALSE(Property<TAudioID>(Src(1), "SourceID")->GetPhase());
    EXPECT_EQ(LastUndoCaption().isEmpty(), false);

    const std::vector<TRegisteredAction> rows{{1, "ECA_SRCADD", "Add...", ""},
                                              {7, "ECA_SRCDEL", "Remove", ""},
                                              {0, "ECA_SRCDUMMMY", "-", ""},
                                              {5, "ECA_SRCCUT", "Cut", "Ctrl+X"},
                                              {3, "ECA_SRCCOPY", "Copy", "Ctrl+C"},
                                              {4, "ECA_SRCPASTE", "Paste", "Ctrl+V"},
                                              {102, "ECA_LEVEL1OFF", "Set Level1 to \"Off\"", ""},
                                              {103, "ECA_LEVEL1ZERO", "Set Level1 to \"0dB\"", ""}};
    EXPECT_EQ(Actions(), rows);
}

TEST_F(SOFConds, ClicksOpenTheWindowOfTheColumnsProperty)
{
    Sources(3);
    OpenSources();
    const struct
    {
        // Unlike in the condition list, column 0 also opens the logic window here.
        uint32_t row;
        int column;
        uint32_t msg;
        const char* property;
    } cases[] = {{2, 0, kOpenLogic, "ConditionID"},
                 {1, 1, kOpenLogic, "ConditionID"},
                 {0, 2, kOpenAudio, "SourceID"},
                 {2, 3, kOpenAudio, "SourceID"},
                 {1, 4, kOpenPot, "PotID"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row * 10 + c.column);
        SelectRows({c.row});
        requests.clear();
        controller->OnObjectClick(int32_t(c.row), c.column);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].Msg, c.msg);
        EXPECT_EQ(requests[0].DropProperty, QString::fromLatin1(c.property));
        Bo_ns::IQuorClass* property = Src(c.row)->GetPropObject(QString::fromLatin1(c.property));
        // The same casts as in the condition list's click test, for the same reason: the address
        // must be that of the type the list sent.
        if (c.msg == kOpenLogic)
            EXPECT_EQ(requests[0].Reference, intptr_t(dynamic_cast<TLogicID*>(property)));
        else if (c.msg == kOpenAudio)
            EXPECT_EQ(requests[0].Reference, intptr_t(dynamic_cast<TAudioID*>(property)));
        else
            EXPECT_EQ(requests[0].Reference, intptr_t(static_cast<IPotID*>(dynamic_cast<TPotID*>(property))));
    }
    // The default source opens no logic window, by click or by Add on a full list.
    SelectRows({0});
    requests.clear();
    controller->OnObjectClick(0, 0);
    controller->OnObjectClick(0, 1);
    EXPECT_TRUE(requests.empty());
    // Three sources are below the limit of 5, so Add works even with the default source selected.
    // The request points to the source just made, at index 3.
    ASSERT_TRUE(Trigger(1));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Msg, kOpenLogic);
    EXPECT_EQ(requests[0].Reference, intptr_t(Property<TLogicID>(Src(3), "ConditionID")));
}

TEST_F(SOFConds, APotDroppedOnThePlaceholderSetsThePotWhateverTheColumn)
{
    const quint32 pot = GlobalPot(QStringLiteral("Gain"));
    OpenSources();
    TPotID carried(active, pot);
    // Column 1 belongs to the condition, but a source has one pot property only, so the type of
    // the carried reference decides. In the condition list the column has to choose between Pot1
    // and Pot2.
    auto params = DropOf(&carried, 1, 1);
    ASSERT_TRUE(Accepts(*params));
    params->ClearTargets();
    ASSERT_TRUE(Run(1, params.get()));
    ASSERT_EQ(input->Size(), 2u);
    EXPECT_EQ(Property<TPotID>(Src(1), "PotID")->GetValue(), carried.GetValue());
    EXPECT_FALSE(Property<TLogicID>(Src(1), "ConditionID")->IsAssigned());
}

TEST_F(SOFConds, DropsAndAssignmentsSpareTheDefaultSource)
{
    Sources(3);
    OpenSources();
    TLogicID logic(active, OwnLogic(3));
    SelectRows({0});
    auto assigned = DropOf(&logic, -1, -1);
    SetActionParam<bool>(assigned.get(), QStringLiteral("AssignDirect"), true);
    SetActionParam<QString>(assigned.get(), QStringLiteral("DropProperty"), QStringLiteral("ConditionID"));
    EXPECT_FALSE(Accepts(*assigned));
    // Called although the drag was refused, to show that the drop leaves the default source's
    // condition unassigned too.
    controller->OnDragDrop(assigned.get());
    EXPECT_FALSE(Property<TLogicID>(Src(0), "ConditionID")->IsAssigned());
    EXPECT_FALSE(Enabled(7));

    // A drop with nothing selected selects its row and fills it.
    controller->ClearSelection(true);
    // The target row is enough here: the drop works without a selection and leaves row 2 selected.
    auto onSecond = DropOf(&logic, 2, 1);
    ASSERT_TRUE(Accepts(*onSecond));
    controller->OnDragDrop(onSecond.get());
    EXPECT_EQ(Property<TLogicID>(Src(2), "ConditionID")->GetValue(), logic.GetValue());
    EXPECT_EQ(controller->GetSelectedIndex(), 2);

    // The default source can neither be moved nor give up its place at the top; rows 1 and 2 may
    // trade places.
    EXPECT_FALSE(Accepts(*MoveOf(0, 2)));
    EXPECT_FALSE(Accepts(*MoveOf(2, 0)));
    EXPECT_TRUE(Accepts(*MoveOf(2, 1)));
}

TEST_F(SOFConds, OnlyAConditionalSourceIsOwnAndAGoingListTellsTheWindows)
{
    Sources(2);
    TEditControllerSOFConds* sources = OpenSources();
    Bo_ns::IBlockObject* object = Src(1)->AsBO();
    // The pointer is passed by reference and is an answer too: it is kept for an element of this
    // list and set to null for a foreign one. Hence the local copies, object and other.
    EXPECT_TRUE(sources->IsOwnElement(object));
    EXPECT_EQ(object, Src(1)->AsBO());
    Bo_ns::IBlockObject* other = function->AsBO();
    EXPECT_FALSE(sources->IsOwnElement(other));
    EXPECT_EQ(other, nullptr);

    // Earlier messages are dropped first, so the three counted below come from the destruction of
    // the controller.
    app.received.clear();
    controller.reset();
    const auto gone = Sent(TLinkCtrlNotify::kMsgLinkControlGone);
    ASSERT_EQ(gone.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(gone[i].l, intptr_t(i + 1));
}

} // namespace
