#pragma once
// What a TCP device connection needs of the server core: its protocol log and
// the reconnect state of the pool that serves the connection's device.
#include <QString>

namespace Kestralib_ns {
class TDeviceAddr;
struct QuorCANBlock;
} // namespace Kestralib_ns

class ITCPConnectionHost
{
public:
    // One columned protocol line; force writes it even while the protocol log is off.
    virtual void LogProtocolLine(const QString &source, const QString &kind, const QString &link,
                                 const QString &device, const QString &text, bool force) = 0;
    // The pool of the device reconnects and then sends the block; false when there is no pool.
    virtual bool EnterReconnectState(const Kestralib_ns::TDeviceAddr &address,
                                     const Kestralib_ns::QuorCANBlock &block) = 0;

protected:
    ~ITCPConnectionHost() = default;
};
