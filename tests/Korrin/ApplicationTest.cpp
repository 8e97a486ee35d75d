/*
 * Queues a timer handler that throws ahead of one that sets a flag, then pumps events and checks
 * that the exception reached a substituted message presenter exactly once.
 */
#include "TKRApplication.h"
#include "TQuorAppBase.h"
#include "TQuorMessagePresenter.h"
#include "TempRegistry.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

// An exception that leaves an event handler is shown through the application's exception event and
// the loop goes on with the next event.
TEST(KRApplication, ExceptionsFromEventHandlersAreShownAndTheLoopGoesOn)
{
    TempRegistry registry;
    QStringList shown;
    const auto oldPresenter = Quorinfo_ns::MessagePresenter();
    Quorinfo_ns::TQuorMessagePresenter presenter;
    presenter.ShowForm = [&](int, const QString &text, uint32_t, const QString &) {
        shown << text;
        return 1;
    };
    Quorinfo_ns::SetMessagePresenter(presenter);
    Quorapp::TQuorAppBase app;
    app.StartUp();
    bool later = false;
    QTimer::singleShot(0, [] { throw std::runtime_error("handler failed"); });
    QTimer::singleShot(0, [&] { later = true; });
    // The loop ends once the second handler has run. The limit of 100 rounds makes a loop that
    // stopped delivering events fail the test instead of hanging it.
    for (int i = 0; i < 100 && !later; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    app.ShutDown();
    // Restored before the checks, because a failing ASSERT returns at once and the lambda refers
    // to the local list.
    Quorinfo_ns::SetMessagePresenter(oldPresenter);
    EXPECT_TRUE(later);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(
        "An unexpected error occured in this application.\n\nInformation: handler failed\nSender:0x"));
    EXPECT_TRUE(shown[0].endsWith("\n\nDetails:\nstd::runtime_error"));
}
