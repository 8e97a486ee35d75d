#pragma once
// What the automation objects reach in the server process: the server core
// (absent before it is made and after it is gone), the server's version, path
// and log file name, the pinger, and the main window's announcements of
// objects coming and going.
//
// Threads: any; SetServer on the main thread while no call runs (before the
// RPC endpoint serves, after it stopped).
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

class IPinger;
class QuorServer;

class TKestraAutomation
{
public:
    struct TEnvironment
    {
        std::uint32_t ServerVersion = 0;
        QString ServerPath;
        std::function<QString()> LogfileName;
        // Default: an ICMP pinger.
        std::function<std::unique_ptr<IPinger>()> MakePinger;
        std::function<void(const void *object)> ObjectCreated;
        std::function<void(const void *object)> ObjectGone;
        // The id shown for the program's main thread (its thread id is the process id).
        std::uint32_t MainThreadId = 0;
    };

    explicit TKestraAutomation(TEnvironment environment);
    ~TKestraAutomation();

    void SetServer(QuorServer *server) { m_server = server; }
    QuorServer *Server() const { return m_server; }
    const TEnvironment &Environment() const { return m_env; }

    // Whether a client's web request may go out: http or https to a named host, without a user part
    // (the request's address is logged).
    bool IsAllowedHttpUri(const QString &uri) const;

    // The answer time of `host` in milliseconds, -1 without an answer.
    std::int32_t Ping(const QString &host, std::int32_t timeoutMs);

    // Live objects per RPC connection: when a connection's last object goes (released, or its
    // client gone), the client handles it claimed are free again.
    void ObjectOpened(std::uint64_t connection);
    void ObjectClosed(std::uint64_t connection);

private:
    TEnvironment m_env;
    std::atomic<QuorServer *> m_server{nullptr};
    std::mutex m_connectionLock;
    std::map<std::uint64_t, std::size_t> m_connectionObjects;
};
