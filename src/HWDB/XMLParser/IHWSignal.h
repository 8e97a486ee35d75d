#pragma once
// One group of audio channels a part offers in one direction.
#include <QtGlobal>

namespace Hwinfo_ns {

class IHWInfo;

class IHWSignal
{
public:
    virtual IHWInfo* GetHWInfo() = 0;
    // Whether a channel covers the position, which must lie below "Range".
    virtual bool HasChannelAt(quint32 offset) = 0;

protected:
    ~IHWSignal() = default;
};

} // namespace Hwinfo_ns
