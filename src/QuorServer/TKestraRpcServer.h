#pragma once
// The serving end of the local RPC channel "kestra-remote" in the running
// server: the options process asks for the version, the options and the log
// file name, and sends changed options. Procedure 0 (control code 0) answers the
// version; procedure 1 (control code 1) runs a command:
//   in:  I4 command, I4 reserved, VarBytes input
//   out: I4 result, VarBytes output (VarEmpty when there is none)
// and the call's HRESULT is the procedure's return value (0, 1 or E_ABORT).
// Every change of options is handed to the main thread and applied there.
//
// Threads: made and destroyed on the main thread; the procedures run on the RPC
// workers and wait for the main thread for every change.
#include "IQuorCommunicationServer.h"
#include "RpcServer.h"
#include "TKestraOptions.h"

#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class TKestraRpcServer
{
public:
    static constexpr const char *kEndpoint = "kestra-remote";
    static constexpr std::uint32_t kProcGetVersion = 0;
    static constexpr std::uint32_t kProcCommand = 1;
    static constexpr std::uint32_t KESTRA_RCMD_SET_OPTIONS = 3;
    static constexpr std::uint32_t KESTRA_RCMD_GET_OPTIONS = 4;
    static constexpr std::uint32_t KESTRA_RCMD_SET_AUTOBIND = 5;
    static constexpr std::uint32_t KESTRA_RCMD_SET_BROADCAST_ADDRESS = 6;
    static constexpr std::uint32_t KESTRA_RCMD_GET_LOGFILENAME = 0x80000002u;
    // The state before the first call of the run time.
    static constexpr std::int32_t kRpcStateInitial = 21;

    struct TEnvironment
    {
        // The server core, null while it does not exist.
        std::function<IQuorCommunicationServer *()> Core;
        std::function<std::uint32_t()> ServerVersion;
        QString Endpoint = QString::fromLatin1(kEndpoint);
    };

    explicit TKestraRpcServer(TEnvironment environment);
    ~TKestraRpcServer();
    TKestraRpcServer(const TKestraRpcServer &) = delete;
    TKestraRpcServer &operator=(const TKestraRpcServer &) = delete;

    // The process's one server while it lives, else null.
    static TKestraRpcServer *Instance();

    std::int32_t RpcState() const { return m_rpcState; }

    // The two procedures as the run time calls them (public for the tests of their rules).
    std::int32_t s_KestraGetVersion(std::int32_t &version);
    std::int32_t s_KestraCommand(std::int32_t command, std::int32_t reserved, std::int32_t &result,
                                 const QByteArray &inData, QByteArray &outData, bool &hasOutData);

    bool Handle_SetOptions(const QByteArray &stream, std::uint32_t command);
    void Sync_SetOptions();

private:
    std::int32_t Control(std::uint32_t code, const platform::RpcArgs &in, platform::RpcArgs &out);

    TEnvironment m_env;
    platform::RpcServer m_rpc;
    std::atomic<std::int32_t> m_rpcState{kRpcStateInitial};
    std::atomic<bool> m_stopping{false};
    // One set-options call at a time: they share the staging record.
    std::mutex m_handOverLock;
    TKestraOptions StagingOptions;
    std::uint32_t PendingCommand = 0;
    bool HandOverResult = false;
};
