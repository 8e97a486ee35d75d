#pragma once
// A static routing window of a part.
namespace Hwinfo_ns {

class IHWInfo;

class IHWRouting
{
public:
    virtual ~IHWRouting() = default;
    virtual IHWInfo* GetHWInfo() = 0;
};

} // namespace Hwinfo_ns
