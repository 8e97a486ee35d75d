#pragma once
// An instance of another part inside a function block: a sub part, a
// component or a related part.
namespace Hwinfo_ns {

class IHWInfo;

class IHWPartCombi
{
public:
    virtual IHWInfo* GetHWInfo() = 0;

protected:
    ~IHWPartCombi() = default;
};

} // namespace Hwinfo_ns
