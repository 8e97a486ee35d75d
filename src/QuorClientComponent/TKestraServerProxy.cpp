/*
 * Makes server calls over the RPC client for one object on the server: Create connects and obtains
 * the object, Call sends each method to it, and the destructor gives it back before the connection
 * closes.
 */
#include "TKestraServerProxy.h"

#include "HResult.h"

#include <algorithm>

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

std::unique_ptr<TKestraRpcServerProxy> TKestraRpcServerProxy::Create(const QUuid &classId, std::int32_t &hr,
                                                                     bool activate)
{
    std::unique_ptr<TKestraRpcServerProxy> proxy(new TKestraRpcServerProxy);
    hr = activate ? proxy->m_client.activate(classId) : proxy->m_client.connect();
    if (hr < 0)
        return nullptr;
    hr = proxy->m_client.create(classId, proxy->m_object);
    if (hr < 0)
        return nullptr;
    return proxy;
}

platform::RpcClient::Result TKestraRpcServerProxy::Call(Kestra_tlb::DispV4 method, const platform::RpcArgs &args)
{
    // A read that waits keeps the server busy for its time-out: the call may take that long on top.
    std::chrono::milliseconds serverWait(0);
    // The time-out is the second argument of these methods: 500 lets the call take 500 ms longer.
    // A negative one counts as 0; without an integer there nothing is added.
    if ((method == Kestra_tlb::DispV4::ReadBlockEx || method == Kestra_tlb::DispV4::ReadBlockEx2 ||
         method == Kestra_tlb::DispV4::Ping) &&
        args.size() > 1 && args[1].isInteger())
        serverWait = std::chrono::milliseconds(std::max(args[1].toInt(), 0));
    return m_client.call(m_object, std::int32_t(method), args, serverWait);
}

