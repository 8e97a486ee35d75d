#pragma once
// A channel of the hardware database; consumers recognise it by this interface
// and read its fields through the property manager by name.
namespace Hwinfo_ns {

class IHWInfo;

class IHWChannel
{
public:
    virtual IHWInfo* AsHWInfo() = 0;

protected:
    ~IHWChannel() = default;
};

} // namespace Hwinfo_ns
