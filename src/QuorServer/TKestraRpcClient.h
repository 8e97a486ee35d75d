#pragma once
// The calling end of the local RPC channel "kestra-remote" in the options
// process: one operation per command. Every operation judges its call by the
// procedure's return value alone and answers its failure value (0, an empty
// text, false) when the channel is not bound or the call failed.
//
// Threads: the options process's main thread, one call at a time.
#include "RpcClient.h"

#include <QString>

#include <cstdint>
#include <memory>

class TKestraOptions;

class TKestraRpcClient
{
public:
    explicit TKestraRpcClient(const QString &endpoint = QString::fromLatin1("kestra-remote"));
    ~TKestraRpcClient();

    // Connects to the endpoint: 0 when bound, else the failure (kept for the client's life).
    std::int32_t Bind();
    std::int32_t RpcState() const { return m_rpcState; }

    std::int32_t Kestra_GetVersion();
    QString Kestra_GetLogfileName();
    bool Kestra_SetOptions(TKestraOptions *options, std::uint32_t command);
    bool Kestra_SetOptionsAutobind(TKestraOptions *options);
    bool Kestra_SetOptionsBroadcastAddress(TKestraOptions *options);
    bool Kestra_GetOptions(TKestraOptions *options);

private:
    // Procedure 1; the procedure's return value (a transport failure is negative).
    std::int32_t Command(std::uint32_t command, const QByteArray &in, QByteArray &out);
    bool SetOptions(TKestraOptions *options, std::uint32_t command, const char *name);

    std::int32_t m_rpcState;
    QString m_endpoint;
    std::unique_ptr<platform::RpcClient> m_client;
};
