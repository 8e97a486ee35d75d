/*
 * Checks how the engine words, shows and answers messages. With dialogs off, ShowMsg derives the
 * answer from the letters it is given and reports it in a debug line, which Shown() picks out for
 * comparison. With dialogs on, the answer comes from a modal form on the main thread, so those
 * tests arrange the Enter key before the form opens. The presenter is set for the process, not for
 * one engine, and is cleared after each test.
 */
#include "InfoTestSupport.h"
#include "MainThread.h"
#include "TQuorMessagePresenter.h"
#include "TQuorMsgForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <thread>

using Quorinfo_ns::TQuorInfoFormatter;
using Quorinfo_ns::TQuorMessageEntry;

namespace {

class MessageTexts : public InfoEngineTest
{
protected:
    void TearDown() override
    {
        // The presenter outlives a test's engine. Left in place, it would make
        // WithoutAFormTheMessageCannotBeShown depend on the order in which the tests run.
        Quorinfo_ns::SetMessagePresenter({});
        InfoEngineTest::TearDown();
    }
    QStringList Shown()
    {
        QStringList out;
        // Cutting from the marker onwards drops the stamp and line prefix, so expected texts need
        // not contain them.
        for (const QString &l : DebugLines())
            if (l.contains(QStringLiteral("Displayed message: ")))
                out << l.mid(l.indexOf(QStringLiteral("Displayed message: ")));
        return out;
    }
};

const TQuorMessageEntry kTable[] = {
    {0x80010001, u"Loaded %d items from %s."},
    {0x60010002, u"Overwrite?"},
};

} // namespace

TEST_F(MessageTexts, AnswersFromLettersWhenDialogsAreOff)
{
    // The answers are 1 for O, 2 for C, 3 for A, 4 for R, 6 for Y and 7 for N. "OC" and "CO" both
    // give 1, so the position in the string does not matter. The extra characters in "!YN", "T5O"
    // and "MO" change nothing, a lower-case "o" does not count, and without a known letter the
    // answer is 0.
    struct Case
    {
        const char *letters;
        int result;
    } cases[] = {
        // O ranks above C in the order A, R, C, N, O, Y: the last present wins.
        {"OC", 1}, {"CO", 1}, {"NY", 6}, {"", 0}, {"!YN", 6}, {"A", 3}, {"AR", 4}, {"RC", 2}, {"CN", 7},
        {"NO", 1}, {"YO", 6}, {"T5O", 1}, {"MO", 1}, {"X", 0}, {"o", 0},
    };
    TQuorInfoFormatter engine(Setup({"-debug:0x20004"}));
    engine.EnableMessageDialogs(false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.letters);
        // One engine serves the whole table, so the lines of the case before have to go first.
        debugLines.clear();
        EXPECT_EQ(engine.ShowMsg(0x60000001, QStringLiteral("Question?"), QString::fromLatin1(c.letters)), c.result);
        EXPECT_EQ(Shown(), QStringList{QStringLiteral("Displayed message: \"Question?\" Result: %1").arg(c.result)});
    }
}

TEST_F(MessageTexts, RegisteredTextsAreFormatted)
{
    TQuorInfoFormatter engine(Setup({"-debug:0x20004"}));
    engine.EnableMessageDialogs(false);
    EXPECT_TRUE(engine.RegisterMessages(kTable, 2));
    // FormatMessageText puts the id in eight hex digits before the text, while ShowMessageById
    // below shows the text alone.
    EXPECT_EQ(engine.FormatMessageText(0x80010001, 3, u"disk"), QStringLiteral("80010001: Loaded 3 items from disk."));
    // This id is not in kTable: the engine brings texts of its own.
    EXPECT_EQ(engine.FormatMessageText(0xA1000005), QStringLiteral("A1000005: An empty message list was assigned."));
    EXPECT_EQ(engine.FormatMessageText(0x43000001, u"Bus"), QStringLiteral("43000001: Bus +"));
    EXPECT_EQ(engine.FormatMessageText(0x12345678), QStringLiteral("12345678: Unknown error"));
    // An id with an empty text is still a known id and does not turn into "Unknown error".
    EXPECT_EQ(engine.FormatMessageText(0x41000003), QStringLiteral("41000003: "));
    EXPECT_TRUE(engine.FormatMessageText(0x81000004).contains(QStringLiteral("Help on integrated debug message output engine")));

    debugLines.clear();
    EXPECT_EQ(engine.ShowMessageById(0x80010001, QStringLiteral("RC"), 5, u"file"), 2);
    // An id without a text is still shown and answered from its letters; the surplus argument is
    // ignored.
    EXPECT_EQ(engine.ShowMessageById(0x99990000, QStringLiteral("O"), 5), 1);
    EXPECT_EQ(Shown(), (QStringList{"Displayed message: \"Loaded 5 items from file.\" Result: 2",
                                    "Displayed message: \"Unknown error\" Result: 1"}));
}

TEST_F(MessageTexts, RegistrationErrors)
{
    TQuorInfoFormatter engine(Setup({"-debug:0x20004"}));
    engine.EnableMessageDialogs(false);
    debugLines.clear();
    EXPECT_FALSE(engine.RegisterMessages(kTable, 0));
    EXPECT_FALSE(engine.RegisterMessages(nullptr, 2));
    // Both refused calls leave the table without these ids. Each refusal is itself shown as a
    // message, which is why two lines are expected below.
    EXPECT_EQ(engine.FormatMessageText(0x80010001), QStringLiteral("80010001: Unknown error"));
    EXPECT_EQ(Shown(), (QStringList{"Displayed message: \"An empty message list was assigned.\" Result: 0",
                                    "Displayed message: \"An empty message list was assigned.\" Result: 0"}));

    EXPECT_TRUE(engine.RegisterMessages(kTable, 2));
    debugLines.clear();
    // The same text again is accepted silently.
    static const TQuorMessageEntry same[] = {{0x60010002, u"Overwrite?"}};
    EXPECT_TRUE(engine.RegisterMessages(same, 1));
    EXPECT_TRUE(Shown().isEmpty());
    // Another text is reported, and wins.
    static const TQuorMessageEntry other[] = {{0x60010002, u"Replace?"}};
    EXPECT_TRUE(engine.RegisterMessages(other, 1));
    EXPECT_EQ(Shown(), QStringList{"Displayed message: \"Duplicate message 60010002:\n\nold text: Overwrite?\n\nnew text: Replace?\" Result: 0"});
    EXPECT_EQ(engine.FormatMessageText(0x60010002), QStringLiteral("60010002: Replace?"));
}

TEST_F(MessageTexts, WithoutAFormTheMessageCannotBeShown)
{
    // Dialogs stay on here and no presenter is set, so the letter Y is not used as an answer and
    // the result is 0.
    TQuorInfoFormatter engine(Setup({}));
    debugLines.clear();
    EXPECT_EQ(engine.ShowMsg(0x60000001, QStringLiteral("Question?"), QStringLiteral("Y")), 0);
    // The whole output is compared: the failure is reported without stamp or prefix, and no
    // "Displayed message" line follows.
    EXPECT_EQ(DebugLines(), QStringList{"A1000006: Could not create the message form."});
}

TEST_F(MessageTexts, TheFormAnswersOnTheMainThread)
{
    Quorinfo_ns::InstallMessageForm();
    TQuorInfoFormatter engine(Setup({"-debug:0x20004"}));
    // ShowMsg blocks in the form's own event loop, so the key press has to be queued beforehand.
    // The zero timer fires once that loop runs.
    QTimer::singleShot(0, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            QTest::keyClick(w, Qt::Key_Return);
    });
    // Enter picks the letter behind '!': "!YN" gives 6 for Y here, and "Y!N" in the next test
    // gives 7 for N.
    EXPECT_EQ(engine.ShowMsg(0x60000001, QStringLiteral("Go on?"), QStringLiteral("!YN")), 6);
}

TEST_F(MessageTexts, WorkerThreadsAreAnsweredThroughTheMainThread)
{
    Quorinfo_ns::InstallMessageForm();
    TQuorInfoFormatter engine(Setup({"-debug:0x20004"}));
    // -1 means not answered yet; it lies outside the answers, which start at 0.
    std::atomic<int> result{-1};
    std::atomic<bool> shownOnMain{false};
    // The worker waits inside ShowMsg until the main thread has served it, so joining it before
    // the loop below would block both threads.
    std::thread worker([&] { result = engine.ShowMsg(0x60000001, QStringLiteral("From a worker"), QStringLiteral("Y!N")); });

    // The main thread serves the request and the test answers the form with Enter. The answer is
    // armed before the request is served: serving it opens the modal form, whose own loop must
    // find the answer already waiting, however early the worker queued its request.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            shownOnMain = QThread::currentThread() == qApp->thread();
            QTest::keyClick(w, Qt::Key_Return);
        }
    });
    // The timer repeats because a tick that comes before the form is open finds no modal widget
    // and does nothing.
    answer.start(10);
    // Let the worker queue its request first: the order that used to leave the form unanswered.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    QElapsedTimer waited;
    waited.start();
    // The time limit ends the wait if no answer arrives.
    while (result.load() < 0 && waited.elapsed() < 30000) {
        platform::MainThread::checkSynchronize();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    answer.stop();
    worker.join();
    EXPECT_EQ(result.load(), 7);
    EXPECT_TRUE(shownOnMain.load());
}

TEST_F(MessageTexts, DialogsSwitchedOffWhileWorkersShowMessages)
{
    // Found by the thread sanitizer run: the switch is written here while workers read it.
    TQuorInfoFormatter engine(Setup({"-debug:0x20004"}));
    // Switched off before the worker starts, so its first message already takes the letter path.
    // The loop below writes the same value again, which is why 500 answers of 6 can be expected: Y
    // ranks above N.
    engine.EnableMessageDialogs(false);
    std::atomic<int> answered{0};
    std::thread worker([&] {
        for (int i = 0; i < 500; ++i)
            answered += engine.ShowMsg(0x60000001, QStringLiteral("Busy?"), QStringLiteral("NY")) == 6 ? 1 : 0;
    });
    for (int i = 0; i < 500; ++i)
        engine.EnableMessageDialogs(false);
    worker.join();
    EXPECT_EQ(answered.load(), 500);
}
