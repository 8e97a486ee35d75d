#include "EditControllerTrace.h"

#include "WideFormat.h"

#include <atomic>

namespace EditControllerTrace {

namespace {
std::atomic<Quorinfo_ns::TQuorInfoFormatter *> g_engine{nullptr};
}

Quorinfo_ns::TQuorInfoFormatter &Engine()
{
    Quorinfo_ns::TQuorInfoFormatter *e = g_engine.load();
    return e ? *e : Quorinfo_ns::QuorInfo();
}

void SetEngine(Quorinfo_ns::TQuorInfoFormatter *engine)
{
    g_engine.store(engine);
}

NamedScope::NamedScope(const char16_t *operation, const QString &controller)
    : m_name(platform::WideFormat::sprintf(u"%s(%s)", QString::fromUtf16(operation), controller)),
      m_fi(reinterpret_cast<const char16_t *>(m_name.utf16()))
{
}

NamedProfile::NamedProfile(const char16_t *operation, const QString &controller)
    : m_name(platform::WideFormat::sprintf(u"%s - %s", QString::fromUtf16(operation), controller)),
      m_prof(reinterpret_cast<const char16_t *>(m_name.utf16()))
{
}

} // namespace EditControllerTrace
