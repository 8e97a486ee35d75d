#include "lua_threaded_env.h"

#include "LUAClock.h"
#include "TLuaBoundedPatterns.h"

#include <lua.hpp>

#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t PollMs = 10;
constexpr const char* TimeoutFormat = "Script may be stuck in a loop. Please check your code around line %d";

// Counts what the state holds and refuses what would pass the limit, so a
// script that asks for too much gets Lua's memory error instead of the process
// running out. Touched only by the thread that runs Lua at the time.
struct TLuaMemory
{
    size_t Used = 0;
    size_t Limit = TLUAExecEnv::MemoryLimit;
};

void* LimitedAlloc(void* ud, void* ptr, size_t osize, size_t nsize)
{
    auto* memory = static_cast<TLuaMemory*>(ud);
    const size_t old = ptr ? osize : 0;
    if (nsize == 0) {
        std::free(ptr);
        memory->Used -= old;
        return nullptr;
    }
    if (nsize > old && nsize - old > memory->Limit - memory->Used)
        return nullptr;
    void* block = std::realloc(ptr, nsize);
    if (!block)
        return nullptr;
    memory->Used = memory->Used - old + nsize;
    return block;
}

} // namespace

struct TLUAExecEnvData
{
    explicit TLUAExecEnvData(const char* text, TLUAClock* ownClock)
        : clock(ownClock ? ownClock : &TLUAClock::Steady()), script(text ? text : "")
    {
    }

    std::atomic<int32_t> status{0};
    uint64_t deadline = 0;
    std::atomic<int> finished{0};
    // Set by the caller when it gives up waiting, so the hook stops the run
    // whatever the clock says.
    std::atomic<bool> timedOut{false};
    bool hookFired = false;
    bool readFailed = false;
    pthread_t thread{};
    TLuaMemory memory;
    lua_State* state = nullptr;
    TLUAClock* clock;
    std::string script;
    std::string errorText;
    TLUAExecEnv* env = nullptr;

    // The worker's writes never replace the caller's time-out.
    void SetWorkerStatus(int32_t value)
    {
        int32_t current = status.load();
        while (current != TLUAExecEnv::lesTimeout && !status.compare_exchange_weak(current, value)) {
        }
    }

    static TLUAExecEnvData* Of(lua_State* L) { return *static_cast<TLUAExecEnvData**>(lua_getextraspace(L)); }

    static void Hook(lua_State* L, lua_Debug* ar);
    static void PatternCheck(lua_State* L);
    bool PastDeadline() const { return timedOut.load() || clock->NowMs() >= deadline; }
    [[noreturn]] void Stop(lua_State* L, int line);
    static int OpenLibs(lua_State* L);
    static int ReadAfterRun(lua_State* L);
    static int SetMetatable(lua_State* L);
    static int XPCall(lua_State* L);
    static void* Worker(void* self);
    void Run();
};

// Past the deadline the run is stopped at once and then at every instruction,
// so a script that catches the error with pcall cannot carry on: its own top
// level is never protected. Coroutines inherit the hook and the extra space.
void TLUAExecEnvData::Hook(lua_State* L, lua_Debug* ar)
{
    TLUAExecEnvData* data = Of(L);
    if (!data->PastDeadline())
        return;
    lua_getinfo(L, "l", ar);
    data->Stop(L, ar->currentline);
}

// The pattern functions match inside one C call, where the hook never runs:
// they ask here every few thousand steps. The line is that of the nearest
// script function calling them (through pcall, say).
void TLUAExecEnvData::PatternCheck(lua_State* L)
{
    TLUAExecEnvData* data = Of(L);
    if (!data->PastDeadline())
        return;
    lua_Debug ar;
    int line = -1;
    for (int level = 1; line < 0 && lua_getstack(L, level, &ar); ++level)
        if (lua_getinfo(L, "l", &ar))
            line = ar.currentline;
    data->Stop(L, line);
}

void TLUAExecEnvData::Stop(lua_State* L, int line)
{
    if (!hookFired) {
        hookFired = true;
        char buffer[200];
        std::snprintf(buffer, sizeof buffer, TimeoutFormat, line);
        errorText = buffer;
        // The run may end before the caller looks again: it is timed out all the same.
        status.store(TLUAExecEnv::lesTimeout);
    }
    lua_sethook(L, &Hook, LUA_MASKCOUNT, 1);
    lua_pushliteral(L, "LUA interpreter timeout");
    lua_error(L);
    std::abort(); // lua_error does not return
}

// setmetatable as the base library has it, but a __gc field of the new
// metatable is hidden while it is set, so Lua never marks the table for
// finalisation: finalisers run with hooks off, and one that loops would hold
// the check (and lua_close) forever. The metatable itself stays as written.
int TLUAExecEnvData::SetMetatable(lua_State* L)
{
    const int type = lua_type(L, 2);
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_argcheck(L, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table expected");
    if (luaL_getmetafield(L, 1, "__metatable") != LUA_TNIL)
        return luaL_error(L, "cannot change a protected metatable");
    lua_settop(L, 2);
    bool hidden = false;
    if (type == LUA_TTABLE) {
        lua_pushliteral(L, "__gc");
        lua_rawget(L, 2);
        hidden = !lua_isnil(L, -1);
        if (hidden) {
            lua_pushliteral(L, "__gc");
            lua_pushnil(L);
            lua_rawset(L, 2);
        }
    }
    lua_pushvalue(L, 2);
    lua_setmetatable(L, 1);
    if (hidden) {
        lua_pushliteral(L, "__gc");
        lua_pushvalue(L, 3);
        lua_rawset(L, 2);
    }
    lua_settop(L, 1);
    return 1;
}

// xpcall with the message handler called after the failed call has unwound:
// a handler called from inside the time-out hook would run with hooks off,
// unbounded. Without the debug library a handler cannot tell the difference.
int TLUAExecEnvData::XPCall(lua_State* L)
{
    const int count = lua_gettop(L);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_pushvalue(L, 1);
    for (int arg = 3; arg <= count; ++arg)
        lua_pushvalue(L, arg);
    if (lua_pcall(L, count - 2, LUA_MULTRET, 0) == LUA_OK) {
        lua_pushboolean(L, 1);
        lua_insert(L, count + 1);
        return lua_gettop(L) - count;
    }
    lua_pushvalue(L, 2);
    lua_insert(L, -2);
    lua_pcall(L, 1, 1, 0);
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
}

int TLUAExecEnvData::OpenLibs(lua_State* L)
{
    TLUAExecEnvData* data = Of(L);
    data->env->BeforeOpenLibs(L);
    static const luaL_Reg libs[] = {
        {"_G", luaopen_base},           {LUA_COLIBNAME, luaopen_coroutine}, {LUA_TABLIBNAME, luaopen_table},
        {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math},  {LUA_UTF8LIBNAME, luaopen_utf8},
    };
    for (const luaL_Reg& lib : libs) {
        luaL_requiref(L, lib.name, lib.func, 1);
        if (lib.func == luaopen_string)
            TLuaBoundedPatterns::Install(L, &PatternCheck);
        lua_pop(L, 1);
    }
    lua_pushglobaltable(L);
    for (const char* name : {"dofile", "loadfile", "load", "loadstring"}) {
        lua_pushnil(L);
        lua_setfield(L, -2, name);
    }
    lua_pushcfunction(L, &SetMetatable);
    lua_setfield(L, -2, "setmetatable");
    lua_pushcfunction(L, &XPCall);
    lua_setfield(L, -2, "xpcall");
    // os: the clock and calendar only.
    luaL_requiref(L, LUA_OSLIBNAME, luaopen_os, 0);
    lua_createtable(L, 0, 4);
    for (const char* name : {"time", "clock", "date", "difftime"}) {
        lua_getfield(L, -2, name);
        lua_setfield(L, -2, name);
    }
    lua_setfield(L, -3, LUA_OSLIBNAME);
    lua_pop(L, 2);
    data->env->AfterOpenLibs(L);
    return 0;
}

// No C++ exception may cross Lua's frames: it is caught here and ends the run as the worker's failure.
int TLUAExecEnvData::ReadAfterRun(lua_State* L)
{
    TLUAExecEnvData* data = Of(L);
    try {
        data->env->AfterRun(L);
    } catch (...) {
        data->readFailed = true;
    }
    return 0;
}

void TLUAExecEnvData::Run()
{
    lua_State* L = state;
    if (!L)
        return;
    lua_sethook(L, &Hook, LUA_MASKCOUNT, TLUAExecEnv::HookCount);
    lua_pushcfunction(L, &OpenLibs);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
        const char* message = lua_tostring(L, -1);
        errorText = message ? message : "";
        SetWorkerStatus(TLUAExecEnv::lesLoadError);
        return;
    }
    SetWorkerStatus(TLUAExecEnv::lesLoadError);
    // Named by its own text as a string chunk is, so Lua's messages read as for luaL_loadstring.
    const char* text = script.c_str();
    if (luaL_loadbufferx(L, text, std::strlen(text), text, "t") != LUA_OK) {
        const char* message = lua_tostring(L, -1);
        errorText = message ? message : "";
        return;
    }
    SetWorkerStatus(TLUAExecEnv::lesOK);
    env->BeforeRun(L);
    // A run-time error of the top level ends the chunk and is not reported.
    lua_pcall(L, 0, 0, 0);
    memory.Limit += TLUAExecEnv::ReadReserve;
    lua_settop(L, 0);
    lua_pushcfunction(L, &ReadAfterRun);
    lua_pcall(L, 0, 0, 0);
    lua_settop(L, 0);
    if (readFailed) {
        SetWorkerStatus(TLUAExecEnv::lesException);
        return;
    }
    finished.store(1);
}

void* TLUAExecEnvData::Worker(void* self)
{
    auto* data = static_cast<TLUAExecEnvData*>(self);
    try {
        data->Run();
    } catch (...) {
        // A failure of the class library in a subclass hook, which the reads catch themselves.
        data->SetWorkerStatus(TLUAExecEnv::lesException);
    }
    return nullptr;
}

TLUAExecEnv::TLUAExecEnv(const char* script, TLUAClock* clock)
    : m_data(std::make_unique<TLUAExecEnvData>(script, clock))
{
    m_data->env = this;
    m_data->state = lua_newstate(&LimitedAlloc, &m_data->memory);
    if (m_data->state)
        *static_cast<TLUAExecEnvData**>(lua_getextraspace(m_data->state)) = m_data.get();
}

// Closed with the hook still installed: nothing the script left behind runs unbounded.
TLUAExecEnv::~TLUAExecEnv()
{
    if (m_data->state)
        lua_close(m_data->state);
}

int32_t TLUAExecEnv::Execute(uint32_t timeoutMs)
{
    TLUAExecEnvData& data = *m_data;
    data.deadline = data.clock->NowMs() + timeoutMs;
    data.status.store(lesOK);
    if (pthread_create(&data.thread, nullptr, &TLUAExecEnvData::Worker, &data) != 0) {
        data.status.store(lesNoThread);
        return lesNoThread;
    }
    while (data.finished.load() == 0 && data.clock->NowMs() < data.deadline)
        data.clock->Sleep(PollMs);
    if (data.finished.load() == 0) {
        data.timedOut.store(true);
        data.status.store(lesTimeout);
    }
    pthread_join(data.thread, nullptr);
    // A run that ended on its own before the hook could stop it was not stuck: the deadline
    // passed while it still ran, and its own result stands (a timeout always names its line).
    if (data.finished.load() != 0 && !data.hookFired)
        data.status.store(lesOK);
    return data.status.load();
}

int32_t TLUAExecEnv::GetStatus() const
{
    return m_data->status.load();
}

std::string TLUAExecEnv::GetStatusText() const
{
    switch (m_data->status.load()) {
    case lesOK:
        return "OK";
    case lesLoadError:
    case lesTimeout:
        return m_data->errorText;
    case lesNoThread:
        return "Could not create script exec thread";
    case lesException:
        return "An exception ocurred while handling the script";
    default:
        return "unknown";
    }
}
