// The output-function and super-output-function lists of a device on the seed database: the
// limit with its message on Add and on the twin insert, the enabling of the stereo-twin actions,
// the twins with their labels, their right-channel sources and their one undo step, the captions,
// and the input list that follows the selected super output function.
#include "OutputFctCtrlFixture.h"

#include "TEditControllerOutputFct.h"
#include "TEditControllerSOFInput.h"
#include "TEditControllerSuperOutputFct.h"

#include "IUndoManager.h"

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// The function and super function vectors of the device start empty, so sizes in the tests count
// just what a test or an action put in. Functions() and Supers() show what happened to the data,
// while Column() and Cell() show what the list displays. After an action has changed the data, the
// tests call UpdateObjectsList before they read cells.
class OutputFctList : public OutputFctCtrlFixture
{
protected:
    TEditControllerOutputFct* OpenFunctions()
    {
        // The columns are set before the list is opened; column 0 then reads as the number and
        // column 1 as the label.
        SetColumns({"No.", "Name"});
        return Open<TEditControllerOutputFct>(Functions());
    }
    TEditControllerSuperOutputFct* OpenSupers()
    {
        SetColumns({"No.", "Name"});
        return Open<TEditControllerSuperOutputFct>(Supers());
    }
    QString DeviceCaption(const char* closing)
    {
        // Builds the expected caption from the device's own type name and display name, so the
        // tests hold whatever the type is called. With a display name of Core and the closing ",
        // Output Functions" the text ends in "Core", Output Functions, with the quotes around the
        // name alone.
        return device->GetDeviceTypeName() + QStringLiteral(" \"") + device->GetDisplayName() +
               QLatin1Char('"') + QString::fromLatin1(closing);
    }
};

// The limit is enforced twice: the actions are disabled, and the insert itself refuses if it is
// called all the same. The test therefore calls OnAdd and the twin action directly after it has
// seen Add and Paste disabled.
TEST_F(OutputFctList, AtTheLimitAddPasteAndTheTwinInsertRefuseWithTheMessage)
{
    // Three functions are made against a limit of 3, so the list is exactly full when it opens.
    SetConst(QStringLiteral("MAX_OUTPUT_FCTS"), 3);
    for (const char* label : {"A", "B", "C"})
        ASSERT_NE(AddFunction(QString::fromLatin1(label)), nullptr);
    TEditControllerOutputFct* list = OpenFunctions();
    EXPECT_EQ(list->GetLimit(), 3u);
    SelectRows({0});
    // Copying a row first makes CanPaste true. Paste being disabled below then comes from the
    // limit and not from having nothing to paste.
    ASSERT_TRUE(Run(3));
    ASSERT_TRUE(list->CanPaste(nullptr));
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Enabled(4));

    // The undo caption is kept to show that a refused insert leaves no undo step behind.
    const QString before = LastUndoCaption();
    list->OnAdd(nullptr);
    // Trigger returns true here although nothing is inserted: the twin action stays enabled at the
    // limit and answers with the message.
    ASSERT_TRUE(Trigger(TEditControllerOutputFct::kActionNewLtoR));
    // One message comes from OnAdd and one from the twin insert, both with the same number.
    EXPECT_EQ(ShownIds(), (std::vector<uint32_t>{0xA002001Au, 0xA002001Au}));
    EXPECT_EQ(Functions()->Size(), 3u);
    EXPECT_EQ(LastUndoCaption(), before);

    // One below the limit, both come back; Add adds without a message.
    SelectRows({2});
    // Remove takes the size from 3 to 2, and the Add below brings it back to 3.
    ASSERT_TRUE(Run(7));
    EXPECT_TRUE(Enabled(1));
    EXPECT_TRUE(Enabled(4));
    // The messages collect over the test, so the two from above must go before the check that Add
    // shows none.
    shown.clear();
    list->OnAdd(nullptr);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Functions()->Size(), 3u);
}

// Each case selects rows in a list of three and checks which actions are enabled. Making a right
// channel needs exactly one selected row with another above it, adding one needs exactly one row,
// and Copy and Remove need at least one.
TEST_F(OutputFctList, TheTwinActionsFollowTheSelectionAndCutIsNeverEnabled)
{
    for (const char* label : {"A", "B", "C"})
        AddFunction(QString::fromLatin1(label));
    OpenFunctions();
    const struct
    {
        std::vector<uint32_t> rows;
        bool copyLtoR;
        bool newLtoR;
        bool copyRemove;
    } cases[] = {
        {{0}, false, true, true},
        {{2}, true, true, true},
        {{0, 2}, false, false, true},
        {{}, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.rows));
        // The list is reused for all cases and SelectByIndex adds to the selection, as the case
        // with rows 0 and 2 needs, so the rows of the previous case must be cleared first.
        controller->ClearSelection(true);
        for (uint32_t row : c.rows)
            ASSERT_TRUE(controller->SelectByIndex(row));
        EXPECT_EQ(Enabled(110), c.copyLtoR);
        EXPECT_EQ(Enabled(109), c.newLtoR);
        EXPECT_EQ(Enabled(3), c.copyRemove);
        EXPECT_EQ(Enabled(7), c.copyRemove);
        EXPECT_FALSE(Enabled(5));
        // Triggering the disabled Cut returns false, and the size check after the loop shows that
        // no row went.
        EXPECT_FALSE(Trigger(5));
    }
    EXPECT_EQ(Functions()->Size(), 3u);
    // The order of the entries is part of the check, since the vectors are compared element by
    // element. Each entry holds the number, the name, the caption and the shortcut, which is empty
    // where there is none.
    const std::vector<TRegisteredAction> rows{{1, "ECA_ADD", "Add", ""},
                                              {7, "ECA_DEL", "Remove", ""},
                                              {0, "ECA_DUMMMY", "-", ""},
                                              {5, "ECA_CUT", "Cut", "Ctrl+X"},
                                              {3, "ECA_COPY", "Copy", "Ctrl+C"},
                                              {4, "ECA_PASTE", "Paste", "Ctrl+V"},
                                              {110, "ECA_COPY_LTOR", "Make right Ch OF from previous", ""},
                                              {109, "ECA_NEW_LTOR", "Add right Ch OF from this", ""}};
    EXPECT_EQ(Actions(), rows);
}

// The left function gets one stereo source in its first condition, and a mono and a stereo source
// in its second. The twin must move the stereo sources from channel 0 to channel 1, keep the mono
// one and copy everything else that was set, here the level of -6.
TEST_F(OutputFctList, TheRightTwinStandsBelowItsLeftWithTheSecondChannelsInOneUndoStep)
{
    TOutputFct* left = AddFunction(QStringLiteral("Mic L"));
    AddFunction(QStringLiteral("Other"));
    // A new function already has its first condition, so this one becomes index 1 and the twin
    // must end up with two.
    TOFCondition* second = AddCondition(left);
    Property<TAudioID>(ConditionOf(left, 0), "Source1")->SetValue(Signal(0, 0));
    Property<TAudioID>(second, "Source1")->SetValue(Signal(1, 0));
    Property<TAudioID>(second, "Source2")->SetValue(Signal(0, 0));
    second->SetPropInt8(QStringLiteral("Level2"), -6);
    OpenFunctions();
    EXPECT_EQ(Column(1), (QStringList{"Mic L", "Other"}));
    EXPECT_EQ(Column(0), (QStringList{"1", "2"}));

    SelectRows({0});
    ASSERT_TRUE(Trigger(109));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Insert right Channel OF")) << qPrintable(UndoSteps());
    controller->UpdateObjectsList();
    EXPECT_EQ(Column(1), (QStringList{"Mic L", "Mic R", "Other"}));
    // The twin is inserted right after its left function at index 1, which moves "Other" to index
    // 2.
    auto* right = dynamic_cast<TOutputFct*>(Functions()->GetKRObject(1));
    ASSERT_NE(right, nullptr);
    ASSERT_EQ(ConditionsOf(right)->Size(), 2u);
    EXPECT_EQ(Property<TAudioID>(ConditionOf(right, 0), "Source1")->GetValue(), Signal(0, 1));
    EXPECT_EQ(Property<TAudioID>(ConditionOf(right, 1), "Source1")->GetValue(), Signal(1, 0)); // mono stays
    EXPECT_EQ(Property<TAudioID>(ConditionOf(right, 1), "Source2")->GetValue(), Signal(0, 1));
    EXPECT_EQ(ConditionOf(right, 1)->GetPropInt8(QStringLiteral("Level2")), -6);
    // The left function keeps its own sources.
    EXPECT_EQ(Property<TAudioID>(second, "Source2")->GetValue(), Signal(0, 0));
    // The selection moves from the left function to the new twin, which alone is selected.
    EXPECT_EQ(controller->GetSelectedCount(), 1u);
    EXPECT_EQ(controller->GetSelectedIndex(), 1);

    // A single Undo must take back the function together with its conditions and changed sources,
    // which brings the size from 3 to 2.
    Undo()->Undo();
    controller->UpdateObjectsList();
    EXPECT_EQ(Column(1), (QStringList{"Mic L", "Other"}));
    EXPECT_EQ(Functions()->Size(), 2u);
}

// The action overwrites the selected function with a right-channel copy of the one above it, so
// the "Spare" in row 1 takes over the label of row 0. Just a trailing L becomes R: "Mic L" gives
// "Mic R", while "Line" keeps its leading L and "Mic" has none to replace.
TEST_F(OutputFctList, MakeRightFromPreviousReplacesOnlyAFinalL)
{
    const struct
    {
        const char* left;
        const char* expected;
    } cases[] = {{"Mic", "Mic"}, {"Mic L", "Mic R"}, {"Line", "Line"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        // The cases share one device, so the functions of the previous case are deleted from the
        // front until none is left; otherwise rows 0 and 1 would be the old ones.
        while (Functions()->Size() != 0)
            Functions()->Delete(Functions()->GetKRObject(0)->AsBO());
        TOutputFct* left = AddFunction(QString::fromLatin1(c.left));
        Property<TAudioID>(ConditionOf(left, 0), "Source2")->SetValue(Signal(0, 0));
        AddFunction(QStringLiteral("Spare"));
        OpenFunctions();
        // Row 1 is the one that is changed. Row 0 is read as the left channel and has to exist, or
        // the action would be disabled.
        SelectRows({1});
        ASSERT_TRUE(Trigger(110));
        EXPECT_EQ(LastUndoCaption(), QStringLiteral("Make to right Channel OF"));
        controller->UpdateObjectsList();
        EXPECT_EQ(Cell(1, 1), QString::fromLatin1(c.expected));
        auto* right = dynamic_cast<TOutputFct*>(Functions()->GetKRObject(1));
        EXPECT_EQ(Property<TAudioID>(ConditionOf(right, 0), "Source2")->GetValue(), Signal(0, 1));
        EXPECT_EQ(controller->GetSelectedIndex(), 1);
    }
}

TEST_F(OutputFctList, CaptionsNameTheDeviceOrTheMissingContext)
{
    // A null context gives a limit of 0, which is what turns Add and Paste off here.
    TEditControllerOutputFct* functions = Open<TEditControllerOutputFct>(nullptr);
    EXPECT_EQ(functions->GetContextCaption(), QStringLiteral("(no context)"));
    EXPECT_EQ(functions->GetLimit(), 0u);
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Enabled(4));
    functions = OpenFunctions();
    EXPECT_EQ(functions->GetContextCaption(), DeviceCaption(", Output Functions"));
    EXPECT_EQ(functions->GetControllerTypeID(), 0x0112001Cu);
    EXPECT_EQ(functions->GetElementName(), QStringLiteral("Output Function"));

    TEditControllerSuperOutputFct* supers = Open<TEditControllerSuperOutputFct>(nullptr);
    // Unlike the output function list, the super list has an empty caption without a context.
    EXPECT_EQ(supers->GetContextCaption(), QString());
    supers = OpenSupers();
    EXPECT_EQ(supers->GetContextCaption(), DeviceCaption(", Super Output Functions"));
    EXPECT_EQ(supers->GetControllerTypeID(), 0x01120034u);
    EXPECT_EQ(supers->GetElementName(), QStringLiteral("Super Output Function"));
}

TEST_F(OutputFctList, SuperOutputFunctionsStopAtTheDeviceLimitWithTheOutputFunctionMessage)
{
    // This list has a limit constant of its own, but its refusal shows the same message number as
    // the output function list.
    SetConst(QStringLiteral("MAX_SUPER_OUTPUT_FCTS_ENH"), 2);
    AddSuper(QStringLiteral("A"));
    AddSuper(QStringLiteral("B"));
    TEditControllerSuperOutputFct* supers = OpenSupers();
    EXPECT_EQ(supers->GetLimit(), 2u);
    SelectRows({0});
    ASSERT_TRUE(Run(3));
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Enabled(4));
    supers->OnAdd(nullptr);
    ASSERT_TRUE(Trigger(109));
    EXPECT_EQ(ShownIds(), (std::vector<uint32_t>{0xA002001Au, 0xA002001Au}));
    EXPECT_EQ(Supers()->Size(), 2u);
    // Pasting what was copied here goes in again once there is room.
    SetConst(QStringLiteral("MAX_SUPER_OUTPUT_FCTS_ENH"), 3);
    // The copy taken from row 0 before the refusals is still there after the context is set again,
    // so Paste takes the size from 2 to 3.
    controller->SetContext(Supers(), true, nullptr);
    EXPECT_TRUE(Enabled(4));
    ASSERT_TRUE(Run(4));
    EXPECT_EQ(Supers()->Size(), 3u);
}

// A super output function keeps its sources one level deeper, in its inputs. The twin must carry
// over both sources of input 0 in their order, the stereo one on its second channel and the mono
// one unchanged.
TEST_F(OutputFctList, TheSuperTwinTakesTheRightChannelsOfItsSources)
{
    TSuperOutputFct* left = AddSuper(QStringLiteral("Feed L"));
    ASSERT_NE(left, nullptr);
    ASSERT_GE(InputsOf(left)->Size(), 1u);
    Property<TAudioID>(SourceOf(InputOf(left, 0), 0), "SourceID")->SetValue(Signal(0, 0));
    // The input already has a source at index 0, so the added mono source is index 1.
    TSOFSource* mono = AddSource(InputOf(left, 0));
    Property<TAudioID>(mono, "SourceID")->SetValue(Signal(1, 0));
    OpenSupers();
    SelectRows({0});
    ASSERT_TRUE(Trigger(109));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Insert right Channel SOF"));
    controller->UpdateObjectsList();
    EXPECT_EQ(Column(1), (QStringList{"Feed L", "Feed R"}));
    auto* right = dynamic_cast<TSuperOutputFct*>(Supers()->GetKRObject(1));
    ASSERT_NE(right, nullptr);
    TSOFSources* input = InputOf(right, 0);
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(input->Size(), 2u);
    EXPECT_EQ(Property<TAudioID>(SourceOf(input, 0), "SourceID")->GetValue(), Signal(0, 1));
    EXPECT_EQ(Property<TAudioID>(SourceOf(input, 1), "SourceID")->GetValue(), Signal(1, 0));

    // Row 1 is the twin just made, and the row above it serves as its left channel again.
    SelectRows({1});
    ASSERT_TRUE(Trigger(110));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Make to right Channel SOF"));
}

TEST_F(OutputFctList, AnInputOrASourceStandsForItsSuperOutputFunction)
{
    TSuperOutputFct* function = AddSuper(QStringLiteral("Feed"));
    TEditControllerSuperOutputFct* supers = OpenSupers();
    TSOFSources* input = InputOf(function, 0);
    Bo_ns::IBlockObject* objects[] = {function->AsBO(), input, SourceOf(input, 0)->AsBO()};
    for (Bo_ns::IBlockObject* object : objects) {
        // IsOwnElement takes its argument by reference and replaces it with the element of this
        // list that it belongs to. A copy keeps the array entry as it was.
        Bo_ns::IBlockObject* reference = object;
        EXPECT_TRUE(supers->IsOwnElement(reference));
        EXPECT_EQ(reference, function->AsBO());
    }
    // For an object that is not part of a super output function the call returns false and also
    // sets the reference to null.
    Bo_ns::IBlockObject* other = AddFunction(QStringLiteral("OF"))->AsBO();
    EXPECT_FALSE(supers->IsOwnElement(other));
    EXPECT_EQ(other, nullptr);
}

// A second list is wired by hand to the super output function list and shows the inputs of its
// selected row. The test passes the context on itself: it asks for it with
// GetContextFromController and then hands it to SetContext.
TEST_F(OutputFctList, TheInputListFollowsTheSelectedSuperOutputFunction)
{
    SetConst(QStringLiteral("MAX_SOF_INPUTS_COUNT"), 3);
    TSuperOutputFct* function = AddSuper(QStringLiteral("Feed"));
    // The plain output function is needed at the end, as the selected object of another kind.
    AddFunction(QStringLiteral("Plain"));
    while (InputsOf(function)->Size() < 2)
        InputsOf(function)->InsertNewKRObject(quint32(-1));
    TEditControllerSuperOutputFct* supers = OpenSupers();

    TQuorEditCtrlBaseInit init;
    TEditControllerSOFInput inputs(&container, &init);
    inputs.Initialize();
    inputs.SetEditMode(cmEdit);
    inputs.SetContextController(supers);
    inputs.AttachUndoManager();
    SelectRows({0});
    Bo_ns::IBlockObject* context = nullptr;
    ASSERT_TRUE(inputs.GetContextFromController(supers, context));
    // The context is the vector of inputs and not the function that is selected.
    EXPECT_EQ(context, InputsOf(function)->AsBaseObjectVector()->GetBlockObject());
    inputs.SetContext(context, true, nullptr);
    EXPECT_EQ(inputs.GetSuperOutputFct(), function);
    EXPECT_EQ(inputs.GetLimit(), 3u);
    EXPECT_EQ(inputs.GetControllerTypeID(), 0x01120035u);
    // The cells are read anew at each call, so the same lambda serves before and after a change.
    const auto names = [&] {
        QStringList texts;
        for (uint32_t i = 0; i < inputs.GetFlatCount(); ++i)
            texts << inputs.GetCellText(inputs.GetObject(nullptr, i), 0);
        return texts;
    };
    EXPECT_EQ(names(), (QStringList{"Input 1", "Input 2"}));
    // A source another view selects stands for its input; the function itself is no input.
    Bo_ns::IBlockObject* own = SourceOf(InputOf(function, 1), 0)->AsBO();
    EXPECT_TRUE(inputs.IsOwnElement(own));
    EXPECT_EQ(own, static_cast<Bo_ns::IBlockObject*>(InputOf(function, 1)));
    Bo_ns::IBlockObject* notOwn = function->AsBO();
    EXPECT_FALSE(inputs.IsOwnElement(notOwn));
    EXPECT_EQ(notOwn, nullptr);

    // A cut input never goes back into the list it came from.
    inputs.ClearSelection(true);
    ASSERT_TRUE(inputs.SelectByIndex(0));
    // Unlike in the two function lists, Cut runs here. It leaves the input in place: of the two
    // inputs one is still left after the Remove below.
    ASSERT_TRUE(inputs.ExecuteAction(5, nullptr));
    EXPECT_TRUE(inputs.CanPaste(nullptr));
    EXPECT_FALSE(inputs.IsActionEnabled(4, nullptr));
    // Removing the first input renumbers the one left.
    inputs.ClearSelection(true);
    ASSERT_TRUE(inputs.SelectByIndex(0));
    ASSERT_TRUE(inputs.ExecuteAction(7, nullptr));
    inputs.UpdateObjectsList();
    EXPECT_EQ(names(), (QStringList{"Input 1"}));
    // Add up to the limit; then Add is off, without a message.
    ASSERT_TRUE(inputs.ExecuteAction(1, nullptr));
    ASSERT_TRUE(inputs.ExecuteAction(1, nullptr));
    inputs.UpdateObjectsList();
    EXPECT_EQ(names(), (QStringList{"Input 1", "Input 2", "Input 3"}));
    EXPECT_FALSE(inputs.IsActionEnabled(1, nullptr));
    EXPECT_TRUE(shown.empty());

    // An object of another kind leaves the list without context.
    controller->SetContext(Functions(), true, nullptr);
    SelectRows({0});
    // The call returns true and overwrites the earlier context with null, so the result alone does
    // not tell that there is a context.
    ASSERT_TRUE(inputs.GetContextFromController(supers, context));
    EXPECT_EQ(context, nullptr);
}

} // namespace
