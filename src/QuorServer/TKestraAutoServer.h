#pragma once
// The automation server of the server program: serves the classes KestraIntfV3,
// KestraIntfV4 and KestraIntfV5 on the local RPC endpoint, knows how the
// program was started (for automation, to register, to unregister, or as the
// options process) and asks its owner, when the last object is gone, whether to
// shut down. The factories are created through the run-time thread, or at once
// when the program only registers.
//
// Threads: set up and Start/Stop on the main thread; objects are made and
// released on the RPC workers; the last-release question runs there too.
#include "RpcServer.h"
#include "TKestraAutomation.h"

#include <QStringList>

#include <functional>
#include <memory>

class TKestraAutoServer
{
public:
    enum class StartMode { Normal, Automation, Register, Unregister, ShowOptions };

    // The start mode by the program's arguments (without the program itself): a switch is one whole
    // argument, "-" or "/" then the name in any letter case: "REGSERVER", "UNREGSERVER",
    // "AUTOMATION", "EMBEDDING", "showoptions".
    static StartMode StartModeFromArgs(const QStringList &args);
    static bool IsSwitch(const QString &argument, const QString &name);

    // The one instance: made by Create, gone after Destroy.
    static TKestraAutoServer *Instance();
    static TKestraAutoServer *Create(std::shared_ptr<TKestraAutomation> automation, StartMode mode,
                                     const QString &endpoint);
    static void Destroy();

    ~TKestraAutoServer();

    StartMode Mode() const { return m_mode; }
    const std::shared_ptr<TKestraAutomation> &Automation() const { return m_auto; }

    // The factories of the three classes: nothing in the options process, at once when registering,
    // else queued on the run-time thread.
    void CreateFactories();
    // Serves the classes whose factories exist (the run-time thread calls it after the procedures).
    bool Initialize();
    void Stop();

    // Asked when the last object was released; true ends the program (the owner decides).
    void SetLastReleased(std::function<void()> handler);

    // Writes (or removes) the registration of the three classes with the program's absolute path.
    static bool RegisterServer(const QString &programPath, std::uint32_t version);
    static bool UnregisterServer();

    void AddFactory(const QUuid &classId, platform::RpcServer::Factory factory);
    // Control requests on the endpoint (the main window's messages from other programs); set before
    // the classes are served.
    void SetControlHandler(platform::RpcServer::ControlHandler handler) { m_rpc.setControlHandler(std::move(handler)); }
    std::size_t ObjectCount() { return m_rpc.objectCount(); }
    // An object of a served class for the server's own client component, called in this process
    // without the endpoint and counted among the live objects until ReleaseLocalObject with the id
    // answered (0 when the class is not served, or not yet); `peer` is this process with a
    // connection number of its own (far above the endpoint's).
    std::uint32_t CreateLocalObject(const QUuid &classId, platform::RpcPeer &peer,
                                    std::shared_ptr<platform::IRpcObject> &object);
    void ReleaseLocalObject(std::uint32_t id) { m_rpc.releaseLocal(id); }

private:
    TKestraAutoServer(std::shared_ptr<TKestraAutomation> automation, StartMode mode, const QString &endpoint);

    std::shared_ptr<TKestraAutomation> m_auto;
    const StartMode m_mode;
    platform::RpcServer m_rpc;
    bool m_serving = false;
};

// The factory-creating procedures of the three classes.
void QuorCreateFactoryV3();
void QuorCreateFactoryV4();
void QuorCreateFactoryV5();
