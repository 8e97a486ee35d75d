#include "TKestraAutomation.h"

#include "QuorServer.h"
#include "ServerTrace.h"
#include "TPing.h"
#include "TQuorFI.h"

#include <QUrl>

#include <unistd.h>

TKestraAutomation::TKestraAutomation(TEnvironment environment) : m_env(std::move(environment))
{
    if (!m_env.MakePinger)
        m_env.MakePinger = [] { return std::make_unique<TPing>(); };
    if (!m_env.MainThreadId)
        m_env.MainThreadId = std::uint32_t(::getpid());
}

TKestraAutomation::~TKestraAutomation() = default;

std::int32_t TKestraAutomation::Ping(const QString &host, std::int32_t timeoutMs)
{
    Quorinfo_ns::TQuorFI fi(u"QuorServer::Ping", ServerTrace::Engine());
    std::int32_t time = -1;
    // A pinger that cannot be made or run (no socket left) is a host without an answer, not a
    // failed call: the caller gets its response time of -1.
    try {
        auto pinger = m_env.MakePinger();
        if (!pinger || timeoutMs < 0)
            return -1;
        // An answer counts only with its time; "assumed reachable" without a socket gives no time.
        if (pinger->DoPing(host.toLatin1(), time, std::uint32_t(timeoutMs)) != 1 || time < 0)
            return -1;
    } catch (const std::exception &e) {
        ServerTrace::Print(0x8002, u"%s : exception while ping: %s (Addr = %s)", u"QuorServer::Ping",
                           QString::fromUtf8(e.what()), host);
        return -1;
    } catch (...) {
        ServerTrace::Print(0x8002, u"%s : exception while ping: %s (Addr = %s)", u"QuorServer::Ping",
                           u"unknown exception", host);
        return -1;
    }
    return time;
}

bool TKestraAutomation::IsAllowedHttpUri(const QString &uri) const
{
    const QUrl url(uri, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
           url.userInfo().isEmpty() && !url.host().isEmpty();
}

void TKestraAutomation::ObjectOpened(std::uint64_t connection)
{
    std::lock_guard lock(m_connectionLock);
    ++m_connectionObjects[connection];
}

void TKestraAutomation::ObjectClosed(std::uint64_t connection)
{
    {
        std::lock_guard lock(m_connectionLock);
        auto it = m_connectionObjects.find(connection);
        if (it == m_connectionObjects.end() || --it->second > 0)
            return;
        m_connectionObjects.erase(it);
    }
    if (QuorServer *server = Server())
        server->ReleaseConnection(connection);
}
