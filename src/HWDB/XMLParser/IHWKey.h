#pragma once
// Marker interface of a key (button) of a part; its values are read through IHWInfo.
namespace Hwinfo_ns {

class IHWInfo;

class IHWKey
{
public:
    virtual IHWInfo* GetHWInfo() = 0;

protected:
    ~IHWKey() = default;
};

} // namespace Hwinfo_ns
