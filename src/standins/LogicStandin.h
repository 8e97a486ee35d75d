#pragma once
// Stand-in for the logic side (subsystem 9) until it is built: the face of
// the device's Lua script. Built into QuorKRData.

namespace Krd_ns {

// A device's Lua script: the project tree names its node by this type.
class IScriptLUA
{
protected:
    virtual ~IScriptLUA() = default;
};

} // namespace Krd_ns
