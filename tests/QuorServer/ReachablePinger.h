#pragma once
// A pinger that finds every host reachable at once, for links to simulated devices.
#include "IPinger.h"
#include "TPingRequest.h"

class ReachablePinger : public IPinger
{
public:
    int DoPing(const QByteArray &, std::int32_t &result, std::uint32_t) override
    {
        result = 1;
        return 1;
    }
    int DoPingAsync(const QByteArray &, std::int32_t &time, std::uint32_t) override
    {
        time = 1;
        return psSuccess;
    }
};
