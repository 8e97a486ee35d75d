#pragma once
// A patch of a device buffer between two firmware revisions.
namespace Hwinfo_ns {

class IHWInfo;

class IHWPatch
{
public:
    virtual ~IHWPatch() = default;
    virtual IHWInfo* GetHWInfo() = 0;
};

} // namespace Hwinfo_ns
