#pragma once
// One console of a device as the editors and the IO units reach it: the
// project-side handle of a console unit (an IO unit of part class 5) with the
// units mounted on it. Main thread only.
#include <QtGlobal>

namespace Bo_ns {
class TObjectsList;
}

namespace Krd_ns {

class IIOUnit;
class IKRObject;
class IVirtualMixerVirtualChild;

class IConsoleNet
{
public:
    virtual IKRObject* AsKRObject() = 0;
    virtual IVirtualMixerVirtualChild* AsVirtualMixerChild() = 0;
    // Appends to the list the units mounted on the unit through its mount ports, and the units
    // mounted on those; with sub-parts also the configurable sub-parts of the unit and the units
    // of class 7. Answers how many entries it added.
    virtual quint32 GetSubMountedUnits(IIOUnit* unit, Bo_ns::TObjectsList* list, bool withSubParts) = 0;
    // The console unit; null while none is bound.
    virtual IIOUnit* GetConsoleUnit() = 0;

protected:
    ~IConsoleNet() = default;
};

} // namespace Krd_ns
