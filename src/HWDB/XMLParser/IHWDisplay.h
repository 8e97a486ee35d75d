#pragma once
// A panel display of the hardware database; consumers recognise it by this interface
// and read its fields through the property manager by name.
namespace Hwinfo_ns {

class IHWInfo;

class IHWDisplay
{
public:
    virtual IHWInfo* AsHWInfo() = 0;

protected:
    ~IHWDisplay() = default;
};

} // namespace Hwinfo_ns
