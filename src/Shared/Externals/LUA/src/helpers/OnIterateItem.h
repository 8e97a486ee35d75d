#pragma once
// Walks of Lua tables with a callback object, and the collection of the
// names of a state's global functions. Called with the state the callback
// holds, on the thread that runs that state.
#include <map>

struct lua_State;

class TOnIterateItem
{
public:
    explicit TOnIterateItem(lua_State* state) : m_state(state) {}
    virtual ~TOnIterateItem() = default;
    // One entry: the key at stack index -2, the value at -1; the stack must be
    // as it was on return. position counts the entries visited before.
    virtual void OnItem(int position) = 0;

protected:
    lua_State* m_state;
};

// A Lua function's identity (lua_topointer) to its global name; the texts are
// held by the state and live as long as it does.
using TFunctionNameMap = std::map<const void*, const char*>;

// Collects the string-keyed functions of the table walked.
class FunctionCollect : public TOnIterateItem
{
public:
    FunctionCollect(lua_State* state, TFunctionNameMap* map) : TOnIterateItem(state), m_map(map) {}
    void OnItem(int position) override;

private:
    TFunctionNameMap* m_map;
};

// Walks the table at the top of the stack (raw: no metamethod runs); false
// when an exception left a callback, which ends the walk.
bool LuaIterateTable(lua_State* state, TOnIterateItem& callback);
// Pushes the global of that name, read raw from the table of globals, and
// walks it when it is a table; false, with nothing walked, when it is not.
// The value stays on the stack.
bool LuaIterateGlobalTable(lua_State* state, const char* name, TOnIterateItem& callback);
// Walks the table of globals (pushed and left on the stack) with a FunctionCollect over map.
bool LuaCollectGlobalFunctions(lua_State* state, TFunctionNameMap& map);
