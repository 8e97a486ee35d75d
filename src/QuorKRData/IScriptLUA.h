#pragma once
// A device's Lua script: its text, checked by running it once, and the
// trigger list read from it and written back into it. Main thread only.
namespace Krd_ns {

class IKRObject;
class IKRObjectVec;

class IScriptLUA
{
public:
    virtual IKRObject* AsKRObject() = 0;
    // Runs "Script" once and rebuilds the trigger list; false on a failed check.
    virtual bool ParseScript() = 0;
    // Rewrites the table after "TRIGGER=" in "Script" from the trigger list.
    virtual bool UpdateTriggerTable() = 0;
    virtual IKRObjectVec* GetTriggers() = 0;

protected:
    virtual ~IScriptLUA() = default;
};

} // namespace Krd_ns
