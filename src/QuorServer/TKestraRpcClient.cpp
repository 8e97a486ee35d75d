#include "TKestraRpcClient.h"

#include "HResult.h"
#include "RpcEndpoint.h"
#include "ServerTrace.h"
#include "TKestraOptionsBlock.h"
#include "TKestraRpcServer.h"

using platform::RpcValue;

TKestraRpcClient::TKestraRpcClient(const QString &endpoint) : m_rpcState(TKestraRpcServer::kRpcStateInitial)
{
    // Composing the binding: the endpoint must name a socket of our private folder.
    m_endpoint = endpoint;
    m_rpcState = platform::RpcEndpoint::socketPath(endpoint).isEmpty() ? platform::hresult::E_INVALIDARG : 0;
}

TKestraRpcClient::~TKestraRpcClient() = default;

std::int32_t TKestraRpcClient::Bind()
{
    if (m_rpcState == 0 && !m_client) {
        m_client = std::make_unique<platform::RpcClient>(m_endpoint);
        m_rpcState = m_client->connect();
        if (m_rpcState != 0)
            m_client.reset();
    }
    return m_rpcState;
}

std::int32_t TKestraRpcClient::Kestra_GetVersion()
{
    if (m_rpcState != 0 || !m_client)
        return 0;
    const auto r = m_client->control(TKestraRpcServer::kProcGetVersion, {});
    if (r.hr < 0) {
        ServerTrace::Print(0x8002, u"TKestraRpcClient::Kestra_GetVersion - Runtime reported exception 0x%lx = %ld\n",
                           std::uint32_t(r.hr), long(r.hr));
        return 0;
    }
    const std::int32_t version = r.hr == 0 && r.outputs.size() == 1 ? r.outputs[0].toInt() : 0;
    ServerTrace::Print(r.hr == 0 ? 0x8005 : 0x8002, u"TKestraRpcClient::Kestra_GetVersion - Result(%i) Version(0x%08x) ",
                       int(r.hr), std::uint32_t(version));
    return r.hr == 0 ? version : 0;
}

std::int32_t TKestraRpcClient::Command(std::uint32_t command, const QByteArray &in, QByteArray &out)
{
    const auto r = m_client->control(TKestraRpcServer::kProcCommand,
                                     {RpcValue::i4(std::int32_t(command)), RpcValue::i4(0), RpcValue::bytes(in)});
    if (r.hr >= 0 && r.outputs.size() == 2)
        out = r.outputs[1].byteArray();
    return r.hr;
}

QString TKestraRpcClient::Kestra_GetLogfileName()
{
    if (m_rpcState != 0 || !m_client)
        return {};
    QByteArray out;
    const std::int32_t ret = Command(TKestraRpcServer::KESTRA_RCMD_GET_LOGFILENAME, QByteArray(), out);
    if (ret < 0) {
        ServerTrace::Print(0x8002, u"TKestraRpcClient::Kestra_GetLogfileName - Runtime reported exception 0x%lx = %ld\n",
                           std::uint32_t(ret), long(ret));
        return {};
    }
    QString name;
    if (ret == 0) {
        name.resize(out.size() / 2);
        for (qsizetype i = 0; i < name.size(); ++i)
            name[i] = QChar(char16_t(std::uint8_t(out[2 * i]) | (std::uint8_t(out[2 * i + 1]) << 8)));
    }
    ServerTrace::Print(ret == 0 ? 0x8005 : 0x8002,
                       u"TKestraRpcClient::Kestra_GetLogfileName - Kestra_Vers(0x%08x) Result(%i) Len-OutData(%i) "
                       u"POutData(0x%08x) LogfileName(%s) ",
                       std::uint32_t(Kestra_GetVersion()), int(ret), int(out.size()), quintptr(out.constData()), name);
    return ret == 0 ? name : QString();
}

bool TKestraRpcClient::SetOptions(TKestraOptions *options, std::uint32_t command, const char *name)
{
    if (m_rpcState != 0 || !m_client || !options)
        return false;
    QByteArray bytes;
    if (!TKestraOptionsBlock::ToBytes(*options, bytes)) {
        ServerTrace::Print(0x8002, u"%s - FAILED to serialize Options!", name);
        return false;
    }
    ServerTrace::Print(0x8005, u"%s - Enter send command(%u) ...", name, command);
    QByteArray out;
    const std::int32_t ret = Command(command, bytes, out);
    if (ret < 0) {
        ServerTrace::Print(0x8002, u"%s - Runtime reported exception 0x%lx = %ld\n", name, std::uint32_t(ret), long(ret));
        return false;
    }
    ServerTrace::Print(ret == 0 ? 0x8005 : 0x8002, u"%s - Result(%i)", name, int(ret));
    return ret == 0;
}

bool TKestraRpcClient::Kestra_SetOptions(TKestraOptions *options, std::uint32_t command)
{
    return SetOptions(options, command, "TKestraRpcClient::Kestra_SetOptions");
}

bool TKestraRpcClient::Kestra_SetOptionsAutobind(TKestraOptions *options)
{
    return SetOptions(options, TKestraRpcServer::KESTRA_RCMD_SET_AUTOBIND, "TKestraRpcClient::Kestra_SetOptionsAutobind");
}

bool TKestraRpcClient::Kestra_SetOptionsBroadcastAddress(TKestraOptions *options)
{
    return SetOptions(options, TKestraRpcServer::KESTRA_RCMD_SET_BROADCAST_ADDRESS,
                      "TKestraRpcClient::Kestra_SetOptionsBroadcastAddress");
}

bool TKestraRpcClient::Kestra_GetOptions(TKestraOptions *options)
{
    if (m_rpcState != 0 || !m_client || !options)
        return false;
    QByteArray out;
    const std::int32_t ret = Command(TKestraRpcServer::KESTRA_RCMD_GET_OPTIONS, QByteArray(), out);
    if (ret < 0) {
        ServerTrace::Print(0x8002, u"TKestraRpcClient::Kestra_GetOptions - Runtime reported exception 0x%lx = %ld\n",
                           std::uint32_t(ret), long(ret));
        return false;
    }
    // Read into a copy first: a reply that does not read leaves the caller's options as they were.
    bool ok = false;
    if (ret == 0) {
        TKestraOptions fresh;
        ok = TKestraOptionsBlock::FromBytes(out, fresh) && TKestraOptionsBlock::FromBytes(out, *options);
    }
    ServerTrace::Print(ok ? 0x8005 : 0x8002, u"TKestraRpcClient::Kestra_GetOptions - Result(%i)", int(ret));
    return ok;
}
