// The Lua execution environment: status codes and texts, the deadline, the
// sandbox and the table walks, with a hand-driven clock where time matters.
#include "LUAClock.h"
#include "OnIterateItem.h"
#include "PollClock.h"
#include "lua_threaded_env.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {


// Reads the global "result" after the run, raw, as text (or "<none>").
class TResultEnv : public TLUAExecEnv
{
public:
    using TLUAExecEnv::TLUAExecEnv;
    std::string Result = "<unread>";
    // The hooks in the order they were called; a full run gives before, after, run, read.
    std::vector<std::string> Calls;

protected:
    void BeforeOpenLibs(lua_State*) override { Calls.push_back("before"); }
    void AfterOpenLibs(lua_State*) override { Calls.push_back("after"); }
    void BeforeRun(lua_State*) override { Calls.push_back("run"); }
    void AfterRun(lua_State* L) override
    {
        Calls.push_back("read");
        // The globals table comes from the registry and the lookup is raw, so a metatable the
        // script put on _G, such as a looping __index, cannot run here.
        lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
        lua_pushliteral(L, "result");
        lua_rawget(L, -2);
        const char* text = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
        Result = text ? text : "<none>";
        lua_pop(L, 2);
    }
};

// What is kept of a run once its environment is gone; the texts are copies.
struct TRun
{
    int32_t Status;
    std::string Text;
    std::string Result;
};

TRun RunScript(const std::string& script, TLUAClock* clock = nullptr, uint32_t timeout = 1000)
{
    // The script goes in as a C string without a length, so it ends at its first NUL byte. Of the
    // binary chunk below, only the escape byte, "Lua" and 0x53 arrive, and the escape byte is
    // enough for Lua to take it as binary.
    TResultEnv env(script.c_str(), clock);
    const int32_t status = env.Execute(timeout);
    EXPECT_EQ(status, env.GetStatus());
    return {status, env.GetStatusText(), env.Result};
}

const std::string LoopMessage = "Script may be stuck in a loop. Please check your code around line ";

TEST(LuaExecEnv, EmptyScriptIsOkAndReturnsAtOnce)
{
    const auto start = std::chrono::steady_clock::now();
    TResultEnv env("");
    EXPECT_EQ(env.Execute(1000), TLUAExecEnv::lesOK);
    EXPECT_EQ(env.GetStatusText(), "OK");
    // No clock is passed, so real time counts. The bound is half the timeout: a run that waited
    // for its deadline would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(env.Calls, (std::vector<std::string>{"before", "after", "run", "read"}));
}

// Endless runs stop at the deadline with the line they were in, however they hide.
TEST(LuaExecEnv, RunsPastTheDeadlineAreStoppedWithTheirLine)
{
    struct Case
    {
        const char* Name;
        const char* Script;
        int Line;
    } cases[] = {
        {"top level", "while true do end", 1},
        {"third line", "local x = 0\n\nwhile true do x = x + 1 end", 3},
        {"wrapped coroutine", "local f = coroutine.wrap(function()\n while true do end\nend)\nf()", 2},
        {"resumed coroutine, then done",
         "local co = coroutine.create(function()\n while true do end\nend)\ncoroutine.resume(co)\nresult = 'after'", 2},
        {"error caught in a loop", "while true do\n pcall(function() while true do end end)\nend", 2},
        {"error caught by xpcall", "while true do xpcall(function() while true do end end, function() while true do end end) end", 1},
        {"recursion", "local function f() return f() end\nf()", 1},
        {"looping comparator", "table.sort({3, 2, 1}, function(a, b)\n while true do end\nend)", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TPollClock clock;
        const TRun run = RunScript(c.Script, &clock);
        EXPECT_EQ(run.Status, TLUAExecEnv::lesTimeout);
        EXPECT_EQ(run.Text, LoopMessage + std::to_string(c.Line));
    }
}

TEST(LuaExecEnv, CompileErrorsWaitForTheDeadlineAndGiveLuasMessage)
{
    struct Case
    {
        const char* Name;
        // A std::string with an explicit length of 6, because the binary chunk holds a NUL byte at
        // which a plain literal would end.
        std::string Script;
        std::string Text;
    } cases[] = {
        {"syntax error in line 3", "x = 1\ny = 2\nz = = 3", "[string \"x = 1...\"]:3: unexpected symbol near '='"},
        {"binary chunk", std::string("\x1bLua\x53\x00", 6) + "rest",
         "attempt to load a binary chunk (mode is 't')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TPollClock clock;
        const uint64_t start = clock.NowMs();
        const TRun run = RunScript(c.Script, &clock);
        EXPECT_EQ(run.Status, TLUAExecEnv::lesTimeout);
        EXPECT_EQ(run.Text, c.Text);
        EXPECT_EQ(run.Result, "<unread>");
        // The clock moves only in Sleep, so a difference of at least 1000, RunScript's default
        // timeout, shows that the environment slept through the whole time although nothing could
        // run.
        EXPECT_GE(clock.NowMs() - start, 1000u);
    }
}

TEST(LuaExecEnv, TopLevelErrorIsOkAndKeepsWhatRanBefore)
{
    const TRun run = RunScript("result = 'set'\nerror('boom')\nresult = 'after'");
    EXPECT_EQ(run.Status, TLUAExecEnv::lesOK);
    EXPECT_EQ(run.Text, "OK");
    EXPECT_EQ(run.Result, "set");
}

TEST(LuaExecEnv, TimeoutZeroStopsARunningScript)
{
    TPollClock clock;
    // Zero is a deadline that has already passed, not a run without limit.
    const TRun run = RunScript("while true do end", &clock, 0);
    EXPECT_EQ(run.Status, TLUAExecEnv::lesTimeout);
    EXPECT_EQ(run.Text, LoopMessage + "1");
}

// The deadline passes before a short script is looked at again: it ran to its end, so it is no
// timeout, and no failure without a text.
TEST(LuaExecEnv, AScriptThatEndsBeforeTheHookStopsItIsOK)
{
    TPollClock clock;
    const TRun run = RunScript("result = 'set'", &clock, 0);
    EXPECT_EQ(run.Status, TLUAExecEnv::lesOK);
    EXPECT_EQ(run.Text, "OK");
    EXPECT_EQ(run.Result, "set");
}

// What the sandbox keeps and leaves out; each script sets "result".
TEST(LuaExecEnv, SandboxKeepsTheLanguageAndLeavesOutTheSystem)
{
    // A script that fails before it sets "result" still ends with lesOK, so the text is what
    // proves a case. The status matters for the memory cases: pcall would also catch the error of
    // the deadline and give false, but the run would then end as lesTimeout.
    struct Case
    {
        const char* Script;
        const char* Result;
    } cases[] = {
        {"result = type(io) .. type(require) .. type(package) .. type(debug)", "nilnilnilnil"},
        {"result = type(load) .. type(loadfile) .. type(dofile) .. type(loadstring)", "nilnilnilnil"},
        {"result = type(os.execute) .. type(os.getenv) .. type(os.remove) .. type(os.exit)", "nilnilnilnil"},
        {"result = type(os.time) .. type(os.clock) .. type(os.date) .. type(os.difftime)",
         "functionfunctionfunctionfunction"},
        {"result = string.format('%d', math.max(1, 7)) .. table.concat({'a', 'b'}) .. utf8.char(72)", "7abH"},
        {"local co = coroutine.wrap(function() coroutine.yield('y') end)\nresult = co()", "y"},
        {"local ok, a, b = xpcall(function(x) return x, 2 end, print, 'v')\nresult = tostring(ok) .. a .. b", "truev2"},
        {"local ok, m = xpcall(function() error('e', 0) end, function(m) return m .. '!' end)\n"
         "result = tostring(ok) .. m",
         "falsee!"},
        {"local t = setmetatable({}, {__index = function() return 'mt' end})\nresult = t.x", "mt"},
        {"local ok, err = pcall(setmetatable, setmetatable({}, {__metatable = 1}), {})\nresult = err",
         "cannot change a protected metatable"},
        {"local ok, err = pcall(string.rep, 'x', 2^30)\nresult = tostring(ok) .. ':' .. err",
         "false:not enough memory for buffer allocation"},
        {"local t = {}\nlocal ok = pcall(function() for i = 1, 1e9 do t[i] = i end end)\nt = nil\n"
         "collectgarbage()\nresult = tostring(ok)",
         "false"},
        // The metatable keeps its __gc field; only the finaliser never runs.
        {"local mt = {__gc = function() while true do end end}\nlocal t = setmetatable({}, mt)\nt = nil\n"
         "collectgarbage()\nresult = type(mt.__gc) .. tostring(getmetatable(setmetatable({}, mt)) == mt)",
         "functiontrue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Script);
        const TRun run = RunScript(c.Script);
        EXPECT_EQ(run.Status, TLUAExecEnv::lesOK);
        EXPECT_EQ(run.Result, c.Result);
    }
}

// A finaliser left for lua_close, which runs with the hook installed, never runs at all.
TEST(LuaExecEnv, FinalisersLeftForCloseDoNotRun)
{
    TPollClock clock;
    {
        // The global keeps the table reachable to the end of the run, so no earlier collection can
        // take it.
        TResultEnv env("keep = setmetatable({}, {__gc = function() while true do end end})\nresult = 'kept'",
                       &clock);
        EXPECT_EQ(env.Execute(1000), TLUAExecEnv::lesOK);
        EXPECT_EQ(env.Result, "kept");
    }
    // Getting here is the check: the environment is destroyed by now, and the finaliser would loop
    // forever.
    SUCCEED();
}

// A walk recording keys and value types.
class TRecordWalk : public TOnIterateItem
{
public:
    using TOnIterateItem::TOnIterateItem;
    // Only the type names of the values, in the order of the walk.
    std::vector<std::string> Seen;
    bool ThrowAt2 = false;
    // The value is on top of the stack during the call; it is only looked at, and the stack is
    // left as it was.
    void OnItem(int position) override
    {
        if (ThrowAt2 && position == 2)
            throw std::runtime_error("stop");
        Seen.push_back(lua_typename(m_state, lua_type(m_state, -1)));
    }
};

// Runs a walk over a state where a chunk ran.
class TWalkEnv : public TLUAExecEnv
{
public:
    using TLUAExecEnv::TLUAExecEnv;
    // Must be set before Execute, since calling an empty std::function throws.
    std::function<void(lua_State*)> Read;

protected:
    void AfterRun(lua_State* L) override { Read(L); }
};

TEST(LuaTableWalk, GlobalThatIsNotATableIsNotWalked)
{
    // A missing global, a number, a string and a function.
    for (const char* script : {"", "trigger = 5", "trigger = 'text'", "trigger = print"}) {
        SCOPED_TRACE(script);
        TWalkEnv env(script);
        // Starts as true, so the test also fails if Read is never called.
        bool walked = true;
        int calls = 0;
        env.Read = [&](lua_State* L) {
            TRecordWalk walk(L);
            walked = LuaIterateGlobalTable(L, "trigger", walk);
            calls = int(walk.Seen.size());
        };
        ASSERT_EQ(env.Execute(1000), TLUAExecEnv::lesOK);
        EXPECT_FALSE(walked);
        EXPECT_EQ(calls, 0);
    }
}

TEST(LuaTableWalk, GlobalTableIsWalkedRawAndAThrowEndsTheWalk)
{
    // __pairs, __index and a looping __index on the globals never run during the walk.
    TWalkEnv env("trigger = setmetatable({1, 'a', {}}, {__pairs = function() while true do end end})\n"
                 "setmetatable(_G, {__index = function() while true do end end})");
    std::vector<std::string> seen;
    // Both start with values the checks below refuse, so they must be set by the walk.
    bool stopped = true;
    int top = -1;
    env.Read = [&](lua_State* L) {
        TRecordWalk walk(L);
        EXPECT_TRUE(LuaIterateGlobalTable(L, "trigger", walk));
        seen = walk.Seen;
        TRecordWalk failing(L);
        failing.ThrowAt2 = true;
        const int before = lua_gettop(L);
        stopped = LuaIterateTable(L, failing);
        // The height is compared with the one just before the call: 0 means the walk leaves
        // nothing behind and takes nothing away.
        top = lua_gettop(L) - before;
    };
    ASSERT_EQ(env.Execute(1000), TLUAExecEnv::lesOK);
    EXPECT_EQ(seen, (std::vector<std::string>{"number", "string", "table"}));
    EXPECT_FALSE(stopped);
    EXPECT_EQ(top, 0);
}

TEST(LuaTableWalk, CollectsStringKeyedGlobalFunctionsOnly)
{
    // A named global, a local that never enters the globals, a nameless function stored under a
    // global name, and a function under a number key.
    TWalkEnv env("function onKey() end\nlocal function hidden() end\nanon = function() end\n_G[1] = print");
    std::vector<std::string> names;
    env.Read = [&](lua_State* L) {
        TFunctionNameMap map;
        EXPECT_TRUE(LuaCollectGlobalFunctions(L, map));
        for (const auto& entry : map)
            names.push_back(entry.second);
    };
    ASSERT_EQ(env.Execute(1000), TLUAExecEnv::lesOK);
    auto has = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    EXPECT_TRUE(has("onKey"));
    EXPECT_TRUE(has("anon"));
    EXPECT_TRUE(has("print"));
    EXPECT_TRUE(has("pairs"));
    EXPECT_FALSE(has("hidden"));
    // insert and rep are fields of the table and string libraries: the collection does not go down
    // into tables held by the globals.
    EXPECT_FALSE(has("insert"));
    EXPECT_FALSE(has("rep"));
}

} // namespace
