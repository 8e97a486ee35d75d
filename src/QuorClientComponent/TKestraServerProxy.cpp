#include "TKestraServerProxy.h"

#include "HResult.h"

TKestraRpcServerProxy::TKestraRpcServerProxy()
    : m_client(QString::fromLatin1(Kestra_tlb::kEndpoint))
{
}

TKestraRpcServerProxy::~TKestraRpcServerProxy()
{
    if (m_object != 0 && m_client.isConnected())
        m_client.release(m_object);
    m_client.disconnect();
}

std::unique_ptr<TKestraRpcServerProxy> TKestraRpcServerProxy::Create(std::int32_t &hr)
{
    std::unique_ptr<TKestraRpcServerProxy> proxy(new TKestraRpcServerProxy);
    hr = proxy->m_client.activate(Kestra_tlb::CLSID_KestraIntfV5);
    if (hr < 0)
        return nullptr;
    hr = proxy->m_client.create(Kestra_tlb::CLSID_KestraIntfV5, proxy->m_object);
    if (hr < 0)
        return nullptr;
    return proxy;
}

platform::RpcClient::Result TKestraRpcServerProxy::Call(Kestra_tlb::DispV4 method, const platform::RpcArgs &args)
{
    return m_client.call(m_object, std::int32_t(method), args);
}

