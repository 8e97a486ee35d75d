#pragma once
// The server's automation object called in the server's own process: its own client component
// (the maintenance tool's) calls the object directly, as the object is at hand, instead of
// through the endpoint and a thread of its own a hundred times a second.
#include "IRpcObject.h"
#include "TKestraServerProxy.h"

#include <functional>
#include <memory>

class TKestraLocalServerProxy : public TKestraServerProxy
{
public:
    // `release` gives the object up at the server when the proxy goes.
    TKestraLocalServerProxy(std::shared_ptr<platform::IRpcObject> object, platform::RpcPeer peer,
                            std::function<void()> release);
    ~TKestraLocalServerProxy() override;
    TKestraLocalServerProxy(const TKestraLocalServerProxy &) = delete;
    TKestraLocalServerProxy &operator=(const TKestraLocalServerProxy &) = delete;

    // On the caller's thread; an exception of the object is the failure the endpoint answers.
    platform::RpcClient::Result Call(Kestra_tlb::DispV4 method, const platform::RpcArgs &args) override;

private:
    std::shared_ptr<platform::IRpcObject> m_object;
    const platform::RpcPeer m_peer;
    std::function<void()> m_release;
};
