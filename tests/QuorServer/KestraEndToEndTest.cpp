#include "../platform/ChildProcessSupport.h"
#include "HResult.h"
#include "KestraTlb.h"
#include "RpcClient.h"
#include "RpcEndpoint.h"
#include "RpcRegistration.h"
#include "SimTcpDevice.h"
#include "QuorTestPaths.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <sys/prctl.h>
#include <thread>

using DevSim::Generation;
using DevSim::SimBlock;
using DevSim::SimRule;
using DevSim::SimTcpDevice;
using platform::RpcValue;
namespace hr = platform::hresult;
using D4 = Kestra_tlb::DispV4;

namespace {

const QUuid kProbeClass("{2B7E1516-28AE-4D2A-A6AB-F7158809CF4F}");

// A private socket folder and registry for each test, inherited by the programs it starts; the
// server program is registered by running it with "-regserver", as an installation does.
class KestraEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_env.SetUp(QStringLiteral(KESTRA_TEST_SERVER)));
        const auto entry = platform::RpcRegistration::lookup(Kestra_tlb::CLSID_KestraIntfV4);
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->path, QStringLiteral(KESTRA_TEST_SERVER));
    }
    void Keep(const char *name, const QString &value) { m_env.Keep(name, value); }

    TestSupport::TActivationEnvironment m_env;
};

TEST_F(KestraEndToEnd, ClientProcessReachesADeviceThroughTheActivatedServer)
{
    SimTcpDevice device(Generation::V6, 0x7F000001);
    device.AddRule(SimRule::Answer(0x12340001, {SimBlock::Make(0x12340002, QByteArray("\xEF", 1))}));
    ASSERT_TRUE(device.Start());
    Keep("QUOR_TEST_DEVICE_PORT", QString::number(device.Port()));

    QProcess client;
    client.start(QStringLiteral(KESTRA_TEST_CLIENT), {QStringLiteral("e2e"), QStringLiteral("4711")});
    ASSERT_TRUE(client.waitForFinished(60000));
    EXPECT_EQ(client.exitCode(), 0);
    std::map<QString, QString> seen;
    for (const QByteArray &line : client.readAllStandardOutput().split('\n')) {
        const auto blank = line.indexOf(' ');
        if (blank > 0)
            seen[QString::fromLatin1(line.left(blank))] = QString::fromLatin1(line.mid(blank + 1));
    }
    struct Want
    {
        const char *key;
        long long value;
    } wants[] = {
        {"activate", 0}, {"create4", 0}, {"create5", 0}, {"version", 0x01020304},
        {"open.hr", 0}, {"open.r", 0},
        // another caller was answered while a read waited on the same connection
        {"other.hr", 0}, {"other.during.wait", 1}, {"idle.hr", 1}, {"idle.r", 7},
        {"send.hr", 0}, {"send.r", 0},
        {"read.hr", 0}, {"read.r", 0}, {"read.id", 0x12340002}, {"read.len", 1}, {"read.data0", 0xEF},
        {"cmd.hr", 0}, {"close.hr", 0}, {"release4", 0}, {"release5", 0},
    };
    for (const Want &w : wants)
        EXPECT_EQ(seen[QString::fromLatin1(w.key)].toLongLong(), w.value) << w.key;
    EXPECT_EQ(seen[QStringLiteral("cmd.data")], QStringLiteral(KESTRA_TEST_SERVER)); // the command entry asked for its path

    const pid_t server = pid_t(seen[QStringLiteral("serverpid")].toLongLong());
    ASSERT_GT(server, 0);
    EXPECT_EQ(TestSupport::ReapExit(server), 0); // the last release ended it
}

TEST_F(KestraEndToEnd, KilledClientsObjectsAndReadPositionsAreDropped)
{
    platform::RpcClient test(QString::fromLatin1(Kestra_tlb::kEndpoint));
    ASSERT_EQ(test.activate(Kestra_tlb::CLSID_KestraIntfV5), hr::S_OK);
    std::uint32_t probe = 0, v5 = 0;
    ASSERT_EQ(test.create(kProbeClass, probe), hr::S_OK);
    ASSERT_EQ(test.create(Kestra_tlb::CLSID_KestraIntfV5, v5), hr::S_OK);
    const pid_t server = test.serverPid();

    QProcess holder;
    holder.start(QStringLiteral(KESTRA_TEST_CLIENT), {QStringLiteral("hold"), QStringLiteral("77")});
    QByteArray said;
    for (int i = 0; i < 200 && !said.contains("ready\n"); ++i) {
        holder.waitForReadyRead(100);
        said += holder.readAllStandardOutput();
    }
    ASSERT_TRUE(said.contains("status 7\nready\n")) << said.constData();
    EXPECT_EQ(test.call(probe, 1, {RpcValue::ui4(77)}).outputs.at(0).toInt(), 1);

    // Handle 78 is ours and reads from the same moment; one record arrives for both.
    EXPECT_EQ(test.call(v5, std::int32_t(D4::GetUDPStatus), {RpcValue::i4(78)}).outputs.back().toInt(), 7);
    EXPECT_EQ(test.call(probe, 2, {}).hr, hr::S_OK);
    EXPECT_EQ(test.call(v5, std::int32_t(D4::GetUDPStatus), {RpcValue::i4(78)}).outputs.back().toInt(), 0);

    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_TRUE(TestSupport::Eventually([&] { return test.call(probe, 1, {RpcValue::ui4(77)}).outputs.at(0).toInt() == 0; }));

    // Handle 77 comes back as a new client: its place was dropped, so it starts at the present.
    std::uint32_t again = 0;
    ASSERT_EQ(test.create(Kestra_tlb::CLSID_KestraIntfV5, again), hr::S_OK);
    EXPECT_EQ(test.call(again, std::int32_t(D4::GetUDPStatus), {RpcValue::i4(77)}).outputs.back().toInt(), 7);

    for (std::uint32_t o : {again, v5, probe})
        EXPECT_EQ(test.release(o), hr::S_OK);
    EXPECT_EQ(TestSupport::ReapExit(server), 0);
}

// A client that knows only names finds each method and its parameters through the object of the
// version it made, then calls by the id it was given.
TEST_F(KestraEndToEnd, LateBoundClientCallsByNames)
{
    using D3 = Kestra_tlb::DispV3;
    platform::RpcClient client(QString::fromLatin1(Kestra_tlb::kEndpoint));
    ASSERT_EQ(client.activate(Kestra_tlb::CLSID_KestraIntfV5), hr::S_OK);
    std::uint32_t v3 = 0, v4 = 0, v5 = 0;
    ASSERT_EQ(client.create(Kestra_tlb::CLSID_KestraIntfV3, v3), hr::S_OK);
    ASSERT_EQ(client.create(Kestra_tlb::CLSID_KestraIntfV4, v4), hr::S_OK);
    ASSERT_EQ(client.create(Kestra_tlb::CLSID_KestraIntfV5, v5), hr::S_OK);
    const pid_t server = client.serverPid();

    struct Case
    {
        const char *name;
        std::uint32_t object;
        QStringList names;
        std::int32_t hr;
        std::vector<std::int32_t> ids;
    } cases[] = {
        {"v5 method and parameters", v5, {"readblockex", "aCANBlock", "aHandle"}, hr::S_OK,
         {std::int32_t(D4::ReadBlockEx), 2, 0}},
        {"v5 command entry", v5, {"KestraCommand"}, hr::S_OK, {std::int32_t(D4::KestraCommand)}},
        {"v4 has no command entry", v4, {"KestraCommand"}, hr::DISP_E_UNKNOWNNAME, {}},
        {"v4 method", v4, {"GetUDPStatusV6", "Result"}, hr::S_OK, {std::int32_t(D4::GetUDPStatusV6), 1}},
        {"v3 names its outcome Status", v3, {"GetUDPStatus", "aHandle", "Status"}, hr::S_OK,
         {std::int32_t(D3::GetUDPStatus), 0, 1}},
        {"v3 has no v6 methods", v3, {"GetUDPStatusV6"}, hr::DISP_E_UNKNOWNNAME, {}},
        {"unknown parameter", v5, {"GetVersion", "aHandle"}, hr::DISP_E_UNKNOWNNAME, {}},
        {"object of nobody", v5 + 1000, {"GetVersion"}, hr::RPC_E_INVALID_OBJECT, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int32_t> ids{-7};
        EXPECT_EQ(client.getIDsOfNames(c.object, c.names, ids), c.hr);
        EXPECT_EQ(ids, c.ids);
    }

    // The id found by name is the one the object runs.
    std::vector<std::int32_t> ids;
    ASSERT_EQ(client.getIDsOfNames(v5, {QStringLiteral("GetVersion")}, ids), hr::S_OK);
    const auto byName = client.call(v5, ids.at(0), {});
    const auto byId = client.call(v5, std::int32_t(D4::GetVersion), {});
    EXPECT_EQ(byName.hr, hr::S_OK);
    EXPECT_TRUE(byName.outputs == byId.outputs);
    ASSERT_FALSE(byName.outputs.empty());
    EXPECT_NE(byName.outputs.back().toInt(), 0);

    for (std::uint32_t o : {v3, v4, v5})
        EXPECT_EQ(client.release(o), hr::S_OK);
    EXPECT_EQ(TestSupport::ReapExit(server), 0);
}

} // namespace
