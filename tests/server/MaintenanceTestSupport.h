#pragma once
// What the tests of the maintenance forms share: a client on a scripted server,
// the messages the forms show, and the real server test program with the
// simulated device behind it.
#include "../platform/ChildProcessSupport.h"
#include "FakeKestraServer.h"
#include "FormTestSupport.h"
#include "SimTcpDevice.h"
#include "TKestraServerAccess.h"
#include "TMaintenanceMessages.h"
#include "TQuorCommunicationClient.h"
#include "QuorTestPaths.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace MaintTest {

// Every message a form showed: its id and its argument or text.
struct Shown
{
    std::uint32_t Id;
    QString Text;
};

struct ShowRecorder
{
    std::vector<Shown> shown;

    TMaintenanceMessages::TShow Show()
    {
        TMaintenanceMessages::TShow show;
        show.ById = [this](std::uint32_t id, const QString&, const QString& argument) {
            shown.push_back({id, argument});
            return 1;
        };
        show.Text = [this](std::uint32_t id, const QString& text, const QString&) {
            shown.push_back({id, text});
            return 1;
        };
        return show;
    }
    std::vector<std::uint32_t> Ids() const
    {
        std::vector<std::uint32_t> ids;
        for (const Shown& s : shown)
            ids.push_back(s.Id);
        return ids;
    }
};

// A client on the scripted server: no waits, no timer; `connected` opens a device connection.
struct ScriptedClient
{
    explicit ScriptedClient(
        bool connected = true,
        std::function<std::unique_ptr<TKestraServerProxy>(std::shared_ptr<Quorcc_test::FakeState>)> make = {})
    {
        auto s = state;
        TKestraServerAccess access;
        access.Create = [s, make](const QUuid&, std::int32_t& hr) -> std::unique_ptr<TKestraServerProxy> {
            hr = platform::hresult::S_OK;
            return make ? make(s) : std::make_unique<Quorcc_test::FakeKestraServer>(s);
        };
        access.Installer = [] { return nullptr; };
        access.Register = [](const QString&) { return false; };
        access.RegisteredPath = [] { return QString(); };
        access.ServerRunning = [] { return false; };
        access.ExpectedDigest = [](std::uint32_t) { return QByteArray(); };
        access.TerminateApplication = [] {};
        access.LockFolder = lockDir.path();
        access.AppDirectory = lockDir.path() + QStringLiteral("/app");
        access.UserDirectory = lockDir.path() + QStringLiteral("/user");
        client = std::make_unique<TQuorCommunicationClient>(nullptr, access);
        client->Now = [s] { return s->clock; };
        client->TicksSend = 0;
        client->TicksSendFailed = 0;
        client->UseInternalTimer = false;
        client->DeviceGeneration = qgKX5840;
        client->ShowUserMessage = [](std::uint32_t, const QString&) {};
        if (connected) {
            Kestralib_ns::TDeviceAddr a;
            a.ConnectionKind = Kestralib_ns::qckFixedIP;
            a.IP = 0xC0A80101;
            a.MAC = 0x123456;
            EXPECT_TRUE(client->OpenConnection(a));
        }
    }

    QTemporaryDir lockDir;
    std::shared_ptr<Quorcc_test::FakeState> state = std::make_shared<Quorcc_test::FakeState>();
    std::unique_ptr<TQuorCommunicationClient> client;
};

// The server test program, activated through a private socket folder and registry, with the
// simulated device behind it on loopback, and a client connected to that device.
class SimulatedDevice : public ::testing::Test
{
protected:
    // Rules are added before Start().
    void Start()
    {
        ServerTestApp();
        ASSERT_TRUE(m_env.SetUp(QStringLiteral(KESTRA_TEST_SERVER)));
        ASSERT_TRUE(device.Start());
        m_env.Keep("QUOR_TEST_DEVICE_PORT", QString::number(device.Port()));
        TKestraServerAccess access;
        access.Create = [](const QUuid& classId, std::int32_t& hr) {
            return TKestraRpcServerProxy::Create(classId, hr);
        };
        access.Installer = [] { return nullptr; };
        access.LockFolder = m_lock.path();
        client = std::make_unique<TQuorCommunicationClient>(nullptr, access);
        client->UseInternalTimer = false;
        client->TicksSendFailed = 10;
        client->ShowUserMessage = [](std::uint32_t, const QString&) {};
        Kestralib_ns::TDeviceAddr address;
        address.ConnectionKind = Kestralib_ns::qckFixedIP;
        address.IP = 0x7F000001;
        ASSERT_TRUE(client->OpenConnection(address));
    }
    void TearDown() override
    {
        if (client)
            client->CloseConnection();
        client.reset();
    }

    TestSupport::TActivationEnvironment m_env;
    QTemporaryDir m_lock;
    DevSim::SimTcpDevice device{DevSim::Generation::V6, 0x7F000001};
    std::unique_ptr<TQuorCommunicationClient> client;
};

} // namespace MaintTest
