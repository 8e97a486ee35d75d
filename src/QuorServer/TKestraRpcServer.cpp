#include "TKestraRpcServer.h"

#include "Exception.h"
#include "HResult.h"
#include "MainThread.h"
#include "QuorServerState.h"
#include "ServerTrace.h"
#include "TKestraOptionsBlock.h"
#include "TQuorFI.h"

#include <thread>

namespace hr = platform::hresult;
using platform::RpcValue;

namespace {
std::atomic<TKestraRpcServer *> g_instance{nullptr};
} // namespace

TKestraRpcServer *TKestraRpcServer::Instance()
{
    return g_instance;
}

TKestraRpcServer::TKestraRpcServer(TEnvironment environment) : m_env(std::move(environment)), m_rpc(m_env.Endpoint)
{
    g_instance = this;
    m_rpc.setControlHandler([this](const platform::RpcPeer &, std::uint32_t code, const platform::RpcArgs &in,
                                   platform::RpcArgs &out) { return Control(code, in, out); });
    const auto started = m_rpc.start();
    // Another process serving the endpoint is no success here: this server could not be reached.
    m_rpcState = started == platform::RpcServer::StartResult::Listening ? 0 : 1 + int(started);
    const bool listening = m_rpcState == 0;
    ServerTrace::Print(listening ? 0x8005 : 0x8002, u"TKestraRpcServer::TKestraRpcServer - RpcState(%i) Bindings(%i)",
                       int(m_rpcState), listening ? 1 : -1);
}

TKestraRpcServer::~TKestraRpcServer()
{
    // Calls in progress may wait for the main thread, which is here: end them while serving it.
    m_stopping = true;
    platform::Event done(platform::Event::Reset::Manual);
    std::thread stopper([this, &done] {
        m_rpc.stop();
        done.set();
    });
    platform::MainThread::joinServing(stopper, done);
    ServerTrace::Print(m_rpcState == 0 ? 0x8005 : 0x8002, u"~TKestraRpcServer::TKestraRpcServer - RpcState(%i)",
                       int(m_rpcState));
    g_instance = nullptr;
}

std::int32_t TKestraRpcServer::Control(std::uint32_t code, const platform::RpcArgs &in, platform::RpcArgs &out)
{
    if (code == kProcGetVersion) {
        if (!in.empty())
            return hr::DISP_E_BADPARAMCOUNT;
        std::int32_t version = 0;
        const std::int32_t ret = s_KestraGetVersion(version);
        out.push_back(RpcValue::i4(version));
        return ret;
    }
    if (code != kProcCommand)
        return hr::DISP_E_MEMBERNOTFOUND;
    if (in.size() != 3 || !in[0].isInteger() || !in[1].isInteger() ||
        (in[2].tag() != RpcValue::Tag::VarBytes && in[2].tag() != RpcValue::Tag::VarEmpty))
        return hr::DISP_E_TYPEMISMATCH;
    std::int32_t result = 0;
    QByteArray outData;
    bool hasOut = false;
    const std::int32_t ret = s_KestraCommand(in[0].toInt(), in[1].toInt(), result, in[2].byteArray(), outData, hasOut);
    out.push_back(RpcValue::i4(result));
    out.push_back(hasOut ? RpcValue::bytes(outData) : RpcValue::empty());
    return ret;
}

std::int32_t TKestraRpcServer::s_KestraGetVersion(std::int32_t &version)
{
    if (!m_env.Core || !m_env.Core())
        return hr::E_ABORT;
    version = std::int32_t(m_env.ServerVersion ? m_env.ServerVersion() : 0);
    return 0;
}

std::int32_t TKestraRpcServer::s_KestraCommand(std::int32_t command, std::int32_t, std::int32_t &result,
                                               const QByteArray &inData, QByteArray &outData, bool &hasOutData)
{
    Quorinfo_ns::TQuorFI fi(u"s_KestraCommand");
    result = qssOK;
    hasOutData = false;
    IQuorCommunicationServer *core = m_env.Core ? m_env.Core() : nullptr;
    if (!core || Instance() != this)
        return hr::E_ABORT;
    try {
        switch (std::uint32_t(command)) {
        case KESTRA_RCMD_SET_OPTIONS:
        case KESTRA_RCMD_SET_AUTOBIND:
        case KESTRA_RCMD_SET_BROADCAST_ADDRESS:
            if (!Handle_SetOptions(inData, std::uint32_t(command)))
                result = qssRpcWriteDataFailed;
            break;
        case KESTRA_RCMD_GET_OPTIONS: {
            TKestraOptions *options = core->GetOptions();
            if (options && TKestraOptionsBlock::ToBytes(*options, outData))
                hasOutData = true;
            else
                result = qssRpcReadDataFailed;
            break;
        }
        case KESTRA_RCMD_GET_LOGFILENAME: {
            ServerTrace::Print(0x105, u"s_KestraCommand - KESTRA_RCMD_GET_LOGFILENAME - enter InDataLen(%i) InDataP(0x%08x) ..",
                               int(inData.size()), quintptr(inData.constData()));
            const QString name = core->GetLogfileName();
            outData.resize(name.size() * 2);
            for (qsizetype i = 0; i < name.size(); ++i) {
                outData[2 * i] = char(name[i].unicode() & 0xFF);
                outData[2 * i + 1] = char(name[i].unicode() >> 8);
            }
            hasOutData = !outData.isEmpty();
            ServerTrace::Print(0x105, u"s_KestraCommand - KESTRA_RCMD_GET_LOGFILENAME - done.");
            break;
        }
        default:
            result = qssInvalidCommand;
            break;
        }
    } catch (const platform::Exception &e) {
        result = qssAnyExeptionOccurred;
        hasOutData = false;
        ServerTrace::Print(0x101, u"Exception inside RPC call: %s : %s", "s_KestraCommand", e.Message());
    }
    return result != qssOK ? 1 : 0;
}

bool TKestraRpcServer::Handle_SetOptions(const QByteArray &stream, std::uint32_t command)
{
    if (!m_env.Core || !m_env.Core() || m_stopping)
        return false;
    std::lock_guard lock(m_handOverLock);
    ServerTrace::Print(0x105, u"%s - Start Options command(%u).", "TKestraRpcServer::Handle_SetOptions", command);
    const bool read = TKestraOptionsBlock::FromBytes(stream, StagingOptions);
    PendingCommand = command;
    if (!read)
        return false;
    HandOverResult = false;
    if (platform::MainThread::isCurrent())
        Sync_SetOptions();
    else
        platform::MainThread::synchronize([this] { Sync_SetOptions(); });
    return HandOverResult;
}

void TKestraRpcServer::Sync_SetOptions()
{
    IQuorCommunicationServer *core = m_env.Core ? m_env.Core() : nullptr;
    if (!core)
        return;
    ServerTrace::Print(0x105, u"%s - Start Options command(%u).", "TKestraRpcServer::Sync_SetOptions", PendingCommand);
    switch (PendingCommand) {
    case KESTRA_RCMD_SET_OPTIONS:
        HandOverResult = core->SetKestraOptions(StagingOptions);
        core->CutLogFile(0, false);
        break;
    case KESTRA_RCMD_SET_AUTOBIND:
        core->SetKestraOptions(StagingOptions);
        HandOverResult = core->SetAutoBindOption(StagingOptions.GetPropBool(QStringLiteral("IP_BC_AutoBindOption")), true);
        break;
    case KESTRA_RCMD_SET_BROADCAST_ADDRESS: {
        core->SetKestraOptions(StagingOptions);
        const std::uint32_t receive = StagingOptions.GetPropUInt32(QStringLiteral("IP_BC_Receive"));
        const std::uint32_t send = StagingOptions.GetPropUInt32(QStringLiteral("IP_BC_Send"));
        HandOverResult = core->SetBroadcastAddrs(send, receive, true);
        break;
    }
    default:
        ServerTrace::Print(0x102, u"%s - Unkown Options command(%u).", "TKestraRpcServer::Sync_SetOptions",
                           PendingCommand);
        break;
    }
}
