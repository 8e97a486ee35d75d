/*
 * Checks the pop-up form that borrows a frame from its parent, shows it with a row of buttons
 * built from a letter code and hands it back afterwards. A button's caption and result come from
 * the code, its enabled state from the results the frame names. Tests that go through ShowPopup
 * put a function of their own into the static TPopupFrm::ModalRunner; it plays the user and
 * returns the form's result, so no modal loop blocks the run. Elsewhere the form is built
 * directly. The last test hands made-up monitors to EnsureFormOnScreen.
 */
#include "TPopupBaseFrame.h"
#include "TPopupFrm.h"

#include <QFrame>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Quor_ctrls;

namespace {

// A frame naming the results it enables, with a caption of its own.
class TestFrame : public TPopupBaseFrame
{
public:
    explicit TestFrame(QWidget* parent = nullptr) : TPopupBaseFrame(parent) { resize(300, 200); }
    // Adds to the set it is given and clears nothing, so entries already in out stay.
    void GetPopupResults(std::set<int>& out) override { out.insert(results.begin(), results.end()); }
    QString GetPopupCaption() override { return caption; }
    std::set<int> results;
    QString caption;
};

// Runs the pop-up without a modal loop.
struct RunnerScope
{
    // The initialiser copies the current runner before the body replaces it; the other way round
    // there would be nothing left to restore.
    explicit RunnerScope(std::function<int(QDialog&)> runner) : saved(TPopupFrm::ModalRunner)
    {
        TPopupFrm::ModalRunner = std::move(runner);
    }
    // Puts the old runner back even when a failed ASSERT leaves the test early. ModalRunner is
    // static, so a runner left behind would serve later tests and could refer to locals that are
    // gone.
    ~RunnerScope() { TPopupFrm::ModalRunner = saved; }
    std::function<int(QDialog&)> saved;
};

} // namespace

TEST(PopupFrm, TheButtonCodeBuildsARightAlignedRow)
{
    struct Case
    {
        const char* code;
        const char* buttons; // caption=result, "*" default, "^" cancel button
    };
    // The mark "!" acts on the letter after it: with L it makes the cancel button, with O the
    // default button, while the C in "!OC" gets neither.
    const Case cases[] = {
        {"!L", "&Close=1^"},
        {"YNC", "&Yes=6 &No=7 &Cancel=2"},
        {"!OC", "&OK=1* &Cancel=2"},
        {"AR", "&Abort=3 &Retry=4"},
        {"L", "&Close=1"},
        {"", ""},
        // A trailing mark makes no button.
        {"Y!", "&Yes=6"},
        {"!", ""},
        // A character that is no letter still yields a button, without caption or result.
        {"X", "=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Declared before the form so that it is destroyed after it: the form gives the frame back
        // when it dies and must still find it alive.
        TestFrame frame;
        TPopupFrm form(nullptr, &frame, QString::fromLatin1(c.code));
        QStringList seen;
        for (QPushButton* button : form.Buttons())
            seen << QStringLiteral("%1=%2%3%4")
                        .arg(button->text())
                        .arg(button->property("ModalResult").toInt())
                        .arg(button->isDefault() ? "*" : "")
                        .arg(button == form.CancelButton() ? "^" : "");
        EXPECT_EQ(seen.join(u' '), QString::fromLatin1(c.buttons));
    }
}

TEST(PopupFrm, ButtonsStand90PixelsApartEnding10InsideTheRightEdge)
{
    TestFrame frame;
    TPopupFrm form(nullptr, &frame, QStringLiteral("YNC"));
    // The client area fits the frame, its margins and the button row.
    EXPECT_EQ(form.width(), 2 * 1 + 3 + 300 + 3);
    EXPECT_EQ(form.height(), 41 + 200);
    const QList<QPushButton*>& buttons = form.Buttons();
    ASSERT_EQ(buttons.size(), 3);
    // Three buttons at a pitch of 90 start at right - 270, right - 180 and right - 90. Each is 80
    // wide, which leaves 10 pixels between neighbours and after the last.
    const int right = form.Panel1()->width();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->size(), QSize(80, 25));
        EXPECT_EQ(buttons[i]->x(), right - (3 - i) * 90);
        // Integer division: 41 / 2 is 20, so the top is at 8 and the 25-pixel button ends at 33.
        EXPECT_EQ(buttons[i]->y(), 41 / 2 - 12);
    }
    EXPECT_EQ(buttons[2]->geometry().right() + 1, right - 10);
    // The row follows the right edge.
    form.resize(form.width() + 40, form.height());
    // Reads the panel's width anew, as right still holds the width from before the resize.
    EXPECT_EQ(buttons[2]->geometry().right() + 1, form.Panel1()->width() - 10);

    TestFrame other;
    TPopupFrm retry(nullptr, &other, QStringLiteral("R"));
    TPopupFrm ok(nullptr, &other, QStringLiteral("O"));
    // The letter decides caption and result but not the place: a lone button lies in the same
    // rectangle for either code.
    EXPECT_EQ(retry.Buttons()[0]->geometry(), ok.Buttons()[0]->geometry());
}

TEST(PopupFrm, OnlyTheResultsTheFrameNamesAreEnabled)
{
    TestFrame frame;
    TPopupFrm form(nullptr, &frame, QStringLiteral("OCN"));
    form.UpdateActions();
    for (QPushButton* button : form.Buttons())
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    // The code "OCN" made buttons with the results 1, 2 and 7, so the first and third become
    // enabled and Cancel stays disabled.
    frame.results = {1, 7};
    // The new set takes effect through this call; changing results alone does not touch the
    // buttons.
    form.UpdateActions();
    EXPECT_TRUE(form.Buttons()[0]->isEnabled());
    EXPECT_FALSE(form.Buttons()[1]->isEnabled());
    EXPECT_TRUE(form.Buttons()[2]->isEnabled());
}

TEST(PopupFrm, EscapeEndsWithCancelOrThroughAnEnabledCancelButton)
{
    struct Case
    {
        const char* code;
        std::set<int> results;
        int expected;
    };
    // Without a cancel button Escape gives 2, even when Yes and No are both enabled. With "!L" the
    // Close button is the cancel button: enabled, it ends the form with its own result 1;
    // disabled, it is passed over and the result is 2 again.
    const Case cases[] = {{"", {}, 2}, {"!L", {1}, 1}, {"!L", {}, 2}, {"YN", {6, 7}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TestFrame frame;
        frame.results = c.results;
        RunnerScope scope([](QDialog& form) {
            auto& popup = static_cast<TPopupFrm&>(form);
            // Escape depends on whether the cancel button is enabled, so the buttons must match
            // the frame's results before the key arrives.
            popup.UpdateActions();
            popup.FormKeyPress(QChar(27));
            return popup.result();
        });
        EXPECT_EQ(frame.ShowPopup(QString::fromLatin1(c.code)), c.expected);
    }
}

TEST(PopupFrm, TheFrameVisitsThePopupAndGoesBackOnEveryPath)
{
    QWidget host;
    // The host owns the frame. QPointer turns null if anything deletes it, which the ASSERTs below
    // rely on.
    QPointer<TestFrame> frame = new TestFrame(&host);
    frame->caption = QStringLiteral("IO configuration");
    QString during;
    {
        RunnerScope scope([&](QDialog& form) {
            auto& popup = static_cast<TPopupFrm&>(form);
            // isVisibleTo asks whether the frame would show once the form does, so the answer does
            // not depend on the runner showing the form.
            during = QStringLiteral("%1|%2|%3")
                         .arg(form.windowTitle())
                         .arg(frame->parentWidget() == popup.TabControl1())
                         .arg(frame->isVisibleTo(&form));
            popup.Buttons()[0]->click();
            return popup.result();
        });
        frame->results = {1};
        EXPECT_EQ(frame->ShowPopup(QStringLiteral("!L")), 1);
    }
    EXPECT_EQ(during, "IO configuration|1|1");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->parentWidget(), &host);
    EXPECT_TRUE(frame->isHidden());

    // A form that dies without closing gives the frame back too, neither deleting it nor leaving
    // it a window of its own.
    auto* form = new TPopupFrm(nullptr, frame, QStringLiteral("O"));
    form->show();
    EXPECT_EQ(frame->window(), form);
    // Deletes the form while the frame is still inside it. Qt deletes the children of a dying
    // widget, so the frame has to be moved back to the host before that point.
    delete form;
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->parentWidget(), &host);
    EXPECT_TRUE(frame->isHidden());

    // A parentless frame stays parentless and hidden.
    TestFrame loose;
    {
        TPopupFrm popup(nullptr, &loose, QStringLiteral("O"));
        popup.show();
        popup.close();
        // Closing without a button counts as cancel. It also empties the button list, so no index
        // into Buttons() is valid afterwards.
        EXPECT_EQ(popup.result(), 2);
        EXPECT_TRUE(popup.Buttons().isEmpty());
    }
    EXPECT_EQ(loose.parentWidget(), nullptr);
    EXPECT_FALSE(loose.isVisible());
}

TEST(PopupFrm, EnsureFormOnScreenCentresOnlyALostUnmaximisedForm)
{
    // Two monitors side by side cover x from 0 to 3199; passing them in keeps the test independent
    // of the real screen.
    const QRect primary(0, 0, 1920, 1080);
    const QList<QRect> monitors = {primary, QRect(1920, 0, 1280, 1024)};
    struct Case
    {
        QPoint at;
        bool maximised;
        QPoint expected;
    };
    // The form is 400 wide, so its inset rectangle spans x + 50 to x + 349. At -349 that is -299
    // to 0 and still meets pixel column 0; at -351 it ends at -2 and misses. Centred on the
    // primary monitor the form lands at (760, 390).
    const Case cases[] = {
        {{100, 100}, false, {100, 100}},
        // Its 50-pixel inset still touches the first monitor.
        {{-349, 100}, false, {-349, 100}},
        // Only the outer 50 pixels would be on screen: centred.
        {{-351, 100}, false, {(1920 - 400) / 2, (1080 - 300) / 2}},
        {{3500, 2000}, false, {(1920 - 400) / 2, (1080 - 300) / 2}},
        // On the second monitor.
        {{2500, 500}, false, {2500, 500}},
        {{3500, 2000}, true, {3500, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y() << " " << c.maximised);
        QWidget form;
        form.resize(400, 300);
        form.move(c.at);
        // A maximised form keeps its position even at (3500, 2000), beyond both monitors.
        if (c.maximised)
            form.setWindowState(Qt::WindowMaximized);
        EnsureFormOnScreen(&form, monitors, primary);
        EXPECT_EQ(form.pos(), c.expected);
    }
}
