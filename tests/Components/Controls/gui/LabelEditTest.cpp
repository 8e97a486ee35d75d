// The label-edit provider on a line edit: the changed colour, Enter and leaving the field rename
// the selection once, Escape restores the text, the character filter, and a field that gets back
// exactly its own behaviour when it is detached.
#include "ControllerTestSupport.h"

#include "ControlTypes.h"
#include "TECLabelEditField.h"
#include "TECLabelEditGUIProvider.h"

#include "CharFilter.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace ectest;
using namespace Bo_ns;

namespace {

// Records the labels its renames carry.
class TRenamingTree : public TTreeController
{
public:
    using TTreeController::TTreeController;
    // Passes every action on to the base class after looking at it, so a rename takes its usual
    // course while the test counts it.
    bool ExecuteAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override
    {
        // The label is read from the parameters before the base class runs the action. Other
        // actions leave the list alone, so its length is the number of renames.
        if (action == 8)
            labels << GetActionParamStr(params, QStringLiteral("LabelText"));
        return TTreeController::ExecuteAction(action, params);
    }
    QStringList labels;
};

// The field's base colour while it holds a change that has not been carried into a rename yet.
const QColor kModified(0xC2, 0xFF, 0xDD);

// Digits are outside this set, so "1" and "2" serve as the refused characters in the tests below.
const TCharFilter kLettersOnly(u"Letters", u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", 3);

// Holds one controller attached to the line edit `edit`, with `other` as the place the focus can
// go to. Each test starts with the text "b", the focus in `edit` and no rename recorded.
class LabelEditTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        RegisterControlTypes();
        TECLabelEditField::Install();
        c = std::make_unique<TRenamingTree>();
        c->root = &root;
        c->Initialize();
        Show(*c);
        layout = new QVBoxLayout(&window);
        edit = new QLineEdit("b", &window);
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        // Qt delivers focus changes only within the active window, so without this wait the focus
        // steps here and in the tests could pass unnoticed.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // As a frame attaches its field.
        c->SetLabelEditControl(edit);
        // The focus goes to `other` first because setFocus() on a field that already has it sends
        // no event. The provider is attached by now, so it sees `edit` gain the focus with "b" in
        // it, the text Escape later restores.
        other->setFocus();
        edit->setFocus();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The controller must go while its field still exists. Members are destroyed in reverse
        // order, so without this the window and its line edits would go first.
        c.reset();
        SetLabelEditFieldMaker({});
        UnregisterControlTypes();
        ControllerTest::TearDown();
    }
    TECLabelEditGUIProvider* provider() { return c->GetLabelEditProvider(); }
    QColor Base() const { return edit->palette().color(QPalette::Base); }
    // The application's palette for this kind of widget, which stays the same when the field's own
    // palette is recoloured.
    QColor Window() const { return QApplication::palette(edit).color(QPalette::Base); }

    std::unique_ptr<TRenamingTree> c;
    QWidget window;
    QVBoxLayout* layout = nullptr;
    QLineEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

} // namespace

TEST_F(LabelEditTest, EveryControllerHasAProviderThatTakesOnlyEditFields)
{
    ASSERT_NE(provider(), nullptr);
    EXPECT_EQ(provider()->SetEditControl(edit), edit);
    QObject plain;
    // An object that is not a line edit is answered with null, and the next attach shows that such
    // a refusal does not block a later one.
    EXPECT_EQ(provider()->SetEditControl(&plain), nullptr);
    EXPECT_EQ(provider()->SetEditControl(edit), edit);
}

TEST_F(LabelEditTest, TypingMarksTheFieldAndEnterRenamesTheSelectionOnce)
{
    // End puts the cursor behind "b" wherever it stood, so "x" makes "bx".
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "x");
    EXPECT_TRUE(provider()->IsModified());
    EXPECT_EQ(Base(), kModified);
    QTest::keyClick(edit, Qt::Key_Return);
    // Comparing with a one-element list checks the text and the number of renames together.
    EXPECT_EQ(c->labels, QStringList{"bx"});
    EXPECT_FALSE(provider()->IsModified());
    EXPECT_EQ(Base(), Window());
    // Without a change neither Enter nor leaving the field renames again.
    QTest::keyClick(edit, Qt::Key_Return);
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(c->labels, QStringList{"bx"});
}

TEST_F(LabelEditTest, LeavingTheFieldAfterAChangeRenamesOnce)
{
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, "new");
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(c->labels, QStringList{"new"});
    // Entering and leaving once more without typing must not add a second entry.
    edit->setFocus();
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(c->labels, QStringList{"new"});
}

TEST_F(LabelEditTest, EscapeRestoresTheTextFromWhenTheFieldGotTheFocus)
{
    edit->selectAll();
    QTest::keyClicks(edit, "changed");
    ASSERT_EQ(edit->text(), "changed");
    // Escape also ends the modified state, so losing the focus afterwards finds nothing to rename.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "b");
    EXPECT_FALSE(provider()->IsModified());
    EXPECT_EQ(Base(), Window());
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(c->labels.isEmpty());
}

TEST_F(LabelEditTest, AFilterDropsTypedCharactersAndFixesPastedOnes)
{
    CapturedControllerLog log;
    provider()->SetCharFilter(&kLettersOnly);
    EXPECT_TRUE(log.has("Installed Char Input Filter 'Letters' for EC(" + c->GetName() + ")"));
    edit->selectAll();
    // The first letter replaces the selected "b", the "1" is dropped, and "ab" is left.
    QTest::keyClicks(edit, "a1b");
    EXPECT_EQ(edit->text(), "ab");
    // A paste brings what the filter would refuse; the rename carries "_" in its place.
    edit->setText("x2y");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(c->labels, QStringList{"x_y"});
}

TEST_F(LabelEditTest, ControlKeysReachTheFieldAndOnlyPasteAndCutMarkIt)
{
    provider()->SetCharFilter(&kLettersOnly);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(provider()->IsModified());
    EXPECT_TRUE(edit->hasSelectedText()); // Ctrl+A did select all
    // The cut relies on the selection made by Ctrl+A above; with nothing selected it would remove
    // nothing.
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(provider()->IsModified());
}

TEST_F(LabelEditTest, ADetachedFieldKeepsOnlyItsOwnBehaviour)
{
    provider()->SetCharFilter(&kLettersOnly);
    // Null detaches the field. The "9" getting through below shows the filter is gone too.
    provider()->SetEditControl(nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "z9");
    EXPECT_EQ(edit->text(), "z9");
    QTest::keyClick(edit, Qt::Key_Return);
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(c->labels.isEmpty());
    EXPECT_FALSE(provider()->IsModified());
    // Attaching another field leaves the first alone too.
    provider()->SetEditControl(other);
    edit->setFocus();
    QTest::keyClicks(edit, "q");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(c->labels.isEmpty());
}

TEST_F(LabelEditTest, TheRenameParametersComeFromTheFrameWhenItAsks)
{
    TQuorEditCtrlDragObject* given = nullptr;
    QObject* field = nullptr;
    // The checks inside the callback would pass silently if it never ran, so it also hands its
    // arguments out through `field` and `given`.
    provider()->SetOnRenameParams([&](TQuorEditControllerBase* controller, QObject* control, TQuorEditCtrlDragObject* params) {
        EXPECT_EQ(controller, c.get());
        field = control;
        given = params;
        SetActionParam<int>(params, QStringLiteral("Extra"), 5);
    });
    QTest::keyClicks(edit, "z");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(field, edit);
    // The pointer is only compared with null: the parameters need not outlive the rename.
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(c->labels.size(), 1);
}
