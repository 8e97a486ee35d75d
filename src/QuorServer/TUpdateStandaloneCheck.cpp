#include "TUpdateStandaloneCheck.h"

#include "Exception.h"
#include "IQuorApp.h"
#include "KestraTlb.h"
#include "QuorClassBroker.h"
#include "RpcRegistration.h"
#include "ServerTrace.h"
#include "TFileInfoProvider.h"
#include "TKestraAutoServer.h"
#include "TQuorCommunicationClient.h"
#include "TQuorFI.h"
#include "TQuorSimpleApp.h"
#include "UDPMsgV6.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<bool> g_running{false};

QStringList ProcessArguments()
{
    return QCoreApplication::instance() ? QCoreApplication::arguments().mid(1) : QStringList();
}

// The temporary application object and the class it registers, undone in reverse order by Finish
// (also after a failure, so that the server core can become the application object later).
class TemporaryApp
{
public:
    TemporaryApp() = default;
    TemporaryApp(const TemporaryApp &) = delete;
    TemporaryApp &operator=(const TemporaryApp &) = delete;
    ~TemporaryApp()
    {
        try {
            Finish();
        } catch (...) {
        }
    }

    void Start()
    {
        if (!Quorapp::GetProcessQuorApp()) {
            TQuorSimpleApp::Create();
            m_app = TQuorSimpleApp::Instance();
            if (m_app)
                m_app->StartUp();
        }
        // The broadcast messages are made by class; a class that was there before stays.
        m_registeredHere = !Bo_ns::GetQuorClassBroker()->IsRegistered(&Kestralib_ns::UDPMsgV6ClassID);
        Kestralib_ns::RegisterKestraTypes();
    }

    void Finish()
    {
        if (m_registeredHere) {
            m_registeredHere = false;
            Bo_ns::TQuorClassBroker *broker = Bo_ns::GetQuorClassBroker();
            if (broker && broker->IsRegistered(&Kestralib_ns::UDPMsgV6ClassID))
                broker->UnregisterClass(&Kestralib_ns::UDPMsgV6ClassID);
        }
        if (m_app) {
            TQuorSimpleApp *app = m_app;
            m_app = nullptr;
            app->ShutDown();
            TQuorSimpleApp::Destroy();
        }
    }

private:
    TQuorSimpleApp *m_app = nullptr; // made here, else another's that is left alone
    bool m_registeredHere = false;
};

void FillDefaults(TUpdateStandaloneCheck::TEnvironment &env)
{
    if (!env.MakeClient)
        env.MakeClient = [](TKestraServerAccess access) {
            // Made and freed at once: its construction is the check.
            TQuorCommunicationClient client(nullptr, std::move(access));
            return client.ServerUpdated();
        };
    TKestraServerAccess defaults = env.Access;
    defaults.FillDefaults();
    if (!env.ServerServes)
        env.ServerServes = defaults.ServerRunning;
    if (!env.RegisterIfOlder)
        env.RegisterIfOlder = [] {
            const QString program = QCoreApplication::applicationFilePath();
            const std::uint32_t version = GetFileVersion(program);
            const auto registered = platform::RpcRegistration::lookup(Kestra_tlb::CLSID_KestraIntfV4);
            if (registered && QFileInfo(registered->path).isExecutable() &&
                std::int32_t(registered->version & ~0x40u) >= std::int32_t(version & ~0x40u))
                return;
            ServerTrace::Print(0x104, u"KESTRA-UpdateStandalone - registering %s", program);
            TKestraAutoServer::RegisterServer(program, version);
        };
    if (!env.CountServers)
        env.CountServers = [list = defaults.ServerProcesses] { return int(list().size()); };
    if (!env.Ticks)
        env.Ticks = [] { return ServerTrace::Engine().GetTimeMs(); };
    if (!env.Sleep)
        env.Sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

} // namespace

bool TUpdateStandaloneCheck::IsRunning()
{
    return g_running.load();
}

TKestraServerAccess TUpdateStandaloneCheck::ClientAccess(TKestraServerAccess access)
{
    access.CCIntern = true;
    access.UpdateStandaloneRunning = [] { return TUpdateStandaloneCheck::IsRunning(); };
    return access;
}

bool TUpdateStandaloneCheck::Run(TEnvironment env)
{
    Quorinfo_ns::TQuorFI fi(u"CheckUpdateStandalone", ServerTrace::Engine());
    try {
        const QStringList arguments = env.Arguments ? *env.Arguments : ProcessArguments();
        if (TKestraAutoServer::StartModeFromArgs(arguments) != TKestraAutoServer::StartMode::Normal)
            return false;
        FillDefaults(env);
    } catch (...) {
        return false;
    }

    ServerTrace::Print(0x104, u"KESTRA-UpdateStandalone - enter ...");
    g_running = true;
    bool reached = false;
    try {
        TemporaryApp app;
        app.Start();
        // A client reaches only a server that serves already: with none, this start registers
        // itself as its client would (no server could be asked for its version, and this process
        // is the one about to serve).
        const bool serves = env.ServerServes();
        const bool updated = serves && env.MakeClient(ClientAccess(env.Access));
        if (!serves)
            env.RegisterIfOlder();

        reached = true;
        int count = env.CountServers();
        // A current server of this user serves and stays: nothing to wait for, and this start will
        // find the instance taken.
        if (count > 1 && serves && !updated) {
            ServerTrace::Print(0x104, u"KESTRA-UpdateStandalone - a current KESTRA of this user runs already");
            count = 1;
        }
        const std::int64_t first = env.Ticks();
        while (count > 1 && env.Ticks() - first < kWaitMs) {
            env.Sleep(kPollMs);
            count = env.CountServers();
        }
        if (count > 1)
            ServerTrace::Print(0x102,
                               u"KESTRA-UpdateStandalone - other KESTRA process still running, could NOT start this KESTRA!");

        app.Finish();
        g_running = false;
        ServerTrace::Print(0x104, u"KESTRA-UpdateStandalone - done.");
    } catch (const platform::Exception &e) {
        ServerTrace::Print(0x102, u"KESTRA-UpdateStandalone - error(%s) !", e.Message());
    } catch (const std::exception &e) {
        ServerTrace::Print(0x102, u"KESTRA-UpdateStandalone - error(%s) !", QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ServerTrace::Print(0x102, u"KESTRA-UpdateStandalone - UNKOWN error !");
    }
    g_running = false;
    return reached;
}
