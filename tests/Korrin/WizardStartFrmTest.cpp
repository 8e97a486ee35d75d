/*
 * Drives the wizard's start form through its own widgets: a test clicks a fader number and a
 * module button, then reads the Continue button's state, the dialog result and the two getters.
 * Both choices are needed before Continue is enabled, and the getters stay at 0 unless the form
 * was confirmed with both made. A further test checks captions and layout on a form that is never
 * shown, and the last saves pictures of the start form and the about box, which needs an X server.
 */
#include "TWizardStartFrm.h"

#include "TKRMainForm.h"
#include "TWizAboutFrm.h"
#include "TempRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Finds the button by its exact caption, so the tests do not depend on button ids. Gives null when
// no caption matches, and most callers click the result unchecked, so a changed caption must be
// changed here in the tests too.
QAbstractButton* FaderItem(TWizardStartFrm& form, const char* text)
{
    for (QAbstractButton* button : form.rgFaderNumberItems->buttons())
        if (button->text() == QLatin1StringView(text))
            return button;
    return nullptr;
}

} // namespace

TEST(WizardStartFrm, TheChoicesGiveTheFaderCountAndModuleType)
{
    struct Case
    {
        const char* faders;
        // The last click wins: "61-2167" and then "61-2163" must give type 2163.
        std::vector<const char*> modules; // clicked in this order
        int count;
        int type;
    };
    const Case cases[] = {
        {"12 Fader", {"61-2167"}, 12, 2167},
        {"4 Fader", {"61-2163"}, 4, 2163},
        {"8 Fader", {"61-2167", "61-2163"}, 8, 2163},
        {"16 Fader", {"61-2163", "61-2167"}, 16, 2167},
    };
    for (const Case& c : cases)
    {
        TWizardStartFrm form;
        form.show();
        // Stops the test here, as the next line would click through a null pointer.
        ASSERT_NE(FaderItem(form, c.faders), nullptr) << c.faders;
        FaderItem(form, c.faders)->click();
        // The name is compared with the caption of one button only; any other text clicks the
        // second one.
        for (const char* module : c.modules)
            (QLatin1StringView(module) == form.rb61x2162->text() ? form.rb61x2162 : form.rb61x2166)->click();
        // The two module buttons sit in different panels and still exclude each other.
        EXPECT_NE(form.rb61x2162->isChecked(), form.rb61x2166->isChecked()) << c.faders;
        // click() does nothing on a disabled button, so the checks after it would fail without
        // showing the cause.
        ASSERT_TRUE(form.btnContinue->isEnabled()) << c.faders;
        form.btnContinue->click();
        EXPECT_EQ(form.result(), 1) << c.faders;
        EXPECT_EQ(form.GetFaderCount(), c.count) << c.faders;
        EXPECT_EQ(form.GetFaderType(), c.type) << c.faders;
    }
}

TEST(WizardStartFrm, ContinueWaitsForBothAModuleAndANumber)
{
    // Either choice may come first; one alone must leave Continue disabled.
    for (const bool numberFirst : {true, false})
    {
        TWizardStartFrm form;
        form.show();
        // A button group answers -1 while none of its buttons is checked.
        EXPECT_EQ(form.rgFaderNumberItems->checkedId(), -1);
        EXPECT_FALSE(form.btnContinue->isEnabled());
        if (numberFirst)
            FaderItem(form, "8 Fader")->click();
        else
            form.rb61x2166->click();
        EXPECT_FALSE(form.btnContinue->isEnabled()) << numberFirst;
        if (numberFirst)
            form.rb61x2166->click();
        else
            FaderItem(form, "8 Fader")->click();
        EXPECT_TRUE(form.btnContinue->isEnabled()) << numberFirst;
    }
}

TEST(WizardStartFrm, CancelAndAHalfChoiceLeaveTheAnswersUnset)
{
    TWizardStartFrm cancelled;
    cancelled.show();
    FaderItem(cancelled, "12 Fader")->click();
    cancelled.rb61x2162->click();
    cancelled.btnCancel->click();
    // Both choices were made here, yet Cancel ends with 2 and hands out neither.
    EXPECT_EQ(cancelled.result(), 2);
    EXPECT_EQ(cancelled.GetFaderCount(), 0);
    EXPECT_EQ(cancelled.GetFaderType(), 0);

    // Confirming without a module does not close the form with a count but no type.
    TWizardStartFrm half;
    half.show();
    FaderItem(half, "12 Fader")->click();
    // Called directly, because the button is still disabled with only a number chosen and a click
    // would not reach the handler.
    half.btnContinueClick();
    EXPECT_TRUE(half.isVisible());
    EXPECT_EQ(half.GetFaderCount(), 0);
    EXPECT_EQ(half.GetFaderType(), 0);
}

TEST(WizardStartFrm, CaptionsAndLayout)
{
    TWizardStartFrm form;
    EXPECT_EQ(form.windowTitle(), "KV Config - Start");
    EXPECT_EQ(form.size(), QSize(394, 535));
    EXPECT_EQ(form.gbFaderModule->title(), "Select KV Fader Module Type");
    EXPECT_EQ(form.rgFaderNumber->title(), "Select Number of Faders ");
    // The ids 0 to 3 must follow the order of the captions, from 4 to 16 faders.
    QStringList items;
    for (int id = 0; id < 4; ++id)
        items << form.rgFaderNumberItems->button(id)->text();
    EXPECT_EQ(items, (QStringList{"4 Fader", "8 Fader", "12 Fader", "16 Fader"}));
    EXPECT_EQ(form.rb61x2162->parentWidget(), form.PicPanel2162);
    EXPECT_EQ(form.rb61x2166->parentWidget(), form.PicPanel2166);
    EXPECT_EQ(form.btnContinue->text(), "Continue");
    EXPECT_TRUE(form.btnContinue->isDefault());
    EXPECT_EQ(form.btnCancel->text(), "Cancel");
}

// The about box with the program's title and the start form over the started main window.
TEST(StartFormsScreenshot, AboutAndWizardStartOverTheMainWindow)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    TempRegistry registry;
    TKRMainForm main;
    main.StartKorrin();
    QFont fixed(QStringLiteral("DejaVu Sans"));
    fixed.setPixelSize(11);
    main.setFont(fixed);
    main.show();
    QApplication::processEvents();

    // Declared outside the blocks so that the pictures outlive the forms they are taken from.
    QImage aboutShot, startShot;
    {
        // Each form is gone before the main window stops, as its caller frees it.
        TWizAboutFrm about(&main, TKRMainForm::ApplicationTitle());
        about.ProgramVersion = [] { return 0x03040506u; };
        about.show();
        QApplication::processEvents();
        EXPECT_EQ(about.TitleText(), "OSTREL Plemora Wizard");
        aboutShot = about.grab().toImage();
    }
    {
        TWizardStartFrm start(&main);
        start.show();
        FaderItem(start, "12 Fader")->click();
        start.rb61x2166->click();
        QApplication::processEvents();
        startShot = start.grab().toImage();
    }
    // Comes before the assertions, since a failing one leaves the test at once and the main window
    // would not be stopped.
    main.StopKorrin();
    ASSERT_FALSE(aboutShot.isNull());
    ASSERT_FALSE(startShot.isNull());
    // The relative names put both pictures in the current working directory.
    aboutShot.save(QStringLiteral("plemora-about.png"));
    startShot.save(QStringLiteral("plemora-wizardstart.png"));
}
