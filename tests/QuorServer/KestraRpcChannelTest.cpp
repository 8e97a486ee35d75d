/*
 * Exercises the options channel from the command line to the server core: the parsing of the
 * switches, the RPC client and server, and the TKestraRemote object behind RemoteServer. The
 * fixture points the endpoint root at a temporary directory, where the client and server of a test
 * meet, and builds the server over a core that records its calls as text. Reads are answered
 * without the main thread's help, but an accepted change is handed over to it, so such a call runs
 * on a worker or in another process while the test's thread serves. Tests that change environment
 * variables or start the process-wide remote object put them back at their end.
 */
#include "CapturedServerLog.h"
#include "HResult.h"
#include "KestraRemoteParams.h"
#include "MainThread.h"
#include "QuorServerState.h"
#include "Registry.h"
#include "RpcClient.h"
#include "RpcEndpoint.h"
#include "TKestraOptions.h"
#include "TKestraOptionsBlock.h"
#include "TKestraRemote.h"
#include "TQuorServerCommunication.h"
#include "QuorData.h"
#include "QuorServer.h"
#include "TKestraRpcClient.h"
#include "TKestraRpcServer.h"
#include "QuorTestPaths.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using platform::RpcValue;
namespace hr = platform::hresult;

namespace {

// Hexadecimal text after x, 0x or $ may fill all 32 bits and is then taken as signed: 0xFFFFFF9C
// is 4294967196, less 2^32 gives -100. Decimal text gets no such wrap, so 2147483648 yields 0.
// Blanks and one sign may come first, but a second sign, a second prefix, trailing letters or a
// ninth hexadecimal digit spoil the whole number. The result 0 therefore stands for a bad number
// as well as for a real zero.
TEST(KestraRemoteParams, NumbersOfTheSwitches)
{
    struct Case
    {
        const char *text;
        std::int32_t value;
    } cases[] = {
        {"300", 300},        {"x0000012c", 300},   {"0x0000012c", 300}, {"$12c", 300},      {"X12C", 300},
        {"  -5", -5},        {"+7", 7},            {"0xFFFFFF9C", -100}, {"-$10", -16},      {"2147483647", 2147483647},
        {"abc", 0},          {"", 0},              {"12abc", 0},        {"0x123456789", 0}, {"--5", 0},
        {"2147483648", 0},   {"0x", 0},            {"0x0x12", 0},       {"\u0663", 0},
    };
    // Decoded as UTF-8 because the last case holds a digit outside ASCII, which takes two bytes
    // and must not count as a 3.
    for (const Case &c : cases)
        EXPECT_EQ(KestraRemote::ReadNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

// The two kinds of switch match differently. The show switch must be the entire argument, so text
// before or after it, even as the value of another switch, does not count. A switch with a value
// must stand at the start of its argument, and what follows the colon is the value. Case is
// ignored in both.
TEST(KestraRemoteParams, SwitchesCountAsWholeArgumentsOrAtTheirStart)
{
    struct Show
    {
        QStringList args;
        bool show;
    } shows[] = {
        {{QStringLiteral("-showoptions")}, true},
        {{QStringLiteral("x"), QStringLiteral("/SHOWOPTIONS")}, true},
        {{QStringLiteral("-showoptionsx")}, false},
        {{QStringLiteral("xx-showoptions")}, false},
        {{QStringLiteral("-optionsform:-showoptions")}, false},
        {{}, false},
    };
    for (const Show &s : shows)
        EXPECT_EQ(KestraRemote::IsShowOptions(s.args), s.show) << s.args.join(u' ').toStdString();

    // A form name that is not known gives kFormNone, the same answer as no form switch at all, so
    // callers cannot tell the two apart.
    struct Form
    {
        const char *arg;
        int form;
    } forms[] = {
        {"-optionsform:logging", KestraRemote::kFormLogging},
        {"-optionsform:Preferences", KestraRemote::kFormPreferences},
        {"-optionsform:Network", KestraRemote::kFormNone},
        {"x-optionsform:Logging", KestraRemote::kFormNone},
        {"-showoptions", KestraRemote::kFormNone},
    };
    for (const Form &f : forms)
        EXPECT_EQ(KestraRemote::GetOptionsForm({QString::fromLatin1(f.arg)}), f.form) << f.arg;

    // The arguments mix repeated, hexadecimal and misplaced switches, so one call shows how they
    // combine. The two -posx values differ in sign and notation to make clear which of them was
    // kept.
    const auto p = KestraRemote::ReadParams({QStringLiteral("-showoptions"), QStringLiteral("-posx:10"),
                                             QStringLiteral("-wnd:0x00001234"), QStringLiteral("-posx:0xFFFFFF9C"),
                                             QStringLiteral("-posy:x0000012c"), QStringLiteral("-initload:1"),
                                             QStringLiteral("y-initload:0")});
    EXPECT_EQ(p.ParentWindow, quintptr(0x1234));
    EXPECT_EQ(p.Left, -100); // the later one wins
    EXPECT_EQ(p.Top, 300);
    // The last argument, y-initload:0, does not begin with the switch. Had it been accepted, it
    // would have overridden the earlier 1 and this would be false.
    EXPECT_TRUE(p.InitialLoad);
    // The value decides, not the presence of the switch: an explicit 0 gives the same result as
    // leaving it out.
    EXPECT_FALSE(KestraRemote::ReadParams({QStringLiteral("-initload:0")}).InitialLoad);
    EXPECT_FALSE(KestraRemote::ReadParams({}).InitialLoad);
}

// The server core's configuration side, recording what reached it and on which thread.
class FakeCore : public IQuorCommunicationServer
{
public:
    // Addresses are recorded in hexadecimal without a prefix and the flag as 0 or 1, so a forced
    // change reads like "addrs c0a80aff c0a80a01 1". Tests compare these strings literally, so a
    // change of format here breaks their expectations.
    bool SetBroadcastAddrs(std::uint32_t send, std::uint32_t receive, bool force) override
    {
        Record(QStringLiteral("addrs %1 %2 %3").arg(send, 0, 16).arg(receive, 0, 16).arg(force));
        return accept;
    }
    bool SetAutoBindOption(std::uint32_t value, bool force) override
    {
        Record(QStringLiteral("autobind %1 %2").arg(value).arg(force));
        return accept;
    }
    QString GetLogfileName() override { return logfile; }
    // Returns 0 whatever `accept` says, so a refusal in these tests comes from the setters.
    int CutLogFile(int a, bool manual) override
    {
        Record(QStringLiteral("cut %1 %2").arg(a).arg(manual));
        return 0;
    }
    // Hands out the member itself and records nothing, which is why a test can read the options
    // through the channel and still expect an empty call list.
    TKestraOptions *GetOptions() override { return &options; }
    // Records the send address as a mark by which a test recognises the object that arrived. The
    // object is not copied into `options`, so what GetOptions serves stays as the test set it,
    // even after an accepted change.
    bool SetKestraOptions(TKestraOptions &o) override
    {
        Record(QStringLiteral("options %1").arg(o.GetPropUInt32(QStringLiteral("IP_BC_Send")), 0, 16));
        return accept;
    }

    // Takes the lock because the calls may come from a thread other than the one that reads the
    // list. The thread flag is sticky: one call off the main thread turns it false, and later
    // calls on the right thread cannot turn it back.
    void Record(const QString &what)
    {
        std::lock_guard lock(mutex);
        calls << what;
        onMainThread = onMainThread && platform::MainThread::isCurrent();
    }
    // Returns a copy made under the lock, so the caller can go through it while further calls are
    // being recorded.
    QStringList Calls()
    {
        std::lock_guard lock(mutex);
        return calls;
    }

    TKestraOptions options;
    QString logfile = QStringLiteral("kestra-2026.log");
    // The answer of all three setters. They record before they answer, so a refused call still
    // shows up in the list.
    bool accept = true;
    bool onMainThread = true;
    std::mutex mutex;
    QStringList calls;
};

class KestraRpcChannel : public ::testing::Test
{
protected:
    // The directory is checked before its path is used, and the old root is saved before it is
    // replaced. A fatal failure here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_old = qgetenv(platform::RpcEndpoint::kRootVariable);
        qputenv(platform::RpcEndpoint::kRootVariable, QFile::encodeName(m_dir.path()));
    }
    void TearDown() override
    {
        // The server goes before the variable is put back and while m_core still exists, because
        // its Core callback points into this fixture.
        m_server.reset();
        qputenv(platform::RpcEndpoint::kRootVariable, m_old);
    }
    // Passing false makes the server run with a Core callback that returns null, the state before
    // a core exists. The callback hands out a pointer to m_core, so a test may change m_core after
    // this call and the server sees the change. A failed assertion here leaves this helper and not
    // the calling test.
    void Serve(bool withCore = true)
    {
        TKestraRpcServer::TEnvironment env;
        env.Core = [this, withCore]() -> IQuorCommunicationServer * { return withCore ? &m_core : nullptr; };
        env.ServerVersion = [] { return 0x02030405u; };
        m_server = std::make_unique<TKestraRpcServer>(env);
        ASSERT_EQ(m_server->RpcState(), 0);
    }
    // Runs a client operation on another thread while this (main) thread serves hand-overs.
    template <typename F>
    auto FromWorker(F operation)
    {
        // Value-initialised, so a bool result starts as false. The operation's result type must be
        // default-constructible and cannot be void.
        decltype(operation()) result{};
        // Manual reset keeps the event set once the worker is done, so the wait also ends when the
        // operation finished before the wait began.
        platform::Event done(platform::Event::Reset::Manual);
        std::thread worker([&] {
            result = operation();
            done.set();
        });
        // A plain join here would deadlock: the server waits for the main thread to apply the
        // change, while the main thread waits for the worker. The check must not leave the
        // function, because the worker uses these locals and destroying a std::thread that was not
        // joined ends the program.
        EXPECT_TRUE(platform::MainThread::waitServing(done, std::chrono::seconds(20)));
        worker.join();
        return result;
    }

    QTemporaryDir m_dir;
    QByteArray m_old;
    FakeCore m_core;
    std::unique_ptr<TKestraRpcServer> m_server;
};

// These calls are made straight from the main thread while nobody serves hand-overs, so the test
// would hang if reading the version, the log file name or the options came to need the main
// thread.
TEST_F(KestraRpcChannel, ReadsVersionLogFileNameAndOptions)
{
    Serve();
    TKestraRpcClient client;
    ASSERT_EQ(client.Bind(), 0);
    EXPECT_EQ(client.Kestra_GetVersion(), 0x02030405);
    EXPECT_EQ(client.Kestra_GetLogfileName(), QStringLiteral("kestra-2026.log"));
    // The name is asked of the core on each call, so clearing it after the first read shows up in
    // the second without a new connection.
    m_core.logfile.clear();
    EXPECT_EQ(client.Kestra_GetLogfileName(), QString());

    m_core.options.SetPropUInt32(QStringLiteral("IP_BC_Send"), 0x0A0000FF);
    m_core.options.SetPropUInt32(QStringLiteral("KeepLastDays"), 9);
    QByteArray served;
    // Comparing the serialised forms covers everything the block carries, without naming each
    // property. It would not notice a property missing from both sides, hence the two direct
    // checks at the end.
    ASSERT_TRUE(TKestraOptionsBlock::ToBytes(m_core.options, served));
    TKestraOptions fresh;
    ASSERT_TRUE(client.Kestra_GetOptions(&fresh));
    QByteArray again;
    ASSERT_TRUE(TKestraOptionsBlock::ToBytes(fresh, again));
    EXPECT_EQ(again, served);
    EXPECT_EQ(fresh.GetPropUInt32(QStringLiteral("IP_BC_Send")), 0x0A0000FFu);
    EXPECT_EQ(fresh.GetPropUInt32(QStringLiteral("KeepLastDays")), 9u);
}

// Each of the three client calls sends the whole options object, and the command decides which
// step follows. The calls go through FromWorker because this thread has to serve them.
TEST_F(KestraRpcChannel, ChangesAreAppliedOnTheMainThread)
{
    Serve();
    TKestraRpcClient client;
    ASSERT_EQ(client.Bind(), 0);
    TKestraOptions options;
    options.SetPropUInt32(QStringLiteral("IP_BC_Send"), 0xC0A80AFF);
    options.SetPropUInt32(QStringLiteral("IP_BC_Receive"), 0xC0A80A01);
    options.SetPropBool(QStringLiteral("IP_BC_AutoBindOption"), true);

    EXPECT_TRUE(FromWorker([&] { return client.Kestra_SetOptions(&options, TKestraRpcServer::KESTRA_RCMD_SET_OPTIONS); }));
    EXPECT_TRUE(FromWorker([&] { return client.Kestra_SetOptionsAutobind(&options); }));
    EXPECT_TRUE(FromWorker([&] { return client.Kestra_SetOptionsBroadcastAddress(&options); }));
    // Two records belong to each command, in this order: first the options as a whole, then the
    // step of its own. Set-options cuts the log file with 0 and false, autobind passes on its
    // value, and the broadcast command passes on both addresses. The last two are forced, shown by
    // the closing 1.
    EXPECT_EQ(m_core.Calls(), (QStringList{QStringLiteral("options c0a80aff"), QStringLiteral("cut 0 0"),
                                           QStringLiteral("options c0a80aff"), QStringLiteral("autobind 1 1"),
                                           QStringLiteral("options c0a80aff"),
                                           QStringLiteral("addrs c0a80aff c0a80a01 1")}));
    EXPECT_TRUE(m_core.onMainThread);

    // A rejected change still applied the options first, and the client hears of the failure.
    m_core.accept = false;
    EXPECT_FALSE(FromWorker([&] { return client.Kestra_SetOptionsAutobind(&options); }));
    // Skips the six records of the three accepted changes, two for each, so that just the refused
    // call's records are compared.
    EXPECT_EQ(m_core.Calls().mid(6), (QStringList{QStringLiteral("options c0a80aff"), QStringLiteral("autobind 1 1")}));
}

// Two values report the outcome: the procedure's own return, 0 when done and 1 when refused, and
// the first output, which holds the detailed code. Unknown commands and unreadable options share
// the return 1 and are told apart by that code.
TEST_F(KestraRpcChannel, ProcedureAnswersByCommand)
{
    Serve();
    // A raw RPC client, because the typed one offers no way to send an unknown command or bytes
    // that are no options object.
    platform::RpcClient raw(QString::fromLatin1(TKestraRpcServer::kEndpoint));
    ASSERT_EQ(raw.connect(), hr::S_OK);
    struct Case
    {
        const char *name;
        std::uint32_t command;
        QByteArray in;
        std::int32_t ret;
        std::int32_t result;
    } cases[] = {
        {"command 7", 7, {}, 1, qssInvalidCommand},
        {"command 0", 0, {}, 1, qssInvalidCommand},
        {"command 0x80000001", 0x80000001u, {}, 1, qssInvalidCommand},
        {"unreadable options", TKestraRpcServer::KESTRA_RCMD_SET_OPTIONS, QByteArray("junk"), 1, qssRpcWriteDataFailed},
        {"log file name ignores input", TKestraRpcServer::KESTRA_RCMD_GET_LOGFILENAME, QByteArray("xy"), 0, qssOK},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The command travels as a signed 32-bit number with its bits unchanged, so 0x80000001
        // goes out as -2147483647. It must still be refused as unknown, and not be mistaken for
        // command 1.
        const auto r = raw.control(TKestraRpcServer::kProcCommand,
                                   {RpcValue::i4(std::int32_t(c.command)), RpcValue::i4(0), RpcValue::bytes(c.in)});
        EXPECT_EQ(r.hr, c.ret);
        // Both outputs are expected from a refused call too. The assertion is fatal because the
        // next line indexes into them.
        ASSERT_EQ(r.outputs.size(), 2u);
        EXPECT_EQ(r.outputs[0].toInt(), c.result);
    }
    EXPECT_TRUE(m_core.Calls().isEmpty());
    // The log file name as UTF-16 code units, low byte first, without terminator.
    m_core.logfile = QStringLiteral("A\u00FC");
    const auto name = raw.control(TKestraRpcServer::kProcCommand,
                                  {RpcValue::i4(std::int32_t(TKestraRpcServer::KESTRA_RCMD_GET_LOGFILENAME)),
                                   RpcValue::i4(0), RpcValue::bytes({})});
    // The letter A is 0x0041 and gives 41 00, the second character is 0x00FC and gives FC 00. Four
    // bytes in all show that no terminator was added.
    EXPECT_EQ(name.outputs.at(1).byteArray(), QByteArray::fromHex("4100FC00"));
}

// Streams that are no options object, made by hand from the block layout (a block: id byte,
// option byte, big-endian 16-bit size, content).
QByteArray NestedBareBlocks(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        // For a count of 3 the sizes are 8, 4 and 0, which makes 12 bytes. The size field has 16
        // bits, so the count may be 16384 at most; with 16383 the outermost size is 16382 * 4 =
        // 65528, or 0xFFF8.
        const int rest = (count - i - 1) * 4; // each block holds the ones after it
        bytes += QByteArray::fromHex("0000") + char(rest >> 8) + char(rest & 0xFF);
    }
    return bytes;
}

// Tries the same streams twice, first on the block reader alone and then through the three
// commands that carry options. A failure in the first part thus points at the reader and not at
// the channel.
TEST_F(KestraRpcChannel, UnreadableOptionsAreRefusedAndChangeNothing)
{
    Serve();
    m_core.options.SetPropUInt32(QStringLiteral("IP_BC_Send"), 0x0A0000FF);
    QByteArray before;
    ASSERT_TRUE(TKestraOptionsBlock::ToBytes(m_core.options, before));
    QByteArray whole;
    TKestraOptions sent;
    sent.SetPropUInt32(QStringLiteral("IP_BC_Send"), 0xC0A80AFF);
    ASSERT_TRUE(TKestraOptionsBlock::ToBytes(sent, whole));

    // The last three cases are made from a valid stream: one loses its final byte, one keeps just
    // the four header bytes, and one has four bytes too many. Their zero bytes are given with an
    // explicit length, since the literal would otherwise end at its first zero.
    struct Stream
    {
        const char *name;
        QByteArray bytes;
    } streams[] = {
        {"empty", {}},
        {"16383 nested bare blocks", NestedBareBlocks(16383)},
        {"cut short", whole.left(whole.size() - 1)},
        {"header only", whole.left(4)},
        {"bytes after the object", whole + QByteArray("\x00\x00\x00\x00", 4)},
    };
    // A refused stream leaves the object it was read into as it was; a whole one is taken.
    TKestraOptions staging;
    staging.SetPropUInt32(QStringLiteral("IP_BC_Send"), 0x01020304);
    for (const Stream &s : streams) {
        SCOPED_TRACE(s.name);
        EXPECT_FALSE(TKestraOptionsBlock::FromBytes(s.bytes, staging));
        // The same object goes through all streams, so a half-applied one would show here under
        // its own name.
        EXPECT_EQ(staging.GetPropUInt32(QStringLiteral("IP_BC_Send")), 0x01020304u);
    }
    // The unaltered stream is accepted, which proves that the refusals above come from the
    // alterations and not from a block that could not be read anyway.
    EXPECT_TRUE(TKestraOptionsBlock::FromBytes(whole, staging));
    EXPECT_EQ(staging.GetPropUInt32(QStringLiteral("IP_BC_Send")), 0xC0A80AFFu);
    ASSERT_FALSE(HasFailure()); // a stream taken below would wait for a main thread nobody serves

    platform::RpcClient raw(QString::fromLatin1(TKestraRpcServer::kEndpoint));
    ASSERT_EQ(raw.connect(), hr::S_OK);
    // Each command must refuse the bytes before handing anything to the main thread, because this
    // thread makes the calls itself and serves nothing meanwhile.
    for (std::uint32_t command : {TKestraRpcServer::KESTRA_RCMD_SET_OPTIONS, TKestraRpcServer::KESTRA_RCMD_SET_AUTOBIND,
                                  TKestraRpcServer::KESTRA_RCMD_SET_BROADCAST_ADDRESS}) {
        for (const Stream &s : streams) {
            SCOPED_TRACE(testing::Message() << "command " << command << ", " << s.name);
            const auto r = raw.control(TKestraRpcServer::kProcCommand,
                                       {RpcValue::i4(std::int32_t(command)), RpcValue::i4(0), RpcValue::bytes(s.bytes)});
            EXPECT_EQ(r.hr, 1);
            ASSERT_EQ(r.outputs.size(), 2u);
            EXPECT_EQ(r.outputs[0].toInt(), qssRpcWriteDataFailed);
        }
    }
    EXPECT_TRUE(m_core.Calls().isEmpty());
    QByteArray after;
    ASSERT_TRUE(TKestraOptionsBlock::ToBytes(m_core.options, after));
    EXPECT_EQ(after, before);
}

// A missing core is met on every route. The calls come straight from the main thread, so the
// refusal has to happen before any hand-over.
TEST_F(KestraRpcChannel, WithoutServerCoreNothingIsDone)
{
    Serve(false);
    TKestraRpcClient client;
    ASSERT_EQ(client.Bind(), 0);
    TKestraOptions options;
    // The version callback would still give 0x02030405, but without a core the client gets 0.
    EXPECT_EQ(client.Kestra_GetVersion(), 0);
    EXPECT_FALSE(client.Kestra_GetOptions(&options));
    EXPECT_FALSE(client.Kestra_SetOptions(&options, 3));
    platform::RpcClient raw(QString::fromLatin1(TKestraRpcServer::kEndpoint));
    ASSERT_EQ(raw.connect(), hr::S_OK);
    const auto r = raw.control(TKestraRpcServer::kProcCommand, {RpcValue::i4(4), RpcValue::i4(0), RpcValue::bytes({})});
    // A missing core is reported as E_ABORT, distinct from the 1 of a refused command, while the
    // first output stays 0.
    EXPECT_EQ(r.hr, hr::E_ABORT);
    EXPECT_EQ(r.outputs.at(0).toInt(), 0);
}

// After a failed Bind the typed calls fall back to 0, an empty name or false.
TEST_F(KestraRpcChannel, UnboundClientMakesNoCall)
{
    TKestraRpcClient client; // nobody serves the endpoint
    EXPECT_NE(client.Bind(), 0);
    TKestraOptions options;
    options.SetPropUInt32(QStringLiteral("KeepLastDays"), 4);
    EXPECT_EQ(client.Kestra_GetVersion(), 0);
    EXPECT_EQ(client.Kestra_GetLogfileName(), QString());
    EXPECT_FALSE(client.Kestra_SetOptions(&options, 3));
    EXPECT_FALSE(client.Kestra_GetOptions(&options));
    // A failed read leaves the caller's object alone: the 4 set above is still there and was not
    // replaced by a default.
    EXPECT_EQ(options.GetPropUInt32(QStringLiteral("KeepLastDays")), 4u);
}

// Runs the real options program against the fixture's server. The program takes its addresses from
// the test registry, loads them because of -initload:1 and sends them over the channel to the
// recording core.
TEST_F(KestraRpcChannel, OptionsProcessSendsItsLoadedAddressesToTheRunningServer)
{
    Serve();
    const QString registry = m_dir.path() + QStringLiteral("/registry");
    const QByteArray oldRegistry = qgetenv(platform::Registry::kRootVariable);
    // Set before the process starts, because the child inherits the environment as it is at that
    // moment. The endpoint root from SetUp reaches it in the same way.
    qputenv(platform::Registry::kRootVariable, QFile::encodeName(registry));
    platform::Registry::setMachineHiveWritable(true);
    {
        // The inner scope destroys the key object before the other process opens the same
        // registry.
        platform::Registry reg(platform::Registry::Hive::LocalMachine);
        ASSERT_TRUE(reg.openKey(QString::fromUtf16(TKestraOptions::kKeyPath), true));
        // The registry takes signed integers, so the cast keeps the bits of an address above
        // 0x7FFFFFFF. The first recorded call shows the same bits again as c0a801ff.
        reg.writeInteger(QStringLiteral("LastUsingBroadcastAddr"), qint32(0xC0A801FFu));
        reg.writeInteger(QStringLiteral("LastQuorNetworkInterfaceAddr"), qint32(0xC0A80105u));
    }
    platform::Registry::setMachineHiveWritable(std::nullopt);

    QProcess options;
    options.start(QStringLiteral(KESTRA_TEST_SERVER),
                  {QStringLiteral("-showoptions"), QStringLiteral("-optionsform:Preferences"),
                   QStringLiteral("-initload:1"), QStringLiteral("-wnd:0x00000000")});
    ASSERT_TRUE(options.waitForStarted(10000));
    // The set-options calls wait for this (main) thread: serve them while the process runs.
    for (int i = 0; i < 3000 && options.state() != QProcess::NotRunning; ++i) {
        platform::MainThread::checkSynchronize();
        options.waitForFinished(10);
    }
    // Restored ahead of the checks below, since a fatal one leaves the test at once.
    qputenv(platform::Registry::kRootVariable, oldRegistry);
    ASSERT_EQ(options.state(), QProcess::NotRunning);
    EXPECT_EQ(options.exitCode(), 0) << options.readAllStandardError().constData();
    const QString said = QString::fromLatin1(options.readAllStandardOutput());
    EXPECT_TRUE(said.contains(QStringLiteral("logfile kestra-2026.log"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("setoptions 1"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("udpclass 1"))) << said.toStdString(); // broadcasts made by class
    const QStringList calls = m_core.Calls();
    // A lower bound, because the process may send more than the first two calls. It is fatal as
    // both are indexed next.
    ASSERT_GE(calls.size(), 2);
    EXPECT_EQ(calls[0], QStringLiteral("options c0a801ff"));
    // The last broadcast address arrives as the send address and the last network interface
    // address as the receive address, with force set.
    EXPECT_EQ(calls[1], QStringLiteral("addrs c0a801ff c0a80105 1"));
    EXPECT_TRUE(m_core.onMainThread);
}


// Without a server the remote object works on its own local options. Starting it must succeed all
// the same, or the options process could not run alone.
TEST_F(KestraRpcChannel, RemoteServerKeepsLocalOptionsWhenNothingIsSent)
{
    const QByteArray oldRegistry = qgetenv(platform::Registry::kRootVariable);
    qputenv(platform::Registry::kRootVariable, QFile::encodeName(m_dir.path() + QStringLiteral("/registry")));
    ASSERT_TRUE(KestraRemote_Init()); // nobody serves the channel
    ASSERT_NE(TKestraRemote::Instance(), nullptr);
    EXPECT_EQ(RemoteServer, static_cast<IQuorCommunicationServer *>(TKestraRemote::Instance()));
    TKestraOptions *local = TKestraRemote::Instance()->LocalOptions();
    ASSERT_NE(local, nullptr);

    // The value it holds already: nothing to send.
    EXPECT_FALSE(RemoteServer->SetAutoBindOption(local->GetAutoBindOption(), true));
    // Without force the addresses are only kept here.
    EXPECT_FALSE(RemoteServer->SetBroadcastAddrs(0x0A0000FF, 0x0A000001, false));
    // The call above returned false although the addresses were stored: here false means that
    // nothing reached a server, not that the values were rejected.
    EXPECT_EQ(local->GetPropUInt32(QStringLiteral("IP_BC_Send")), 0x0A0000FFu);
    EXPECT_EQ(local->GetPropUInt32(QStringLiteral("IP_BC_Receive")), 0x0A000001u);
    // The server cannot be reached: the local options come back as they are.
    EXPECT_EQ(RemoteServer->GetOptions(), local);
    EXPECT_EQ(local->GetPropUInt32(QStringLiteral("IP_BC_Send")), 0x0A0000FFu);
    EXPECT_EQ(RemoteServer->GetLogfileName(), QString());
    // Sending a whole options object needs the server, so this reports failure.
    EXPECT_FALSE(RemoteServer->SetKestraOptions(*local));
    EXPECT_EQ(RemoteServer->CutLogFile(1, true), 0);

    EXPECT_TRUE(KestraRemote_Exit());
    // The application's shut-down ended the data core, which this test program keeps for the others.
    Bo_ns::InitQuorData();
    // Both globals are null after the exit, so code that may run later has to test RemoteServer
    // before using it.
    EXPECT_EQ(RemoteServer, nullptr);
    EXPECT_EQ(TKestraRemote::Instance(), nullptr);
    qputenv(platform::Registry::kRootVariable, oldRegistry);
}

// The options process loads its options as after a user's change: "leave UDP errors out" is
// read only when the program runs in an expert mode.
TEST_F(KestraRpcChannel, RemoteServerReadsTheUDPErrorOptionOnlyInAnExpertMode)
{
    const QByteArray oldRegistry = qgetenv(platform::Registry::kRootVariable);
    qputenv(platform::Registry::kRootVariable, QFile::encodeName(m_dir.path() + QStringLiteral("/registry")));
    platform::Registry::setMachineHiveWritable(true);
    {
        platform::Registry server(platform::Registry::Hive::LocalMachine);
        ASSERT_TRUE(server.openKey(QString::fromUtf16(TKestraOptions::kKeyPath), true));
        // This value stays 1 through both rounds, so a difference in the loaded option can come
        // from the mode alone.
        server.writeString(QStringLiteral("NoUDPErrorLog"), QStringLiteral("1"));
        platform::Registry codes(platform::Registry::Hive::LocalMachine);
        ASSERT_TRUE(codes.openKey(QString::fromUtf16(Quorapp::TQuorAppBase::kModeKeyPath), true));
        // The machine hive holds the code of a mode under a value name that ends in the mode's
        // number, here 1. The user's hive selects the mode by holding the same code.
        codes.writeString(QString::fromUtf16(Quorapp::TQuorAppBase::kModeCodeValuePrefix) + u'1', QStringLiteral("expert-of-this-test"));
    }
    platform::Registry::setMachineHiveWritable(std::nullopt);
    // Both rounds share one registry directory, so the user's value is written anew in each, and
    // the remote object is started again to load its options under that mode.
    for (const bool expert : {false, true}) {
        {
            platform::Registry user(platform::Registry::Hive::CurrentUser);
            ASSERT_TRUE(user.openKey(QString::fromUtf16(Quorapp::TQuorAppBase::kModeKeyPath), true));
            user.writeString(QString::fromUtf16(Quorapp::TQuorAppBase::kModeValueName), expert ? QStringLiteral("expert-of-this-test") : QString());
        }
        ASSERT_TRUE(KestraRemote_Init());
        ASSERT_NE(TKestraRemote::Instance(), nullptr);
        EXPECT_EQ(TKestraRemote::Instance()->GetQuorMode(), expert ? 1 : 0);
        ASSERT_NE(TKestraRemote::Instance()->LocalOptions(), nullptr);
        EXPECT_EQ(TKestraRemote::Instance()->LocalOptions()->GetNoUDPErrorLog(), expert) << "expert " << expert;
        EXPECT_TRUE(KestraRemote_Exit());
        Bo_ns::InitQuorData();
    }
    qputenv(platform::Registry::kRootVariable, oldRegistry);
}

} // namespace

namespace {

// Replaces the recording core with a real QuorServer behind its communication adapter, so the
// whole path is covered, from the client's call to the stored option.
TEST_F(KestraRpcChannel, ServerCoreAnswersThroughTheChannel)
{
    QuorServer core;
    TQuorServerCommunication link(core);
    TKestraRpcServer::TEnvironment env;
    env.Core = [&link]() -> IQuorCommunicationServer * { return &link; };
    env.ServerVersion = [&core] { return core.GetServerVersion(); };
    m_server = std::make_unique<TKestraRpcServer>(env);
    ASSERT_EQ(m_server->RpcState(), 0);

    TKestraRpcClient client;
    ASSERT_EQ(client.Bind(), 0);
    EXPECT_EQ(client.Kestra_GetLogfileName(), core.GetLogfileName());
    TKestraOptions mine;
    ASSERT_TRUE(client.Kestra_GetOptions(&mine));
    // The options are fetched, altered in one property and sent back whole, so the other
    // properties return with the values the core had given out.
    mine.SetPropUInt32(QStringLiteral("KeepLastDays"), 11);
    EXPECT_TRUE(FromWorker([&] { return client.Kestra_SetOptions(&mine, TKestraRpcServer::KESTRA_RCMD_SET_OPTIONS); }));
    // Read from the core directly and not over the channel, so an error that cancels itself out
    // between writing and reading cannot hide.
    EXPECT_EQ(core.GetOptions()->GetKeepLastDays(), 11u);
}

} // namespace
