#pragma once
// The project's generator of clone devices' configurations as others reach it: the clones to
// generate are registered by device ID, then one run generates those whose draft or own data
// changed since their last generation.
#include <QtGlobal>

namespace Krd_ns {

class ICloneDeviceFinalizer
{
public:
    virtual ~ICloneDeviceFinalizer() = default;
    // Forgets every registered clone; the drafts already written stay cached.
    virtual void Clear() = 0;
    // Adding: true, and registered, when the project holds a clone device with the ID.
    // Removing: true when the ID was registered.
    virtual bool Register(quint32 cloneID, bool add) = 0;
    // Generates the registered clones; in replace mode each clone becomes its generated device.
    // The number of clones handled.
    virtual quint32 Finalize(bool replace) = 0;
};

} // namespace Krd_ns
