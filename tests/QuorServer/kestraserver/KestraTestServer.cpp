// The server core with the automation layer, as the server program runs it, for
// the end-to-end tests: "-regserver" / "-unregserver" write or remove the
// registration, "-Embedding" serves until the last object is released (exit 0),
// "-showoptions" runs as the options process against the running server's
// local RPC channel (in place of the form: it reads the log file name and the
// options and sends them back, printing what it got).
// Device links go to the port in QUOR_TEST_DEVICE_PORT on loopback without a
// ping. With QUOR_TEST_UDP_PORT set, the broadcast socket listens on that port
// of 127.0.0.1, so that simulated devices can announce themselves. A probe class lets the tests look inside: dispatch 1 answers the number
// of automation objects tied to a handle, 2 feeds one older-generation UDP
// record into the ring.
#include "HResult.h"
#include "KestraRemoteParams.h"
#include "KestraTlb.h"
#include "QuorClassBroker.h"
#include "QuorServer.h"
#include "ReachablePinger.h"
#include "TCPConnection.h"
#include "TKestraAutoServer.h"
#include "TKestraComRT.h"
#include "TKestraOptions.h"
#include "TKestraRemote.h"
#include "UDPMsg.h"
#include "UDPMsgV6.h"
#include "UDPRingBuffer.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

constexpr std::uint32_t kTestVersion = 0x01020304;
const QUuid kProbeClass("{2B7E1516-28AE-4D2A-A6AB-F7158809CF4F}");

class Probe : public platform::IRpcObject
{
public:
    explicit Probe(QuorServer &core) : m_core(core) {}
    std::int32_t Invoke(const platform::RpcPeer &, std::int32_t dispId, const platform::RpcArgs &in,
                        platform::RpcArgs &out) override
    {
        if (dispId == 1 && in.size() == 1) {
            out.push_back(platform::RpcValue::i4(int(m_core.ClientCOMObjectCount(in[0].toUInt()))));
            return platform::hresult::S_OK;
        }
        if (dispId == 2 && m_core.GetUDPRing()) {
            Kestralib_ns::TUDPMsg record{};
            record.SenderIP = 0x7F000001;
            record.DataLen = 4;
            return m_core.GetUDPRing()->ProcessReceivedBlockV5(record) ? platform::hresult::S_OK
                                                                        : platform::hresult::S_FALSE;
        }
        return platform::hresult::DISP_E_MEMBERNOTFOUND;
    }

private:
    QuorServer &m_core;
};

QuorServer::TEnvironment LoopbackDevices()
{
    QuorServer::TEnvironment env;
    const auto port = std::uint16_t(qEnvironmentVariableIntValue("QUOR_TEST_DEVICE_PORT"));
    env.MakeTCP = [port](std::uint32_t, const QString &host) {
        return std::make_unique<TCPConnection>(port, host, false, false, nullptr, std::make_unique<ReachablePinger>(),
                                               TTimeout::SystemTicks, TTCPPortTable{port, 1});
    };
    // The tests run side by side: each names a free port of its own instead of the devices' one.
    const auto udpPort = std::uint16_t(qEnvironmentVariableIntValue("QUOR_TEST_UDP_PORT"));
    if (udpPort != 0) {
        env.UDP.Port = udpPort;
        env.UDP.AnyAddress = 0x7F000001;
    }
    return env;
}

int ShowOptions()
{
    // Neither form named: the options process has nothing to show and ends at once.
    if (KestraRemote_GetOptionsForm() == KestraRemote::kFormNone)
        return 0;
    if (!KestraRemote_Init())
        return 10;
    Bo_ns::TQuorClassBroker *broker = Bo_ns::GetQuorClassBroker();
    std::printf("udpclass %d\n", broker && broker->IsRegistered(&Kestralib_ns::UDPMsgV6ClassID) ? 1 : 0);
    std::printf("logfile %s\n", qPrintable(RemoteServer->GetLogfileName()));
    TKestraOptions *options = RemoteServer->GetOptions();
    std::printf("setoptions %d\n", options && RemoteServer->SetKestraOptions(*options) ? 1 : 0);
    std::fflush(stdout);
    return KestraRemote_Exit() ? 0 : 11;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto mode = TKestraAutoServer::StartModeFromArgs(app.arguments().mid(1));
    if (mode == TKestraAutoServer::StartMode::Register)
        return TKestraAutoServer::RegisterServer(app.applicationFilePath(), kTestVersion) ? 0 : 1;
    if (mode == TKestraAutoServer::StartMode::ShowOptions)
        return ShowOptions();
    if (mode == TKestraAutoServer::StartMode::Unregister)
        return TKestraAutoServer::UnregisterServer() ? 0 : 1;
    if (mode != TKestraAutoServer::StartMode::Automation)
        return 2;

    auto core = std::make_unique<QuorServer>(LoopbackDevices());
    if (qEnvironmentVariableIntValue("QUOR_TEST_UDP_PORT") != 0)
        core->StartUDP(true);
    TKestraAutomation::TEnvironment env;
    env.ServerVersion = kTestVersion;
    env.ServerPath = app.applicationFilePath();
    env.LogfileName = [] { return QStringLiteral("kestra-test.log"); };
    auto automation = std::make_shared<TKestraAutomation>(env);
    automation->SetServer(core.get());

    TKestraAutoServer *server =
        TKestraAutoServer::Create(automation, mode, QString::fromLatin1(Kestra_tlb::kEndpoint));
    server->SetLastReleased(
        [&app] { QMetaObject::invokeMethod(&app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection); });
    server->CreateFactories();
    QuorServer &coreRef = *core;
    server->AddFactory(kProbeClass, [&coreRef](const platform::RpcPeer &) { return std::make_shared<Probe>(coreRef); });
    // The main window's last step: factories made and served on the run-time thread.
    if (!TKestraComRT::Instance()->RunInitProcs())
        return 3;
    // The main window's link check, when a test asks for it: every 50 ms each device link is looked
    // at and kept alive.
    if (qEnvironmentVariableIntValue("QUOR_TEST_LINK_CHECK") != 0) {
        auto *links = new QTimer(&app);
        QObject::connect(links, &QTimer::timeout, &app, [&coreRef] { coreRef.CheckLinks(); });
        links->start(50);
    }
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(4); }); // nobody came: do not stay behind
    const int rc = app.exec();

    server->Stop();
    automation->SetServer(nullptr);
    TKestraAutoServer::Destroy();
    TKestraComRT::Destroy();
    core.reset();
    return rc;
}
