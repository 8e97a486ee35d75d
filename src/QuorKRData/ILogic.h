#pragma once
// The logic container of a device: its logic objects and the device's
// system-function sources. Main thread only.
#include <QtGlobal>

namespace Krd_ns {

class IKRObject;
class IKRObjectVec;
class ILogicIDProviding;

class ILogic
{
public:
    virtual IKRObject* AsKRObject() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;
    virtual IKRObjectVec* GetLogicFcts() = 0;
    virtual IKRObjectVec* GetLevelDetects() = 0;
    virtual IKRObjectVec* GetLogicDelays() = 0;
    virtual IKRObjectVec* GetScripts() = 0;
    virtual IKRObjectVec* GetSelectorLogics() = 0;
    virtual IKRObjectVec* GetClockLogics() = 0;
    virtual IKRObjectVec* GetPotControls() = 0;
    virtual IKRObjectVec* GetControlLinks() = 0;
    // The number of sources of all logic functions together.
    virtual quint32 GetLogicFctSourceCount() = 0;

protected:
    ~ILogic() = default;
};

} // namespace Krd_ns
