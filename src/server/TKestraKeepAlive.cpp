#include "TKestraKeepAlive.h"

#include "HResult.h"
#include "KestraTlb.h"
#include "RpcClient.h"

TKestraKeepAlive::TKestraKeepAlive(QString endpoint) : m_endpoint(std::move(endpoint))
{
}

TKestraKeepAlive::~TKestraKeepAlive()
{
    Release();
}

bool TKestraKeepAlive::Create()
{
    if (m_client)
        return true;
    auto client = std::make_unique<platform::RpcClient>(m_endpoint);
    std::uint32_t object = 0;
    if (client->connect() != platform::hresult::S_OK ||
        client->create(Kestra_tlb::CLSID_KestraIntfV3, object) != platform::hresult::S_OK)
        return false;
    m_client = std::move(client);
    m_object = object;
    return true;
}

void TKestraKeepAlive::Release()
{
    if (!m_client)
        return;
    m_client->release(m_object);
    m_client->disconnect();
    m_client.reset();
    m_object = 0;
}
