/*
 * Forwards calls straight to an object in the same process and turns exceptions into a failure
 * result.
 */
#include "TKestraLocalServerProxy.h"

#include "HResult.h"

TKestraLocalServerProxy::TKestraLocalServerProxy(std::shared_ptr<platform::IRpcObject> object, platform::RpcPeer peer,
                                                 std::function<void()> release)
    : m_object(std::move(object)), m_peer(peer), m_release(std::move(release))
{
}

TKestraLocalServerProxy::~TKestraLocalServerProxy()
{
    // The object goes with the last holder: let go of it here first.
    m_object.reset();
    // Runs after this proxy's reference is gone, so the callback does not find the object still
    // held from here.
    if (m_release)
        m_release();
}

platform::RpcClient::Result TKestraLocalServerProxy::Call(Kestra_tlb::DispV4 method, const platform::RpcArgs &args)
{
    platform::RpcClient::Result result;
    try {
        result.hr = m_object->Invoke(m_peer, std::int32_t(method), args, result.outputs);
    } catch (...) {
        result.hr = platform::hresult::E_FAIL;
        // Outputs written before the exception are dropped, so a failed call carries none.
        result.outputs.clear();
    }
    return result;
}
