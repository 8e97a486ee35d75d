#include "ChildProcessSupport.h"
#include "Event.h"
#include "HResult.h"
#include "IRpcObject.h"
#include "RpcClient.h"
#include "RpcEndpoint.h"
#include "RpcFrame.h"
#include "RpcRegistration.h"
#include "RpcServer.h"
#include "QuorTestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <set>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace platform;
using namespace std::chrono_literals;

namespace {

// The class the test server program serves.
const QUuid kTestClass("{6A0F3C52-9B1D-4E57-8C21-3D4B5A6F7E80}");
const QString kEndpoint = QStringLiteral("rpc-test");

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

std::optional<RpcFrame> decode(const QByteArray &bytes)
{
    if (bytes.size() < RpcFrame::kHeaderSize)
        return std::nullopt;
    const auto header = RpcFrame::decodeHeader(bytes.constData());
    if (!header || bytes.size() - RpcFrame::kHeaderSize != qsizetype(header->bodyLength))
        return std::nullopt;
    return RpcFrame::decodeBody(*header, bytes.mid(RpcFrame::kHeaderSize));
}

RpcFrame frame(RpcFrame::Kind kind, std::uint32_t callId)
{
    RpcFrame f;
    f.kind = kind;
    f.callId = callId;
    return f;
}

// A client speaking the frames itself, to misbehave where the real client does not.
class RawClient
{
public:
    RawClient() : m_fd(RpcEndpoint::connectTo(RpcEndpoint::socketPath(kEndpoint))) {}
    ~RawClient() { close(); }
    RawClient(const RawClient &) = delete;
    RawClient &operator=(const RawClient &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    bool send(const RpcFrame &f)
    {
        const QByteArray bytes = f.encode();
        return m_fd >= 0 && RpcEndpoint::writeAll(m_fd, bytes.constData(), std::size_t(bytes.size()));
    }
    bool sendBytes(const QByteArray &bytes)
    {
        return m_fd >= 0 && RpcEndpoint::writeAll(m_fd, bytes.constData(), std::size_t(bytes.size()));
    }
    bool sendCreate(std::uint32_t callId)
    {
        RpcFrame f = frame(RpcFrame::Kind::Create, callId);
        f.classId = kTestClass;
        return send(f);
    }
    bool sendCall(std::uint32_t callId, std::uint32_t object, std::int32_t dispId, RpcArgs args = {})
    {
        RpcFrame f = frame(RpcFrame::Kind::Call, callId);
        f.object = object;
        f.dispId = dispId;
        f.values = std::move(args);
        return send(f);
    }
    // The next frame, or nothing when none came within `timeout` or the server hung up.
    std::optional<RpcFrame> read(std::chrono::milliseconds timeout = 5000ms)
    {
        char head[RpcFrame::kHeaderSize];
        if (!wait(timeout) || !RpcEndpoint::readAll(m_fd, head, sizeof(head)))
            return std::nullopt;
        const auto header = RpcFrame::decodeHeader(head);
        if (!header)
            return std::nullopt;
        QByteArray body(qsizetype(header->bodyLength), Qt::Uninitialized);
        if (header->bodyLength && !RpcEndpoint::readAll(m_fd, body.data(), header->bodyLength))
            return std::nullopt;
        return RpcFrame::decodeBody(*header, body);
    }
    // Creates an object: its id, 0 on failure.
    std::uint32_t create(std::chrono::milliseconds timeout = 5000ms)
    {
        if (!sendCreate(1))
            return 0;
        const auto r = read(timeout);
        return r && r->hr == hresult::S_OK && !r->values.empty() ? r->values[0].toUInt() : 0;
    }

private:
    bool wait(std::chrono::milliseconds timeout)
    {
        pollfd p{m_fd, POLLIN, 0};
        return m_fd >= 0 && ::poll(&p, 1, int(timeout.count())) == 1;
    }
    int m_fd;
};

// Bytes written by hand from the frame layout (header: length, kind, call id; little-endian).
TEST(RpcFrame, EncodesAndDecodesEachKindByteForByte)
{
    RpcFrame create = frame(RpcFrame::Kind::Create, 1);
    create.classId = kTestClass;
    RpcFrame release = frame(RpcFrame::Kind::Release, 2);
    release.object = 7;
    RpcFrame call = frame(RpcFrame::Kind::Call, 3);
    call.object = 7;
    call.dispId = 0x60020001;
    call.values = {RpcValue::i1(-2),
                   RpcValue::i4(-1),
                   RpcValue::ui4(0x80000001u),
                   RpcValue::str(QStringLiteral("A\u00FC")),
                   RpcValue::empty(),
                   RpcValue::bytes(QByteArray("\x01\x02", 2)),
                   RpcValue::varStr(QString())};
    RpcFrame failed = frame(RpcFrame::Kind::Reply, 3);
    failed.hr = hresult::RPC_E_DISCONNECTED;
    RpcFrame answered = frame(RpcFrame::Kind::Reply, 9);
    answered.hr = hresult::S_FALSE;
    answered.values = {RpcValue::i4(7)};
    RpcFrame control = frame(RpcFrame::Kind::Control, 0xA1B2C3D4u);
    control.code = 0x80000002u;

    struct Case
    {
        const char *name;
        RpcFrame frame;
        const char *bytes;
    } cases[] = {
        {"create", create, "10000000 01 01000000  6A0F3C52 9B1D 4E57 8C21 3D4B5A6F7E80"},
        {"release", release, "04000000 02 02000000  07000000"},
        {"call", call,
         "2C000000 03 03000000  07000000 01000260 0700  01FE  02FFFFFFFF  0301000080"
         "  0402000000 4100 FC00  05  060200000001 02  0700000000"},
        {"reply with failure", failed, "06000000 04 03000000  08010180 0000"},
        {"reply with output", answered, "0B000000 04 09000000  01000000 0100 0207000000"},
        {"control", control, "06000000 05 D4C3B2A1  02000080 0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.frame.encode().toHex(' '), hex(c.bytes).toHex(' '));
        const auto back = decode(hex(c.bytes));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->kind, c.frame.kind);
        EXPECT_EQ(back->callId, c.frame.callId);
        EXPECT_EQ(back->classId, c.frame.classId);
        EXPECT_EQ(back->object, c.frame.object);
        EXPECT_EQ(back->dispId, c.frame.dispId);
        EXPECT_EQ(back->code, c.frame.code);
        EXPECT_EQ(back->hr, c.frame.hr);
        EXPECT_TRUE(back->values == c.frame.values);
    }
}

TEST(RpcFrame, RefusesMalformedInput)
{
    struct Case
    {
        const char *name;
        const char *bytes;
    } cases[] = {
        {"kind 0", "00000000 00 01000000"},
        {"kind 6", "00000000 06 01000000"},
        {"body over the limit", "01000001 04 01000000"},
        {"short release", "03000000 02 01000000  070000"},
        {"release with a byte left over", "05000000 02 01000000  07000000 00"},
        {"unknown tag", "0B000000 03 01000000  07000000 01000000 0100 08"},
        {"text longer than the body", "11000000 03 01000000  07000000 01000000 0100 04FFFFFFFF 4100"},
        {"fewer values than counted", "0F000000 03 01000000  07000000 01000000 0200 0207000000"},
        {"too many values", "06000000 04 01000000  00000000 0104"},
        {"short class id", "0F000000 01 01000000  6A0F3C529B1D4E578C213D4B5A6F7E"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = hex(c.bytes);
        const auto header = RpcFrame::decodeHeader(bytes.constData());
        if (header) {
            EXPECT_FALSE(RpcFrame::decodeBody(*header, bytes.mid(RpcFrame::kHeaderSize)).has_value());
        }
    }
}

// A temporary socket folder and registry for one test, inherited by the programs it starts.
class RpcFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldRpc = qgetenv(RpcEndpoint::kRootVariable);
        m_oldReg = qgetenv("QUOR_REGISTRY_ROOT");
        qputenv(RpcEndpoint::kRootVariable, QFile::encodeName(m_dir.path()));
        qputenv("QUOR_REGISTRY_ROOT", QFile::encodeName(m_dir.path() + QStringLiteral("/registry")));
    }
    void TearDown() override
    {
        qputenv(RpcEndpoint::kRootVariable, m_oldRpc);
        qputenv("QUOR_REGISTRY_ROOT", m_oldReg);
    }

    QTemporaryDir m_dir;
    QByteArray m_oldRpc, m_oldReg;
};

// 1: add two I4; 2: wait for the gate (up to 5 s), answer whether it opened; 3: echo the arguments;
// 4: answer the name of the thread the call runs on.
class GateObject : public IRpcObject
{
public:
    explicit GateObject(std::atomic<int> &alive) : m_alive(alive) { ++m_alive; }
    ~GateObject() override { --m_alive; }

    std::int32_t Invoke(const RpcPeer &, std::int32_t dispId, const RpcArgs &in, RpcArgs &out) override
    {
        switch (dispId) {
        case 1:
            if (in.size() != 2)
                return hresult::DISP_E_BADPARAMCOUNT;
            out.push_back(RpcValue::i4(in[0].toInt() + in[1].toInt()));
            return hresult::S_OK;
        case 2:
            ++inside;
            entered.set();
            out.push_back(RpcValue::i4(gate.wait(5000ms) ? 1 : 0));
            return hresult::S_OK;
        case 3:
            out = in;
            return hresult::S_FALSE;
        case 4: {
            char name[16] = {};
            ::prctl(PR_GET_NAME, name);
            out.push_back(RpcValue::str(QString::fromLatin1(name)));
            return hresult::S_OK;
        }
        default:
            return hresult::DISP_E_MEMBERNOTFOUND;
        }
    }
    // Only "Add" (1) has a name; "Boom" throws.
    std::int32_t GetIDsOfNames(const QStringList &names, std::vector<std::int32_t> &ids) override
    {
        if (names.value(0) == QStringLiteral("Boom"))
            throw std::runtime_error("boom");
        ids.clear();
        if (names.value(0) != QStringLiteral("Add"))
            return hresult::DISP_E_UNKNOWNNAME;
        ids.push_back(1);
        for (qsizetype i = 1; i < names.size(); ++i)
            ids.push_back(names[i] == QStringLiteral("b") ? 1 : 0);
        return hresult::S_OK;
    }

    static inline Event gate{Event::Reset::Manual};
    static inline Event entered{Event::Reset::Manual};
    static inline std::atomic<int> inside{0}; // calls of 2 begun

private:
    std::atomic<int> &m_alive;
};

class RpcServing : public RpcFixture
{
protected:
    void SetUp() override
    {
        RpcFixture::SetUp();
        GateObject::gate.reset();
        GateObject::entered.reset();
        GateObject::inside = 0;
        startServer({});
    }
    void TearDown() override
    {
        GateObject::gate.set();
        m_server.reset();
        RpcFixture::TearDown();
    }
    void startServer(RpcServer::Options options)
    {
        m_server = std::make_unique<RpcServer>(kEndpoint, options);
        m_server->registerClass(kTestClass, [this](const RpcPeer &peer) {
            m_lastPeer = peer;
            return std::make_shared<GateObject>(m_alive);
        });
        m_server->setLastReleased([this] { m_lastReleased.set(); });
        ASSERT_EQ(m_server->start(), RpcServer::StartResult::Listening);
    }
    // Connects the client, creates an object and calls the gate on it from a thread of its own,
    // returned once the call waits inside the object.
    std::thread callGate(RpcClient &client, std::uint32_t &object, RpcClient::Result &result)
    {
        EXPECT_EQ(client.connect(), hresult::S_OK);
        EXPECT_EQ(client.create(kTestClass, object), hresult::S_OK);
        std::thread caller([&client, &result, object] { result = client.call(object, 2, {}); });
        EXPECT_TRUE(GateObject::entered.wait(5000ms));
        return caller;
    }
    std::atomic<int> m_alive{0};
    RpcPeer m_lastPeer;
    Event m_lastReleased{Event::Reset::Manual};
    std::unique_ptr<RpcServer> m_server;
};

TEST_F(RpcServing, CallsReachTheirObjectAndAnswersComeBack)
{
    RpcClient client(kEndpoint);
    ASSERT_EQ(client.connect(), hresult::S_OK);
    std::uint32_t object = 0;
    ASSERT_EQ(client.create(kTestClass, object), hresult::S_OK);
    EXPECT_NE(object, 0u);
    EXPECT_EQ(m_lastPeer.uid, int(::getuid()));
    EXPECT_EQ(m_lastPeer.pid, int(::getpid()));

    auto sum = client.call(object, 1, {RpcValue::i4(-5), RpcValue::i4(12)});
    EXPECT_EQ(sum.hr, hresult::S_OK);
    ASSERT_EQ(sum.outputs.size(), 1u);
    EXPECT_TRUE(sum.outputs[0] == RpcValue::i4(7));

    const RpcArgs all{RpcValue::i1(-1), RpcValue::ui4(0xFFFFFFFFu), RpcValue::str(QStringLiteral("\u00E4")),
                      RpcValue::bytes(QByteArray(300, 'x')), RpcValue::empty(), RpcValue::varStr(QString())};
    auto echo = client.call(object, 3, all);
    EXPECT_EQ(echo.hr, hresult::S_FALSE);
    EXPECT_TRUE(echo.outputs == all);

    struct Case
    {
        const char *name;
        std::int32_t got;
        std::int32_t want;
    } cases[] = {
        {"unknown method", client.call(object, 99, {}).hr, hresult::DISP_E_MEMBERNOTFOUND},
        {"unknown object", client.call(object + 1000, 1, {}).hr, hresult::RPC_E_INVALID_OBJECT},
        {"unknown class", [&] {
             std::uint32_t o = 0;
             return client.create(QUuid("{00000000-0000-0000-0000-000000000001}"), o);
         }(),
         hresult::REGDB_E_CLASSNOTREG},
        {"control without handler", client.control(1, {}).hr, hresult::DISP_E_MEMBERNOTFOUND},
        {"release", client.release(object), hresult::S_OK},
        {"second release", client.release(object), hresult::RPC_E_INVALID_OBJECT},
        {"call after release", client.call(object, 1, {}).hr, hresult::RPC_E_INVALID_OBJECT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
    EXPECT_EQ(m_alive, 0);
    EXPECT_TRUE(m_lastReleased.isSet());
}

// Names are looked up on the object through the serving end; a client reaches only its own
// objects, and malformed look-ups are refused before any object sees them.
TEST_F(RpcServing, NamesAreLookedUpOnTheCallersOwnObject)
{
    RpcClient client(kEndpoint), other(kEndpoint);
    ASSERT_EQ(client.connect(), hresult::S_OK);
    ASSERT_EQ(other.connect(), hresult::S_OK);
    std::uint32_t object = 0, foreign = 0;
    ASSERT_EQ(client.create(kTestClass, object), hresult::S_OK);
    ASSERT_EQ(other.create(kTestClass, foreign), hresult::S_OK);

    struct Case
    {
        const char *name;
        std::uint32_t object;
        QStringList names;
        std::int32_t hr;
        std::vector<std::int32_t> ids;
    } cases[] = {
        {"method", object, {"Add"}, hresult::S_OK, {1}},
        {"method and parameters", object, {"Add", "b", "a"}, hresult::S_OK, {1, 1, 0}},
        {"unknown name", object, {"Sub"}, hresult::DISP_E_UNKNOWNNAME, {}},
        {"another connection's object", foreign, {"Add"}, hresult::RPC_E_INVALID_OBJECT, {}},
        {"no names", object, {}, hresult::E_INVALIDARG, {}},
        {"object that throws", object, {"Boom"}, hresult::E_FAIL, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int32_t> ids{-7};
        EXPECT_EQ(client.getIDsOfNames(c.object, c.names, ids), c.hr);
        EXPECT_EQ(ids, c.ids);
    }
    // The id found calls the method.
    std::vector<std::int32_t> ids;
    ASSERT_EQ(client.getIDsOfNames(object, {QStringLiteral("Add")}, ids), hresult::S_OK);
    EXPECT_TRUE(client.call(object, ids[0], {RpcValue::i4(2), RpcValue::i4(3)}).outputs.at(0) == RpcValue::i4(5));

    // Arguments of the wrong tags.
    struct Raw
    {
        const char *name;
        RpcArgs args;
    } raws[] = {
        {"object as I4", {RpcValue::i4(std::int32_t(object)), RpcValue::str(QStringLiteral("Add"))}},
        {"name as variant text", {RpcValue::ui4(object), RpcValue::varStr(QStringLiteral("Add"))}},
    };
    for (const Raw &r : raws) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(client.control(RpcFrame::kControlGetIDsOfNames, r.args).hr, hresult::E_INVALIDARG);
    }
}

// Callers that share one connection each get their own answer, whether answers come one by one,
// several in one read or one larger than a read: none is lost or handed to another caller.
TEST_F(RpcServing, CallersOfOneConnectionEachGetTheirOwnAnswer)
{
    RpcClient client(kEndpoint);
    ASSERT_EQ(client.connect(), hresult::S_OK);
    std::uint32_t object = 0;
    ASSERT_EQ(client.create(kTestClass, object), hresult::S_OK);
    constexpr int kCallers = 6;
    constexpr int kCalls = 40;
    std::atomic<int> wrong{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < kCallers; ++t) {
        callers.emplace_back([&, t] {
            for (int i = 0; i < kCalls; ++i) {
                // Every fifth call of one caller answers with more than 64 KiB.
                const qsizetype size = t == 0 && i % 5 == 0 ? 70000 : 1 + (t * kCalls + i) % 300;
                const RpcArgs args{RpcValue::i4(t * 1000 + i), RpcValue::bytes(QByteArray(size, char('a' + t)))};
                const auto r = client.call(object, 3, args);
                if (r.hr != hresult::S_FALSE || !(r.outputs == args))
                    ++wrong;
            }
        });
    }
    for (std::thread &c : callers)
        c.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(client.isConnected());
}

TEST_F(RpcServing, BlockingCallHoldsOneWorkerOnly)
{
    RpcClient first(kEndpoint), second(kEndpoint);
    ASSERT_EQ(first.connect(), hresult::S_OK);
    ASSERT_EQ(second.connect(), hresult::S_OK);
    std::uint32_t a = 0, b = 0;
    ASSERT_EQ(first.create(kTestClass, a), hresult::S_OK);
    ASSERT_EQ(second.create(kTestClass, b), hresult::S_OK);

    std::atomic<bool> blockedDone{false};
    RpcClient::Result blocked;
    std::thread waiter([&] {
        blocked = first.call(a, 2, {});
        blockedDone = true;
    });
    ASSERT_TRUE(GateObject::entered.wait(5000ms));

    // Same connection, same object, and another connection: all answered while the wait goes on.
    EXPECT_EQ(first.call(a, 1, {RpcValue::i4(1), RpcValue::i4(2)}).outputs.at(0).toInt(), 3);
    EXPECT_EQ(second.call(b, 1, {RpcValue::i4(3), RpcValue::i4(4)}).outputs.at(0).toInt(), 7);
    EXPECT_FALSE(blockedDone);

    GateObject::gate.set();
    waiter.join();
    EXPECT_EQ(blocked.hr, hresult::S_OK);
    EXPECT_EQ(blocked.outputs.at(0).toInt(), 1);
}

// A call with no other of its connection in flight runs on the connection's reader (no hand-off);
// one that comes while that call waits is read and run by a worker.
TEST_F(RpcServing, ALoneCallRunsOnTheReaderAndOneThatComesMeanwhileOnAWorker)
{
    RpcClient client(kEndpoint);
    std::uint32_t object = 0;
    const auto threadOfCall = [&] {
        const auto r = client.call(object, 4, {});
        return r.hr == hresult::S_OK && r.outputs.size() == 1 ? r.outputs[0].text() : QString();
    };
    RpcClient::Result blocked;
    std::thread waiter = callGate(client, object, blocked);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(threadOfCall(), QStringLiteral("QUOR_RPC_WORKER"));
    }
    GateObject::gate.set();
    waiter.join();
    EXPECT_EQ(blocked.outputs.at(0).toInt(), 1);
    // A worker's call is answered before its reply is written, so the first call after the wait
    // finds none in flight, however slowly the worker finishes its write.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(threadOfCall(), QStringLiteral("QUOR_RPC_READER"));
    }
}

// A call that runs on the reader is watched only once it has run a while, by a watcher that sleeps
// through quiet spells and through a client's polls now and then: after such a spell, longer than
// the watcher stays awake, a call that comes while another waits is still read and run at once.
TEST_F(RpcServing, ACallThatComesWhileAnotherWaitsIsRunAlsoAfterAQuietSpell)
{
    struct Spell
    {
        const char *name;
        std::chrono::milliseconds length;
        std::chrono::milliseconds pollEvery; // 0: no calls
    };
    for (const Spell spell : {Spell{"none", 0ms, 0ms}, Spell{"quiet", 400ms, 0ms}, Spell{"polled", 400ms, 10ms}}) {
        SCOPED_TRACE(spell.name);
        GateObject::gate.reset();
        GateObject::entered.reset();
        RpcClient client(kEndpoint);
        ASSERT_EQ(client.connect(), hresult::S_OK);
        std::uint32_t object = 0;
        ASSERT_EQ(client.create(kTestClass, object), hresult::S_OK);
        // Unanswered while the gate stays shut, the second call would time out.
        client.setCallTimeout(3000ms);
        const auto spellEnd = std::chrono::steady_clock::now() + spell.length;
        while (std::chrono::steady_clock::now() < spellEnd) {
            if (spell.pollEvery.count() > 0) {
                EXPECT_EQ(client.call(object, 1, {RpcValue::i4(1), RpcValue::i4(1)}).hr, hresult::S_OK);
            }
            std::this_thread::sleep_for(spell.pollEvery.count() > 0 ? spell.pollEvery : spell.length);
        }
        RpcClient::Result blocked;
        std::thread waiter([&] { blocked = client.call(object, 2, {}); });
        EXPECT_TRUE(GateObject::entered.wait(5000ms));
        const auto sum = client.call(object, 1, {RpcValue::i4(5), RpcValue::i4(6)});
        EXPECT_EQ(sum.hr, hresult::S_OK);
        EXPECT_TRUE(sum.outputs.size() == 1 && sum.outputs[0].toInt() == 11);
        GateObject::gate.set();
        waiter.join();
        EXPECT_EQ(blocked.hr, hresult::S_OK);
    }
}

// Calls that come in one write are read together: each is run, and one that waits keeps none of
// the others waiting, whether the reader reads them or (behind a call it runs) a worker does.
TEST_F(RpcServing, CallsThatComeTogetherAreEachRunWhileOneWaits)
{
    for (const bool behindACall : {false, true}) {
        SCOPED_TRACE(behindACall);
        GateObject::gate.reset();
        GateObject::entered.reset();
        RawClient raw;
        const std::uint32_t object = raw.create();
        ASSERT_NE(object, 0u);
        const auto call = [object](std::uint32_t callId, std::int32_t dispId, RpcArgs args) {
            RpcFrame f = frame(RpcFrame::Kind::Call, callId);
            f.object = object;
            f.dispId = dispId;
            f.values = std::move(args);
            return f.encode();
        };
        if (behindACall) {
            ASSERT_TRUE(raw.sendCall(5, object, 2));
            ASSERT_TRUE(GateObject::entered.wait(5000ms));
        }
        const QByteArray bytes = call(6, 2, {}) + call(7, 1, {RpcValue::i4(2), RpcValue::i4(40)})
            + call(8, 1, {RpcValue::i4(1), RpcValue::i4(1)});
        ASSERT_TRUE(raw.sendBytes(bytes));
        std::map<std::uint32_t, std::int32_t> sums;
        for (int i = 0; i < 2; ++i) {
            const auto r = raw.read();
            ASSERT_TRUE(r.has_value()) << i;
            ASSERT_EQ(r->values.size(), 1u);
            sums[r->callId] = r->values[0].toInt();
        }
        EXPECT_EQ(sums, (std::map<std::uint32_t, std::int32_t>{{7, 42}, {8, 2}}));
        GateObject::gate.set();
        for (int i = 0; i < (behindACall ? 2 : 1); ++i) {
            const auto r = raw.read();
            ASSERT_TRUE(r.has_value()) << i;
            EXPECT_EQ(r->values.at(0).toInt(), 1);
        }
    }
}

// A client that goes while its call runs on the reader loses its objects at once, not when the
// call ends.
TEST_F(RpcServing, AClientThatEndsDuringItsCallIsReleasedAtOnce)
{
    RpcClient client(kEndpoint);
    std::uint32_t object = 0;
    RpcClient::Result blocked;
    std::thread waiter = callGate(client, object, blocked);
    client.disconnect();
    waiter.join();
    EXPECT_EQ(blocked.hr, hresult::RPC_E_DISCONNECTED);
    EXPECT_TRUE(TestSupport::Eventually([&] { return m_server->objectCount() == 0; }));
    EXPECT_TRUE(m_lastReleased.wait(5000ms));
    EXPECT_EQ(GateObject::inside, 1); // the call still waits for its gate
    GateObject::gate.set();
    EXPECT_TRUE(TestSupport::Eventually([&] { return m_alive == 0; }));
}

TEST_F(RpcServing, ObjectsOfAnEndedConnectionAreReleased)
{
    RpcClient keeper(kEndpoint), other(kEndpoint);
    ASSERT_EQ(keeper.connect(), hresult::S_OK);
    ASSERT_EQ(other.connect(), hresult::S_OK);
    std::uint32_t kept = 0;
    ASSERT_EQ(keeper.create(kTestClass, kept), hresult::S_OK);
    // Nobody may call or release another connection's object.
    EXPECT_EQ(other.call(kept, 1, {RpcValue::i4(1), RpcValue::i4(1)}).hr, hresult::RPC_E_INVALID_OBJECT);
    EXPECT_EQ(other.release(kept), hresult::RPC_E_INVALID_OBJECT);

    QProcess holder;
    holder.start(QStringLiteral(QUOR_RPC_TEST_SERVER), {QStringLiteral("-hold")});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    EXPECT_EQ(holder.readAll(), QByteArray("ready\n"));
    EXPECT_EQ(m_alive, 3);

    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_TRUE(TestSupport::Eventually([&] { return m_alive == 1; }));
    EXPECT_EQ(m_server->objectCount(), 1u);
    EXPECT_FALSE(m_lastReleased.isSet()); // the keeper still holds one

    keeper.disconnect();
    EXPECT_TRUE(TestSupport::Eventually([&] { return m_alive == 0; }));
    EXPECT_TRUE(m_lastReleased.wait(5000ms));
}

// A server that stops answering holds no caller for ever: after the call time-out (plus the wait
// the call asks the server for) the call fails, the server counts as gone and so does every
// later call.
TEST_F(RpcServing, UnansweredCallEndsAfterItsTimeOutAndTheServerCountsAsGone)
{
    struct Case
    {
        const char *name;
        std::chrono::milliseconds serverWait;
        std::chrono::milliseconds gateOpensAfter;
        std::int32_t want;
    } cases[] = {
        {"hung", 0ms, 3000ms, hresult::RPC_E_TIMEOUT},
        {"answers within its own wait", 1500ms, 400ms, hresult::S_OK},
        {"answers after its own wait", 300ms, 3000ms, hresult::RPC_E_TIMEOUT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GateObject::gate.reset();
        GateObject::entered.reset();
        RpcClient client(kEndpoint);
        client.setCallTimeout(200ms);
        ASSERT_EQ(client.connect(), hresult::S_OK);
        std::uint32_t object = 0;
        ASSERT_EQ(client.create(kTestClass, object), hresult::S_OK);
        std::thread opener([&] {
            if (GateObject::entered.wait(5000ms))
                std::this_thread::sleep_for(c.gateOpensAfter);
            GateObject::gate.set();
        });
        const auto start = std::chrono::steady_clock::now();
        const auto r = client.call(object, 2, {}, c.serverWait);
        const auto took = std::chrono::steady_clock::now() - start;
        opener.join();
        EXPECT_EQ(r.hr, c.want);
        if (c.want == hresult::RPC_E_TIMEOUT) {
            EXPECT_GE(took, 200ms + c.serverWait);
            EXPECT_LT(took, 2500ms + c.serverWait);
            EXPECT_FALSE(client.isConnected());
            EXPECT_LT(client.call(object, 1, {RpcValue::i4(1), RpcValue::i4(2)}).hr, 0);
        } else {
            EXPECT_EQ(client.call(object, 1, {RpcValue::i4(1), RpcValue::i4(2)}).outputs.at(0).toInt(), 3);
        }
    }
}

TEST_F(RpcServing, StoppedServerFailsWaitingAndLaterCalls)
{
    RpcClient client(kEndpoint);
    std::uint32_t object = 0;
    RpcClient::Result r;
    std::thread caller = callGate(client, object, r);
    // Stopping ends the connection under the waiting call; the caller hears of it at once.
    std::thread stopper([&] { m_server->stop(); });
    caller.join();
    EXPECT_EQ(r.hr, hresult::RPC_E_DISCONNECTED);
    GateObject::gate.set(); // lets the stop finish the call in progress
    stopper.join();
    EXPECT_EQ(client.call(object, 1, {}).hr, hresult::RPC_E_DISCONNECTED);
    EXPECT_EQ(m_alive, 0);
}

TEST_F(RpcServing, AFloodingClientHasOnlyItsShareOfCallsRunning)
{
    RpcServer::Options options;
    options.maxCallsInFlight = 3;
    m_server.reset();
    startServer(options);

    RawClient flood;
    const std::uint32_t object = flood.create();
    ASSERT_NE(object, 0u);
    constexpr std::uint32_t kCalls = 200;
    for (std::uint32_t i = 0; i < kCalls; ++i)
        ASSERT_TRUE(flood.sendCall(10 + i, object, 2));
    ASSERT_TRUE(TestSupport::Eventually([] { return GateObject::inside == 3; }));

    // The workers are not all held by the one client: another is served at once.
    RpcClient other(kEndpoint);
    ASSERT_EQ(other.connect(), hresult::S_OK);
    std::uint32_t mine = 0;
    ASSERT_EQ(other.create(kTestClass, mine), hresult::S_OK);
    const auto sum = other.call(mine, 1, {RpcValue::i4(2), RpcValue::i4(3)});
    ASSERT_EQ(sum.hr, hresult::S_OK);
    EXPECT_EQ(sum.outputs.at(0).toInt(), 5);
    EXPECT_EQ(GateObject::inside, 3);

    // Once the calls end the rest are read and every one is answered.
    GateObject::gate.set();
    std::set<std::uint32_t> answered;
    for (std::uint32_t i = 0; i < kCalls; ++i) {
        const auto r = flood.read();
        ASSERT_TRUE(r.has_value()) << i;
        EXPECT_EQ(r->hr, hresult::S_OK);
        answered.insert(r->callId);
    }
    EXPECT_EQ(answered.size(), std::size_t(kCalls));
    EXPECT_EQ(GateObject::inside, int(kCalls));
}

TEST_F(RpcServing, AClientThatTakesNoRepliesIsCutOff)
{
    RpcServer::Options options;
    options.writeTimeout = 200ms;
    m_server.reset();
    startServer(options);

    RawClient stalled;
    const std::uint32_t object = stalled.create();
    ASSERT_NE(object, 0u);
    ASSERT_EQ(m_alive, 1);
    // Echoes far larger than a socket buffer, and nobody reads them.
    const QByteArray big(1 << 20, 'x');
    for (std::uint32_t i = 0; i < 8; ++i)
        if (!stalled.sendCall(2 + i, object, 3, {RpcValue::bytes(big)}))
            break; // already cut off
    EXPECT_TRUE(TestSupport::Eventually([this] { return m_alive == 0; }));
    EXPECT_TRUE(TestSupport::Eventually([this] { return m_server->connectionCount() == 0; }));

    // A client that reads gets the same large answers.
    RpcClient reader(kEndpoint);
    ASSERT_EQ(reader.connect(), hresult::S_OK);
    std::uint32_t mine = 0;
    ASSERT_EQ(reader.create(kTestClass, mine), hresult::S_OK);
    const auto echo = reader.call(mine, 3, {RpcValue::bytes(big)});
    EXPECT_EQ(echo.hr, hresult::S_FALSE);
    ASSERT_EQ(echo.outputs.size(), 1u);
    EXPECT_TRUE(echo.outputs[0] == RpcValue::bytes(big));
}

// The test server with a lowered descriptor limit, in a process of its own.
class LimitedServer
{
public:
    LimitedServer(int limit, int leave)
    {
        m_process.start(QStringLiteral(QUOR_RPC_TEST_SERVER),
                        {QStringLiteral("-limited"), QString::number(limit), QString::number(leave)});
        m_ready = m_process.waitForReadyRead(10000) && m_process.readLine() == "ready\n";
    }
    ~LimitedServer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }
    bool ready() const { return m_ready; }
    // Whether a new client is served within a bounded number of tries.
    bool servesAgain() const
    {
        for (int i = 0; i < 50; ++i)
            if (RawClient().create(200ms) != 0)
                return true;
        return false;
    }
    // The processor time the server has used so far.
    std::chrono::milliseconds cpuTime() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return {};
        const QByteArray line = stat.readAll();
        // The fields after the parenthesised program name; utime and stime are the 12th and 13th.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        const long ticks = fields.value(11).toLong() + fields.value(12).toLong();
        return std::chrono::milliseconds(ticks * 1000 / ::sysconf(_SC_CLK_TCK));
    }

private:
    QProcess m_process;
    bool m_ready = false;
};

TEST_F(RpcFixture, ConnectionsOfTheUserAreCappedBelowTheDescriptorLimit)
{
    LimitedServer server(64, -1);
    ASSERT_TRUE(server.ready());
    std::vector<std::unique_ptr<RawClient>> clients;
    int served = 0;
    for (int i = 0; i < 40; ++i) {
        clients.push_back(std::make_unique<RawClient>());
        ASSERT_TRUE(clients.back()->isOpen());
        served += clients.back()->create() != 0 ? 1 : 0;
    }
    EXPECT_EQ(served, 32); // half the limit; the others are closed on arrival
    clients.clear();
    // The ended connections make room again.
    EXPECT_TRUE(server.servesAgain());
}

TEST_F(RpcFixture, OutOfDescriptorsTheServerWaitsAndAcceptsAgain)
{
    LimitedServer server(64, 4); // four descriptors left
    ASSERT_TRUE(server.ready());
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 10; ++i) {
        clients.push_back(std::make_unique<RawClient>());
        ASSERT_TRUE(clients.back()->isOpen());
        ASSERT_TRUE(clients.back()->sendCreate(1));
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(clients[std::size_t(i)]->read().has_value()) << i;
    ASSERT_FALSE(clients[4]->read(300ms).has_value()); // no descriptor for it

    // Waiting for a descriptor is no busy loop.
    const auto before = server.cpuTime();
    std::this_thread::sleep_for(1000ms);
    EXPECT_LT((server.cpuTime() - before).count(), 300);

    clients.clear();
    EXPECT_TRUE(server.servesAgain());
}

TEST_F(RpcFixture, OnlyTheAllowedUserIsServed)
{
    std::atomic<int> alive{0};
    RpcServer::Options options;
    options.allowedUid = int(::getuid()) + 1; // somebody else
    RpcServer server(kEndpoint, options);
    server.registerClass(kTestClass, [&](const RpcPeer &) { return std::make_shared<GateObject>(alive); });
    ASSERT_EQ(server.start(), RpcServer::StartResult::Listening);

    RpcClient client(kEndpoint);
    ASSERT_EQ(client.connect(), hresult::S_OK); // the socket accepts, the server then hangs up
    std::uint32_t object = 0;
    EXPECT_EQ(client.create(kTestClass, object), hresult::RPC_E_DISCONNECTED);
    EXPECT_EQ(alive, 0);

    // The client side checks the server's user too.
    RpcClient wary(kEndpoint);
    wary.setExpectedServerUid(int(::getuid()) + 1);
    EXPECT_EQ(wary.connect(), hresult::E_ACCESSDENIED);
}

TEST_F(RpcFixture, SocketFolderMustBePrivate)
{
    const QString folder = RpcEndpoint::folder();
    ASSERT_FALSE(folder.isEmpty());
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    EXPECT_TRUE(RpcEndpoint::folder().isEmpty());
    RpcServer server(kEndpoint);
    EXPECT_EQ(server.start(), RpcServer::StartResult::NoFolder);
    RpcClient client(kEndpoint);
    EXPECT_EQ(client.connect(), hresult::E_ACCESSDENIED);
    ::chmod(QFile::encodeName(folder).constData(), 0700);

    for (const char *bad : {"", ".", "..", "a/b", "../x", "name with blank"})
        EXPECT_TRUE(RpcEndpoint::socketPath(QString::fromLatin1(bad)).isEmpty()) << bad;
}

TEST_F(RpcFixture, ATemporaryFolderTakenByOthersGivesWayToOneInTheHome)
{
    // No runtime folder: the shared temporary folder (here one of the test's) is used.
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR"), oldHome = qgetenv("HOME");
    qunsetenv(RpcEndpoint::kRootVariable);
    qunsetenv("XDG_RUNTIME_DIR");
    struct Restore
    {
        QByteArray runtime, home;
        ~Restore()
        {
            qputenv("XDG_RUNTIME_DIR", runtime);
            qputenv("HOME", home);
            RpcEndpoint::setTemporaryRoot({});
        }
    } restore{oldRuntime, oldHome};
    const QString own = QStringLiteral("quor-%1").arg(::getuid());
    const bool root = ::getuid() == 0;

    struct Case
    {
        const char *name;
        int mode;          // of a folder made first under the name; -1: none, -2: a link to ours
        int owner;         // its owner when made (root only); -1: ours
        bool homeUsable;
        const char *expected; // "tmp", "home" or "" (no folder)
    } cases[] = {
        {"name free", -1, -1, true, "tmp"},
        {"ours and private", 0700, -1, true, "tmp"},
        {"open to others", 0777, -1, true, "home"},
        {"a link", -2, -1, true, "home"},
        {"another user's", 0700, 4242, true, "home"},
        {"open to others, no home", 0777, -1, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owner >= 0 && !root)
            continue; // only root can make a folder of another user
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString tmp = dir.path() + QStringLiteral("/tmp"), home = dir.path() + QStringLiteral("/home");
        ASSERT_TRUE(QDir().mkpath(tmp));
        ASSERT_TRUE(QDir().mkpath(home));
        const QByteArray taken = QFile::encodeName(tmp + QLatin1Char('/') + own);
        if (c.mode >= 0) {
            ASSERT_EQ(::mkdir(taken.constData(), 0700), 0);
            ASSERT_EQ(::chmod(taken.constData(), mode_t(c.mode)), 0);
            if (c.owner >= 0) {
                ASSERT_EQ(::chown(taken.constData(), uid_t(c.owner), gid_t(c.owner)), 0);
            }
        } else if (c.mode == -2) {
            const QByteArray target = QFile::encodeName(dir.path() + QStringLiteral("/elsewhere"));
            ASSERT_EQ(::mkdir(target.constData(), 0700), 0);
            ASSERT_EQ(::symlink(target.constData(), taken.constData()), 0);
        }
        RpcEndpoint::setTemporaryRoot(tmp);
        if (c.homeUsable)
            qputenv("HOME", QFile::encodeName(home));
        else
            qunsetenv("HOME");

        const QString expected = QString::fromLatin1(c.expected) == QLatin1String("tmp")
                                     ? tmp + QLatin1Char('/') + own + QStringLiteral("/quor-rpc")
                                 : QString::fromLatin1(c.expected) == QLatin1String("home")
                                     ? home + QStringLiteral("/.cache/") + own + QStringLiteral("/quor-rpc")
                                     : QString();
        EXPECT_EQ(RpcEndpoint::folder(), expected);
        RpcServer server(kEndpoint);
        if (expected.isEmpty()) {
            EXPECT_EQ(server.start(), RpcServer::StartResult::NoFolder);
            continue;
        }
        ASSERT_EQ(server.start(), RpcServer::StartResult::Listening);
        EXPECT_EQ(server.path(), expected + QLatin1Char('/') + kEndpoint);
        RpcClient client(kEndpoint); // the client comes to the same folder
        EXPECT_EQ(client.connect(), hresult::S_OK);
        // Nothing was made in the folder others hold.
        if (c.mode == 0777) {
            EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(taken) + QStringLiteral("/quor-rpc")));
        }
    }
}

TEST_F(RpcFixture, ARuntimeFolderTooDeepForASocketAddressGivesWayToAShortOneOfTheUser)
{
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    struct Restore
    {
        QByteArray runtime;
        ~Restore()
        {
            qputenv("XDG_RUNTIME_DIR", runtime);
            RpcEndpoint::setTemporaryRoot({});
        }
    } restore{oldRuntime};
    const QString tmp = m_dir.path() + QStringLiteral("/t");
    ASSERT_TRUE(QDir().mkpath(tmp));
    RpcEndpoint::setTemporaryRoot(tmp);
    const QString own = tmp + QStringLiteral("/quor-%1/").arg(::getuid());
    // A checkout at a deep path keeps its test homes there.
    const QString deep = m_dir.path() + QStringLiteral("/.cache/x/") + QString(40, QLatin1Char('c')) +
                         QStringLiteral("/src/build/tests/apps/Plemora/device-road/home/run");
    const QString other = deep + QStringLiteral("/other");
    ASSERT_GT(QFile::encodeName(deep).size(), 108);

    struct Case
    {
        const char *name;
        const char *variable;
        QString root;
    } cases[] = {
        {"the test's own root", RpcEndpoint::kRootVariable, deep},
        {"the user's runtime folder", "XDG_RUNTIME_DIR", deep},
        {"another deep runtime folder", "XDG_RUNTIME_DIR", other},
    };
    std::set<QString> folders;
    std::vector<std::unique_ptr<RpcServer>> servers;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qunsetenv(RpcEndpoint::kRootVariable);
        qputenv(c.variable, QFile::encodeName(c.root));
        const QString folder = RpcEndpoint::folder();
        EXPECT_TRUE(folder.startsWith(own + QStringLiteral("rpc-"))) << folder.toStdString();
        EXPECT_EQ(folder.size(), own.size() + 4 + 16);
        servers.push_back(std::make_unique<RpcServer>(kEndpoint));
        RpcServer &server = *servers.back();
        // The same root, whichever variable names it, comes to the server that serves there already.
        if (folders.count(folder)) {
            EXPECT_EQ(server.start(), RpcServer::StartResult::AlreadyServed);
        } else {
            ASSERT_EQ(server.start(), RpcServer::StartResult::Listening);
            EXPECT_EQ(server.path(), folder + QLatin1Char('/') + kEndpoint);
        }
        RpcClient client(kEndpoint); // the client comes to the same folder
        EXPECT_EQ(client.connect(), hresult::S_OK);
        folders.insert(folder);
    }
    // Another root, another folder.
    EXPECT_EQ(folders.size(), 2u);

    // Where even the user's own folder is too deep, the client says there is no endpoint.
    const QString deepTmp = m_dir.path() + QStringLiteral("/") + QString(90, QLatin1Char('t'));
    ASSERT_TRUE(QDir().mkpath(deepTmp));
    RpcEndpoint::setTemporaryRoot(deepTmp);
    qputenv(RpcEndpoint::kRootVariable, QFile::encodeName(deep));
    RpcServer server(kEndpoint);
    EXPECT_EQ(server.start(), RpcServer::StartResult::NoFolder);
    RpcClient client(kEndpoint);
    EXPECT_EQ(client.connect(), hresult::EPT_S_NOT_REGISTERED);
}

TEST_F(RpcFixture, SecondServerLeavesTheLiveOneAlone)
{
    RpcServer first(kEndpoint), second(kEndpoint);
    ASSERT_EQ(first.start(), RpcServer::StartResult::Listening);
    EXPECT_EQ(second.start(), RpcServer::StartResult::AlreadyServed);
    RpcClient client(kEndpoint);
    EXPECT_EQ(client.connect(), hresult::S_OK);
}

TEST_F(RpcFixture, ActivationStartsTheRegisteredServerWhichEndsAfterTheLastRelease)
{
    // A started server outlives its starter; as sub-reaper we get it back and can see its exit.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    RpcClient client(kEndpoint);
    EXPECT_EQ(client.activate(kTestClass, 2000ms), hresult::REGDB_E_CLASSNOTREG);

    EXPECT_FALSE(RpcRegistration::registerServer(kTestClass, QStringLiteral("relative/server"), 1));
    ASSERT_TRUE(RpcRegistration::registerServer(kTestClass, m_dir.path() + QStringLiteral("/missing"), 1));
    EXPECT_EQ(client.activate(kTestClass, 2000ms), hresult::REGDB_E_CLASSNOTREG);

    ASSERT_TRUE(RpcRegistration::registerServer(kTestClass, QStringLiteral(QUOR_RPC_TEST_SERVER), 0x01020304));
    const auto entry = RpcRegistration::lookup(kTestClass);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->version, 0x01020304u);

    ASSERT_EQ(client.activate(kTestClass, 20000ms), hresult::S_OK);
    std::uint32_t object = 0;
    ASSERT_EQ(client.create(kTestClass, object), hresult::S_OK);
    const auto pid = client.call(object, 5, {});
    ASSERT_EQ(pid.hr, hresult::S_OK);
    const pid_t serverPid = pid.outputs.at(0).toInt();
    EXPECT_NE(serverPid, ::getpid());

    EXPECT_EQ(client.release(object), hresult::S_OK);
    EXPECT_EQ(TestSupport::ReapExit(serverPid), 0);
    EXPECT_TRUE(hresult::failed(client.call(object, 5, {}).hr));
    EXPECT_TRUE(RpcRegistration::unregisterServer(kTestClass));
}

TEST_F(RpcFixture, AnEarlyLaunchIsTheServerThatTheNextActivationWaitsFor)
{
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    EXPECT_FALSE(RpcClient::launch(kEndpoint, kTestClass)); // nothing registered
    ASSERT_TRUE(RpcRegistration::registerServer(kTestClass, QStringLiteral(QUOR_RPC_TEST_SERVER), 1));
    // Activates, makes an object, asks for the server's process and releases the object: the
    // server ends then. Answers the server's exit code.
    const auto serveOnce = [](bool launchAfter = false) {
        RpcClient client(kEndpoint);
        if (client.activate(kTestClass, 20000ms) != hresult::S_OK)
            return -2;
        // A socket there is for the activation to judge: no launch beside a running server.
        if (launchAfter && RpcClient::launch(kEndpoint, kTestClass))
            return -3;
        std::uint32_t object = 0;
        if (client.create(kTestClass, object) != hresult::S_OK)
            return -4;
        const auto pid = client.call(object, 5, {});
        if (pid.hr != hresult::S_OK || pid.outputs.size() != 1 || client.release(object) != hresult::S_OK)
            return -5;
        return TestSupport::ReapExit(pid_t(pid.outputs[0].toInt()));
    };

    ASSERT_TRUE(RpcClient::launch(kEndpoint, kTestClass));
    // Right after the launch nobody serves yet: the activation must not start a second server.
    EXPECT_EQ(serveOnce(true), 0);
    int status = 0;
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1) << "the launched server was the only program started";
    EXPECT_EQ(errno, ECHILD);

    // Once the launched server has ended, the next activation starts one of its own.
    ASSERT_TRUE(RpcClient::launch(kEndpoint, kTestClass));
    EXPECT_EQ(serveOnce(), 0);
    EXPECT_EQ(serveOnce(), 0);
    EXPECT_TRUE(RpcRegistration::unregisterServer(kTestClass));
}

TEST_F(RpcFixture, AnEarlyLaunchThatNoClientReachedIsEndedAndOneThatWasReachedIsLeftAlone)
{
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    ASSERT_TRUE(RpcRegistration::registerServer(kTestClass, QStringLiteral(QUOR_RPC_TEST_SERVER), 1));
    // The one program started by the test, reaped within a bound: true when it is gone.
    const auto reapedWithin = [](std::chrono::milliseconds bound) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(-1, &status, WNOHANG) > 0)
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    };

    ASSERT_TRUE(RpcClient::launch(kEndpoint, kTestClass));
    EXPECT_TRUE(RpcClient::endUnclaimedLaunch());
    EXPECT_TRUE(reapedWithin(20000ms)) << "the unreached server should have ended";
    EXPECT_FALSE(RpcClient::endUnclaimedLaunch()) << "the record goes with the first end";

    // A client that connected claims the server: the end of the program leaves it to its client.
    ASSERT_TRUE(RpcClient::launch(kEndpoint, kTestClass));
    RpcClient client(kEndpoint);
    const auto deadline = std::chrono::steady_clock::now() + 20000ms;
    while (client.connect() != hresult::S_OK && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    ASSERT_TRUE(client.isConnected());
    EXPECT_FALSE(RpcClient::endUnclaimedLaunch());
    std::uint32_t object = 0;
    ASSERT_EQ(client.create(kTestClass, object), hresult::S_OK) << "the server still serves";
    EXPECT_EQ(client.release(object), hresult::S_OK);
    client.disconnect();
    EXPECT_TRUE(reapedWithin(20000ms)) << "the server ends after its last object";
    EXPECT_TRUE(RpcRegistration::unregisterServer(kTestClass));
}

} // namespace
