#include "TKestraAutoServer.h"

#include "KestraTlb.h"
#include "RpcRegistration.h"
#include "ServerTrace.h"
#include "TKestraComRT.h"
#include "TKestraIntfV3Impl.h"
#include "TKestraIntfV5Impl.h"
#include "TQuorFI.h"

#include <atomic>
#include <mutex>

#include <unistd.h>

namespace {
std::mutex g_lock;
TKestraAutoServer *g_server = nullptr;

// The class object behind a factory: it lives as long as the endpoint keeps the factory, and some
// classes log its end.
class TClassObject
{
public:
    explicit TClassObject(const char16_t *goneLine) : m_goneLine(goneLine) {}
    ~TClassObject()
    {
        if (m_goneLine)
            ServerTrace::Print(0x104, m_goneLine, quintptr(this));
    }
    TClassObject(const TClassObject &) = delete;
    TClassObject &operator=(const TClassObject &) = delete;

private:
    const char16_t *const m_goneLine;
};

template <typename Impl>
void AddFactoryFor(const QUuid &classId, const char16_t *goneLine)
{
    TKestraAutoServer *server = TKestraAutoServer::Instance();
    if (!server)
        return;
    std::shared_ptr<TKestraAutomation> automation = server->Automation();
    auto classObject = std::make_shared<TClassObject>(goneLine);
    server->AddFactory(classId, [automation, classObject](const platform::RpcPeer &peer) {
        return std::make_shared<Impl>(automation, peer.connection);
    });
}
} // namespace

bool TKestraAutoServer::IsSwitch(const QString &argument, const QString &name)
{
    if (argument.size() != name.size() + 1 || (argument[0] != u'-' && argument[0] != u'/'))
        return false;
    return QStringView(argument).mid(1).compare(name, Qt::CaseInsensitive) == 0;
}

TKestraAutoServer::StartMode TKestraAutoServer::StartModeFromArgs(const QStringList &args)
{
    for (const QString &a : args) {
        if (IsSwitch(a, QStringLiteral("showoptions")))
            return StartMode::ShowOptions;
        if (IsSwitch(a, QStringLiteral("UNREGSERVER")))
            return StartMode::Unregister;
        if (IsSwitch(a, QStringLiteral("REGSERVER")))
            return StartMode::Register;
        if (IsSwitch(a, QStringLiteral("EMBEDDING")) || IsSwitch(a, QStringLiteral("AUTOMATION")))
            return StartMode::Automation;
    }
    return StartMode::Normal;
}

TKestraAutoServer *TKestraAutoServer::Instance()
{
    std::lock_guard lock(g_lock);
    return g_server;
}

TKestraAutoServer *TKestraAutoServer::Create(std::shared_ptr<TKestraAutomation> automation, StartMode mode,
                                             const QString &endpoint)
{
    std::lock_guard lock(g_lock);
    if (!g_server)
        g_server = new TKestraAutoServer(std::move(automation), mode, endpoint);
    return g_server;
}

void TKestraAutoServer::Destroy()
{
    TKestraAutoServer *server;
    {
        std::lock_guard lock(g_lock);
        server = g_server;
        g_server = nullptr;
    }
    delete server;
}

TKestraAutoServer::TKestraAutoServer(std::shared_ptr<TKestraAutomation> automation, StartMode mode,
                                     const QString &endpoint)
    : m_auto(std::move(automation)), m_mode(mode), m_rpc(endpoint)
{
}

TKestraAutoServer::~TKestraAutoServer()
{
    Stop();
}

void TKestraAutoServer::AddFactory(const QUuid &classId, platform::RpcServer::Factory factory)
{
    m_rpc.registerClass(classId, std::move(factory));
}

std::uint32_t TKestraAutoServer::CreateLocalObject(const QUuid &classId, platform::RpcPeer &peer,
                                                  std::shared_ptr<platform::IRpcObject> &object)
{
    // Numbers of the endpoint's connections count up from 1: these stay clear of them.
    static std::atomic<std::uint64_t> nextConnection{std::uint64_t(1) << 62};
    peer.connection = nextConnection++;
    peer.uid = int(::getuid());
    peer.pid = int(::getpid());
    return m_rpc.createLocal(classId, peer, object);
}

void TKestraAutoServer::CreateFactories()
{
    Quorinfo_ns::TQuorFI fi(u"createFactory");
    if (m_mode == StartMode::ShowOptions)
        return;
    if (m_mode == StartMode::Register || m_mode == StartMode::Unregister) {
        QuorCreateFactoryV3();
        QuorCreateFactoryV4();
        QuorCreateFactoryV5();
        return;
    }
    QuorRegisterFactory(&QuorCreateFactoryV3);
    QuorRegisterFactory(&QuorCreateFactoryV4);
    QuorRegisterFactory(&QuorCreateFactoryV5);
    if (TKestraComRT *rt = TKestraComRT::Instance())
        rt->SetServerInit([] {
            if (TKestraAutoServer *server = TKestraAutoServer::Instance())
                server->Initialize();
        });
}

bool TKestraAutoServer::Initialize()
{
    if (m_serving)
        return true;
    const auto result = m_rpc.start();
    m_serving = result == platform::RpcServer::StartResult::Listening;
    if (!m_serving)
        ServerTrace::Print(0x102, u"TKestraAutoServer::Initialize - the automation endpoint could not be served (%d)",
                           int(result));
    return m_serving;
}

void TKestraAutoServer::Stop()
{
    m_rpc.stop();
    m_serving = false;
}

void TKestraAutoServer::SetLastReleased(std::function<void()> handler)
{
    m_rpc.setLastReleased(std::move(handler));
}

bool TKestraAutoServer::RegisterServer(const QString &programPath, std::uint32_t version)
{
    bool ok = true;
    for (const QUuid &id : {Kestra_tlb::CLSID_KestraIntfV3, Kestra_tlb::CLSID_KestraIntfV4, Kestra_tlb::CLSID_KestraIntfV5})
        ok = platform::RpcRegistration::registerServer(id, programPath, version) && ok;
    return ok;
}

bool TKestraAutoServer::UnregisterServer()
{
    bool ok = true;
    for (const QUuid &id : {Kestra_tlb::CLSID_KestraIntfV3, Kestra_tlb::CLSID_KestraIntfV4, Kestra_tlb::CLSID_KestraIntfV5})
        ok = platform::RpcRegistration::unregisterServer(id) && ok;
    return ok;
}

void QuorCreateFactoryV3()
{
    Quorinfo_ns::TQuorFI fi(u"QuorCreateFactory");
    ServerTrace::Print(0x104, u"TCppAutoObjectFactory<TKestraIntfV3Impl>");
    AddFactoryFor<TKestraIntfV3Impl>(Kestra_tlb::CLSID_KestraIntfV3,
                                     nullptr);
}

void QuorCreateFactoryV4()
{
    Quorinfo_ns::TQuorFI fi(u"QuorCreateFactory");
    ServerTrace::Print(0x104, u"TCppAutoObjectFactory<TKestraIntfV4Impl>");
    AddFactoryFor<TKestraIntfV4Impl>(Kestra_tlb::CLSID_KestraIntfV4,
                                     u"~TCppAutoObjectFactory_KestraIntfV4Impl::TCppAutoObjectFactory_KestraIntfV4Impl(0x%08x)");
}

void QuorCreateFactoryV5()
{
    Quorinfo_ns::TQuorFI fi(u"QuorCreateFactory");
    ServerTrace::Print(0x104, u"TCppAutoObjectFactory<TKestraIntfV5Impl> ");
    AddFactoryFor<TKestraIntfV5Impl>(Kestra_tlb::CLSID_KestraIntfV5,
                                     u"~TCppAutoObjectFactory_KestraIntfV5Impl::TCppAutoObjectFactory_KestraIntfV5Impl(0x%08x)");
}
