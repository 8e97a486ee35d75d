#pragma once
// The check of a Lua script: runs it in the Lua execution environment and,
// after its top level, reads its global table "trigger" into the trigger
// list (on the check's worker thread, while the caller waits).
#include "lua_threaded_env.h"

namespace Krd_ns {

class TKRObjectVec;

class TLUAParser : public TLUAExecEnv
{
public:
    TLUAParser(const char* script, TKRObjectVec* triggers, TLUAClock* clock = nullptr)
        : TLUAExecEnv(script, clock), m_triggers(triggers)
    {
    }

protected:
    void AfterRun(lua_State* state) override;

private:
    TKRObjectVec* m_triggers;
};

} // namespace Krd_ns
