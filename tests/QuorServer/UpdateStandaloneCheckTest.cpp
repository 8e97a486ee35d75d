// The check a server program started by hand runs before its single-instance lock: when it runs,
// what it makes and undoes, how long it waits for other server programs, and that the server's own
// client component installs only while it runs.
#include "CapturedServerLog.h"

#include "Exception.h"
#include "HResult.h"
#include "IQuorApp.h"
#include "KestraTlb.h"
#include "QuorClassBroker.h"
#include "QuorData.h"
#include "QuorServer.h"
#include "Registry.h"
#include "RpcRegistration.h"
#include "TQuorCommunicationClient.h"
#include "TQuorSimpleApp.h"
#include "TUpdateStandaloneCheck.h"
#include "UDPMsgV6.h"

#include <QDir>
#include <QTemporaryDir>

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

#include <stdexcept>

namespace {

// These must match the text the check logs word for word: the tests count and order its steps by
// them.
const QString kEnter = QStringLiteral("KESTRA-UpdateStandalone - enter ...");
const QString kDone = QStringLiteral("KESTRA-UpdateStandalone - done.");
const QString kStillRunning =
    QStringLiteral("KESTRA-UpdateStandalone - other KESTRA process still running, could NOT start this KESTRA!");

// What the client hook saw of the process while the check ran.
struct Seen
{
    // Stays false when the check makes no client, and then the other fields say nothing about the
    // check.
    bool made = false;
    bool simpleAppIsTheProcessApp = false;
    bool broadcastClassRegistered = false;
    bool intern = false;
    bool standaloneHook = false;
    bool serverFlag = false;
};

// Replaces everything the check asks of its surroundings with scripted hooks. The hooks capture
// this, so an environment from Env() must not outlive the test, and a change to a member takes
// effect even after Env() was called.
class UpdateStandaloneCheck : public ::testing::Test
{
protected:
    // An application object left by an earlier test would be used by the check in place of a
    // temporary one, so a leak is caught here and not as an odd failure later.
    void SetUp() override { ASSERT_EQ(Quorapp::GetProcessQuorApp(), nullptr); }
    void TearDown() override
    {
        // The temporary application's stop also stops the data core; the other tests need it.
        Bo_ns::InitQuorData();
    }

    // A check started by hand with scripted servers and a clock that only sleeping moves.
    TUpdateStandaloneCheck::TEnvironment Env()
    {
        TUpdateStandaloneCheck::TEnvironment env;
        // An argument without a switch sign, so the check takes the program as started by hand.
        env.Arguments = QStringList{QStringLiteral("NOUDP")};
        env.ServerServes = [this] { return serverServes; };
        env.RegisterIfOlder = [this] { ++registrations; };
        // Runs in the middle of the check, the one moment when the temporary application, the
        // registered class and the flag can be looked at. What it returns decides whether the
        // check goes on to wait for other servers.
        env.MakeClient = [this](TKestraServerAccess access) {
            seen.made = true;
            // The first half matters: without an application both sides would be null and compare
            // equal.
            seen.simpleAppIsTheProcessApp =
                TQuorSimpleApp::Instance() && Quorapp::GetProcessQuorApp() == TQuorSimpleApp::Instance();
            seen.broadcastClassRegistered = Bo_ns::GetQuorClassBroker()->IsRegistered(&Kestralib_ns::UDPMsgV6ClassID);
            seen.intern = access.CCIntern;
            // A hook that is not set is recorded as false and not called.
            seen.standaloneHook = access.UpdateStandaloneRunning && access.UpdateStandaloneRunning();
            seen.serverFlag = QuorServer::IsUpdateStandaloneRunning();
            return replaced;
        };
        // Plays back counts, one entry for each look, and keeps the last: {2, 3, 1} gives 2, 3, 1,
        // 1 and so on. The count includes this program, so 1 means it is alone, which is also the
        // answer when nothing is scripted.
        env.CountServers = [this] {
            ++counted;
            if (counts.empty())
                return 1;
            const int n = counts.front();
            if (counts.size() > 1)
                counts.erase(counts.begin());
            return n;
        };
        env.Ticks = [this] { return now; };
        // Moves the clock by just the time asked for, so five seconds of waiting pass at once and
        // the tests can compare times exactly.
        env.Sleep = [this](int ms) {
            sleeps.push_back(ms);
            now += ms;
        };
        return env;
    }

    CapturedServerLog log;
    // True leads the check to make a client; false leads it to RegisterIfOlder instead.
    bool serverServes = true;
    bool replaced = true; // the client put this program in the running server's place
    int registrations = 0;
    std::vector<int> counts; // the last one repeats
    int counted = 0;
    // Starts away from zero, so a wait measured by anything but the difference of two ticks would
    // come out wrong.
    std::int64_t now = 123456;
    std::vector<int> sleeps;
    Seen seen;
};

TEST_F(UpdateStandaloneCheck, RunsOnlyWhenStartedByHand)
{
    // Run returns whether the check ran. Switches count with '-' or '/' and in upper or lower
    // case.
    struct Case
    {
        QStringList arguments;
        bool runs;
    } cases[] = {
        {{}, true},
        {{QStringLiteral("NOUDP"), QStringLiteral("--log-ip"), QStringLiteral("10.0.0.1")}, true},
        {{QStringLiteral("showoptions")}, true}, // a switch needs its '-' or '/'
        {{QStringLiteral("-showoptions"), QStringLiteral("-optionsform:Logging")}, false},
        {{QStringLiteral("/SHOWOPTIONS")}, false},
        {{QStringLiteral("-Embedding")}, false},
        {{QStringLiteral("/automation")}, false},
        {{QStringLiteral("-regserver")}, false},
        {{QStringLiteral("/UnRegServer")}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // The cases share one fixture and one log: what the last client saw is cleared, and log
        // lines are compared with the count taken before the run.
        seen = {};
        const int enters = log.count(kEnter);
        TUpdateStandaloneCheck::TEnvironment env = Env();
        env.Arguments = c.arguments;
        EXPECT_EQ(TUpdateStandaloneCheck::Run(env), c.runs);
        EXPECT_EQ(seen.made, c.runs);
        EXPECT_EQ(log.count(kEnter), enters + (c.runs ? 1 : 0));
        EXPECT_EQ(Quorapp::GetProcessQuorApp(), nullptr);
    }
}

TEST_F(UpdateStandaloneCheck, TheClientIsTheServersOwnUnderATemporaryAppAndAllIsUndoneAfter)
{
    // Without this, finding the class unregistered after the run would not prove that the check
    // had undone its own registration.
    ASSERT_FALSE(Bo_ns::GetQuorClassBroker()->IsRegistered(&Kestralib_ns::UDPMsgV6ClassID));
    EXPECT_TRUE(TUpdateStandaloneCheck::Run(Env()));

    EXPECT_TRUE(seen.made);
    EXPECT_TRUE(seen.simpleAppIsTheProcessApp);
    EXPECT_TRUE(seen.broadcastClassRegistered);
    EXPECT_TRUE(seen.intern);
    EXPECT_TRUE(seen.standaloneHook) << "the client installs only while the check runs";
    EXPECT_TRUE(seen.serverFlag);

    EXPECT_FALSE(QuorServer::IsUpdateStandaloneRunning());
    EXPECT_EQ(Quorapp::GetProcessQuorApp(), nullptr);
    EXPECT_EQ(TQuorSimpleApp::Instance(), nullptr);
    EXPECT_FALSE(Bo_ns::GetQuorClassBroker()->IsRegistered(&Kestralib_ns::UDPMsgV6ClassID));
    // Outside a check the hook of the same access answers no.
    const TKestraServerAccess access = TUpdateStandaloneCheck::ClientAccess({});
    // The access passed in was empty, so the hook called here was put in by ClientAccess itself.
    EXPECT_FALSE(access.UpdateStandaloneRunning());

    const QStringList lines = log.lines();
    const auto enter = std::find_if(lines.begin(), lines.end(), [](const QString &l) { return l.contains(kEnter); });
    const auto done = std::find_if(lines.begin(), lines.end(), [](const QString &l) { return l.contains(kDone); });
    // Both lines must be found before they are compared: a missing done line would be end(), which
    // lies after enter and would pass.
    ASSERT_NE(enter, lines.end()) << log.dump();
    ASSERT_NE(done, lines.end()) << log.dump();
    EXPECT_LT(enter, done);
    EXPECT_FALSE(log.has(kStillRunning));
}

TEST_F(UpdateStandaloneCheck, WithNoServerServingNoClientIsMadeButOthersAreStillWaitedFor)
{
    serverServes = false;
    // The first look finds another server beside this one, the second finds this one alone, so
    // there is one sleep between them.
    counts = {2, 1};
    EXPECT_TRUE(TUpdateStandaloneCheck::Run(Env()));
    EXPECT_FALSE(seen.made);
    EXPECT_EQ(registrations, 1); // this program registers itself, as its client would
    EXPECT_EQ(sleeps, std::vector<int>({100}));
    EXPECT_TRUE(log.has(kDone));
}

TEST_F(UpdateStandaloneCheck, WaitsForOtherServersAtMostFiveSecondsCountingEveryHundredMilliseconds)
{
    struct Case
    {
        const char *name;
        std::vector<int> counts;
        std::int64_t clientTakesMs; // time that passes before the first count
        // A look comes first and another after each sleep: {2, 3, 1} takes three looks and two
        // sleeps. At 100 ms each, 50 sleeps use up the five seconds. A count of -1 ends the
        // waiting at once, like 1.
        int sleeps;
        bool stillRunning;
    } cases[] = {
        {"alone", {1}, 0, 0, false},
        {"process list unreadable", {-1}, 0, 0, false},
        {"the other ends after two looks", {2, 3, 1}, 0, 2, false},
        {"the other never ends", {2}, 0, 50, true},
        {"the five seconds start at the first count", {2}, 4000, 50, true},
        {"gone at the last look", [] {
             // Fifty looks find another server and the 51st, after the last sleep, finds none. The
             // time is used up, yet the outcome is good, so the last count decides and not the
             // clock.
             std::vector<int> v(50, 2);
             v.push_back(1);
             return v;
         }(), 0, 50, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        counts = c.counts;
        sleeps.clear();
        counted = 0;
        const int stillBefore = log.count(kStillRunning);
        TUpdateStandaloneCheck::TEnvironment env = Env();
        const std::int64_t delay = c.clientTakesMs;
        // Lets the clock run on while the client is being made. With 4000 ms here and a server
        // that never ends, the whole run takes 4000 + 50 * 100 = 9000 ms, so the client's time is
        // not taken off the wait.
        env.MakeClient = [this, delay](TKestraServerAccess) {
            now += delay;
            return true; // the old server was replaced and is to end
        };
        const std::int64_t start = now;
        EXPECT_TRUE(TUpdateStandaloneCheck::Run(env));
        EXPECT_EQ(int(sleeps.size()), c.sleeps);
        for (int ms : sleeps)
            EXPECT_EQ(ms, 100);
        EXPECT_EQ(counted, c.sleeps + 1);
        EXPECT_EQ(now - start, delay + 100 * c.sleeps);
        EXPECT_EQ(log.count(kStillRunning), stillBefore + (c.stillRunning ? 1 : 0)) << log.dump();
        EXPECT_FALSE(QuorServer::IsUpdateStandaloneRunning());
    }
}

// A current server of this user serves and stays: the check waits for nothing and says so, and
// tells no "could NOT start" (the instance lock says why this start ends).
// With no server serving, this program registers itself when none is registered, the registered
// program is gone or older; a newer one that is there stays.
TEST_F(UpdateStandaloneCheck, WithNoServerThisProgramRegistersItselfInPlaceOfAMissingOrOlderOne)
{
    // Registrations go to a directory of their own through the root variable, so the test leaves
    // the user's real ones alone. The variable is set back at the end, as it holds for the whole
    // process.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray oldRoot = qgetenv(platform::Registry::kRootVariable);
    qputenv(platform::Registry::kRootVariable, QFile::encodeName(dir.path()));
    const QString self = QCoreApplication::applicationFilePath();
    struct Case
    {
        const char *name;
        // Path and version of the registered program. The missing program has the higher version
        // of the two and is replaced all the same, so a version counts only if its file exists;
        // /bin/sh stands for a program that does.
        std::optional<std::pair<QString, std::uint32_t>> registered;
        QString after;
    } cases[] = {
        {"none registered", std::nullopt, self},
        {"the registered program is gone", std::pair{QStringLiteral("/nonexistent/Kestra"), 0xFF000000u}, self},
        {"a newer one is there", std::pair{QStringLiteral("/bin/sh"), 0x7F000000u}, QStringLiteral("/bin/sh")},
    };
    serverServes = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no registration, or it would find what the case before it left.
        platform::RpcRegistration::unregisterServer(Kestra_tlb::CLSID_KestraIntfV4);
        if (c.registered) {
            ASSERT_TRUE(platform::RpcRegistration::registerServer(Kestra_tlb::CLSID_KestraIntfV4, c.registered->first,
                                                                  c.registered->second));
        }
        TUpdateStandaloneCheck::TEnvironment env = Env();
        env.RegisterIfOlder = nullptr; // the real one
        EXPECT_TRUE(TUpdateStandaloneCheck::Run(env));
        const auto entry = platform::RpcRegistration::lookup(Kestra_tlb::CLSID_KestraIntfV4);
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->path, c.after);
    }
    qputenv(platform::Registry::kRootVariable, oldRoot);
}

TEST_F(UpdateStandaloneCheck, ACurrentServerOfThisUserIsNotWaitedFor)
{
    replaced = false;
    // With another server counted, a check that did wait would sleep 50 times and log that it gave
    // up; no sleeps shows that this path skips the wait.
    counts = {2};
    const int still = log.count(kStillRunning);
    EXPECT_TRUE(TUpdateStandaloneCheck::Run(Env()));
    EXPECT_TRUE(seen.made);
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(log.count(kStillRunning), still);
    EXPECT_TRUE(log.has(QStringLiteral("KESTRA-UpdateStandalone - a current KESTRA of this user runs already")));
    EXPECT_TRUE(log.has(kDone));
}

TEST_F(UpdateStandaloneCheck, AFailureIsLoggedAndLeavesNoTemporaryAppOrFlagBehind)
{
    struct Case
    {
        const char *name;
        std::function<void()> client;
        std::function<int()> count;
        // A failure while the client is made gives false. One while counting comes after the
        // client step is done, and the result stays true.
        bool result;
        QString line;
    } cases[] = {
        {"exception of the system", [] { throw platform::Exception(QStringLiteral("no access")); }, nullptr, false,
         QStringLiteral("KESTRA-UpdateStandalone - error(no access) !")},
        {"standard exception while counting", nullptr, []() -> int { throw std::runtime_error("proc gone"); }, true,
         QStringLiteral("KESTRA-UpdateStandalone - error(proc gone) !")},
        {"anything else", [] { throw 7; }, nullptr, false, QStringLiteral("KESTRA-UpdateStandalone - UNKOWN error !")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int dones = log.count(kDone);
        TUpdateStandaloneCheck::TEnvironment env = Env();
        if (c.client)
            env.MakeClient = [f = c.client](TKestraServerAccess) {
                f();
                return false;
            };
        if (c.count)
            env.CountServers = c.count;
        // Preset to the wrong answer, so that a run which throws before assigning it fails the
        // comparison too.
        bool result = !c.result;
        EXPECT_NO_THROW(result = TUpdateStandaloneCheck::Run(env));
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(log.has(c.line)) << log.dump();
        // The done line belongs to a run without errors; after a failure the error line takes its
        // place.
        EXPECT_EQ(log.count(kDone), dones);
        EXPECT_FALSE(QuorServer::IsUpdateStandaloneRunning());
        EXPECT_EQ(Quorapp::GetProcessQuorApp(), nullptr);
        EXPECT_FALSE(Bo_ns::GetQuorClassBroker()->IsRegistered(&Kestralib_ns::UDPMsgV6ClassID));
    }
}

TEST_F(UpdateStandaloneCheck, AnApplicationObjectThatExistsIsUsedAndLeftAlone)
{
    ASSERT_TRUE(TQuorSimpleApp::Create());
    TQuorSimpleApp *own = TQuorSimpleApp::Instance();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(TUpdateStandaloneCheck::Run(Env()));
    EXPECT_TRUE(seen.simpleAppIsTheProcessApp);
    EXPECT_EQ(Quorapp::GetProcessQuorApp(), own);
    // The check leaves this object in place, so the test has to remove it, or SetUp of the next
    // test would fail.
    EXPECT_TRUE(TQuorSimpleApp::Destroy());
}

// The server's own client component with a server that cannot be reached: it registers this
// program only because the check runs, and not when made outside it with the same ways.
TEST_F(UpdateStandaloneCheck, TheRealClientRegistersThisProgramOnlyDuringTheCheck)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<QString> registered;
    TKestraServerAccess access;
    // Fails each attempt to reach a server, which brings the client to the point where it may
    // register this program.
    access.Create = [](const QUuid &, std::int32_t &hr) -> std::unique_ptr<TKestraServerProxy> {
        hr = platform::hresult::E_FAIL;
        return nullptr;
    };
    // Only notes the path and answers false, so nothing is really registered. The list is captured
    // by reference and has to outlive the clients that hold this access.
    access.Register = [&registered](const QString &program) {
        registered.push_back(program);
        return false;
    };
    access.AppDirectory = dir.path();
    access.TempDirectory = QStringLiteral("/nonexistent-temp");
    access.ProgramVersion = [] { return 0x03000010u; };
    access.UserName = [] { return QStringLiteral("op"); };
    access.ComputerName = [] { return QStringLiteral("PC7"); };

    TUpdateStandaloneCheck::TEnvironment env = Env();
    env.Access = access;
    env.MakeClient = nullptr; // the real one
    EXPECT_TRUE(TUpdateStandaloneCheck::Run(env));
    // One attempt only, with the path made from AppDirectory and the program name, although the
    // directory is empty.
    EXPECT_EQ(registered, std::vector<QString>({QDir(dir.path()).filePath(QStringLiteral("Kestra"))}));

    registered.clear();
    {
        // The same access wrapped in the same way, but no check is running, so its hook answers no
        // and Register is not called. The block ends the client before the list is looked at, so
        // its destructor is covered as well.
        TQuorCommunicationClient outside(nullptr, TUpdateStandaloneCheck::ClientAccess(access));
        EXPECT_EQ(outside.Status(), qcsCOMInitializationFailed);
    }
    EXPECT_TRUE(registered.empty());
}

} // namespace
