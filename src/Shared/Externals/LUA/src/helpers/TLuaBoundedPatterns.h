#pragma once
// string.find, string.match, string.gmatch and string.gsub with Lua's own
// pattern language and results, but interruptible: Lua's matcher runs inside
// one C call, where no count hook reaches it, and a pattern that backtracks
// heavily ("a*a*a*a*b" against a long run of a's) would hold the worker far
// past any deadline. These count their matching steps and call the stop
// check every few thousand of them; the check raises a Lua error to end the
// run. Everything else behaves as the string library does.
//
// The functions longjmp out through Lua errors: their frames hold no C++
// object with a destructor.
struct lua_State;

class TLuaBoundedPatterns
{
public:
    // Raises a Lua error (and does not return) when the run is to stop.
    using TStopCheck = void (*)(lua_State* L);

    // Matching steps between two calls of the stop check.
    static constexpr unsigned long StepsPerCheck = 4096;

    // Replaces the four pattern functions of the string table at the top of
    // the stack (the string library's table, which strings also index).
    static void Install(lua_State* L, TStopCheck check);
};
