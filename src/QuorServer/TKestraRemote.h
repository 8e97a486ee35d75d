#pragma once
// The application object of the options process: it stands in for the server
// core towards the options forms, keeping a local copy of the options and
// asking the running server over the local RPC channel for every read and
// change. Component "KestraRemoteApp" of itself.
//
// Threads: the options process's main thread only.
#include "IQuorCommunicationServer.h"
#include "TQuorAppBase.h"

#include <memory>

class TKestraOptions;
class TKestraRpcClient;
struct TKestraRemoteData;

class TKestraRemote : public IQuorCommunicationServer, public Quorapp::TQuorAppBase
{
public:
    static constexpr const char16_t *kComponentName = u"KestraRemoteApp";
    static const QUuid kComponentID;

    // The one instance while the options process has it, else null.
    static TKestraRemote *Instance();
    // Where the channel goes (tests use their own endpoint); set before the instance is made.
    static void SetEndpoint(const QString &endpoint);

    ~TKestraRemote() override;

    // IQuorCommunicationServer
    bool SetBroadcastAddrs(std::uint32_t send, std::uint32_t receive, bool force) override;
    bool SetAutoBindOption(std::uint32_t value, bool force) override;
    QString GetLogfileName() override;
    int CutLogFile(int ignored, bool manual) override;
    TKestraOptions *GetOptions() override;
    bool SetKestraOptions(TKestraOptions &options) override;

    bool Init(Quorapp::IQuorApp *app, const Bo_ns::TQuorClassID &componentID) override;
    bool Exit(Quorapp::IQuorApp *app, const Bo_ns::TQuorClassID &componentID) override;
    bool SetQuorMode(int mode) override;

    // The local options while the component runs, else null.
    TKestraOptions *LocalOptions();

    friend bool EnsureRemoteApp();
    friend bool DestroyRemoteApp();

private:
    TKestraRemote();
    TKestraRpcClient *RpcClient();

    std::unique_ptr<TKestraRemoteData> Data;
};

// Whether the loaded options go to the running server at start ("-initload:").
extern bool InitialLoad;
// The server interface the options forms use, null outside Init and Exit.
extern IQuorCommunicationServer *RemoteServer;

bool EnsureRemoteApp();
bool DestroyRemoteApp();
bool KestraRemote_Init();
bool KestraRemote_Exit();
