#pragma once
// A line of a panel display of the hardware database; consumers recognise it by this interface
// and read its fields through the property manager by name.
namespace Hwinfo_ns {

class IHWInfo;

class IHWDisplayLine
{
public:
    virtual IHWInfo* AsHWInfo() = 0;

protected:
    ~IHWDisplayLine() = default;
};

} // namespace Hwinfo_ns
