#pragma once
// The face of an N-1 bus (clean feed) that fader channels, the fitting and the
// printout cast a bus to: the bus as project object, as summing bus and as the
// provider of its logic and pot addresses.
namespace Krd_ns {

class IKRObject;
class ILogicIDProviding;
class IPotIDProviding;
class ISumBus;

class ICleanFeedBus
{
public:
    virtual IKRObject* AsCleanFeedKRO() = 0;
    virtual ISumBus* AsSumBus() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;
    virtual IPotIDProviding* AsPotIDProviding() = 0;

protected:
    virtual ~ICleanFeedBus() = default;
};

} // namespace Krd_ns
