#include "KRGuardedScope.h"

#include "QuorAppTrace.h"
#include "QuorDataTrace.h"
#include "TQuorAppBase.h"
#include "TQuorExceptionStruct.h"

#include <exception>
#include <typeinfo>

namespace {
constexpr uint32_t kTraceError = 0x20002;

void Report(QObject* sender, const QString& message, const QString& details)
{
    // Without an application (its start failed, or it has stopped) the log line above stands.
    if (auto& report = Quorapp::TQuorAppBase::AppExceptionEvent())
        report(sender, message, details);
}
} // namespace

bool RunGuardedScope(QObject* sender, const char* file, const char* function, int line, const char* text,
                     const std::function<void()>& call)
{
    try {
        QuorGuardedCall(file, function, line, text, call);
        return true;
    } catch (const std::exception& e) {
        const QString message = QString::fromLocal8Bit(e.what());
        Quorapp::internal::Trace(kTraceError, u"%s (%s, %s:%d): %s", QString::fromLatin1(text),
                                 QString::fromLatin1(function), QString::fromLatin1(file), line, message);
        Report(sender, message, Bo_ns::internal::TypeName(typeid(e)));
    } catch (...) {
        Quorapp::internal::Trace(kTraceError, u"%s (%s, %s:%d): unknown exception", QString::fromLatin1(text),
                                 QString::fromLatin1(function), QString::fromLatin1(file), line);
        Report(sender, QString(), QString());
    }
    return false;
}
