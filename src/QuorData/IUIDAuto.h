#pragma once
// A persistent reference to a block object by its path, resolved to the
// objects along that path and registered with the data-objects provider.
namespace Bo_ns {

class IBlockObject;
class IUID;
class TUIDAutoData;

class IUIDAuto
{
public:
    virtual IUID* GetUID() = 0;
    virtual void SetUID(IUID* path) = 0;
    // One entry per path level, root first; empty while unresolved.
    virtual TUIDAutoData* GetAutoObjs() = 0;
    // Unregisters, forgets the resolved objects and empties the path.
    virtual void Reset() = 0;
    virtual IBlockObject* GetObject() = 0;
    virtual void SetObject(IBlockObject* object) = 0;
    // Resolves the path again and registers with the provider.
    virtual void Update() = 0;
    virtual void Unregister() = 0;

protected:
    ~IUIDAuto() = default;
};

} // namespace Bo_ns
