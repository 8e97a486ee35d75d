#pragma once
// One link between a port of one device's IO unit and the matching port of another device's unit:
// its properties "Source", "Target" and "LinkType". Main thread only.

namespace Krd_ns {

class IKRObject;

class IDeviceLink
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    ~IDeviceLink() = default;
};

} // namespace Krd_ns
