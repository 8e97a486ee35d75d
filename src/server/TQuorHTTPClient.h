#pragma once
// The web library on Qt Network. A request runs to its end on the calling
// thread (each request has its own network manager, so automation threads may
// ask at the same time); its reply waits under a handle until it is read.
#include "IQuorHTTPClient.h"

#include <QByteArray>

#include <map>
#include <mutex>

namespace Quorweb {

class TQuorHTTPClient final : public IQuorHTTPClient
{
public:
    // How long one request may take.
    static constexpr int DefaultTimeoutMs = 30000;
    // Replies read by nobody are dropped, oldest first, beyond this many.
    static constexpr size_t MaxKeptReplies = 64;

    explicit TQuorHTTPClient(int timeoutMs = DefaultTimeoutMs) : m_timeoutMs(timeoutMs) {}

    void Release() override;
    uint32_t Request(IQuorHTTPClientListener* listener, const QString& url, uint32_t& handle) override;
    uint32_t Read(uint32_t handle, void* buffer, uint32_t& size) override;

private:
    int m_timeoutMs;
    std::mutex m_lock;
    uint32_t m_nextHandle = 1;
    std::map<uint32_t, QByteArray> m_replies;
};

} // namespace Quorweb
