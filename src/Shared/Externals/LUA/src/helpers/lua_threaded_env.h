#pragma once
// Runs one chunk of Lua text once, in a Lua state of its own, on a worker
// thread, against a deadline, and reports a status code and text. The script
// check uses it to see that a device script compiles and to read what it
// defines; subclasses hook into four points of the run.
//
// The state is a sandbox: the base library without dofile, loadfile and load,
// table, string, math, utf8 and coroutine, and an os of time, clock, date and
// difftime; text chunks only; memory capped; a count hook from the start stops
// a run past the deadline, in coroutines too, and the string library's pattern
// functions stop themselves there (a match runs where no hook reaches); __gc
// metamethods of the script never run, as no hook can stop a finalizer.
//
// Construct, call Execute once, read the status, destroy: all on one thread.
// The hooks BeforeOpenLibs, AfterOpenLibs, BeforeRun and AfterRun run on the
// worker while the caller waits inside Execute.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct lua_State;
class TLUAClock;
struct TLUAExecEnvData;

class TLUAExecEnv
{
public:
    enum TStatus : int32_t {
        lesOK = 0,
        lesLoadError = 1,
        lesTimeout = 2,
        lesNoThread = 3,
        lesException = 4,
    };
    // What the script may allocate, and what the reads after the run may add to it.
    static constexpr size_t MemoryLimit = size_t(32) << 20;
    static constexpr size_t ReadReserve = size_t(1) << 20;
    // Lua instructions between two looks at the clock.
    static constexpr int HookCount = 1000;

    // The clock defaults to the steady clock; it must outlive the environment.
    explicit TLUAExecEnv(const char* script, TLUAClock* clock = nullptr);
    virtual ~TLUAExecEnv();
    TLUAExecEnv(const TLUAExecEnv&) = delete;
    TLUAExecEnv& operator=(const TLUAExecEnv&) = delete;

    // Runs the chunk and waits for it at most timeoutMs, polling every 10 ms; the status.
    int32_t Execute(uint32_t timeoutMs);
    int32_t GetStatus() const;
    std::string GetStatusText() const;

protected:
    virtual void BeforeOpenLibs(lua_State*) {}
    // A subclass registers its own functions here.
    virtual void AfterOpenLibs(lua_State*) {}
    virtual void BeforeRun(lua_State*) {}
    // After the chunk's protected call returned, whatever its result; inside a
    // protected call of its own. Read with raw access only (no metamethods run).
    virtual void AfterRun(lua_State*) {}

private:
    friend struct TLUAExecEnvData;
    std::unique_ptr<TLUAExecEnvData> m_data;
};
