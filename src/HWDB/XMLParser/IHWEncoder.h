#pragma once
// A encoder of the hardware database; consumers recognise it by this interface
// and read its fields through the property manager by name.
namespace Hwinfo_ns {

class IHWInfo;

class IHWEncoder
{
public:
    virtual IHWInfo* AsHWInfo() = 0;

protected:
    ~IHWEncoder() = default;
};

} // namespace Hwinfo_ns
