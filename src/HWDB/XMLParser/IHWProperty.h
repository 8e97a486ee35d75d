#pragma once
// A configurable property of a part and where its value lies in the device data words.
#include <QtGlobal>

namespace Hwinfo_ns {

class IHWInfo;

class IHWProperty
{
public:
    virtual ~IHWProperty() = default;
    virtual IHWInfo* GetHWInfo() = 0;
    // The width of the value in bits: BitSize, or 32 when that is 0.
    virtual quint32 GetBitSize() = 0;
};

} // namespace Hwinfo_ns
