#include "TKestraRemote.h"

#include "KestraRemoteParams.h"
#include "QuorAppComponents.h"
#include "QuorAppExports.h"
#include "Registry.h"
#include "ServerTrace.h"
#include "StringUtils.h"
#include "TKestraOptions.h"
#include "TKestraRpcClient.h"
#include "TQuorAppServiceInfo.h"
#include "TQuorFI.h"
#include "UDPMsgV6.h"

#include <QCoreApplication>

#include <mutex>

const QUuid TKestraRemote::kComponentID{0x71358EE6, 0xE0C3, 0x41CC, 0xA8, 0x8C, 0x67, 0x44, 0x5A, 0xCE, 0x09, 0x58};

bool InitialLoad = false;
IQuorCommunicationServer *RemoteServer = nullptr;

struct TKestraRemoteData
{
    explicit TKestraRemoteData(TKestraRemote *owner)
        : Options([owner] {
              TKestraOptions::TEnvironment env;
              env.isElevated = [] { return platform::Registry::isHiveWritable(platform::Registry::Hive::LocalMachine); };
              env.programFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
              env.setBroadcastAddrs = [owner](quint32 send, quint32 receive, bool force) {
                  owner->SetBroadcastAddrs(send, receive, force);
              };
              return env;
          }())
    {
    }
    TKestraOptions Options;
    std::unique_ptr<TKestraRpcClient> RpcClient; // destroyed before the options
};

namespace {
std::mutex g_lock;
TKestraRemote *g_remote = nullptr;
QString &Endpoint()
{
    static QString endpoint = QStringLiteral("kestra-remote");
    return endpoint;
}
} // namespace

TKestraRemote *TKestraRemote::Instance()
{
    std::lock_guard lock(g_lock);
    return g_remote;
}

void TKestraRemote::SetEndpoint(const QString &endpoint)
{
    Endpoint() = endpoint;
}

TKestraRemote::TKestraRemote()
{
    Quorapp::TQuorAppServiceInfo info;
    info.Name = QString::fromUtf16(kComponentName);
    info.Service = this;
    info.ComponentID = kComponentID;
    RegisterComponent(info);
}

TKestraRemote::~TKestraRemote()
{
    Data.reset();
}

bool TKestraRemote::Init(Quorapp::IQuorApp *app, const Bo_ns::TQuorClassID &componentID)
{
    Quorinfo_ns::TQuorFI fi(u"TKestraRemote::Init");
    const bool result = TQuorAppBase::Init(app, componentID);
    if (componentID == Quorapp::CID_QuorApp && result)
        TraceInitQuorMode(ServerTrace::Engine());
    if (componentID == kComponentID && !Data) {
        Data = std::make_unique<TKestraRemoteData>(this);
        // Only a load with the initial-load switch hands the broadcast addresses to the server.
        Data->Options.Load(!InitialLoad);
    }
    return result;
}

bool TKestraRemote::Exit(Quorapp::IQuorApp *app, const Bo_ns::TQuorClassID &componentID)
{
    Quorinfo_ns::TQuorFI fi(u"TKestraRemote::Deinit");
    if (componentID == kComponentID)
        Data.reset();
    else
        TQuorAppBase::Exit(app, componentID);
    return true;
}

bool TKestraRemote::SetQuorMode(int mode)
{
    Quorinfo_ns::TQuorFI fi(u"TKestraRemote::SetQuorMode");
    return SetQuorModeWithLockFile(mode, ServerTrace::Engine());
}

TKestraOptions *TKestraRemote::LocalOptions()
{
    return Data ? &Data->Options : nullptr;
}

TKestraRpcClient *TKestraRemote::RpcClient()
{
    if (!Data)
        return nullptr;
    if (!Data->RpcClient) {
        Data->RpcClient = std::make_unique<TKestraRpcClient>(Endpoint());
        Data->RpcClient->Bind();
    }
    return Data->RpcClient.get();
}

bool TKestraRemote::SetBroadcastAddrs(std::uint32_t send, std::uint32_t receive, bool force)
{
    Quorinfo_ns::TQuorFI fi(u"TKestraRemote::SetBroadcastAddrs");
    if (!Data)
        return false;
    Data->Options.SetPropUInt32(QStringLiteral("IP_BC_Receive"), receive);
    Data->Options.SetPropUInt32(QStringLiteral("IP_BC_Send"), send);
    if (!force)
        return false;
    const std::uint32_t r = Data->Options.GetPropUInt32(QStringLiteral("IP_BC_Receive"));
    const std::uint32_t s = Data->Options.GetPropUInt32(QStringLiteral("IP_BC_Send"));
    ServerTrace::Print(0x104, u"%s - IP_BC_Receive(%s/0x%08x) IP_BC_Send(%s/0x%08x)", "TKestraRemote::SetBroadcastAddrs",
                       IPToStr(r), r, IPToStr(s), s);
    TKestraRpcClient *client = RpcClient();
    return client && client->Kestra_SetOptionsBroadcastAddress(&Data->Options);
}

bool TKestraRemote::SetAutoBindOption(std::uint32_t value, bool)
{
    if (!Data || !Data->Options.SetAutoBindOption(value ? 1 : 0))
        return false;
    Quorinfo_ns::TQuorFI fi(u"TKestraRemote::SetAutoBindOption");
    TKestraRpcClient *client = RpcClient();
    return client && client->Kestra_SetOptionsAutobind(&Data->Options);
}

QString TKestraRemote::GetLogfileName()
{
    Quorinfo_ns::TQuorFI fi(u"TKestraRemote::GetLogfileName");
    TKestraRpcClient *client = RpcClient();
    return client ? client->Kestra_GetLogfileName() : QString();
}

int TKestraRemote::CutLogFile(int, bool)
{
    return 0;
}

TKestraOptions *TKestraRemote::GetOptions()
{
    if (TKestraRpcClient *client = RpcClient())
        client->Kestra_GetOptions(&Data->Options);
    return LocalOptions();
}

bool TKestraRemote::SetKestraOptions(TKestraOptions &options)
{
    Quorinfo_ns::TQuorFI fi(u"TKestraRemote::SetKestraOptions");
    TKestraRpcClient *client = RpcClient();
    return client && client->Kestra_SetOptions(&options, 3);
}

bool EnsureRemoteApp()
{
    std::lock_guard lock(g_lock);
    if (!GetProcessQuorApp()) {
        try {
            g_remote = new TKestraRemote();
        } catch (...) {
            g_remote = nullptr;
        }
    }
    return GetProcessQuorApp() != nullptr;
}

bool DestroyRemoteApp()
{
    std::lock_guard lock(g_lock);
    if (g_remote) {
        delete g_remote;
        g_remote = nullptr;
    }
    return GetProcessQuorApp() == nullptr;
}

bool KestraRemote_Init()
{
    Quorinfo_ns::TQuorFI fi(u"KestraRemote_Init");
    if (RemoteServer)
        return true;
    InitialLoad = KestraRemote::ReadParams(KestraRemote::ProcessArguments()).InitialLoad;
    if (EnsureRemoteApp() && TKestraRemote::Instance()) {
        RemoteServer = TKestraRemote::Instance();
        TKestraRemote::Instance()->StartUp();
        // The broadcast messages the forms read are made by class; the class registry exists once the
        // application's start has started the data core.
        Kestralib_ns::RegisterKestraTypes();
    }
    return RemoteServer != nullptr;
}

bool KestraRemote_Exit()
{
    if (TKestraRemote *remote = TKestraRemote::Instance())
        remote->ShutDown();
    DestroyRemoteApp();
    RemoteServer = nullptr;
    return RemoteServer == nullptr;
}
