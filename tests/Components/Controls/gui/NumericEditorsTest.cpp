// The up-down and potentiometer editors over the seed project's fonts: the limits of each
// whole-number kind and of the options, typed and stepped values written through Change Property
// to every selected font in one undo step, what is not written, the knob's geometry, its texts,
// item-ID properties by their items, and the documentation trees.
#include "ValueEditorTestSupport.h"

#include "TQuorEdit_Pot.h"
#include "TQuorEdit_UpDown.h"
#include "TQuorPanel.h"

#include "ItemIDRefBase.h"
#include "ObjectIDSchema.h"

#include <QTest>

using namespace edtest;

namespace {

using PD = Bo_ns::TQuorPropertyData;

// Adds reading and colour helpers to the shared editor fixture, whose fonts, selection, controller
// and undo steps the tests below work on.
class NumericEditors : public ValueEditorTest
{
protected:
    // Reads a property by name whatever whole-number kind it has. The value passes through int, so
    // this suits only values that fit one.
    int64_t Value(uint32_t font, const char* name)
    {
        Bo_ns::TQuorPropertyData data;
        Font(font)->GetPropertyValue(QString::fromLatin1(name), data);
        return int64_t(int(data));
    }
    static QColor Base(QWidget* widget) { return widget->palette().color(QPalette::Base); }
};

} // namespace

// The up-down editor.

TEST_F(NumericEditors, TheRangeIsTheTypesInItsWidthUnlessAnOptionIsGiven)
{
    // The arguments are the name, the kind, the type's lowest and highest value, the fonts that
    // get the property, and its starting value.
    AddProperty<qint16>("Short", PD::VT_I2, qint16(-32768), qint16(32767), {0}, -7);
    AddProperty<qint8>("Tiny", PD::VT_I1, qint8(-100), qint8(100), {0}, 3);
    AddProperty<quint8>("Byte", PD::VT_UI1, quint8(0), quint8(255), {0}, 200);
    AddProperty<quint32>("Big", PD::VT_UI4, 0u, 0xFFFFFFFFu, {0}, 5);
    ASSERT_EQ(Font(0)->SetPropUInt32(QStringLiteral("Points"), 10), 1);
    SelectOnly({0});
    // An option replaces only the limit it names: "Tiny" keeps -100 below while "$UDMax:50" lowers
    // the top. The shown position is pulled into the range, so -7 becomes 0 under "$UDMin:0" and
    // 200 becomes 100 under "$UDMax:100".
    const struct
    {
        const char* property;
        const char* options;
        int64_t min;
        int64_t max;
        int64_t position;
    } cases[] = {
        {"Short", "", -32768, 32767, -7},
        {"Short", "$UDMin:0", 0, 32767, 0},
        {"Tiny", "$UDMax:50", -100, 50, 3},
        {"Byte", "", 0, 255, 200},
        {"Byte", "$UDMin:10, $UDMax:100", 10, 100, 100},
        // A 32-bit unsigned type keeps its whole range.
        {"Big", "", 0, 0xFFFFFFFF, 5},
        {"Points", "$UDMin:0, $UDMax:200", 0, 200, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + c.options);
        auto* editor = Show<TQuorEdit_UpDown>("UpDown", QString::fromLatin1(c.property), "Value",
                                              QString::fromLatin1(c.options));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetMin(), c.min);
        // The limits are compared as 64-bit numbers, because the upper end of "Big", 4294967295,
        // does not fit an int.
        EXPECT_EQ(editor->GetMax(), c.max);
        EXPECT_EQ(editor->GetPosition(), c.position);
        EXPECT_EQ(editor->GetEdit()->text(), QString::number(c.position));
        // The spin box itself holds an int, so the expected position is capped at the largest int.
        // None of the positions above reaches that cap.
        EXPECT_EQ(editor->GetUpDown()->value(), int(std::min<int64_t>(c.position, INT32_MAX)));
    }
}

TEST_F(NumericEditors, TypedNumbersAreClampedAndWrittenToEverySelectedFontInOneStep)
{
    AddProperty<quint8>("Level", PD::VT_UI1, quint8(0), quint8(255), {0, 1, 2}, 7);
    SelectOnly({0, 1, 2});
    auto* editor = Show<TQuorEdit_UpDown>("UpDown", "Level", "Level", "$Units:dB");
    QLineEdit* edit = editor->GetEdit();
    EXPECT_EQ(editor->GetUnitsLabel()->text(), "dB");
    // QRect::right() is the last pixel inside the buttons, so right() + 1 is the first one past
    // them, and the units follow after a gap of three.
    EXPECT_EQ(editor->GetUnitsLabel()->x(), editor->GetUpDown()->geometry().right() + 1 + 3);
    const QColor window = Base(edit);
    // The rows build on each other: "12,5" and "-" must leave the 42 of the row before them in
    // place. 300 is over the byte's top and is stored as 255, and -3 is under its bottom and is
    // stored as 0.
    const struct
    {
        const char* typed;
        bool written;
        int64_t stored;
        const char* shown;
    } cases[] = {
        {"300", true, 255, "255"},
        {"42", true, 42, "42"},
        // Not a whole number: nothing is written and the field stays light green.
        {"12,5", false, 42, "12,5"},
        {"-", false, 42, "-"},
        {"-3", true, 0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A refused row leaves the field modified, so each row enters it anew to start from the
        // plain state.
        editor->OnEditEnter();
        edit->clear();
        // Taken after the field has been prepared, so that only what Enter does is counted.
        const QStringList before = Steps();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_TRUE(editor->IsModified());
        EXPECT_EQ(Base(edit), QColor(0xC2, 0xFF, 0xDD));
        QTest::keyClick(edit, Qt::Key_Return);
        for (uint32_t i : {0u, 1u, 2u})
            EXPECT_EQ(Value(i, "Level"), c.stored) << i;
        // Three fonts are written, but the list of steps grows by one.
        EXPECT_EQ(Steps().size(), before.size() + (c.written ? 1 : 0));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(editor->IsModified(), !c.written);
        EXPECT_EQ(Base(edit), c.written ? window : QColor(0xC2, 0xFF, 0xDD));
    }
    EXPECT_TRUE(controller->valueTexts.contains(QString()));
}

TEST_F(NumericEditors, OnlyTheAllowedCharactersReachTheField)
{
    ASSERT_EQ(Font(0)->SetPropUInt32(QStringLiteral("Points"), 10), 1);
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_UpDown>("UpDown", "Points", "Size");
    QLineEdit* edit = editor->GetEdit();
    edit->clear();
    editor->OnEditEnter();
    // The filter judges single characters and not the number they form: "a" and "x" are dropped,
    // while "1-.2," gets through although it is no number. Whether the text is a number is decided
    // only when it is committed.
    QTest::keyClicks(edit, QStringLiteral("1a-x.2,"));
    EXPECT_EQ(edit->text(), "1-.2,");
    EXPECT_EQ(TQuorEdit_UpDown::kAllowedChars, "0123456789,.-");
    // Entering the field again ends the modified state without writing.
    editor->OnEditEnter();
    EXPECT_FALSE(editor->IsModified());
    EXPECT_EQ(Font(0)->GetPropUInt32(QStringLiteral("Points")), 10u);
}

TEST_F(NumericEditors, LeavingTheFieldAppliesAndALockedGUIDoesNot)
{
    ASSERT_EQ(Font(0)->SetPropUInt32(QStringLiteral("Points"), 10), 1);
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_UpDown>("UpDown", "Points", "Size", "$UDMin:0, $UDMax:200");
    QLineEdit* edit = editor->GetEdit();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("17"));
    // OnEditExit() is called directly, so the same exit can be tried with the GUI locked and then
    // unlocked. The lock holds the change back without losing it: the field stays modified and the
    // second exit writes the 17.
    controller->LockGUI();
    editor->OnEditExit();
    controller->UnlockGUI();
    EXPECT_EQ(Font(0)->GetPropUInt32(QStringLiteral("Points")), 10u);
    EXPECT_TRUE(editor->IsModified());
    editor->OnEditExit();
    EXPECT_EQ(Font(0)->GetPropUInt32(QStringLiteral("Points")), 17u);
    EXPECT_FALSE(editor->IsModified());
    // Showing a value never writes it back.
    ASSERT_EQ(Font(0)->SetPropUInt32(QStringLiteral("Points"), 300), 1);
    const QStringList before = Steps();
    editor->Update();
    // The stored 300 lies above "$UDMax:200", so the field shows 200. The property must keep its
    // 300 and no undo step may appear, or merely selecting a font would change it.
    EXPECT_EQ(edit->text(), "200");
    EXPECT_EQ(Font(0)->GetPropUInt32(QStringLiteral("Points")), 300u);
    EXPECT_EQ(Steps(), before);
}

TEST_F(NumericEditors, TheUpArrowWritesTheNextPositionAtOnce)
{
    // The fonts start with different values, which shows whose value the editor steps from and
    // whether undo brings back each font's own.
    Font(0)->SetPropUInt32(QStringLiteral("Points"), 12);
    Font(1)->SetPropUInt32(QStringLiteral("Points"), 30);
    SelectOnly({0, 1});
    auto* editor = Show<TQuorEdit_UpDown>("UpDown", "Points", "Size", "$UDMin:0, $UDMax:200");
    const QStringList before = Steps();
    // The step starts from the first font's 12 and writes the resulting 13 to both, so the second
    // font drops from 30 to 13 instead of rising to 31.
    editor->GetUpDown()->stepUp();
    EXPECT_EQ(Font(0)->GetPropUInt32(QStringLiteral("Points")), 13u);
    EXPECT_EQ(Font(1)->GetPropUInt32(QStringLiteral("Points")), 13u);
    EXPECT_EQ(Steps().size(), before.size() + 1);
    EXPECT_EQ(editor->GetEdit()->text(), "12"); // shown again on the next update
    editor->Update();
    EXPECT_EQ(editor->GetEdit()->text(), "13");
    // One undo step takes both back.
    undo->Undo();
    // Each font gets its own old value back, not a common one.
    EXPECT_EQ(Font(0)->GetPropUInt32(QStringLiteral("Points")), 12u);
    EXPECT_EQ(Font(1)->GetPropUInt32(QStringLiteral("Points")), 30u);
}

TEST_F(NumericEditors, AnItemIDIsWrittenThroughChangePropertyToEverySelectedFont)
{
    TListRegister items;
    items.Add(0, QStringLiteral("Off"));
    items.Add(1, QStringLiteral("On"));
    provider.itemRegister = &items;
    SelectOnly({0, 1});
    for (uint32_t i : {0u, 1u}) {
        ASSERT_NE(Bold(i), nullptr);
        // Both fonts start at 0, so the 1 committed later is a change for each.
        Bold(i)->SetID(0);
    }
    auto* editor = Show<TQuorEdit_UpDown>("UpDown", "fontbold", "Bold", "$UDMin:5, $UDMax:6");
    // The options do not apply to an item ID: the range is the schema's.
    Bo_ns::IQuorItemIDDef* definition = Bold(0)->GetDef();
    ASSERT_NE(definition, nullptr);
    // The limits come from the definition's schema. Were "$UDMin:5, $UDMax:6" applied here, the 1
    // committed below would be out of range.
    EXPECT_EQ(editor->GetMin(), int64_t(definition->GetSchema()->FirstID));
    EXPECT_EQ(editor->GetMax(), int64_t(definition->GetSchema()->LastID));
    const QStringList before = Steps();
    // CommitText() takes the same text a user would type, without going through key presses.
    editor->CommitText(QStringLiteral("1"));
    EXPECT_EQ(Bold(0)->GetID(), 1u);
    EXPECT_EQ(Bold(1)->GetID(), 1u);
    EXPECT_EQ(Steps().size(), before.size() + 1);
    // Two fonts are selected, but the controller is asked once for the whole selection.
    EXPECT_EQ(std::count(controller->actions.begin(), controller->actions.end(), 58), 1);
    // What is passed on is the item's object and not its number. The items were added in the order
    // 0, 1, so index 1 is "On".
    EXPECT_EQ(controller->valueObjects.back(), items.providers[1]->AsQuorClass());
    // An ID without an item writes nothing.
    items.providers.erase(items.providers.begin());
    // Captions and providers are parallel lists, so the entry for ID 0 has to leave both.
    items.captions.removeFirst();
    editor->CommitText(QStringLiteral("0"));
    // The 0 names no item any more, so the IDs stay at 1.
    EXPECT_EQ(Bold(0)->GetID(), 1u);
    EXPECT_EQ(Steps().size(), before.size() + 1);
}

TEST_F(NumericEditors, TheUpDownSitsBesideItsLabel)
{
    SelectOnly({0});
    // "$LabelSize:90" makes the label 90 pixels wide, and the field starts where it ends.
    auto* editor = Show<TQuorEdit_UpDown>("UpDown", "Points", "Font Size", "$LabelSize:90");
    EXPECT_EQ(editor->GetLabel()->width(), 90);
    EXPECT_EQ(editor->GetEdit()->x(), 90);
    EXPECT_EQ(editor->GetEdit()->y(), 5);
    // The label sits three pixels lower than the field beside it.
    EXPECT_EQ(editor->GetLabel()->y(), 8);
    // There is no gap between the field and its buttons: they start on the first pixel past its
    // right edge.
    EXPECT_EQ(editor->GetUpDown()->x(), editor->GetEdit()->geometry().right() + 1);
    EXPECT_GE(editor->GetEdit()->width(), 30);
    EXPECT_TRUE(editor->GetInfoText().endsWith(", GUI-Init(YES) Visible(YES) Enabled(YES/Panel(YES))"))
        << editor->GetInfoText().toStdString();
    editor->DoClear();
    EXPECT_EQ(editor->GetLabel()->text(), "<empty>");
}

// The potentiometer.

TEST_F(NumericEditors, TheKnobIsSizedByTheSizeOption)
{
    SelectOnly({0});
    // A missing, zero or negative size falls back to 20, so the first three rows expect the same
    // geometry. For "$Size:33" the control is 82 high and the content height checked below comes
    // to 5 + 82 + 5 = 92.
    const struct
    {
        const char* options;
        int potSize;
        int scalaSize;
        int potY;
        int height;
    } cases[] = {
        {"", 20, 24, 26, 50},
        {"$Size:0", 20, 24, 26, 50},
        {"$Size:-3", 20, 24, 26, 50},
        {"$Size:33", 33, 39, 42, 82},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        auto* editor = Show<TQuorEdit_Pot>("Potentiometer", "Points", "Gain", QString::fromLatin1(c.options));
        ASSERT_NE(editor, nullptr);
        TQuorPotCtrl* pot = editor->GetPot();
        EXPECT_EQ(pot->PotSize(), c.potSize);
        EXPECT_EQ(pot->ScalaSize(), c.scalaSize);
        EXPECT_EQ(pot->PotX(), 100);
        EXPECT_EQ(pot->PotY(), c.potY);
        EXPECT_EQ(pot->geometry(), QRect(0, 5, 300, c.height));
        // The field length and the 300 pixel width stay the same in each row: the size option
        // changes only the knob, its scale, its vertical place and the height.
        EXPECT_EQ(pot->ValueFieldLength(), 100);
        EXPECT_FALSE(pot->ChangeImmediate());
        // The control's top, its height and five below.
        EXPECT_EQ(editor->GetContentHeight(), 5 + c.height + 5);
        EXPECT_EQ(pot->Caption(), "Gain");
    }
}

TEST_F(NumericEditors, TheKnobShowsTheRangeAndTheMinimumText)
{
    AddProperty<qint16>("Trim", PD::VT_I2, qint16(-32768), qint16(32767), {0}, -12);
    SelectOnly({0});
    // The text is the number, a space and the units, so without units a trailing space remains, as
    // in "-12 ". "MinStr" takes the place of the whole text when the position equals the minimum.
    // In the last row -12 is first pulled up to the minimum 0, which then reads "Off".
    const struct
    {
        const char* options;
        int min;
        int max;
        int position;
        const char* shown;
    } cases[] = {
        {"", -32768, 32767, -12, "-12 "},
        {"$PotMin:-12, $PotMax:12, $Units:dB", -12, 12, -12, "-12 dB"},
        {"$PotMin:-12, $PotMax:12, $MinStr:Off", -12, 12, -12, "Off"},
        {"$PotMin:0, $PotMax:12, $MinStr:Off", 0, 12, 0, "Off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        auto* editor = Show<TQuorEdit_Pot>("Potentiometer", "Trim", "Trim", QString::fromLatin1(c.options));
        TQuorPotCtrl* pot = editor->GetPot();
        EXPECT_EQ(pot->Min(), c.min);
        EXPECT_EQ(pot->Max(), c.max);
        EXPECT_EQ(pot->Position(), c.position);
        EXPECT_EQ(pot->ValueText(), QString::fromLatin1(c.shown));
    }
    // Without "MinStr" the text is cleared on the next update.
    auto* editor = Show<TQuorEdit_Pot>("Potentiometer", "Trim", "Trim");
    // The editor is shown anew without the option, so an "Off" from the rows above must not
    // linger.
    EXPECT_EQ(editor->GetPot()->MinStr(), "");
}

TEST_F(NumericEditors, ATurnWritesToEverySelectedFontInOneStep)
{
    AddProperty<qint16>("Trim", PD::VT_I2, qint16(-100), qint16(100), {0, 1}, 4);
    SelectOnly({0, 1});
    auto* editor = Show<TQuorEdit_Pot>("Potentiometer", "Trim", "Trim");
    TQuorPotCtrl* pot = editor->GetPot();
    QStringList before = Steps();
    // The test plays the part of a turn by hand: it sets the position and then calls the change
    // handler itself.
    pot->SetPosition(-55);
    // The handler must be set before it can be called directly, so this check stops the test if it
    // is not.
    ASSERT_TRUE(pot->OnChange);
    pot->OnChange(pot);
    EXPECT_EQ(Font(0)->GetPropInt16(QStringLiteral("Trim")), -55);
    EXPECT_EQ(Font(1)->GetPropInt16(QStringLiteral("Trim")), -55);
    EXPECT_EQ(Steps().size(), before.size() + 1);

    // A property of the font's block comes back in one undo step.
    Font(0)->SetPropUInt32(QStringLiteral("Points"), 8);
    Font(1)->SetPropUInt32(QStringLiteral("Points"), 9);
    auto* points = Show<TQuorEdit_Pot>("Potentiometer", "Points", "Size", "$PotMin:0, $PotMax:72");
    // The starting sizes and the new editor come first, so that the count begins just before the
    // second turn.
    before = Steps();
    points->GetPot()->SetPosition(24);
    points->GetPot()->OnChange(points->GetPot());
    EXPECT_EQ(Font(0)->GetPropUInt32(QStringLiteral("Points")), 24u);
    EXPECT_EQ(Font(1)->GetPropUInt32(QStringLiteral("Points")), 24u);
    EXPECT_EQ(Steps().size(), before.size() + 1);
    // The sizes 8 and 9 differ on purpose: one undo has to restore both, each to its own value.
    undo->Undo();
    EXPECT_EQ(Font(0)->GetPropUInt32(QStringLiteral("Points")), 8u);
    EXPECT_EQ(Font(1)->GetPropUInt32(QStringLiteral("Points")), 9u);
}

TEST_F(NumericEditors, OverItemsThePositionsAreTheListIndicesToShowAndToWrite)
{
    // The items are added out of order, so that list positions, IDs and the order of adding all
    // differ. Sorted by ID the list is 3, 5, 9, with positions 0, 1 and 2.
    TListRegister items;
    items.Add(9, QStringLiteral("Nine"));
    items.Add(3, QStringLiteral("Three"));
    items.Add(5, QStringLiteral("Five"));
    provider.itemRegister = &items;
    AddFontReference("Other", {0, 1});
    // Fetches the reference afresh at each use, for the font with the given index.
    const auto other = [this](uint32_t i) { return Reference(i, "Other"); };
    SelectOnly({0, 1});
    ASSERT_NE(other(0), nullptr);
    // Both references start at "Five", which is position 1 in the sorted list.
    other(0)->SetID(5);
    other(1)->SetID(5);
    ASSERT_EQ(other(0)->GetID(), 5u);
    auto* editor = Show<TQuorEdit_Pot>("Potentiometer", "Other", "Other", "$PotMin:100");
    TQuorPotCtrl* pot = editor->GetPot();
    ASSERT_EQ(editor->GetItems().Size(), 3);
    EXPECT_EQ(editor->GetItems()[0].GetValue(), 3); // sorted by ID
    // With items the range runs from 0 to the last index, here 3 - 1 = 2, and "$PotMin:100" has no
    // effect.
    EXPECT_EQ(pot->Min(), 0);
    EXPECT_EQ(pot->Max(), 2);
    EXPECT_EQ(pot->Position(), 1);
    EXPECT_EQ(pot->ValueText(), "Five");
    const QStringList before = Steps();
    // Position 2 is the third item by ID, "Nine", so 9 is written and not 2.
    pot->SetPosition(2);
    pot->OnChange(pot);
    ASSERT_FALSE(controller->valueObjects.empty());
    // The register keeps the order of adding, where "Nine" came first. The index 0 here and the
    // position 2 above therefore mean the same item.
    EXPECT_EQ(controller->valueObjects.back(), items.providers[0]->AsQuorClass());
    EXPECT_EQ(other(0)->GetID(), 9u);
    EXPECT_EQ(other(1)->GetID(), 9u);
    EXPECT_EQ(Steps().size(), before.size() + 1);
    editor->Update();
    // Updating turns the stored ID 9 back into position 2, so reading and writing use the same
    // mapping.
    EXPECT_EQ(pot->Position(), 2);
    EXPECT_EQ(pot->ValueText(), "Nine");
}

TEST_F(NumericEditors, AHighlightedKnobTakesTheHighlightColour)
{
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_Pot>("Potentiometer", "Points", "Gain", "$PickProperty:0");
    editor->SetHighlighted(true);
    EXPECT_EQ(editor->GetPot()->FGColor(), Quorpaint_ns::ColorToRGB(Quorpaint_ns::clSystemColor | 13));
    // Switching the highlight off has to bring the window text colour back, not leave the last
    // colour standing.
    editor->SetHighlighted(false);
    EXPECT_EQ(editor->GetPot()->FGColor(), Quorpaint_ns::ColorToRGB(Quorpaint_ns::clWindowText));
}

// The documentation trees.

TEST_F(NumericEditors, TheDocumentationTreesNameTheTypesAndOptions)
{
    // The trees differ in their root and in their options. The options are compared by index, so
    // their order matters as well as their wording.
    const struct
    {
        QUuid kind;
        const char* root;
        const char* text;
        std::vector<std::pair<const char*, const char*>> options;
    } trees[] = {
        {EditorKinds::UpDown,
         "UpDown",
         "Entspricht einem UpDown-Control um die mit \"data\" angegebenen ItemID zu editieren.",
         {{"PickProperty", "Siehe ..."},
          {"UDMin", "Definiert den minimalen Wert, der editiert werden kann."},
          {"UDMax", "Definiert den maximalen Wert, der editiert werden kann."},
          {"Units", "Einheit für den angezeigten Wert."},
          {"LabelSize", "Definiert die Größe in Pixeln des Textes vor dem UpDown control."}}},
        {EditorKinds::Potentiometer,
         "Potentiometer",
         "Description of Potentiometer",
         {{"PickProperty", "Siehe ..."},
          {"PotMin", "Definiert den minimalen Wert, der editiert werden kann."},
          {"PotMax", "Definiert den maximalen Wert, der editiert werden kann."},
          {"Units", "Definiert die Einheit, die als Text hinter dem Zahlenwert auftaucht."},
          {"MinStr", "Definiert den Text, der anstelle des Zahlenwertes auftaucht, wenn dieser gleich PotMin ist."}}},
    };
    // The types listed under "data" are the same for both editors, so the two trees share this
    // list. It is compared by index too.
    const std::pair<const char*, const char*> data[] = {
        {"ItemID", "Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen die mit ItemID "
                   "abgebildet werden."},
        {"byte", "Property vom typ [BYTE] (@ref StaticTypes)"},
        {"char", "Property vom typ [CHAR] (@ref StaticTypes)"},
        {"word", "Property vom typ [WORD] (@ref StaticTypes)"},
        {"short", "Property vom typ [SHORT] (@ref StaticTypes)"},
        {"uint", "Property vom typ [UINT] (@ref StaticTypes)"},
        {"int", "Property vom typ [INT] (@ref StaticTypes)"},
    };
    for (const auto& tree : trees) {
        SCOPED_TRACE(tree.root);
        const TFactoryInfo& info = FindFactoryInfo(tree.kind);
        ASSERT_NE(info.Documentation, nullptr);
        const TQuorClassDocInfo* root = info.Documentation();
        // The pointers are compared, so a second call must hand out the same tree and not build an
        // equal one.
        EXPECT_EQ(root, info.Documentation());
        EXPECT_EQ(root->Name, QString::fromLatin1(tree.root));
        // The texts hold umlauts as UTF-8, and reading them as Latin-1 would turn each into two
        // characters. The names are plain ASCII, so Latin-1 serves for them.
        EXPECT_EQ(root->Text, QString::fromUtf8(tree.text));
        // This must be an assertion that stops the test, because the children are reached by index
        // below. Of the six, the first two are checked in detail.
        ASSERT_EQ(root->Children.size(), 6u);
        EXPECT_EQ(root->Children[0].Name, "data");
        EXPECT_EQ(root->Children[0].Text, QString::fromUtf8("Folgende Typen werden unterstützt"));
        ASSERT_EQ(root->Children[0].Children.size(), std::size(data));
        for (size_t i = 0; i < std::size(data); ++i) {
            EXPECT_EQ(root->Children[0].Children[i].Name, QString::fromLatin1(data[i].first));
            EXPECT_EQ(root->Children[0].Children[i].Text, QString::fromUtf8(data[i].second));
        }
        EXPECT_EQ(root->Children[1].Name, "options");
        // The wording is matched to the letter, spelling included, so a change to the text in the
        // tree needs the same change here.
        EXPECT_EQ(root->Children[1].Text, QString::fromUtf8("Unterstüte Options"));
        ASSERT_EQ(root->Children[1].Children.size(), tree.options.size());
        for (size_t i = 0; i < tree.options.size(); ++i) {
            EXPECT_EQ(root->Children[1].Children[i].Name, QString::fromLatin1(tree.options[i].first));
            EXPECT_EQ(root->Children[1].Children[i].Text, QString::fromUtf8(tree.options[i].second));
            // Options are leaves: a node added beneath one would fail here.
            EXPECT_TRUE(root->Children[1].Children[i].Children.empty());
        }
        EXPECT_EQ(info.TypeName, tree.kind == EditorKinds::UpDown ? "ED_UpDown" : "ED_Pot");
    }
}
