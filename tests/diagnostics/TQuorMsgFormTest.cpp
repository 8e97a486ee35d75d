/*
 * Checks a modal message form along two paths. PrepareMessage only lays the form out, so captions,
 * labels and positions can be read straight after it; ShowMessageForm blocks in a modal loop until
 * an answer comes. Tests of the second path therefore queue their key presses or clicks with
 * whenShown before the call, and each such script has to end in an answer, or the call would not
 * return. Where time matters, the form takes its clock from a lambda.
 */
#include "OPMHub.h"
#include "TQuorMsgForm.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Quorinfo_ns;

namespace {

QStringList captions(const TQuorMsgForm &form)
{
    QStringList out;
    for (const QPushButton *b : form.Buttons())
        out << b->text();
    return out;
}

// Runs fn once the modal loop of the form has started.
void whenShown(TQuorMsgForm &form, std::function<void()> fn)
{
    // A zero timer fires only when an event loop runs, which here is the modal loop inside
    // ShowMessageForm. If the form is not visible then, fn is skipped.
    QTimer::singleShot(0, &form, [&form, fn] {
        if (form.isVisible())
            fn();
    });
}

} // namespace

TEST(TQuorMsgForm, ButtonsFromAnswerLetters)
{
    struct Case
    {
        // A "!" makes the button of the next letter the default: "OC!A" gives OK, Cancel and Abort
        // with index 2. "M" adds the link but no button, an empty string still gives OK, and "X"
        // makes a button without a caption.
        const char *letters;
        QStringList captions;
        int defaultIndex; // -1: none
        bool link;
    } cases[] = {
        {"!YN", {"&Yes", "&No"}, 0, false},
        {"MO", {"&OK"}, -1, true},
        {"", {"&OK"}, -1, false},
        {"OC!A", {"&OK", "&Cancel", "&Abort"}, 2, false},
        {"RX", {"&Retry", ""}, -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.letters);
        TQuorMsgForm form;
        form.PrepareMessage(3, QStringLiteral("Sure?"), 0x60000001, QString::fromLatin1(c.letters));
        EXPECT_EQ(captions(form), c.captions);
        EXPECT_EQ(form.DefaultButton(),
                  c.defaultIndex < 0 ? nullptr : form.Buttons().at(c.defaultIndex));
        // The form is not shown in this test, so isVisible() would be false for the label in
        // either case; isHidden() tells whether the label itself was hidden.
        EXPECT_EQ(!form.LinkLabel()->isHidden(), c.link);
        if (c.link) {
            EXPECT_EQ(form.LinkLabel()->text(),
                      QStringLiteral("\nClick here to learn more about this message"));
        }
        EXPECT_EQ(form.IconImage()->toolTip(), QStringLiteral("60000001"));
        // Buttons sit side by side, 70 pixels apart, centred on the form.
        for (int i = 1; i < form.Buttons().size(); ++i)
            EXPECT_EQ(form.Buttons().at(i)->x() - form.Buttons().at(i - 1)->x(), 70);
    }
}

TEST(TQuorMsgForm, CaptionsByKind)
{
    struct Case
    {
        int kind;
        const char *caption;
    } cases[] = {{0, "QuorMsgForm (0)"},  {1, "Warning (1)"},     {2, "QuorMsgForm (2)"},
                 {3, "Confirmation (3)"}, {4, "Information (4)"}, {5, "Error (5)"},
                 {6, "QuorMsgForm (6)"},  {7, "QuorMsgForm (7)"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        TQuorMsgForm form;
        // The kind goes into the top three bits of the ID: 3 << 29 is 0x60000000. The unsigned
        // cast keeps kinds 4 to 7 from being shifted into a sign bit.
        form.PrepareMessage(c.kind, QStringLiteral("t"), uint32_t(c.kind) << 29, QString());
        EXPECT_EQ(form.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(form.IconImage()->pixmap().isNull(), !(c.kind == 1 || c.kind == 3 || c.kind == 4 || c.kind == 5));
    }
}

TEST(TQuorMsgForm, EnterAnswersTheDefaultAndEscCancels)
{
    {
        TQuorMsgForm form;
        whenShown(form, [&] { QTest::keyClick(&form, Qt::Key_Return); });
        EXPECT_EQ(form.ShowMessageForm(3, QStringLiteral("Go?"), 0x60000002, QStringLiteral("!YN")), 6);
    }
    {
        TQuorMsgForm form;
        whenShown(form, [&] { QTest::keyClick(&form, Qt::Key_Escape); });
        // Esc answers 2 although this form has no Cancel button.
        EXPECT_EQ(form.ShowMessageForm(3, QStringLiteral("Go?"), 0x60000002, QStringLiteral("!YN")), 2);
    }
    {
        TQuorMsgForm form;
        whenShown(form, [&] { form.Buttons().at(1)->click(); });
        EXPECT_EQ(form.ShowMessageForm(3, QStringLiteral("Go?"), 0x60000002, QStringLiteral("!YN")), 7);
    }
    // An error's single button answers Return without being marked the default; where several
    // buttons have no default, Return chooses none of them.
    {
        TQuorMsgForm form;
        whenShown(form, [&] { QTest::keyClick(&form, Qt::Key_Return); });
        EXPECT_EQ(form.ShowMessageForm(5, QStringLiteral("Failed."), 0xA0000003, QStringLiteral("O")), 1);
    }
    {
        TQuorMsgForm form;
        whenShown(form, [&] {
            QTest::keyClick(&form, Qt::Key_Return);
            // Return leaves the form open here, so Esc has to end the modal loop. Getting 2 and
            // not 6 or 7 shows that Return chose nothing.
            QTest::keyClick(&form, Qt::Key_Escape);
        });
        EXPECT_EQ(form.ShowMessageForm(3, QStringLiteral("Go?"), 0x60000002, QStringLiteral("YN")), 2);
    }
}

TEST(TQuorMsgForm, CtrlCCopiesTheText)
{
    TQuorMsgForm form;
    whenShown(form, [&] {
        QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    form.ShowMessageForm(4, QStringLiteral("copy me"), 0x80000001, QStringLiteral("O"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("copy me"));
}

TEST(TQuorMsgForm, CountdownKeepsButtonsLockedUntilTwoSecondsPastTheDeadline)
{
    // The lambda reads this variable, so assigning to it moves the form's clock. With "T5" the
    // deadline is 10000 + 5000 = 15000.
    qint64 now = 10000;
    TQuorMsgForm form([&now] { return now; });
    form.PrepareMessage(1, QStringLiteral("Read this"), 0x20000001, QStringLiteral("T5O"));
    ASSERT_EQ(form.Buttons().size(), 1);
    QPushButton *ok = form.Buttons().at(0);
    // The lines agree with (15000 - at) / 1000 + 1 in integer arithmetic, which rounds toward
    // zero: 14999 gives 0 + 1, and 15999 gives -999 / 1000 = 0, so 1 again. That is why "1 sec"
    // stands for almost two seconds. At 17000 the result drops below 0, the line goes and the
    // button opens.
    struct Step
    {
        qint64 at;
        bool enabled;
        const char *line; // nullptr: hidden
    } steps[] = {
        {10000, false, "Please, notice the message above! (Continue in 6 sec)"},
        {14999, false, "Please, notice the message above! (Continue in 1 sec)"},
        {15999, false, "Please, notice the message above! (Continue in 1 sec)"},
        {16000, false, "Please, notice the message above! (Continue in 0 sec)"},
        {16999, false, "Please, notice the message above! (Continue in 0 sec)"},
        {17000, true, nullptr},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.at);
        now = s.at;
        // Called by hand, as no event loop runs here to fire a timer.
        form.CountdownTick();
        EXPECT_EQ(ok->isEnabled(), s.enabled);
        EXPECT_EQ(form.CountdownLabel()->isHidden(), s.line == nullptr);
        if (s.line) {
            EXPECT_EQ(form.CountdownLabel()->text(), QString::fromLatin1(s.line));
        }
        EXPECT_EQ(form.CountdownRunning(), s.line != nullptr);
    }
}

TEST(TQuorMsgForm, EscWorksDuringTheCountdown)
{
    // The clock stands still at 0, so the countdown cannot run out and Esc alone ends the form.
    TQuorMsgForm form([] { return qint64(0); });
    whenShown(form, [&] {
        EXPECT_FALSE(form.Buttons().at(0)->isEnabled());
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    EXPECT_EQ(form.ShowMessageForm(1, QStringLiteral("wait"), 0x20000001, QStringLiteral("T5O")), 2);
}

TEST(TQuorMsgForm, WideTextIsWrappedAtBlanksToHalfTheScreen)
{
    TQuorMsgForm form;
    const int half = form.screen()->availableGeometry().width() / 2;
    const QFontMetrics metrics(form.MessageLabel()->font());
    QString text;
    // The text is about two screens wide, or four halves, so lines below half a screen need at
    // least three breaks.
    while (metrics.horizontalAdvance(text) < 2 * form.screen()->availableGeometry().width())
        text += QStringLiteral("word%1 ").arg(text.size());
    text = text.trimmed();
    form.PrepareMessage(4, text, 0x80000003, QStringLiteral("O"));
    const QString shown = form.MessageLabel()->text();
    // Each break replaces exactly one blank, so turning the breaks back must give the original
    // text.
    EXPECT_EQ(QString(shown).replace(u'\n', u' '), text);
    EXPECT_GE(shown.count(u'\n'), 3);
    for (const QString &line : shown.split(u'\n'))
        EXPECT_LE(metrics.horizontalAdvance(line), half - 68) << line.toStdString();
}

TEST(TQuorMsgForm, WrapKeepsAnOverlongWordWhole)
{
    const QFontMetrics metrics(QApplication::font());
    const QString longWord(40, u'W');
    QString wrapped;
    // The limit is exactly the width of "a b", which still fits on one line. The long word exceeds
    // it and gets a line of its own, and the returned width is then that word's, above the limit.
    const int widest = TQuorMsgForm::WrapText(metrics, "a b " + longWord + " c", metrics.horizontalAdvance("a b"), wrapped);
    EXPECT_EQ(wrapped, "a b\n" + longWord + "\nc");
    EXPECT_EQ(widest, metrics.horizontalAdvance(longWord));
}
