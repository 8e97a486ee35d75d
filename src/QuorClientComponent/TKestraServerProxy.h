#pragma once

#include "KestraTlb.h"
#include "RpcClient.h"

#include <QUuid>

#include <cstdint>
#include <memory>

// The server's version-5 automation object as the client component calls it: one late-bound call
// per method, positional arguments, the outputs in order with the Result last. Tests stand in a
// scripted server by overriding Call.
class TKestraServerProxy
{
public:
    virtual ~TKestraServerProxy() = default;
    virtual platform::RpcClient::Result Call(Kestra_tlb::DispV4 method, const platform::RpcArgs &args) = 0;
};

// The proxy over the local RPC endpoint: activates the registered server when none runs.
class TKestraRpcServerProxy : public TKestraServerProxy
{
public:
    // An object of the class; null with the failing HRESULT in `hr` when the server could not be
    // reached or the object not created.
    // `activate` false: only a server that already serves is reached.
    static std::unique_ptr<TKestraRpcServerProxy> Create(const QUuid &classId, std::int32_t &hr,
                                                         bool activate = true);
    ~TKestraRpcServerProxy() override;

    platform::RpcClient::Result Call(Kestra_tlb::DispV4 method, const platform::RpcArgs &args) override;
    int ServerPid() { return m_client.serverPid(); }

private:
    TKestraRpcServerProxy();

    platform::RpcClient m_client;
    std::uint32_t m_object = 0;
};

