#pragma once
// The web library's interface: HTTP requests whose replies are read into the
// caller's buffer. The library is built into the program (no library is
// loaded at run time).
#include <QString>

#include <cstdint>

namespace Quorweb {

// Result codes besides 0; HTTP error statuses (400 to 599) are passed on as
// they are.
enum EQuorHTTPResult : uint32_t {
    qhrOK = 0,
    qhrBadURL = 101,        // not an http or https address
    qhrTransportFailed = 102,
    qhrCancelled = 103,     // the listener asked to stop
    qhrBufferTooSmall = 104,
    qhrUnknownRequest = 105,
    qhrTimedOut = 106,
};

class IQuorHTTPClientListener
{
public:
    // Once per request, with the total size (-1 when the server does not say).
    virtual void OnStart(void* request, int64_t total) = 0;
    // As data arrive; non-zero while the download may go on.
    virtual int OnProgress(void* request, int64_t received) = 0;

protected:
    ~IQuorHTTPClientListener() = default;
};

class IQuorHTTPClient
{
public:
    virtual void Release() = 0;
    // Fetches the resource the URL names; the reply is kept under the handle.
    virtual uint32_t Request(IQuorHTTPClientListener* listener, const QString& url, uint32_t& handle) = 0;
    // Copies the reply into the buffer: 0 with size set to the bytes stored, or
    // 104 with size set to the bytes needed when the buffer is too small (the
    // reply is kept for another read). A reply read whole is dropped.
    virtual uint32_t Read(uint32_t handle, void* buffer, uint32_t& size) = 0;

protected:
    ~IQuorHTTPClient() = default;
};

// The library's entry: a new client (released through Release), or null.
IQuorHTTPClient* CreateQuorHTTPClient();

} // namespace Quorweb
