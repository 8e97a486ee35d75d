// The script check's own pattern functions: they answer what the string
// library answers (each case runs against the library's functions in a state
// of its own), and a match that backtracks without end is stopped at the
// check's deadline, on its line, with the worker free again.
#include "PollClock.h"
#include "TLuaBoundedPatterns.h"
#include "lua_threaded_env.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>

namespace {

// Lets a unique_ptr own a Lua state, so the state is closed on every way out of a test.
struct TStateCloser
{
    void operator()(lua_State* L) const { lua_close(L); }
};
using TState = std::unique_ptr<lua_State, TStateCloser>;

// Global because the stop check is a plain function that receives only the Lua state. A test that
// reads the counter has to reset it first, as other tests raise it too.
int g_checks = 0;
void CountingCheck(lua_State*)
{
    ++g_checks;
}

// Builds a state with the standard libraries and, if asked, puts the bounded functions over the
// library's. Install is called with the string table on top of the stack, and the pop afterwards
// removes that table again. The caller owns the state.
TState MakeState(bool bounded)
{
    TState state(luaL_newstate());
    luaL_openlibs(state.get());
    if (bounded) {
        lua_getglobal(state.get(), "string");
        TLuaBoundedPatterns::Install(state.get(), &CountingCheck);
        lua_pop(state.get(), 1);
    }
    return state;
}

// Runs the chunk under pcall and writes what it gave: each value with its type, or the error.
std::string Outcome(lua_State* L, const std::string& chunk)
{
    // Everything above this mark belongs to the chunk. It is used to find the results and, at the
    // end, to bring the stack back, so one state can serve many chunks.
    const int top = lua_gettop(L);
    if (luaL_loadstring(L, chunk.c_str()) != LUA_OK)
        return std::string("load error: ") + lua_tostring(L, -1);
    std::string out;
    if (lua_pcall(L, 0, LUA_MULTRET, 0) != LUA_OK) {
        // An error value that is neither a string nor a number has no text, and lua_tostring then
        // returns null.
        out = std::string("error: ") + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
    } else {
        // Types are written along with the values, so the number 1 and the string "1" do not pass
        // as equal. Two results of 2 read "number:2|number:2|".
        for (int i = top + 1; i <= lua_gettop(L); ++i) {
            size_t length = 0;
            // Pushes the text as a new value, which the pop below removes; otherwise the loop's
            // end would move with each round. The length is passed on because results may contain
            // zero bytes.
            const char* text = luaL_tolstring(L, i, &length);
            out += std::string(luaL_typename(L, i)) + ":" + std::string(text, length) + "|";
            lua_pop(L, 1);
        }
    }
    lua_settop(L, top);
    return out;
}

TEST(LuaBoundedPatterns, AnswerAsTheStringLibraryDoes)
{
    // The table holds no expected values: the library's answer is the expectation, including the
    // text of its errors. Two rules apply to a new case. It must end quickly in the library's own
    // functions, which have no deadline here, and it must not return a table or function, whose
    // text contains an address that differs between the states. The case with 33 captures goes one
    // past Lua's usual limit of 32.
    const char* cases[] = {
        // find: plain, special, positions, anchors
        "return string.find('hello world', 'o w')",
        "return string.find('hello world', 'o', 6)",
        "return string.find('hello world', 'o', -3)",
        "return string.find('hello world', 'o', -100)",
        "return string.find('hello', 'l', 10)",
        "return string.find('hello', '', 6)",
        "return string.find('hello', '', 7)",
        "return string.find('a.b', '.', 1, true)",
        "return string.find('a+b', '+', 1, true)",
        "return string.find('abc', '^b')",
        "return string.find('abc', '^a')",
        "return string.find('abc', 'c$')",
        "return string.find('a$c', '$c')",
        "return string.find('key = value', '(%w+)%s*=%s*(%w+)')",
        "return string.find('abc', '()b()')",
        "return string.find('a\\0b', '\\0')",
        "return string.find('a\\0b', '%z')",
        "return ('Hello'):find('l+')",
        // match: classes, sets, quantifiers, captures
        "return string.match('  trim me  ', '^%s*(.-)%s*$')",
        "return string.match('2024-01-05', '(%d+)-(%d+)-(%d+)')",
        "return string.match('x = 0x1F;', '0x(%x+)')",
        "return string.match('ABCdef', '%u+')",
        "return string.match('ABCdef', '%U+')",
        "return string.match('a,b;c', '[,;]')",
        "return string.match('hello', '[^aeiou]+')",
        "return string.match('m-z', '[a%-z]+')",
        "return string.match('x]y', '[]x]+')",
        "return string.match('abc123', '[a-c1-2]+')",
        "return string.match('aaa', 'a-b')",
        "return string.match('aaab', 'a-b')",
        "return string.match('color colour', 'colou?r')",
        "return string.match('f(a(b)c)d', '%b()')",
        "return string.match('f(a(b c', '%b()')",
        "return string.match('THE (quick) fox', '%f[%a]%a+')",
        "return string.match('hello hello', '(h%a+) %1')",
        "return string.match('abab', '(a)(b)%1%2')",
        "return string.match('x', '()')",
        "return string.match('punct!?', '%p+')",
        "return string.match('tab\\tend', '%c')",
        "return string.match('abc', '.', 5)",
        // gmatch: words, pairs, empty matches, anchors are literal
        "local t = {} for w in string.gmatch('one two  three', '%a+') do t[#t+1] = w end return table.concat(t, ',')",
        "local t = {} for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do t[#t+1] = k .. v end "
        "return table.concat(t, ',')",
        "local n = 0 for _ in string.gmatch('abc', '') do n = n + 1 end return n",
        "local t = {} for w in string.gmatch('a,,b', '([^,]*)') do t[#t+1] = '<' .. w .. '>' end "
        "return table.concat(t)",
        "local t = {} for w in string.gmatch('^a^a', '^a') do t[#t+1] = w end return #t",
        "local t = {} for p in string.gmatch('abc', '()') do t[#t+1] = p end return table.concat(t, ',')",
        // gsub: strings with captures, tables, functions, limits, anchors
        "return string.gsub('hello world', 'o', '0')",
        "return string.gsub('hello world', '(%w+)', '<%1>')",
        "return string.gsub('hello', '', '-')",
        "return string.gsub('abc', '%w', '%0%0')",
        "return string.gsub('50%', '%%', '%%%%')",
        "return string.gsub('abc', 'b', '%%')",
        "return string.gsub('hello world', '%w+', {hello = 'HI', world = false})",
        "return string.gsub('a b c', '%a', function(c) if c == 'b' then return nil end return c:upper() end)",
        "return string.gsub('x1 y2', '(%a)(%d)', function(a, d) return d .. a end)",
        "return string.gsub('aaa', 'a', 'b', 2)",
        "return string.gsub('aaa', 'a', 'b', 0)",
        "return string.gsub('aaa', '^a', 'b')",
        "return string.gsub('abc', '()', '%1')",
        "return string.gsub('abc', 'b', 7)",
        // errors, with the library's texts
        "return string.find('a', '%')",
        "return string.find('a', '[a')",
        "return string.find('a', '(a')",
        "return string.find('a', 'a)')",
        "return string.find('a', '%1')",
        "return string.find('a', '%f')",
        "return string.find('a', '%b')",
        "return string.match('a', '(()')",
        "return string.gsub('abc', 'b', '%2')",
        "return string.gsub('abc', 'b', '%x')",
        "return string.gsub('abc', 'b', {b = {}})",
        "return string.gsub('abc', 'b', true)",
        "return string.gsub('abc', '(b)', function() return {} end)",
        "return string.find({}, 'a')",
        "return string.find('abc', string.rep('(', 33) .. 'a' .. string.rep(')', 33))",
        "return string.match(string.rep('a', 300), string.rep('a?', 300) .. 'b')",
    };
    // Both states are kept for all cases, so a chunk should use locals only; a global left behind
    // would be seen by the chunks after it.
    TState stock = MakeState(false);
    TState bounded = MakeState(true);
    for (const char* chunk : cases) {
        SCOPED_TRACE(chunk);
        const std::string expected = Outcome(stock.get(), chunk);
        EXPECT_EQ(Outcome(bounded.get(), chunk), expected);
    }
}

// The functions are ours, strings' methods reach them, and long matches ask the stop check.
TEST(LuaBoundedPatterns, AreInstalledForStringsAndAskTheStopCheck)
{
    TState stock = MakeState(false);
    TState bounded = MakeState(true);
    lua_getglobal(stock.get(), "string");
    lua_getfield(stock.get(), -1, "find");
    // The address of the C function can be compared across states, since both are filled from the
    // same library in one process.
    const lua_CFunction libraryFind = lua_tocfunction(stock.get(), -1);
    // Method calls on strings look up the same string table, so replacing its fields is enough to
    // reach them as well.
    EXPECT_EQ(Outcome(bounded.get(), "return string.find == ('').find"), "boolean:true|");
    lua_getglobal(bounded.get(), "string");
    lua_getfield(bounded.get(), -1, "find");
    EXPECT_NE(lua_tocfunction(bounded.get(), -1), libraryFind);
    lua_settop(bounded.get(), 0);

    g_checks = 0;
    EXPECT_EQ(Outcome(bounded.get(), "return ('ab'):find('b')"), "number:2|number:2|");
    // A short match finishes without a single call of the check: the check belongs to the amount
    // of work, not to each call.
    EXPECT_EQ(g_checks, 0);
    // The length operator applies to the first result, the new string. Each of the 20000 pairs
    // "ab" shrinks to "b", which leaves 20000 characters.
    EXPECT_EQ(Outcome(bounded.get(), "return #string.gsub(string.rep('ab', 20000), 'a(b)', '%1')"), "number:20000|");
    EXPECT_GT(g_checks, 0);
}

// Start of the status text; the test appends the line number and compares the whole, so the
// reported line must be exact.
const std::string LoopMessage = "Script may be stuck in a loop. Please check your code around line ";

// Each of these would take longer than the machine lasts; each ends at the deadline with its
// line, even when the script catches the error, and Execute returns.
TEST(LuaBoundedPatterns, ABacktrackingMatchEndsAtTheCheckDeadline)
{
    // Each script runs long in its own way. In the pattern cases, the "b" at the end is absent
    // from the text, so every way of sharing 60 letters among 30 repeated items is tried in vain.
    // The plain search has 2097152 starting places, each with up to 2097152 equal letters before
    // the mismatch. In the balanced case none of the 1048576 brackets closes, so each start runs
    // to the end of the text.
    struct Case
    {
        const char* Name;
        const char* Script;
        // Line of the script, counted from 1, on which the slow call stands. The scripts differ in
        // this, so a fixed line number would not pass.
        int Line;
    } cases[] = {
        {"find", "local s = string.rep('a', 60)\nlocal r = s:find(string.rep('a*', 30) .. 'b')", 2},
        {"match", "local s = string.rep('a', 60)\n\nlocal r = string.match(s, string.rep('a-', 30) .. 'b')", 3},
        {"gmatch", "local s = string.rep('a', 60)\nfor w in s:gmatch(string.rep('a?', 30) .. string.rep('a', 30) .. 'b') do end", 2},
        {"gsub", "local s = string.rep('a', 60)\nlocal r = s:gsub(string.rep('a*', 30) .. 'b', 'x')", 2},
        {"caught by pcall", "local s = string.rep('a', 60)\nwhile true do\n pcall(string.find, s, string.rep('a*', 30) .. 'b')\nend", 3},
        {"plain search", "local s = string.rep('a', 1 << 22)\nlocal r = s:find(string.rep('a', 1 << 21) .. 'b', 1, true)", 2},
        {"balanced", "local s = string.rep('(', 1 << 20)\nlocal r = s:gsub('%b()', '')", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Declared before the environment, which receives its address, and therefore destroyed
        // after it.
        TPollClock clock;
        TLUAExecEnv env(c.Script, &clock);
        // That the call returns at all is part of the test. In the pcall case the script would
        // swallow an ordinary error and start the next round of its endless loop, so the stop has
        // to get past pcall and still be reported as a timeout.
        EXPECT_EQ(env.Execute(1000), TLUAExecEnv::lesTimeout);
        EXPECT_EQ(env.GetStatusText(), LoopMessage + std::to_string(c.Line));
    }
}

} // namespace
