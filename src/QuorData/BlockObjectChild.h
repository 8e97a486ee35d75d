#pragma once
// Parent link shared by block objects and registered values.

namespace Bo_ns {

class IBlockObject;

class IBlockObjectChild
{
public:
    virtual IBlockObject *GetParent() const = 0;
    virtual bool SetParent(IBlockObject *parent) = 0;

protected:
    ~IBlockObjectChild() = default;
};

} // namespace Bo_ns
