#pragma once
// The edit controllers reach the process's message engine through here, so that tests can
// hand them an engine of their own.
#include "TQuorFI.h"
#include "TQuorInfoFormatter.h"

#include <QString>

#include <cstdint>

namespace EditControllerTrace {

// Message ids of the controllers.
inline constexpr uint32_t kMsgDebug = 0x205;
inline constexpr uint32_t kMsgActionFailed = 0x2002;
inline constexpr uint32_t kMsgWarning = 0x2003;
inline constexpr uint32_t kMsgGUIDebug = 0x20005;

Quorinfo_ns::TQuorInfoFormatter &Engine();
// Tests: null restores the process's engine.
void SetEngine(Quorinfo_ns::TQuorInfoFormatter *engine);

template <typename... Args> inline void Print(uint32_t id, const platform::FormatText &format, const Args &...args)
{
    Engine().Print(id, format, args...);
}

// A function trace scope "%s(%s)" of an operation and the controller's name.
class NamedScope
{
public:
    NamedScope(const char16_t *operation, const QString &controller);

private:
    QString m_name;
    Quorinfo_ns::TQuorFI m_fi;
};

// A step profile "%s - %s" of an operation and the controller's name.
class NamedProfile
{
public:
    NamedProfile(const char16_t *operation, const QString &controller);
    void Step(const char16_t *name) { m_prof.Step(name); }

private:
    QString m_name;
    Quorinfo_ns::TFunctionProf m_prof;
};

} // namespace EditControllerTrace
