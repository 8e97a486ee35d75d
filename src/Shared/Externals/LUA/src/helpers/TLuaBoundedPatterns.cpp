#include "TLuaBoundedPatterns.h"

#include <lua.hpp>

#include <cctype>
#include <cstddef>
#include <cstring>

// The matcher follows the string library's own, step by step, so that scripts
// see the same captures, positions and error texts; only the step count and
// its stop check are new.

namespace {

constexpr int MaxCaptures = 32;
// Nesting of the matcher's own recursion before "pattern too complex".
constexpr int MaxMatchCalls = 200;
constexpr int CapUnfinished = -1;
constexpr int CapPosition = -2;
constexpr char Esc = '%';
constexpr const char* Specials = "^$*+?.([%-";

inline int uchar(char c)
{
    return static_cast<unsigned char>(c);
}

struct TMatchState
{
    const char* srcInit;
    const char* srcEnd;
    const char* patEnd;
    lua_State* L;
    int matchDepth;
    unsigned char level;
    struct
    {
        const char* init;
        ptrdiff_t len;
    } capture[MaxCaptures];
    unsigned long steps;
    TLuaBoundedPatterns::TStopCheck check;
};

void CountSteps(TMatchState* ms, size_t count)
{
    ms->steps += count;
    if (ms->steps >= TLuaBoundedPatterns::StepsPerCheck) {
        ms->steps = 0;
        ms->check(ms->L);
    }
}

const char* Match(TMatchState* ms, const char* s, const char* p);

int CheckCapture(TMatchState* ms, int l)
{
    l -= '1';
    if (l < 0 || l >= ms->level || ms->capture[l].len == CapUnfinished)
        return luaL_error(ms->L, "invalid capture index %%%d", l + 1);
    return l;
}

int CaptureToClose(TMatchState* ms)
{
    int level = ms->level;
    for (level--; level >= 0; level--)
        if (ms->capture[level].len == CapUnfinished)
            return level;
    return luaL_error(ms->L, "invalid pattern capture");
}

const char* ClassEnd(TMatchState* ms, const char* p)
{
    switch (*p++) {
    case Esc:
        if (p == ms->patEnd)
            luaL_error(ms->L, "malformed pattern (ends with '%%')");
        return p + 1;
    case '[':
        if (*p == '^')
            p++;
        do {
            if (p == ms->patEnd)
                luaL_error(ms->L, "malformed pattern (missing ']')");
            if (*(p++) == Esc && p < ms->patEnd)
                p++;
        } while (*p != ']');
        return p + 1;
    default:
        return p;
    }
}

int MatchClass(int c, int cl)
{
    int res;
    switch (std::tolower(cl)) {
    case 'a': res = std::isalpha(c); break;
    case 'c': res = std::iscntrl(c); break;
    case 'd': res = std::isdigit(c); break;
    case 'g': res = std::isgraph(c); break;
    case 'l': res = std::islower(c); break;
    case 'p': res = std::ispunct(c); break;
    case 's': res = std::isspace(c); break;
    case 'u': res = std::isupper(c); break;
    case 'w': res = std::isalnum(c); break;
    case 'x': res = std::isxdigit(c); break;
    case 'z': res = (c == 0); break;
    default: return cl == c;
    }
    if (std::isupper(cl))
        res = !res;
    return res;
}

int MatchBracketClass(int c, const char* p, const char* ec)
{
    int sig = 1;
    if (*(p + 1) == '^') {
        sig = 0;
        p++;
    }
    while (++p < ec) {
        if (*p == Esc) {
            p++;
            if (MatchClass(c, uchar(*p)))
                return sig;
        } else if (*(p + 1) == '-' && p + 2 < ec) {
            p += 2;
            if (uchar(*(p - 2)) <= c && c <= uchar(*p))
                return sig;
        } else if (uchar(*p) == c) {
            return sig;
        }
    }
    return !sig;
}

int SingleMatch(TMatchState* ms, const char* s, const char* p, const char* ep)
{
    if (s >= ms->srcEnd)
        return 0;
    const int c = uchar(*s);
    switch (*p) {
    case '.': return 1;
    case Esc: return MatchClass(c, uchar(*(p + 1)));
    case '[': return MatchBracketClass(c, p, ep - 1);
    default: return uchar(*p) == c;
    }
}

const char* MatchBalance(TMatchState* ms, const char* s, const char* p)
{
    if (p >= ms->patEnd - 1)
        luaL_error(ms->L, "malformed pattern (missing arguments to '%%b')");
    if (*s != *p)
        return nullptr;
    const int b = *p;
    const int e = *(p + 1);
    int cont = 1;
    const char* const start = s;
    while (++s < ms->srcEnd) {
        if (*s == e) {
            if (--cont == 0) {
                CountSteps(ms, size_t(s - start));
                return s + 1;
            }
        } else if (*s == b) {
            cont++;
        }
    }
    CountSteps(ms, size_t(s - start));
    return nullptr;
}

const char* MaxExpand(TMatchState* ms, const char* s, const char* p, const char* ep)
{
    ptrdiff_t i = 0;
    while (SingleMatch(ms, s + i, p, ep))
        i++;
    CountSteps(ms, size_t(i));
    while (i >= 0) {
        const char* res = Match(ms, s + i, ep + 1);
        if (res)
            return res;
        i--;
    }
    return nullptr;
}

const char* MinExpand(TMatchState* ms, const char* s, const char* p, const char* ep)
{
    for (;;) {
        const char* res = Match(ms, s, ep + 1);
        if (res)
            return res;
        if (SingleMatch(ms, s, p, ep))
            s++;
        else
            return nullptr;
    }
}

const char* StartCapture(TMatchState* ms, const char* s, const char* p, int what)
{
    const int level = ms->level;
    if (level >= MaxCaptures)
        luaL_error(ms->L, "too many captures");
    ms->capture[level].init = s;
    ms->capture[level].len = what;
    ms->level = static_cast<unsigned char>(level + 1);
    const char* res = Match(ms, s, p);
    if (!res)
        ms->level--;
    return res;
}

const char* EndCapture(TMatchState* ms, const char* s, const char* p)
{
    const int l = CaptureToClose(ms);
    ms->capture[l].len = s - ms->capture[l].init;
    const char* res = Match(ms, s, p);
    if (!res)
        ms->capture[l].len = CapUnfinished;
    return res;
}

const char* MatchCapture(TMatchState* ms, const char* s, int l)
{
    l = CheckCapture(ms, l);
    const size_t len = size_t(ms->capture[l].len);
    CountSteps(ms, len);
    if (size_t(ms->srcEnd - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0)
        return s + len;
    return nullptr;
}

const char* Match(TMatchState* ms, const char* s, const char* p)
{
    if (ms->matchDepth-- == 0)
        luaL_error(ms->L, "pattern too complex");
    CountSteps(ms, 1);
init:
    if (p != ms->patEnd) {
        switch (*p) {
        case '(':
            if (*(p + 1) == ')')
                s = StartCapture(ms, s, p + 2, CapPosition);
            else
                s = StartCapture(ms, s, p + 1, CapUnfinished);
            break;
        case ')':
            s = EndCapture(ms, s, p + 1);
            break;
        case '$':
            if (p + 1 != ms->patEnd)
                goto dflt;
            s = (s == ms->srcEnd) ? s : nullptr;
            break;
        case Esc:
            switch (*(p + 1)) {
            case 'b':
                s = MatchBalance(ms, s, p + 2);
                if (s) {
                    p += 4;
                    goto init;
                }
                break;
            case 'f': {
                p += 2;
                if (*p != '[')
                    luaL_error(ms->L, "missing '[' after '%%f' in pattern");
                const char* ep = ClassEnd(ms, p);
                const char previous = (s == ms->srcInit) ? '\0' : *(s - 1);
                if (!MatchBracketClass(uchar(previous), p, ep - 1) && MatchBracketClass(uchar(*s), p, ep - 1)) {
                    p = ep;
                    goto init;
                }
                s = nullptr;
                break;
            }
            case '0': case '1': case '2': case '3': case '4':
            case '5': case '6': case '7': case '8': case '9':
                s = MatchCapture(ms, s, uchar(*(p + 1)));
                if (s) {
                    p += 2;
                    goto init;
                }
                break;
            default:
                goto dflt;
            }
            break;
        default:
        dflt: {
            const char* ep = ClassEnd(ms, p);
            if (!SingleMatch(ms, s, p, ep)) {
                if (*ep == '*' || *ep == '?' || *ep == '-') {
                    p = ep + 1;
                    goto init;
                }
                s = nullptr;
            } else {
                switch (*ep) {
                case '?': {
                    const char* res = Match(ms, s + 1, ep + 1);
                    if (res) {
                        s = res;
                    } else {
                        p = ep + 1;
                        goto init;
                    }
                    break;
                }
                case '+':
                    s++;
                    [[fallthrough]];
                case '*':
                    s = MaxExpand(ms, s, p, ep);
                    break;
                case '-':
                    s = MinExpand(ms, s, p, ep);
                    break;
                default:
                    s++;
                    p = ep;
                    goto init;
                }
            }
            break;
        }
        }
    }
    ms->matchDepth++;
    return s;
}

void PushOneCapture(TMatchState* ms, int i, const char* s, const char* e)
{
    if (i >= ms->level) {
        if (i == 0)
            lua_pushlstring(ms->L, s, size_t(e - s));
        else
            luaL_error(ms->L, "invalid capture index %%%d", i + 1);
    } else {
        const ptrdiff_t l = ms->capture[i].len;
        if (l == CapUnfinished)
            luaL_error(ms->L, "unfinished capture");
        if (l == CapPosition)
            lua_pushinteger(ms->L, (ms->capture[i].init - ms->srcInit) + 1);
        else
            lua_pushlstring(ms->L, ms->capture[i].init, size_t(l));
    }
}

int PushCaptures(TMatchState* ms, const char* s, const char* e)
{
    const int levels = (ms->level == 0 && s) ? 1 : ms->level;
    luaL_checkstack(ms->L, levels, "too many captures");
    for (int i = 0; i < levels; i++)
        PushOneCapture(ms, i, s, e);
    return levels;
}

int NoSpecials(const char* p, size_t l)
{
    size_t upto = 0;
    do {
        if (std::strpbrk(p + upto, Specials))
            return 0;
        upto += std::strlen(p + upto) + 1;
    } while (upto <= l);
    return 1;
}

// A plain search, counted by the bytes it compares: a long pattern that
// nearly matches everywhere costs its length at every place.
const char* MemFind(TMatchState* ms, const char* s1, size_t l1, const char* s2, size_t l2)
{
    if (l2 == 0)
        return s1;
    if (l2 > l1)
        return nullptr;
    const char* init;
    l2--;
    l1 = l1 - l2;
    while (l1 > 0 && (init = static_cast<const char*>(std::memchr(s1, *s2, l1))) != nullptr) {
        init++;
        CountSteps(ms, size_t(init - s1) + l2);
        if (std::memcmp(init, s2 + 1, l2) == 0)
            return init - 1;
        l1 -= size_t(init - s1);
        s1 = init;
    }
    return nullptr;
}

lua_Integer RelativePosition(lua_Integer pos, size_t len)
{
    if (pos >= 0)
        return pos;
    if (0u - size_t(pos) > len)
        return 0;
    return lua_Integer(len) + pos + 1;
}

TLuaBoundedPatterns::TStopCheck CheckOf(lua_State* L)
{
    return *static_cast<TLuaBoundedPatterns::TStopCheck*>(lua_touserdata(L, lua_upvalueindex(1)));
}

void PrepareState(TMatchState* ms, lua_State* L, const char* s, size_t ls, const char* p, size_t lp,
                  TLuaBoundedPatterns::TStopCheck check)
{
    ms->L = L;
    ms->matchDepth = MaxMatchCalls;
    ms->srcInit = s;
    ms->srcEnd = s + ls;
    ms->patEnd = p + lp;
    ms->steps = 0;
    ms->check = check;
}

void RestartState(TMatchState* ms)
{
    ms->level = 0;
}

int FindAux(lua_State* L, int find)
{
    size_t ls;
    size_t lp;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    lua_Integer init = RelativePosition(luaL_optinteger(L, 3, 1), ls);
    if (init < 1) {
        init = 1;
    } else if (init > lua_Integer(ls) + 1) {
        lua_pushnil(L);
        return 1;
    }
    TMatchState ms;
    if (find && (lua_toboolean(L, 4) || NoSpecials(p, lp))) {
        PrepareState(&ms, L, s, ls, p, lp, CheckOf(L));
        const char* s2 = MemFind(&ms, s + init - 1, ls - size_t(init) + 1, p, lp);
        if (s2) {
            lua_pushinteger(L, (s2 - s) + 1);
            lua_pushinteger(L, lua_Integer(s2 - s) + lua_Integer(lp));
            return 2;
        }
    } else {
        const char* s1 = s + init - 1;
        const int anchor = (*p == '^');
        if (anchor) {
            p++;
            lp--;
        }
        PrepareState(&ms, L, s, ls, p, lp, CheckOf(L));
        do {
            RestartState(&ms);
            const char* res = Match(&ms, s1, p);
            if (res) {
                if (find) {
                    lua_pushinteger(L, (s1 - s) + 1);
                    lua_pushinteger(L, res - s);
                    return PushCaptures(&ms, nullptr, nullptr) + 2;
                }
                return PushCaptures(&ms, s1, res);
            }
        } while (s1++ < ms.srcEnd && !anchor);
    }
    lua_pushnil(L);
    return 1;
}

int Find(lua_State* L)
{
    return FindAux(L, 1);
}

int MatchFunction(lua_State* L)
{
    return FindAux(L, 0);
}

struct TGMatchState
{
    const char* src;
    const char* p;
    const char* lastMatch;
    TMatchState ms;
};

int GMatchAux(lua_State* L)
{
    auto* gm = static_cast<TGMatchState*>(lua_touserdata(L, lua_upvalueindex(3)));
    gm->ms.L = L;
    for (const char* src = gm->src; src <= gm->ms.srcEnd; src++) {
        RestartState(&gm->ms);
        const char* e = Match(&gm->ms, src, gm->p);
        if (e && e != gm->lastMatch) {
            gm->src = gm->lastMatch = e;
            return PushCaptures(&gm->ms, src, e);
        }
    }
    return 0;
}

int GMatch(lua_State* L)
{
    size_t ls;
    size_t lp;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    const TLuaBoundedPatterns::TStopCheck check = CheckOf(L);
    // Subject and pattern stay on the closure, so they outlive the iterator's pointers.
    lua_settop(L, 2);
    auto* gm = static_cast<TGMatchState*>(lua_newuserdata(L, sizeof(TGMatchState)));
    PrepareState(&gm->ms, L, s, ls, p, lp, check);
    gm->src = s;
    gm->p = p;
    gm->lastMatch = nullptr;
    lua_pushcclosure(L, &GMatchAux, 3);
    return 1;
}

void AddString(TMatchState* ms, luaL_Buffer* b, const char* s, const char* e)
{
    size_t l;
    lua_State* L = ms->L;
    const char* news = lua_tolstring(L, 3, &l);
    CountSteps(ms, l);
    for (size_t i = 0; i < l; i++) {
        if (news[i] != Esc) {
            luaL_addchar(b, news[i]);
        } else {
            i++;
            if (!std::isdigit(uchar(news[i]))) {
                if (news[i] != Esc)
                    luaL_error(L, "invalid use of '%c' in replacement string", Esc);
                luaL_addchar(b, news[i]);
            } else if (news[i] == '0') {
                luaL_addlstring(b, s, size_t(e - s));
            } else {
                PushOneCapture(ms, news[i] - '1', s, e);
                luaL_tolstring(L, -1, nullptr);
                lua_remove(L, -2);
                luaL_addvalue(b);
            }
        }
    }
}

void AddValue(TMatchState* ms, luaL_Buffer* b, const char* s, const char* e, int tr)
{
    lua_State* L = ms->L;
    switch (tr) {
    case LUA_TFUNCTION: {
        lua_pushvalue(L, 3);
        const int n = PushCaptures(ms, s, e);
        lua_call(L, n, 1);
        break;
    }
    case LUA_TTABLE:
        PushOneCapture(ms, 0, s, e);
        lua_gettable(L, 3);
        break;
    default:
        AddString(ms, b, s, e);
        return;
    }
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        lua_pushlstring(L, s, size_t(e - s));
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(b);
}

int GSub(lua_State* L)
{
    size_t srcl;
    size_t lp;
    const char* src = luaL_checklstring(L, 1, &srcl);
    const char* p = luaL_checklstring(L, 2, &lp);
    const char* lastMatch = nullptr;
    const int tr = lua_type(L, 3);
    const lua_Integer maxS = luaL_optinteger(L, 4, lua_Integer(srcl) + 1);
    const int anchor = (*p == '^');
    lua_Integer n = 0;
    TMatchState ms;
    luaL_Buffer b;
    luaL_argcheck(L, tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE, 3,
                  "string/function/table expected");
    const TLuaBoundedPatterns::TStopCheck check = CheckOf(L);
    luaL_buffinit(L, &b);
    if (anchor) {
        p++;
        lp--;
    }
    PrepareState(&ms, L, src, srcl, p, lp, check);
    while (n < maxS) {
        RestartState(&ms);
        const char* e = Match(&ms, src, p);
        if (e && e != lastMatch) {
            n++;
            AddValue(&ms, &b, src, e, tr);
            src = lastMatch = e;
        } else if (src < ms.srcEnd) {
            luaL_addchar(&b, *src++);
        } else {
            break;
        }
        if (anchor)
            break;
    }
    luaL_addlstring(&b, src, size_t(ms.srcEnd - src));
    luaL_pushresult(&b);
    lua_pushinteger(L, n);
    return 2;
}

} // namespace

void TLuaBoundedPatterns::Install(lua_State* L, TStopCheck check)
{
    static const luaL_Reg functions[] = {
        {"find", &Find}, {"match", &MatchFunction}, {"gmatch", &GMatch}, {"gsub", &GSub}, {nullptr, nullptr}};
    auto* slot = static_cast<TStopCheck*>(lua_newuserdata(L, sizeof(TStopCheck)));
    *slot = check;
    luaL_setfuncs(L, functions, 1);
}
