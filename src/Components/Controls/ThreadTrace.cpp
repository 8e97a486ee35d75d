#include "ThreadTrace.h"

#include "ThreadName.h"

#include <atomic>

namespace ControlsTrace {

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

int64_t NowMs()
{
    return Engine().GetTimeMs();
}

int64_t NowUs()
{
    return Engine().GetTimeUs();
}

QString ExceptionText(std::exception_ptr e)
{
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception &ex) {
        return QString::fromUtf8(ex.what());
    } catch (...) {
    }
    return QStringLiteral("unknown exception");
}

void ShowMsg(uint32_t id, const QString &text, const char *answers)
{
    Engine().ShowMsg(id, text, QString::fromLatin1(answers));
}

void NameThread(const QString &name)
{
    platform::ThreadName::set(name);
}

} // namespace ControlsTrace
