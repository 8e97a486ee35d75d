#pragma once
// The source side of a link between devices as a project object checks it: a logic reference
// that takes a candidate, or a device link's end. Main thread only.

namespace Krd_ns {

class IBaseDevice;

class ILinkSource
{
public:
    // The device the side belongs to; null when it belongs to none.
    virtual IBaseDevice* GetOwnerDevice() = 0;

protected:
    ~ILinkSource() = default;
};

} // namespace Krd_ns
