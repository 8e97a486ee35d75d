#pragma once
// A reference to a data object, as an action parameter of object type may carry one in place of
// the object itself.
namespace Bo_ns {

class IBlockObject;

class IDataObjRef
{
public:
    // The referenced object; null when the reference is empty.
    virtual IBlockObject* GetDataObject() = 0;

protected:
    ~IDataObjRef() = default;
};

} // namespace Bo_ns
