// The radio-button, radio-group and label-drop editors over the seed project's fonts: which value
// a button stands for, what a click writes (one undo step, every selected font), the group's
// lines, height and type definition, the label's text and the drag's single question, and the
// documentation trees.
#include "ValueEditorTestSupport.h"

#include "QuorGUIUpdate.h"
#include "TQuorEdit_LabelDrop.h"
#include "TQuorEdit_RadioButton.h"
#include "TQuorEdit_RadioGroup.h"
#include "TQuorPanel.h"
#include "TQuorDragMimeData.h"
#include "TQuorRadioGroup.h"

#include "TQuorEditCtrlDragObject.h"

#include "ItemIDRefBase.h"
#include "ObjectIDSchema.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QRadioButton>
#include <QTest>

using namespace edtest;

namespace {

using PD = Bo_ns::TQuorPropertyData;

class ChoiceEditors : public ValueEditorTest
{
protected:
    // An item register with the items (ID, caption) as the provider's.
    void Items(std::initializer_list<std::pair<uint32_t, const char*>> items)
    {
        for (const auto& item : items)
            itemRegister.Add(item.first, QString::fromLatin1(item.second));
        // The provider only points at the fixture's register, so a test may change itemRegister
        // later and the editors see the change.
        provider.itemRegister = &itemRegister;
    }
    TListRegister itemRegister;
};

// Writes each line as "caption=ID", so that one comparison covers the texts, the IDs and their
// order.
QStringList Lines(TQuorRadioGroup* group)
{
    QStringList lines;
    for (int i = 0; i < group->count(); ++i)
        lines << QStringLiteral("%1=%2").arg(group->itemText(i)).arg(group->itemData(i).toInt());
    return lines;
}

} // namespace

// The radio button.

TEST_F(ChoiceEditors, TheDataTextNamesThePropertyAndTheValueOfTheButton)
{
    AddProperty<quint32>("Mode", PD::VT_UI4, 0u, 10u, {0, 1, 2});
    SelectOnly({0});
    const struct
    {
        // The text before the comma names the property and the number after it is the button's
        // value; blanks around either are dropped.
        const char* data;
        uint32_t value;
    } cases[] = {
        {"Mode,2", 2},
        {" Mode , 2 ", 2},
        // Not a number: the button stands for 0.
        {"Mode,x", 0},
        {"Mode", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        // 3 matches no button here. A stored 2 checks only the buttons for 2, and a stored 0
        // checks "Mode,x" and "Mode", whose value falls back to 0.
        for (uint32_t stored : {0u, 2u, 3u}) {
            SCOPED_TRACE(stored);
            Font(0)->SetPropUInt32(QStringLiteral("Mode"), stored);
            // Each stored value gets a new editor, because an editor reads its button value only
            // once.
            auto* editor = Show<TQuorEdit_RadioButton>("RadioButton", QString::fromLatin1(c.data), "Mode");
            ASSERT_NE(editor, nullptr);
            EXPECT_TRUE(editor->IsShown());
            EXPECT_EQ(editor->GetBoundProperty(), "Mode");
            EXPECT_EQ(editor->GetButtonValue(), c.value);
            EXPECT_EQ(editor->GetButton()->isChecked(), stored == c.value);
        }
    }
}

TEST_F(ChoiceEditors, AClickWritesTheButtonsValueToEverySelectedFontInOneStep)
{
    for (uint32_t i : {0u, 1u, 2u})
        ASSERT_EQ(Font(i)->SetPropUInt32(QStringLiteral("Points"), 12), 1);
    SelectOnly({0, 1, 2});
    // Two editors share one property and differ only in the value they stand for, 24 and 12.
    auto* large = Show<TQuorEdit_RadioButton>("RadioButton", "Points,24", "Large");
    auto* small = Show<TQuorEdit_RadioButton>("RadioButton", "Points,12", "Small");
    EXPECT_TRUE(small->GetButton()->isChecked());
    EXPECT_FALSE(large->GetButton()->isChecked());
    const QStringList before = Steps();
    large->GetButton()->click();
    for (uint32_t i : {0u, 1u, 2u})
        EXPECT_EQ(Font(i)->GetPropUInt32(QStringLiteral("Points")), 24u) << i;
    // Three fonts were written, but the list of steps grew by one: the click is a single step
    // however many fonts are selected.
    EXPECT_EQ(Steps().size(), before.size() + 1);
    EXPECT_EQ(controller->valueTexts.back(), QString());
    // Update() reads the fonts again. The stored 24 no longer equals the 12 of the small button
    // and now equals the 24 of the large one.
    small->Update();
    large->Update();
    EXPECT_FALSE(small->GetButton()->isChecked());
    EXPECT_TRUE(large->GetButton()->isChecked());
    // Showing never writes.
    EXPECT_EQ(Steps().size(), before.size() + 1);
    // A click on the checked button leaves it checked.
    large->GetButton()->click();
    EXPECT_TRUE(large->GetButton()->isChecked());
    EXPECT_EQ(Font(0)->GetPropUInt32(QStringLiteral("Points")), 24u);
    // Takes back the click on the button that was already checked, which wrote 24 over 24. The
    // change from 12 to 24 is the step before it.
    undo->Undo();
    // One undo step takes every font back.
    undo->Undo();
    for (uint32_t i : {0u, 1u, 2u})
        EXPECT_EQ(Font(i)->GetPropUInt32(QStringLiteral("Points")), 12u) << i;
}

TEST_F(ChoiceEditors, AnItemIDButtonWritesTheItemOfItsValue)
{
    Items({{0, "Normal"}, {1, "Bold"}});
    SelectOnly({0, 1});
    for (uint32_t i : {0u, 1u}) {
        ASSERT_NE(Bold(i), nullptr);
        // Both fonts start on item 0, so the button for item 1 has to come up unchecked.
        Bold(i)->SetID(0);
    }
    auto* bold = Show<TQuorEdit_RadioButton>("RadioButton", "fontbold,1", "Bold");
    EXPECT_FALSE(bold->GetButton()->isChecked());
    const QStringList before = Steps();
    // Calls the handler directly, without the widget's click, so the change of the mark is seen
    // only after Update().
    bold->OnButtonClick();
    EXPECT_EQ(Bold(0)->GetID(), 1u);
    EXPECT_EQ(Bold(1)->GetID(), 1u);
    EXPECT_EQ(Steps().size(), before.size() + 1);
    // For an item ID the controller gets the item's object and not the number. The item with ID 1
    // is the second in the register.
    EXPECT_EQ(controller->valueObjects.back(), itemRegister.providers[1]->AsQuorClass());
    bold->Update();
    EXPECT_TRUE(bold->GetButton()->isChecked());
    // A value without an item writes nothing, and its button stays unchecked.
    auto* missing = Show<TQuorEdit_RadioButton>("RadioButton", "fontbold,7", "Seven");
    // Qt checks a radio button by itself when it is clicked. As nothing is written for ID 7, the
    // editor has to take the mark away again.
    missing->GetButton()->click();
    EXPECT_FALSE(missing->GetButton()->isChecked());
    EXPECT_EQ(Bold(0)->GetID(), 1u);
    EXPECT_EQ(Steps().size(), before.size() + 1);
    // Nor does a property the font does not have.
    auto* absent = Show<TQuorEdit_RadioButton>("RadioButton", "NoSuchProperty,1", "None");
    // The property is missing from the font, so the handler must end without a step.
    absent->OnButtonClick();
    EXPECT_EQ(Steps().size(), before.size() + 1);
}

TEST_F(ChoiceEditors, TheButtonsTextIsPaddedOnlyOnTheFirstDisplay)
{
    AddProperty<quint32>("Mode", PD::VT_UI4, 0u, 10u, {0});
    SelectOnly({0});
    for (const char* caption : {"", "Mono"}) {
        SCOPED_TRACE(caption);
        // Built by hand instead of through Show, so that the caption is set while the button does
        // not exist yet.
        definitions.push_back(std::make_unique<TDefinition>());
        editors.emplace_back(
            CreateEditor(QStringLiteral("RadioButton"), &frame, &host, controller.get(), QStringLiteral("Mode,1")));
        auto* editor = dynamic_cast<TQuorEdit_RadioButton*>(editors.back().get());
        ASSERT_NE(editor, nullptr);
        editor->SetCaption(QString::fromLatin1(caption));
        editor->SetDefinition(definitions.back().get());
        // The editor is displayed only when its property is among those offered, so the list has
        // to name "Mode".
        Bo_ns::TObjectsList offered(nullptr, QStringLiteral("EDC_PropsReq"));
        offered.Add(Bo_ns::TListObject(0, QStringLiteral("Mode")));
        // The first display makes the button.
        ASSERT_TRUE(editor->ActivateIfAllowed(offered));
        // An empty caption gives " No name " and "Mono" gives " Mono ". The blanks belong to the
        // text of the first display.
        const QString shown = QStringLiteral(" %1 ").arg(*caption ? caption : "No name");
        EXPECT_EQ(editor->GetButton()->text(), shown);
        EXPECT_EQ(editor->GetButton()->geometry().topLeft(), QPoint(15, 4));
        EXPECT_GE(editor->GetButton()->width(), QFontMetrics(editor->GetButton()->font()).horizontalAdvance(shown));
        // Later the caption itself.
        editor->SetCaption(QStringLiteral("Stereo"));
        EXPECT_EQ(editor->GetButton()->text(), "Stereo");
    }
    // "LabelSize" is a least width.
    auto* wide = Show<TQuorEdit_RadioButton>("RadioButton", "Mode,1", "M", "$LabelSize:220");
    EXPECT_EQ(wide->GetButton()->width(), 220);
    // QRect::right() is the last column inside the rectangle, so 1 is added to get the edge. A
    // button at x 15 and 220 wide ends at 235, and the control margin follows.
    EXPECT_EQ(wide->GetContentWidth(), wide->GetButton()->geometry().right() + 1 + TQuorEditorBase::kControlMargin);
}

TEST_F(ChoiceEditors, TheValueIsConvertedOnceForTheEditorsLife)
{
    AddProperty<quint32>("Mode", PD::VT_UI4, 0u, 10u, {0}, 4);
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_RadioButton>("RadioButton", "Mode,4", "Four");
    EXPECT_TRUE(editor->IsValueRead());
    EXPECT_TRUE(editor->GetButton()->isChecked());
    // Comes too late: the value was read at the first display, so the button stays at 4. The
    // property still holds 4 as well, which keeps the button checked.
    editor->SetPropertyName(QStringLiteral("Mode,5"));
    editor->Update();
    EXPECT_EQ(editor->GetButtonValue(), 4u);
    EXPECT_TRUE(editor->GetButton()->isChecked());
}

TEST_F(ChoiceEditors, BothRadioEditorsAreOfferedByTheirBoundProperty)
{
    Bo_ns::TObjectsList offered(nullptr, QStringLiteral("EDC_PropsReq"));
    // Offered in capitals on purpose. Names match without regard to case and surrounding blanks,
    // but only as a whole: "Mod" does not match "MODE".
    offered.Add(Bo_ns::TListObject(0, QStringLiteral("MODE")));
    const struct
    {
        const char* kind;
        const char* data;
        bool offered;
    } cases[] = {
        {"RadioButton", "Mode,2", true},
        {"RadioButton", " mode ", true},
        {"RadioButton", "Mod,2", false},
        {"RadioGroup", "Mode,SourceIDs", true},
        {"RadioGroup", "Other", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.data);
        std::unique_ptr<TQuorEditorBase> editor(
            CreateEditor(QString::fromLatin1(c.kind), &frame, &host, controller.get(), QString::fromLatin1(c.data)));
        EXPECT_EQ(editor->IsNameInList(QString::fromLatin1(c.data), offered), c.offered);
        // The same data without a controller. Even a name that is on the list is then refused.
        std::unique_ptr<TQuorEditorBase> alone(
            CreateEditor(QString::fromLatin1(c.kind), &frame, &host, nullptr, QString::fromLatin1(c.data)));
        EXPECT_FALSE(alone->IsNameInList(QString::fromLatin1(c.data), offered));
    }
}

// The radio group.

TEST_F(ChoiceEditors, TheGroupListsTheCandidatesAndChecksTheCurrentOne)
{
    Items({{0, "Normal"}, {1, "Bold"}});
    SelectOnly({0});
    // Item 1 is the second line, so the group has to check index 1.
    Bold(0)->SetID(1);
    auto* editor = Show<TQuorEdit_RadioGroup>("RadioGroup", "fontbold", "Weight");
    ASSERT_NE(editor, nullptr);
    TQuorRadioGroup* group = editor->GetGroup();
    EXPECT_EQ(Lines(group), QStringList({"Normal=0", "Bold=1"}));
    EXPECT_EQ(group->currentIndex(), 1);
    EXPECT_EQ(group->title(), " Weight ");
    EXPECT_EQ(group->y(), 5);
    // The height follows from the number of lines, here two.
    EXPECT_EQ(group->height(), 2 * TQuorEdit_RadioGroup::kLineHeight);
    // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the group's y of 5
    // plus its height.
    EXPECT_EQ(editor->GetContentHeight(), group->geometry().bottom() + 1);
    // The group spans the panel once laid out.
    EXPECT_EQ(group->width(), editor->GetPanel()->width());
    // Changed behind the editor's back; the checked line follows at the next Update().
    Bold(0)->SetID(0);
    editor->Update();
    EXPECT_EQ(group->currentIndex(), 0);
}

TEST_F(ChoiceEditors, RefillingKeepsTheLinesInPlaceAndUnchecksAValueNotListed)
{
    Items({{0, "A"}, {1, "B"}, {2, "C"}, {3, "D"}, {4, "E"}});
    SelectOnly({0});
    Bold(0)->SetID(1);
    // The filling function needs no editor, so it is tried here on a group of its own.
    TQuorRadioGroup group;
    FillRadioGroupItemIDRef(&group, Font(0), &provider, QStringLiteral("fontbold"));
    ASSERT_EQ(group.count(), 5);
    // Kept to show later that a refill changes the existing buttons instead of making new ones.
    QRadioButton* first = group.button(0);
    EXPECT_EQ(group.currentIndex(), 1);
    // The register holds items and captions in two lists that belong together by position, so both
    // are shortened alike. Items 0, 1 and 2 remain, and removing the one at position 1 leaves IDs
    // 0 and 2.
    itemRegister.providers.resize(3);
    itemRegister.captions = QStringList({"X", "Y", "Z"});
    // The current item (1) is gone from the register: nothing is checked.
    itemRegister.providers.erase(itemRegister.providers.begin() + 1);
    itemRegister.captions.removeAt(1);
    FillRadioGroupItemIDRef(&group, Font(0), &provider, QStringLiteral("fontbold"));
    EXPECT_EQ(Lines(&group), QStringList({"X=0", "Z=2"}));
    // The same button as before the refill, now with the text "X" instead of "A".
    EXPECT_EQ(group.button(0), first);
    // The font still refers to item 1, which no line stands for. -1 means that no button is
    // checked, so a neighbouring line is not shown as the value.
    EXPECT_EQ(group.currentIndex(), -1);
    // Without a reference there are no candidates.
    FillRadioGroupItemIDRef(&group, Font(0), &provider, QStringLiteral("Label"));
    EXPECT_EQ(group.count(), 0);
}

TEST_F(ChoiceEditors, ATypeNameSizesTheGroupByItsSchema)
{
    Items({{0, "Normal"}, {1, "Bold"}, {2, "Heavy"}, {3, "Black"}});
    SelectOnly({0});
    const struct
    {
        const char* data;
        // A negative height marks the cases in which the group must not be filled.
        int height;
    } cases[] = {
        {"fontbold", 100},
        {"fontbold,KR5_RES_PICTURE", 100},
        // Unknown, or not an item-ID type: the group is left as it was made.
        {"fontbold,NoSuchType", -1},
        {"fontbold,KR5_FILENAME", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        auto* editor = Show<TQuorEdit_RadioGroup>("RadioGroup", QString::fromLatin1(c.data), "Weight");
        TQuorRadioGroup* group = editor->GetGroup();
        // Whatever follows the comma, the bound property is the part before it, even when the type
        // is unknown.
        EXPECT_EQ(editor->GetBoundProperty(), "fontbold");
        if (c.height < 0) {
            // The register has four items, so an empty group shows that the type name stopped the
            // filling.
            EXPECT_EQ(group->count(), 0);
            continue;
        }
        EXPECT_EQ(group->height(), c.height);
        EXPECT_EQ(group->count(), 4);
    }
}

TEST_F(ChoiceEditors, AGroupClickWritesTheLinesItemToEverySelectedFont)
{
    Items({{0, "Normal"}, {1, "Bold"}});
    SelectOnly({0, 1});
    Bold(0)->SetID(0);
    Bold(1)->SetID(0);
    auto* editor = Show<TQuorEdit_RadioGroup>("RadioGroup", "fontbold", "Weight");
    TQuorRadioGroup* group = editor->GetGroup();
    const QStringList before = Steps();
    group->button(1)->click();
    EXPECT_EQ(Bold(0)->GetID(), 1u);
    EXPECT_EQ(Bold(1)->GetID(), 1u);
    EXPECT_EQ(Steps().size(), before.size() + 1);
    EXPECT_EQ(controller->valueObjects.back(), itemRegister.providers[1]->AsQuorClass());
    EXPECT_EQ(controller->valueTexts.back(), QString());
    // Filling the group again writes nothing.
    editor->Update();
    EXPECT_EQ(group->currentIndex(), 1);
    EXPECT_EQ(Steps().size(), before.size() + 1);
    // A line whose item is gone from the register writes nothing; the current line stays checked.
    itemRegister.providers[0]->SetIDValue(9);
    group->button(0)->click();
    EXPECT_EQ(Bold(0)->GetID(), 1u);
    EXPECT_EQ(group->currentIndex(), 1);
    EXPECT_EQ(Steps().size(), before.size() + 1);
    itemRegister.providers[0]->SetIDValue(0);
    // One undo is enough, because the click without an item added no step after the first.
    undo->Undo();
    EXPECT_EQ(Bold(0)->GetID(), 0u);
    EXPECT_EQ(Bold(1)->GetID(), 0u);
}

// The label drop.

TEST_F(ChoiceEditors, TheLabelShowsThePropertyTextMarkedWhenTheFontsDiffer)
{
    Font(0)->SetPropText(QStringLiteral("Label"), QStringLiteral("Studio"));
    Font(1)->SetPropText(QStringLiteral("Label"), QStringLiteral("Stage"));
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_LabelDrop>("LabelDrop", "Label", "Target");
    ASSERT_NE(editor, nullptr);
    QLabel* value = editor->GetValueLabel();
    EXPECT_EQ(value->text(), "Studio");
    EXPECT_EQ(value->geometry(), QRect(0, 8, 150, 22));
    // The editor never makes its own label: the value starts at the left.
    EXPECT_EQ(editor->GetContentWidth(), 150);
    // The two fonts differ, "Studio" and "Stage". The label shows the text of the first selected
    // font and appends the mark to it.
    SelectOnly({0, 1});
    editor->Update();
    EXPECT_EQ(value->text(), "Studio(Not unique!)");
    editor->DoClear();
    EXPECT_EQ(value->text(), "");
    // A label made elsewhere shows the caption, or "No name", and moves the value to 150.
    editor->GetLabel();
    editor->SetCaption(QString());
    EXPECT_EQ(editor->GetLabel()->text(), "No name");
    Relayout(editor);
    EXPECT_EQ(value->x(), 150);
}

TEST_F(ChoiceEditors, TheControllerDecidesOnceOnEnteringAndTakesTheDropOnItsSelection)
{
    SelectOnly({0, 1});
    // The controller's answer to a drag hangs on this bit: set, it accepts; cleared, it refuses.
    controller->FSupportedActions.set(55);
    auto* editor = Show<TQuorEdit_LabelDrop>("LabelDrop", "Label", "Target");
    TQuorEditCtrlDragObject drag(nullptr, nullptr);
    EXPECT_TRUE(editor->OnLabelDragOver(&drag, dsDragEnter));
    EXPECT_EQ(controller->dragOvers, 1);
    // Both selected fonts are targets of the drag, and the drag object has collected the same two.
    EXPECT_EQ(controller->dragTargets, 2);
    EXPECT_EQ(drag.Targets().Size(), 2);
    // Moving over the label and leaving it ask nothing.
    controller->FSupportedActions.reset(55);
    EXPECT_TRUE(editor->OnLabelDragOver(&drag, dsDragMove));
    EXPECT_FALSE(editor->OnLabelDragOver(&drag, dsDragLeave));
    EXPECT_EQ(controller->dragOvers, 1);
    // The drop goes on to the controller although the bit is now cleared: dropping does not ask
    // again either.
    editor->OnLabelDragDrop(&drag);
    ASSERT_EQ(controller->drops.size(), 1u);
    EXPECT_EQ(controller->drops[0], &drag);
    // A new visit asks again, and now the controller refuses.
    EXPECT_FALSE(editor->OnLabelDragOver(&drag, dsDragEnter));
    EXPECT_EQ(controller->dragOvers, 2);
    // The refusal on entering is remembered just as the acceptance was, so the count of questions
    // stays at 2.
    EXPECT_FALSE(editor->OnLabelDragOver(&drag, dsDragMove));
    // Without a drag object nothing is asked.
    EXPECT_FALSE(editor->OnLabelDragOver(nullptr, dsDragEnter));
    EXPECT_EQ(controller->dragOvers, 2);
}

TEST_F(ChoiceEditors, TheLabelsDragEventsCarryOnlyTheProgramsOwnDragObjects)
{
    SelectOnly({0});
    controller->FSupportedActions.set(55);
    auto* editor = Show<TQuorEdit_LabelDrop>("LabelDrop", "Label", "Target");
    QLabel* label = editor->GetValueLabel();
    EXPECT_TRUE(label->acceptDrops());
    TQuorEditCtrlDragObject drag(nullptr, nullptr);
    // Wraps the program's drag object, so the label can get the object back out of a Qt event.
    TQuorDragMimeData own(&drag);
    // Carries only text, as a drag from another program would, and no drag object.
    QMimeData foreign;
    foreign.setText(QStringLiteral("from elsewhere"));
    const QPoint at = label->rect().center();
    // Delivers the event to the label directly and at once, so no real mouse drag is needed and
    // the result can be read on return.
    const auto send = [&](QEvent& event) { QCoreApplication::sendEvent(label, &event); };

    QDragEnterEvent outside(at, Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    send(outside);
    EXPECT_FALSE(outside.isAccepted());
    // Foreign data is turned away by the label itself, before the controller is asked.
    EXPECT_EQ(controller->dragOvers, 0);

    QDragEnterEvent enter(at, Qt::MoveAction, &own, Qt::LeftButton, Qt::NoModifier);
    send(enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::MoveAction, &own, Qt::LeftButton, Qt::NoModifier);
    send(move);
    EXPECT_TRUE(move.isAccepted());
    // Entering asked once; the move was accepted from the remembered answer.
    EXPECT_EQ(controller->dragOvers, 1);
    QDropEvent dropped(QPointF(at), Qt::MoveAction, &own, Qt::LeftButton, Qt::NoModifier);
    send(dropped);
    ASSERT_EQ(controller->drops.size(), 1u);
    // Compares pointers: the controller gets the very object that was wrapped, not a copy of it.
    EXPECT_EQ(controller->drops[0], &drag);
    QDropEvent strange(QPointF(at), Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    send(strange);
    // The foreign drop never reaches the controller, even right after an accepted one.
    EXPECT_EQ(controller->drops.size(), 1u);
}

// The documentation trees.

TEST_F(ChoiceEditors, TheDocumentationTreesNameTheTypesAndOptions)
{
    {
        // The trace holds to the end of its block, so each editor has a block of its own and a
        // failure names only that editor.
        SCOPED_TRACE("RadioButton");
        // The texts are part of what is expected, so changing an editor's documentation means
        // changing them here as well. The radio button is the only one of the three with an
        // option.
        ExpectDocTree(EditorKinds::RadioButton, "ED_RadioButton", {"RadioButton", "Ist ein RadioButton."},
                      {ItemIDDocLine(),
                       {"byte", "Der zweite Parameter vom Typ [BOOL](/ref StaticTypes) gibt an, wann der RadioButton "
                                "gesetzt wird."}},
                      "Unterstüte Options",
                      {{"LabelSize", "Definiert die Größe in Pixeln des Textes vor dem UpDown control."}});
    }
    {
        SCOPED_TRACE("RadioGroup");
        // The empty list at the end says that the group documents no options; the heading before
        // it tells the reader the same.
        ExpectDocTree(EditorKinds::RadioGroup, "ED_RadioGroup",
                      {"RadioGroup", "Ist eine Gruppe von RadioButtons in der immer nur einer ausgewählt werden kann."},
                      {ItemIDDocLine(),
                       {"ItemTypeDef", "Property vom typ [ItemID] (@ref UserdefinedTypes) beschreibt die ItemIDs die "
                                       "gebildet werden können."}},
                      "Zur Zeit nicht unterstützt", {});
    }
    {
        SCOPED_TRACE("LabelDrop");
        ExpectDocTree(EditorKinds::LabelDrop, "ED_LabelDrop",
                      {"LabelDrop", "Dieses Control entspricht einem Label control, welches jedoch zusätzlich "
                                    "Drag&Drop unterstützt."},
                      {ItemIDDocLine()}, "Zur Zeit nicht unterstützt", {});
    }
}
