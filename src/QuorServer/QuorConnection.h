#pragma once
// The link from a device pool to one device: the pool sends blocks, takes
// received blocks, asks for reconnects and registers its receive callback
// through this interface only. TCPConnection and SerialConnection implement it.
#include "DeviceAddr.h"
#include "QuorCANBlock.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

// Connection kinds as GetConnectionKind answers them.
enum : std::uint8_t { kConnectionSerial = 1, kConnectionTCP = 2 };

// Protocol generations of a device.
inline constexpr std::uint32_t kProtocolV5 = 0x05000000;
inline constexpr std::uint32_t kProtocolV6 = 0x05630000;

class QuorConnection
{
public:
    // Called on the receiving thread once per queued block; it must take the block with ReadBlock.
    using TOnReceived = std::function<void()>;

    QuorConnection() = default;
    virtual ~QuorConnection() = default;
    QuorConnection(const QuorConnection &) = delete;
    QuorConnection &operator=(const QuorConnection &) = delete;

    // 0 when the device took it (serial) or it is queued (TCP), else a server state code.
    virtual int SendBlock(Kestralib_ns::QuorCANBlock &block) = 0;
    // 0, or 7 when no block is queued.
    virtual int ReadBlock(Kestralib_ns::QuorCANBlock &block) = 0;
    virtual int Reconnect(const Kestralib_ns::TDeviceAddr &address) = 0;
    virtual int UpdateAddress(const Kestralib_ns::TDeviceAddr &address) = 0;
    virtual int GetPort() = 0;
    virtual void SetOnReceived(TOnReceived callback);
    virtual std::uint8_t GetConnectionKind() = 0;
    virtual QString GetConnectionInfo() = 0;
    virtual bool IsServicePort() = 0;
    virtual bool IsConnected() { return true; }
    virtual int GetState() { return -1; }
    virtual void Connect() {}
    // A reader that would wait for received blocks reads the link itself for at most that long,
    // when the link lets it (see TQuorCommBase::ReadOnWaitingThread): none when it does not, and
    // the reader waits for its buffer as usual; else whether it was woken before the time passed.
    virtual std::optional<bool> ReadWhileWaiting(std::chrono::milliseconds, const std::function<bool()> &)
    {
        return std::nullopt;
    }

    // Shared with the pool and the keep-alive; written from several threads.
    std::atomic<int> State{-1};
    std::atomic<std::uint32_t> ProtocolVersion{kProtocolV6};
    std::atomic<int> PingAnswer{0};
    std::atomic<bool> PingToggle{false};

protected:
    // Calls the receive callback when one is set.
    void NotifyReceived();

private:
    std::mutex m_callbackMutex;
    TOnReceived m_onReceived;
};
