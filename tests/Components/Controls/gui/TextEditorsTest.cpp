// The text-field editor over the seed project's fonts: the value check's colours, what Enter and
// leaving the field write (one undo step, every selected font), a selection whose texts differ,
// the width and password options.
#include "EditorTestSupport.h"

#include "TQuorEdit_Button.h"
#include "TQuorEdit_InfoIcon.h"
#include "TQuorEdit_InfoText.h"
#include "TQuorEdit_Label.h"
#include "TQuorPanel.h"
#include "TEditorEventFilter.h"

#include "Colortools.h"
#include "TQuorAppBase.h"
#include "IQuorLanguageProvider.h"
#include "ListObject.h"
#include "Password.h"
#include "PropertyDescShared.h"
#include "WebConfig.h"
#include "ttyp.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace edtest;

namespace {

// Knows one text ID; any other ID translates to itself, as the text database does.
class TLanguage final : public Hwinfo_ns::IQuorLanguageProvider
{
public:
    // Notes the second argument of each call, so that the info text test can check afterwards that
    // it was empty every time.
    QString TranslateWithWildcard(const QString& key, const QString& part) override
    {
        parts << part;
        return key == "TXT_HINT" ? QStringLiteral("Fonts are shared by every console.") : key;
    }
    QStringList parts;
};

// Stands in as the application object with a scale factor of 1.5; the button test creates one to
// see its sizes scaled.
class ScaledApp : public Quorapp::TQuorAppBase
{
public:
    double GetScaleFactor() override { return 1.5; }
};

class TextEditors : public EditorTest
{
protected:
    // Reads the stored label through the font, bypassing the field, so a test can tell typed text
    // from written text.
    QString Label(uint32_t index) { return Font(index)->GetPropertyText(QStringLiteral("Label"), nullptr, QString()); }
};

} // namespace

TEST(TextValueCheck, NumbersMustFitTheirTypeAndItsLimits)
{
    // A 32-bit integer type limited to -10 through 10. The ends belong to the range: "-10" passes,
    // while "11" fails although it fits 32 bits.
    Bo_ns::ttyp limited(Bo_ns::TQuorPropertyData::VT_I4, qint32(0), qint32(-10), qint32(10));
    limited.HasLimits = 1;
    const struct
    {
        // A null type is a case of its own: with no type to check against, even "1" is invalid.
        const Bo_ns::ttyp* type;
        const char* text;
        bool valid;
    } cases[] = {
        {Bo_ns::ttypUInt8(), "25", true},      {Bo_ns::ttypUInt8(), "256", false},
        {Bo_ns::ttypUInt8(), "-1", false},     {Bo_ns::ttypUInt8(), "2x", false},
        {Bo_ns::ttypUInt8(), "", false},       {Bo_ns::ttypInt16(), "-32768", true},
        {Bo_ns::ttypInt16(), "32768", false},  {Bo_ns::ttypUInt32(), "4294967295", true},
        {Bo_ns::ttypUInt32(), "4294967296", false}, {&limited, "-10", true},
        {&limited, "11", false},               {Bo_ns::ttypDouble(), "2.5", true},
        {Bo_ns::ttypDouble(), "2,5", false},   {Bo_ns::ttypString127(), "any text", true},
        {nullptr, "1", false},
    };
    // The number cases sit at the edges: 256 is one too many for 8 unsigned bits, 32768 one too
    // many for 16 signed ones. Empty text and trailing characters such as "2x" are no numbers, and
    // a double takes a point, not a comma.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TQuorEdit_Label::IsValidValueText(c.type, QString::fromLatin1(c.text)), c.valid);
    }
}

TEST_F(TextEditors, TypingShowsLightGreenOrLightRedAndEnterWritesOnce)
{
    // A known start value: the digits typed below extend this 10.
    ASSERT_EQ(Font(0)->SetPropUInt32(QStringLiteral("Points"), 10), 1);
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_Label>("LabelEdit", "Points", "Font Size");
    ASSERT_NE(editor, nullptr);
    QLineEdit* edit = editor->GetTextEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "10");
    // A copy of the undo steps; later comparisons with it show whether a key press has written
    // anything.
    const QStringList before = Steps();
    // Enter without a change writes nothing.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Steps(), before);
    // The cursor goes to the end, so "x" makes "10x", which is no number. Backspace and "5" then
    // turn it into "105", which is valid again.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "x");
    EXPECT_EQ(EditBackground(edit), TQuorEdit_Label::kInvalidColor);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, "5");
    EXPECT_EQ(edit->text(), "105");
    EXPECT_EQ(EditBackground(edit), TQuorEdit_Label::kValidColor);
    // Compares the palette with the literal colour, so a changed kValidColor constant would be
    // noticed here too.
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0xC2, 0xFF, 0xDD));
    // Typing alone stores nothing: the field shows 105 while the font still has 10.
    EXPECT_EQ(Font(0)->GetPropUInt32(QStringLiteral("Points")), 10u);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Font(0)->GetPropUInt32(QStringLiteral("Points")), 105u);
    EXPECT_EQ(Steps().size(), before.size() + 1);
    // Writing ends the check's colouring and clears the modified state, which is why the second
    // Enter below adds no further undo step.
    EXPECT_EQ(EditBackground(edit), Quorpaint_ns::clWindow);
    EXPECT_FALSE(editor->IsModified());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Steps().size(), before.size() + 1);
}

TEST_F(TextEditors, TheLabelTypedAndEnteredIsOneUndoStepNamedAfterTheFont)
{
    Unfix({0});
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_Label>("LabelEdit", "Label", "Label:");
    QLineEdit* edit = editor->GetTextEdit();
    ASSERT_NE(edit, nullptr);
    const QString old = Label(0);
    EXPECT_EQ(edit->text(), old);
    // Selecting everything first makes the typed text replace the old label instead of extending
    // it.
    edit->selectAll();
    QTest::keyClicks(edit, "Studio");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Label(0), "Studio");
    ASSERT_FALSE(Steps().isEmpty());
    // The newest step stands at the front, and its name carries the new label, not the one the
    // font had before.
    EXPECT_EQ(Steps().front(), "Set Font 'Studio'");
    // A single Undo must bring the old label back, so the whole typed word counts as one change
    // and not as one step per character.
    undo->Undo();
    EXPECT_EQ(Label(0), old);
}

TEST_F(TextEditors, LeavingTheFieldWritesOnlyAfterAChange)
{
    QWidget other;
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_Label>("LabelEdit", "Label", "Label:");
    QLineEdit* edit = editor->GetTextEdit();
    const QStringList before = Steps();
    // Calls the exit handler directly on an untouched field: leaving without a change must add no
    // undo step.
    editor->OnEditExit(edit);
    EXPECT_EQ(Steps(), before);
    edit->selectAll();
    QTest::keyClicks(edit, "Lobby");
    editor->OnEditExit(&other); // no edit field: nothing
    EXPECT_NE(Label(0), "Lobby");
    // The event is sent straight to the field, so the test does not depend on the window really
    // having the focus.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(edit, &out);
    EXPECT_EQ(Label(0), "Lobby");
    EXPECT_EQ(Steps().size(), before.size() + 1);
    // Leaving a second time finds no new change, because the first exit has already written it;
    // the count stays at one step more than before.
    QCoreApplication::sendEvent(edit, &out);
    EXPECT_EQ(Steps().size(), before.size() + 1);
}

// Escape takes the typed text back: the field shows the stored label again, and neither leaving
// it nor Enter writes anything. An Escape with nothing typed is the window's, as before.
TEST_F(TextEditors, EscapeTakesTheTypedTextBack)
{
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_Label>("LabelEdit", "Label", "Label:");
    QLineEdit* edit = editor->GetTextEdit();
    ASSERT_NE(edit, nullptr);
    int escapesAround = 0;
    // Counts the Escape presses that reach the field's parent. Qt passes a key event on to the
    // parent widget when the field does not accept it, so the count tells whether the field has
    // used the key. Returning false lets the event go on its way.
    TEditorEventFilter around([&escapesAround](QObject*, QEvent* event) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            ++escapesAround;
        return false;
    });
    edit->parentWidget()->installEventFilter(&around);
    const QString old = Label(0);
    const QStringList before = Steps();

    edit->selectAll();
    QTest::keyClicks(edit, "Lobby");
    ASSERT_EQ(edit->text(), "Lobby");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), old);
    EXPECT_FALSE(editor->IsModified());
    EXPECT_EQ(EditBackground(edit), Quorpaint_ns::clWindow);
    EXPECT_EQ(escapesAround, 0) << "the Escape that took the text back is the field's";
    // After Escape both ways of writing, losing the focus and Enter, must find an unmodified field
    // and leave the font and the undo list as they were.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(edit, &out);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Label(0), old);
    EXPECT_EQ(Steps(), before);

    // The text is already the stored one, so this Escape is not used by the field and reaches the
    // parent: the count goes from 0 to 1.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(escapesAround, 1);
    EXPECT_EQ(Steps(), before);
    edit->parentWidget()->removeEventFilter(&around);
}

TEST_F(TextEditors, DifferingTextsAreMarkedAndEnterWritesEverySelectedFont)
{
    // Two different values are needed to get the mark; the first selected font supplies the text
    // in front of it.
    ASSERT_EQ(Font(0)->SetPropText(QStringLiteral("Type"), QStringLiteral("Alpha")), 1);
    ASSERT_EQ(Font(1)->SetPropText(QStringLiteral("Type"), QStringLiteral("Bravo")), 1);
    SelectOnly({0, 1});
    auto* editor = Show<TQuorEdit_Label>("LabelEdit", "Type", "Type:");
    QLineEdit* edit = editor->GetTextEdit();
    EXPECT_EQ(edit->text(), "Alpha(Not unique!)");
    // The "(Not unique!)" mark is part of the field's text, so it has to be selected and typed
    // over along with "Alpha".
    edit->selectAll();
    QTest::keyClicks(edit, "Both");
    QTest::keyClick(edit, Qt::Key_Return);
    for (uint32_t i : {0u, 1u})
        EXPECT_EQ(Font(i)->GetPropertyText(QStringLiteral("Type"), nullptr, QString()), "Both") << i;
    // Both fonts now agree, so the field shows the plain text without the mark.
    EXPECT_EQ(edit->text(), "Both");
}

TEST_F(TextEditors, WidthAndPositionFollowTheOptionsAndTheLabel)
{
    SelectOnly({0});
    // With a caption the field starts at 150, and with an empty one at 0. The width is 150 unless
    // $Width names another, and that option leaves the position alone.
    const struct
    {
        const char* caption;
        const char* options;
        int left;
        int width;
    } cases[] = {
        {"Label:", "", 150, 150},
        {"Label:", "$Width:220", 150, 220},
        {"", "", 0, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        auto* editor = Show<TQuorEdit_Label>("LabelEdit", "Label", QString::fromLatin1(c.caption),
                                             QString::fromLatin1(c.options));
        QLineEdit* edit = editor->GetTextEdit();
        EXPECT_EQ(edit->x(), c.left);
        EXPECT_EQ(edit->width(), c.width);
        // The positions above are relative to the editor's panel, since the panel is the field's
        // parent.
        EXPECT_EQ(edit->parentWidget(), editor->GetPanel());
    }
}

TEST_F(TextEditors, OnePasswordCharacterStartsEmptyAndMasked)
{
    ASSERT_EQ(Font(0)->SetPropText(QStringLiteral("Label"), QStringLiteral("Alpha")), 1);
    SelectOnly({0});
    // Password mode needs exactly one character between the quotes: '*' switches it on, while '**'
    // leaves an ordinary field that shows the label.
    const struct
    {
        const char* options;
        bool password;
    } cases[] = {{"$PwdChar:'*'", true}, {"$PwdChar:'**'", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        auto* editor = Show<TQuorEdit_Label>("LabelEdit", "Label", "Label:", QString::fromLatin1(c.options));
        EXPECT_EQ(editor->IsPasswordMode(), c.password);
        QLineEdit* edit = editor->GetTextEdit();
        EXPECT_EQ(edit->echoMode(), c.password ? QLineEdit::Password : QLineEdit::Normal);
        // A label is no password: in password mode the field shows nothing of it.
        EXPECT_EQ(edit->text().isEmpty(), c.password);
    }
}

// A password field shows that a password is set: the stored value, masked. What the user types
// replaces it and is written as the new password; nothing of the shown value goes into it.
TEST_F(TextEditors, APasswordFieldShowsThatOneIsSetAndATypedOneReplacesIt)
{
    // A list of its own outside the project's fonts, holding one web configuration, because the
    // fonts offer no password to edit.
    Krd_ns::TKRObjectVec configs(&Krd_ns::TWebConfig::ClassID, nullptr, 99, u"WebConfig", 0);
    auto* config = dynamic_cast<Krd_ns::TWebConfig*>(configs.InsertNew(Bo_ns::BO_END_POS));
    ASSERT_NE(config, nullptr);
    ASSERT_NE(config->GetPassword(), nullptr);
    config->GetPassword()->SetPassword(QStringLiteral("secret"));
    // The field is compared with this hash text, not with "secret": the mask covers the stored
    // form, and the plain password never appears in it.
    const QString stored = config->GetPassword()->GetHashText();
    ASSERT_FALSE(stored.isEmpty());
    // From here on index 0 means the web configuration, no longer the first font.
    controller->SetContext(&configs, true, nullptr);
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_Label>("LabelEdit", "Password", "Password:", "$PwdChar:'*'");
    ASSERT_NE(editor, nullptr);
    QLineEdit* edit = editor->GetTextEdit();
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit->text(), stored);

    host.show();
    edit->setFocus();
    // Puts the cursor at the end with nothing selected. An ordinary field would now append "new"
    // to the shown text, so the replacement checked below has to come from the editor itself.
    edit->end(false);
    QTest::keyClicks(edit, "new");
    EXPECT_EQ(edit->text(), QStringLiteral("new")) << "the typed text replaced the shown one";
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(config->GetPassword()->CheckPassword(QStringLiteral("new")));
    // Guards against the shown hash text and the typed characters being joined into one password.
    EXPECT_FALSE(config->GetPassword()->CheckPassword(stored + QStringLiteral("new")));
    // The list is a local object, so the controller goes back to the fonts before the list is
    // destroyed at the end of the test.
    controller->SetContext(fonts->GetBlockObject(), true, nullptr);
}

// The info text, icon and button.

TEST_F(TextEditors, AnInfoTextShowsTheTranslatedIDOrTheOfferedPropertysText)
{
    TLanguage language;
    provider.language = &language;
    ASSERT_EQ(Font(0)->SetPropText(QStringLiteral("Type"), QStringLiteral("Courier")), 1);
    SelectOnly({0});
    // The same data string can be a text ID or a property name. "TXT_HINT" has a translation,
    // "TXT_UNKNOWN" comes back as itself, and "Type" is an offered property, so the font's own
    // value is shown.
    const struct
    {
        const char* data;
        const char* options;
        const char* shown;
        int width;
        bool fiveLines;
    } cases[] = {
        {"TXT_HINT", "", "Fonts are shared by every console.", 250, true},
        {"TXT_UNKNOWN", "$Width:320", "TXT_UNKNOWN", 320, true},
        {"Type", "", "Courier", 250, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        auto* definition = new TDefinition;
        // The raw pointers of definition and editor both go into the fixture's lists; nothing in
        // this test deletes them.
        definitions.emplace_back(definition);
        definition->SetPropText(QStringLiteral("Options"), QString::fromLatin1(c.options));
        definition->SetPropInt8(QStringLiteral("Align"), 1);
        auto* editor = dynamic_cast<TQuorEdit_InfoText*>(
            CreateEditor(QStringLiteral("InfoText"), &frame, &host, controller.get(), QString::fromLatin1(c.data)));
        ASSERT_NE(editor, nullptr);
        editors.emplace_back(editor);
        editor->SetCaption(QStringLiteral("Hint"));
        editor->SetDefinition(definition);
        // Only "Type" is offered as a property, which is what separates the third case from the
        // two text IDs.
        Bo_ns::TObjectsList offered(nullptr, QStringLiteral("EDC_PropsReq"));
        offered.Add(Bo_ns::TListObject(0, QStringLiteral("Type")));
        // The editor has to be activated, laid out and updated, in this order, before its text and
        // geometry are read below.
        ASSERT_TRUE(editor->ActivateIfAllowed(offered));
        editor->ResetLayout();
        editor->Update();
        editor->EndUpdate();
        QLabel* text = editor->GetTextLabel();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), QString::fromLatin1(c.shown));
        EXPECT_TRUE(text->wordWrap());
        EXPECT_EQ(text->width(), c.width);
        QLabel* label = editor->GetLabel();
        // The text starts 20 pixels right of the label but never left of 150: a label ending at
        // 100 gives 150, one ending at 140 gives 160.
        EXPECT_EQ(text->x(), std::max(label->x() + label->width() + 20, 150));
        EXPECT_EQ(text->y(), label->y());
        // The height of five text lines is checked only for the translated texts; for the
        // property's text no height is laid down here.
        if (c.fiveLines) {
            EXPECT_EQ(text->height(), 5 * QFontMetrics(text->font()).height());
        }
    }
    // Makes sure that translations were asked for at all; with an empty list the loop below would
    // pass without checking anything.
    ASSERT_FALSE(language.parts.isEmpty());
    for (const QString& part : language.parts)
        EXPECT_TRUE(part.isEmpty());
    // Without a data-source controller an info text is never shown.
    std::unique_ptr<TQuorEditorBase> alone(CreateEditor(QStringLiteral("InfoText"), &frame, &host, nullptr,
                                                        QStringLiteral("TXT_HINT")));
    Bo_ns::TObjectsList offered(nullptr, QStringLiteral("EDC_PropsReq"));
    EXPECT_FALSE(alone->IsNameInList(QStringLiteral("TXT_HINT"), offered));
}

TEST_F(TextEditors, AnIconSitsAtTenWithItsLabelCentredBesideAndAMissingOneShowsNoImage)
{
    SelectOnly({0});
    const struct
    {
        const char* resource;
        bool found;
    } cases[] = {{"QUOR_BC_BUILD_ACCEPTED", true}, {"NoSuchBitmap", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resource);
        auto* editor = Show<TQuorEdit_InfoIcon>("Icon", QString::fromLatin1(c.resource), "Built");
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->IsShown());
        QLabel* image = editor->GetIconImage();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pixmap().isNull(), !c.found);
        // The expected size is that of the resource image itself, so the icon is shown unscaled.
        // The missing bitmap counts as 0 x 0 and still keeps its place at 10, 10.
        const QSize size = c.found ? QImage(QStringLiteral(":/QUOR_BC_BUILD_ACCEPTED")).size() : QSize(0, 0);
        EXPECT_EQ(image->geometry(), QRect(QPoint(10, 10), size));
        QLabel* label = editor->GetLabel();
        // The label begins 5 pixels right of the image, which starts at 10; with no image that
        // makes 15.
        EXPECT_EQ(label->x(), size.width() + 15);
        // Half the image height plus 10 is the image's middle, and half the label's height is
        // taken off to centre the label on it. An image 32 high and a label 16 high give 16 + 10 -
        // 8 = 18.
        EXPECT_EQ(label->y(), size.height() / 2 + 10 - label->height() / 2);
        EXPECT_EQ(label->text(), "Built");
    }
    // No resource named: not shown.
    Bo_ns::TObjectsList offered(nullptr, QStringLiteral("EDC_PropsReq"));
    std::unique_ptr<TQuorEditorBase> empty(CreateEditor(QStringLiteral("Icon"), &frame, &host, controller.get(), QString()));
    EXPECT_FALSE(empty->IsNameInList(QString(), offered));
}

TEST_F(TextEditors, AButtonSendsItsMessageOnEveryClickAndIsScaled)
{
    // Created before the editor, so that the scale factor is already in force when the button gets
    // its size.
    ScaledApp app;
    SelectOnly({0});
    // The three numbers in the options come back unchanged as the parts of each message checked
    // below.
    auto* editor = Show<TQuorEdit_Button>("Button", "", "Refresh", "$MSGID:4711, $WPARAM:7, $LPARAM:9");
    ASSERT_NE(editor, nullptr);
    QPushButton* button = editor->GetPushButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Refresh");
    EXPECT_EQ(button->size(), QSize(112, 37)); // 75 x 25 at 1.5, truncated
    EXPECT_EQ(button->y(), 3);
    EXPECT_EQ(button->parentWidget(), editor->GetPanel());
    // Drops whatever was recorded while the editor was set up, so the count below covers the two
    // clicks alone.
    controller->messages.clear();
    button->click();
    button->click();
    ASSERT_EQ(controller->messages.size(), 2u);
    for (const auto& message : controller->messages)
        EXPECT_EQ(message, std::make_tuple(4711u, quintptr(7), intptr_t(9)));
    // Without a data-source controller a click does nothing.
    editor->SetDataSource(nullptr);
    // The count stays at 2, so the click sent nothing, and it did not fail on the null controller
    // either.
    button->click();
    EXPECT_EQ(controller->messages.size(), 2u);
}
