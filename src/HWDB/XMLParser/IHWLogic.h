#pragma once
// Marker interface of a logic input or output of a part; its values are read through IHWInfo.
namespace Hwinfo_ns {

class IHWInfo;

class IHWLogic
{
public:
    virtual IHWInfo* GetHWInfo() = 0;

protected:
    ~IHWLogic() = default;
};

} // namespace Hwinfo_ns
