#include "OnIterateItem.h"

#include <lua.hpp>

void FunctionCollect::OnItem(int)
{
    if (lua_type(m_state, -2) == LUA_TSTRING && lua_type(m_state, -1) == LUA_TFUNCTION)
        (*m_map)[lua_topointer(m_state, -1)] = lua_tolstring(m_state, -2, nullptr);
}

bool LuaIterateTable(lua_State* state, TOnIterateItem& callback)
{
    const int table = lua_absindex(state, -1);
    lua_pushnil(state);
    int position = 0;
    while (lua_next(state, table) != 0) {
        try {
            callback.OnItem(position++);
        } catch (...) {
            lua_settop(state, table);
            return false;
        }
        lua_pop(state, 1);
    }
    return true;
}

bool LuaIterateGlobalTable(lua_State* state, const char* name, TOnIterateItem& callback)
{
    lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushstring(state, name);
    lua_rawget(state, -2);
    lua_remove(state, -2);
    if (lua_type(state, -1) != LUA_TTABLE)
        return false;
    return LuaIterateTable(state, callback);
}

bool LuaCollectGlobalFunctions(lua_State* state, TFunctionNameMap& map)
{
    lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    FunctionCollect collect(state, &map);
    return LuaIterateTable(state, collect);
}
