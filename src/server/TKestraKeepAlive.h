#pragma once
// An automation object that the server holds of its own class, so that a
// server started for automation does not end while it must stay: it is made
// over the server's own endpoint like any client's and counts as one live
// object until it is released.
//
// Threads: any; one holder is used by one thread at a time.
#include <QString>

#include <cstdint>
#include <memory>

namespace platform {
class RpcClient;
}

class TKestraKeepAlive
{
public:
    explicit TKestraKeepAlive(QString endpoint);
    ~TKestraKeepAlive();
    TKestraKeepAlive(const TKestraKeepAlive &) = delete;
    TKestraKeepAlive &operator=(const TKestraKeepAlive &) = delete;

    // Makes the object (nothing when one is held); false when the endpoint refused.
    bool Create();
    // Gives the object up; nothing when none is held.
    void Release();
    bool Held() const { return m_client != nullptr; }

private:
    QString m_endpoint;
    std::unique_ptr<platform::RpcClient> m_client;
    std::uint32_t m_object = 0;
};
