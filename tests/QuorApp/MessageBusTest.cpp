/*
 * Tests the message bus of TQuorAppBase: windows register for message ids, and the application
 * passes a message to the registered ones and combines their answers. Registration goes either
 * through direct calls or through a WM_QUOR_DISPATCH request sent to the application window. That
 * window exists between StartUp and ShutDown, so the fixture starts the application before each
 * test and stops it after. Recording windows answer a fixed value and keep what they got, and
 * BusApp can claim one message id for itself ahead of the dispatch.
 */
#include "AppTestSupport.h"
#include "MsgTarget.h"
#include "OPMHub.h"
#include "TQuorAppBase.h"
#include "TempRegistry.h"
#include "TraceRecorder.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

using namespace Quorapp;

namespace {

constexpr uint32_t kMsgA = WM_USER + 400;
constexpr uint32_t kMsgB = WM_USER + 401;

// A window that records what it receives and answers a fixed value.
class RecordingWindow
{
public:
    // The callback captures this, so a RecordingWindow must stay where it was built; the test that
    // puts several into a vector keeps them behind unique_ptr.
    explicit RecordingWindow(intptr_t answer = 0, QStringList *order = nullptr, QString name = {})
        : target(std::make_unique<platform::MsgTarget>([=, this](uint32_t msg, quintptr w, intptr_t l) {
              received.push_back({msg, w, l});
              if (order)
                  *order << name;
              return answer;
          }))
    {
    }
    struct Got
    {
        uint32_t msg;
        quintptr w;
        intptr_t l;
    };
    std::vector<Got> received;
    std::unique_ptr<platform::MsgTarget> target;
};

// The application's own handling takes one message id and counts hook calls.
class BusApp : public TQuorAppBase
{
public:
    uint32_t ownID = 0;
    intptr_t ownAnswer = 0;
    QStringList changes;

protected:
    bool DoHandleMsg(TMessage &msg) override
    {
        // False lets the window procedure go on and, from WM_USER on, dispatch the message; true
        // makes msg.Result the answer of the send.
        if (msg.Msg != ownID)
            return false;
        msg.Result = ownAnswer;
        return true;
    }
    void OnMessageDispatchingChanged(uint32_t id, bool on) override
    {
        // Logs the distance from WM_USER, so kMsgA appears as 400. An id below WM_USER wraps in
        // the unsigned subtraction and the cast turns it into a negative number.
        changes << QStringLiteral("%1 %2").arg(int(id - WM_USER)).arg(on ? "on" : "off");
    }
};

class MessageBus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app = std::make_unique<BusApp>();
        app->StartUp();
    }
    void TearDown() override
    {
        app->ShutDown();
        app.reset();
    }
    intptr_t sendRequest(platform::MsgTarget *window, uint32_t id, bool on, bool enable)
    {
        // The record can live on the stack because send returns with the answer, after the request
        // has been handled.
        TQuorMsgDispatchRequest request{window, id, uint8_t(on), uint8_t(enable)};
        return app->GetHandle()->send(WM_QUOR_DISPATCH, quintptr(&request), 0);
    }

    TempRegistry registry;
    TraceRecorder trace;
    std::unique_ptr<BusApp> app;
};

} // namespace

// The registration rules as one table: each step is applied to the state the earlier steps left.
TEST_F(MessageBus, RegistrationRules)
{
    RecordingWindow w1, w2;
    platform::MsgTarget *const W1 = w1.target.get();
    platform::MsgTarget *const W2 = w2.target.get();
    enum Op { Register, Enable, Disable };
    struct Step
    {
        const char *name;
        Op op;
        uint32_t id;
        platform::MsgTarget *window;
        bool on, enable;
        bool result;
        bool enabledAfter, registeredAfter; // of the step's id
    };
    // Two separate facts are kept per id, enabled and registered. Disabling leaves the windows
    // registered, as the kMsgB rows show, and unregistering the last window leaves the id enabled,
    // as the kMsgA rows show. The enable flag takes effect with a registration that succeeds: the
    // duplicate one for kMsgB is refused and the id stays disabled.
    const Step steps[] = {
        {"not enabled, without enable flag: refused", Register, kMsgA, W1, true, false, false, false, false},
        {"the program enables the id", Enable, kMsgA, nullptr, true, false, true, true, false},
        {"the same call now succeeds", Register, kMsgA, W1, true, false, true, true, true},
        {"a second time: false", Register, kMsgA, W1, true, false, false, true, true},
        {"enabling twice: false", Enable, kMsgA, nullptr, true, false, false, true, true},
        {"enable flag registers and enables", Register, kMsgB, W1, true, true, true, true, true},
        {"the id is disabled again", Disable, kMsgB, nullptr, false, false, true, false, true},
        {"already registered: false, id not enabled", Register, kMsgB, W1, true, true, false, false, true},
        {"windows stay after the disable", Register, kMsgB, W2, true, false, false, false, true},
        {"id 0 on is refused while 0 is not enabled", Register, 0, W2, true, false, false, false, false},
        {"unregister the last window of A", Register, kMsgA, W1, false, false, true, true, false},
        {"unregister again: false", Register, kMsgA, W1, false, false, false, true, false},
        {"register W2 for A", Register, kMsgA, W2, true, false, true, true, true},
        {"id 0 off removes W1 everywhere, answers false", Register, 0, W1, false, true, false, false, false},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        bool result = false;
        switch (s.op) {
        case Register:
            result = app->SetMessageDispatching(s.id, s.window, s.on, s.enable);
            break;
        case Enable:
            result = app->EnableMessageID(s.id, true);
            break;
        case Disable:
            result = app->EnableMessageID(s.id, false);
            break;
        }
        EXPECT_EQ(result, s.result);
        EXPECT_EQ(app->IsMessageEnabled(s.id), s.enabledAfter);
        EXPECT_EQ(app->IsMessageRegistered(s.id), s.registeredAfter);
    }
    // After the last step W1 is gone everywhere, W2 still gets A.
    EXPECT_FALSE(app->DispatchMsg(kMsgB, 0, 0));
    // False although w2 gets the message: the return value is the combined answer, and w2 answers
    // 0. The counts below show the delivery.
    EXPECT_FALSE(app->DispatchMsg(kMsgA, 0, 0));
    EXPECT_TRUE(w1.received.empty());
    EXPECT_EQ(w2.received.size(), 1u);
    // The hook sees every change made, and only those (the data core's provider registered for
    // WM_USER + 1 at the start).
    EXPECT_EQ(app->changes, QStringList({"1 on", "400 on", "401 on", "400 off", "400 on"}));
}

TEST_F(MessageBus, DispatchReachesEveryWindowInHandleOrderAndCombinesTheAnswers)
{
    QStringList order;
    std::vector<std::unique_ptr<RecordingWindow>> windows;
    windows.push_back(std::make_unique<RecordingWindow>(0, &order, "zero"));
    windows.push_back(std::make_unique<RecordingWindow>(1, &order, "one"));
    windows.push_back(std::make_unique<RecordingWindow>(0, &order, "zero too"));
    for (auto &w : windows)
        ASSERT_TRUE(app->SetMessageDispatching(kMsgA, w->target.get(), true, true));
    EXPECT_TRUE(app->DispatchMsg(kMsgA, 7, -8));
    for (auto &w : windows) {
        ASSERT_EQ(w->received.size(), 1u);
        EXPECT_EQ(w->received[0].w, 7u);
        EXPECT_EQ(w->received[0].l, -8);
    }
    // Handle values are not known in advance and need not follow the order of creation, so the
    // expected order is worked out by sorting the same windows by handle.
    std::vector<RecordingWindow *> byHandle;
    for (auto &w : windows)
        byHandle.push_back(w.get());
    std::sort(byHandle.begin(), byHandle.end(),
              [](auto *a, auto *b) { return a->target->handle() < b->target->handle(); });
    QStringList expected;
    for (auto *w : byHandle)
        expected << (w == windows[0].get() ? "zero" : w == windows[1].get() ? "one" : "zero too");
    EXPECT_EQ(order, expected);

    // Through the application window the combined answer becomes the result.
    EXPECT_EQ(app->GetHandle()->send(kMsgA, 0, 0), 1);
    windows[1]->target.reset(); // the one that answered 1 dies without unregistering
    EXPECT_EQ(app->GetHandle()->send(kMsgA, 0, 0), 0);
    EXPECT_FALSE(app->DispatchMsg(kMsgB, 0, 0)); // nobody registered
}

TEST_F(MessageBus, WindowsThatDiedArePrunedAndNeverCalled)
{
    auto dying = std::make_unique<RecordingWindow>(1);
    RecordingWindow living(0);
    ASSERT_TRUE(app->SetMessageDispatching(kMsgA, dying->target.get(), true, true));
    ASSERT_TRUE(app->SetMessageDispatching(kMsgB, dying->target.get(), true, true));
    ASSERT_TRUE(app->SetMessageDispatching(kMsgB, living.target.get(), true, true));
    // Destroys the target without unregistering it. The next dispatch of kMsgA finds no window
    // left, so the id stops being registered, while kMsgB keeps its living window.
    dying.reset();
    EXPECT_FALSE(app->DispatchMsg(kMsgA, 0, 0));
    EXPECT_FALSE(app->IsMessageRegistered(kMsgA));
    EXPECT_FALSE(app->DispatchMsg(kMsgB, 0, 0));
    EXPECT_EQ(living.received.size(), 1u);
    EXPECT_TRUE(app->IsMessageRegistered(kMsgB));
    // A null window is reported and not kept.
    trace.lines.clear();
    EXPECT_FALSE(app->SetMessageDispatching(kMsgA, nullptr, true, true));
    EXPECT_FALSE(app->IsMessageRegistered(kMsgA));
    ASSERT_EQ(trace.lines.size(), 1);
    EXPECT_EQ(trace.lines[0].first, 0x20002u);
    EXPECT_TRUE(trace.lines[0].second.startsWith(
        "TQuorAppBase::SetMessageDispatching - ON - Invalid Handle(0x00000000) MsgID(WM_USER + 400) err: "));
}

TEST_F(MessageBus, WindowProcedureOrder)
{
    // Both answer 1, so a dispatch that should not happen would show in the result as well as in
    // the counts.
    RecordingWindow low(1), high(1);
    ASSERT_TRUE(app->SetMessageDispatching(0x100, low.target.get(), true, true));
    ASSERT_TRUE(app->SetMessageDispatching(kMsgA, high.target.get(), true, true));
    platform::MsgTarget *window = app->GetHandle();
    struct Case
    {
        const char *name;
        uint32_t msg;
        uint32_t ownID;
        intptr_t ownAnswer;
        intptr_t result;
        // Totals since the start of the test, not per row. The second row raises highCalls to 1,
        // and it stays 1 through the later rows because the application takes those messages
        // before any dispatch.
        size_t lowCalls, highCalls;
    };
    const Case cases[] = {
        {"below WM_USER, not taken: 0, not dispatched", 0x100, 0, 0, 0, 0, 0},
        {"from WM_USER on: dispatched", kMsgA, 0, 0, 1, 0, 1},
        {"taken by the application: its answer, no dispatch", kMsgA, kMsgA, 5, 5, 0, 1},
        {"taken with answer 0", kMsgA, kMsgA, 0, 0, 0, 1},
        {"below WM_USER taken by the application", 0x100, 0x100, 9, 9, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        app->ownID = c.ownID;
        app->ownAnswer = c.ownAnswer;
        EXPECT_EQ(window->send(c.msg, 0, 0), c.result);
        EXPECT_EQ(low.received.size(), c.lowCalls);
        EXPECT_EQ(high.received.size(), c.highCalls);
    }
}

TEST_F(MessageBus, RequestsThroughTheWindowRegisterAndUnregister)
{
    RecordingWindow w(1);
    trace.lines.clear();
    EXPECT_EQ(sendRequest(w.target.get(), kMsgA, true, false), 0); // not enabled
    EXPECT_EQ(sendRequest(w.target.get(), kMsgA, true, true), 1);
    EXPECT_EQ(sendRequest(w.target.get(), kMsgB, true, true), 1);
    EXPECT_TRUE(app->IsMessageRegistered(kMsgA));
    const QString handle = QStringLiteral("0x%1").arg(w.target->handle(), 8, 16, QLatin1Char('0'));
    ASSERT_FALSE(trace.lines.isEmpty());
    EXPECT_EQ(trace.lines[0].first, 0x20005u);
    EXPECT_EQ(trace.lines[0].second,
              "TQuorAppBase::SetMessageDispatching - ON - Handle(" + handle + ") MsgID(400)");
    // Id 0 with on false takes the window off both ids at once, and the answer 0 does not mean
    // that nothing was removed.
    EXPECT_EQ(sendRequest(w.target.get(), 0, false, false), 0); // everywhere, answers 0
    EXPECT_FALSE(app->IsMessageRegistered(kMsgA));
    EXPECT_FALSE(app->IsMessageRegistered(kMsgB));
    EXPECT_EQ(app->GetHandle()->send(WM_QUOR_DISPATCH, 0, 0), 0); // no request record
}

TEST_F(MessageBus, MessagesFromOtherThreadsAreHandledOnTheMainThread)
{
    QThread *receivedOn = nullptr;
    platform::MsgTarget window([&](uint32_t, quintptr, intptr_t) {
        receivedOn = QThread::currentThread();
        return intptr_t(1);
    });
    std::atomic<bool> done{false};
    // Plain variables written by the worker; they are read after join, which orders the accesses.
    // done is atomic because the loop polls it while the worker runs.
    intptr_t registered = 0, answer = 0;
    std::thread worker([&] {
        TQuorMsgDispatchRequest request{&window, kMsgA, 1, 1};
        registered = app->GetHandle()->send(WM_QUOR_DISPATCH, quintptr(&request), 0);
        answer = app->GetHandle()->send(kMsgA, 0, 0);
        done = true;
    });
    for (int i = 0; i < 5000 && !done; ++i) {
        // A send from another thread waits until this thread handles it, so the events have to be
        // processed before join; joining first would block both threads. The loop gives up after
        // 5000 rounds of at least one millisecond each.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    worker.join();
    EXPECT_EQ(registered, 1);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(receivedOn, QThread::currentThread());
}

TEST(MessageBusLifetime, TheWindowExistsFromTheStartOfQuorAppToItsStop)
{
    TempRegistry registry;
    TQuorAppBase app;
    EXPECT_EQ(app.GetHandle(), nullptr);
    app.StartUp();
    ASSERT_NE(app.GetHandle(), nullptr);
    app.ShutDown();
    EXPECT_EQ(app.GetHandle(), nullptr);
}

TEST_F(MessageBus, InstallingAProgressMonitorIsAnnouncedToTheApplicationWindow)
{
    RecordingWindow w(0);
    ASSERT_TRUE(app->SetMessageDispatching(TQuorAppBase::WM_QUOR_MONITORCHANGED, w.target.get(), true, true));
    SilentMonitor monitor;
    // Kept to put back below, since monitor is a local object and must not stay installed after
    // the test.
    auto *before = Quorinfo_ns::OPMGetMonitor();
    Quorinfo_ns::OPMSetMonitor(&monitor);
    Quorinfo_ns::OPMSetMonitor(before);
    ASSERT_EQ(w.received.size(), 2u);
    // w carries the new monitor and l the previous one, so the second announcement has the two
    // swapped.
    EXPECT_EQ(w.received[0].w, quintptr(&monitor));
    EXPECT_EQ(w.received[0].l, intptr_t(before));
    EXPECT_EQ(w.received[1].w, quintptr(before));
    EXPECT_EQ(w.received[1].l, intptr_t(&monitor));
}
