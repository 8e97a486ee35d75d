/*
 * Abstract access to a reference's base and validation sides; the protected destructor keeps
 * callers from deleting an object through this interface.
 */
#pragma once
// A reference to one item-ID provider.
namespace Bo_ns {

class IItemIDRefBase;
class IValidateData;
class IQuorClass;

class IItemID
{
public:
    virtual IItemIDRefBase* AsItemIDRefBase() = 0;
    virtual const IItemIDRefBase* AsItemIDRefBase() const = 0;
    virtual IValidateData* AsValidateData() = 0;
    virtual bool Assign(IQuorClass* source) = 0;
    virtual void ResetRaw() = 0;

protected:
    virtual ~IItemID() = default;
};

} // namespace Bo_ns
