#pragma once
// Whether a device answers at all: the ICMP ping in the running server, a
// fake in the tests of the connections.
#include <QByteArray>

#include <cstdint>

class IPinger
{
public:
    virtual ~IPinger() = default;
    // 1 answered (or assumed reachable), 0 not; result: echo time in ms, or -1 / -2.
    virtual int DoPing(const QByteArray &host, std::int32_t &result, std::uint32_t timeoutMs) = 0;
    // 1 while queued, 3 answered, 2 not answered; time: the echo time of a finished request.
    virtual int DoPingAsync(const QByteArray &host, std::int32_t &time, std::uint32_t timeoutMs) = 0;
};
