#include "LUAParser.h"

#include "KRObjectVec.h"
#include "LogicID.h"

#include "OnIterateItem.h"
#include "QuorPropertyManager.h"
#include "TQuorInfoFormatter.h"
#include "Windows1252.h"

#include <lua.hpp>

#include <cstdio>
#include <cstring>

namespace Krd_ns {

namespace {

constexpr quint32 TraceDebug = 0x2005;

// Lua key of a trigger field and its property.
struct TKeyPair
{
    const char* Lua;
    const char* Property;
};
constexpr TKeyPair KeyTable[] = {{"id", "LogicID"}, {"func", "Function"}, {"comment", "Comment"}, {"param", "Param"}};

QString PropertyOfLuaKey(const char* key)
{
    for (const TKeyPair& pair : KeyTable)
        if (std::strcmp(pair.Lua, key) == 0)
            return QString::fromLatin1(pair.Property);
    return QString();
}

// Lua's own text of a number, made without asking the state (which could allocate).
QString NumberText(lua_State* L, int index)
{
    char buffer[64];
    if (lua_isinteger(L, index)) {
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(lua_tointeger(L, index)));
    } else {
        std::snprintf(buffer, sizeof buffer, "%.14g", static_cast<double>(lua_tonumber(L, index)));
        if (buffer[std::strspn(buffer, "-0123456789")] == '\0')
            std::strncat(buffer, ".0", sizeof buffer - std::strlen(buffer) - 1);
    }
    return QString::fromLatin1(buffer);
}

QString LuaText(lua_State* L, int index)
{
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return platform::Windows1252::toUnicode(QByteArrayView(text, qsizetype(length)));
}

// One field of an entry: key at -2, value at -1.
class TItemFiller : public TOnIterateItem
{
public:
    TItemFiller(lua_State* state, IKRObject* entry, const TFunctionNameMap* functions)
        : TOnIterateItem(state), m_entry(entry), m_functions(functions)
    {
    }

    void OnItem(int) override
    {
        lua_State* L = m_state;
        if (lua_type(L, -2) != LUA_TSTRING)
            return;
        const QString name = PropertyOfLuaKey(lua_tostring(L, -2));
        Bo_ns::TQuorPropertyManager* properties = m_entry->AsPropertyManager();
        if (name.isEmpty() || !properties->HasProperty(name, true))
            return;
        switch (lua_type(L, -1)) {
        case LUA_TNUMBER:
            if (auto* logicID = dynamic_cast<TLogicID*>(properties->GetPropObject(name))) {
                int isInteger = 0;
                const lua_Integer number = lua_tointegerx(L, -1, &isInteger);
                const auto value = isInteger ? static_cast<unsigned int>(static_cast<qint32>(number)) : 0u;
                TLogicID candidate(m_entry->GetProject(), value);
                if (candidate.HasProvider())
                    logicID->SetValue(value);
            } else {
                properties->SetPropText(name, NumberText(L, -1));
            }
            break;
        case LUA_TSTRING:
            properties->SetPropText(name, LuaText(L, -1));
            break;
        case LUA_TFUNCTION: {
            const auto found = m_functions->find(lua_topointer(L, -1));
            properties->SetPropText(name, found != m_functions->end() ? platform::Windows1252::toUnicode(found->second)
                                                                      : QStringLiteral("function() {}"));
            break;
        }
        default:
            break;
        }
    }

private:
    IKRObject* m_entry;
    const TFunctionNameMap* m_functions;
};

// One entry of "trigger": a table of fields becomes a trigger entry.
class TItemBuilder : public TOnIterateItem
{
public:
    TItemBuilder(lua_State* state, TKRObjectVec* triggers, const TFunctionNameMap* functions)
        : TOnIterateItem(state), m_triggers(triggers), m_functions(functions)
    {
    }

    void OnItem(int) override
    {
        if (lua_type(m_state, -1) != LUA_TTABLE)
            return;
        IKRObject* entry = m_triggers->InsertNewKRObject(m_triggers->Size());
        if (!entry)
            return;
        TItemFiller filler(m_state, entry, m_functions);
        if (!LuaIterateTable(m_state, filler)) {
            m_triggers->Delete(entry->AsBO());
            return;
        }
        Quorinfo_ns::QuorInfo().Print(TraceDebug, u"Parsed LUA Table item: %s",
                                      entry->AsPropertyManager()->GetValuesText());
    }

private:
    TKRObjectVec* m_triggers;
    const TFunctionNameMap* m_functions;
};

} // namespace

void TLUAParser::AfterRun(lua_State* state)
{
    TFunctionNameMap functions;
    LuaCollectGlobalFunctions(state, functions);
    lua_settop(state, 0);
    TItemBuilder builder(state, m_triggers, &functions);
    LuaIterateGlobalTable(state, "trigger", builder);
}

} // namespace Krd_ns
