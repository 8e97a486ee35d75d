#pragma once
// One drawing command of a part view: a primitive or a drawn element of the
// hardware, possibly bound to a port, a unit and link, or an LED.
#include <QtGlobal>

namespace Hwinfo_ns {

class IHWInfo;

class IHWPaintCmd
{
public:
    virtual IHWInfo* AsHWInfo() = 0;
    virtual void ReleaseImage() = 0;
    virtual void AddImageRef() = 0;
    // True when no image is cached or the cached one could be released;
    // false while it is in use.
    virtual bool FreeImage() = 0;
    // The identity of everything the command draws.
    virtual quint32 ComputeHash() = 0;

protected:
    ~IHWPaintCmd() = default;
};

} // namespace Hwinfo_ns
