#pragma once
// Helpers of the socket library's tests: a log recorder, bounded waits that
// keep the main thread's events flowing, and loopback sockets to talk to.
#include "NetLog.h"
#include "QuorCANBlock.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QString>

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// Collects the lines of the socket library while it lives.
class NetLogRecorder
{
public:
    NetLogRecorder()
    {
        Quornetlib_ns::netlog::SetSink([this](std::uint32_t id, const QString &text) {
            std::lock_guard lock(m_mutex);
            m_lines.append({id, text});
            if (qEnvironmentVariableIsSet("QUOR_NET_TRACE"))
                std::fprintf(stderr, "%04x %s\n", unsigned(id), qPrintable(text));
        });
    }
    ~NetLogRecorder() { Quornetlib_ns::netlog::SetSink({}); }

    // Deep copies: the recorder's own list keeps growing on other threads.
    QList<QPair<std::uint32_t, QString>> Lines() const
    {
        std::lock_guard lock(m_mutex);
        QList<QPair<std::uint32_t, QString>> copy;
        for (const auto &l : m_lines)
            copy.append({l.first, QString(l.second.constData(), l.second.size())});
        return copy;
    }
    int Count(const QString &part, std::uint32_t id = 0) const
    {
        std::lock_guard lock(m_mutex);
        int n = 0;
        for (const auto &l : m_lines)
            if (l.second.contains(part) && (id == 0 || l.first == id))
                ++n;
        return n;
    }
    bool Has(const QString &part, std::uint32_t id = 0) const { return Count(part, id) > 0; }

private:
    mutable std::mutex m_mutex;
    QList<QPair<std::uint32_t, QString>> m_lines;
};

// Waits up to `ms` for the condition, running the main thread's events meanwhile.
inline bool WaitFor(const std::function<bool()> &condition, int ms = 3000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

inline std::int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Bytes from hex digits with blanks between them.
inline QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A block record of id, data and transfer handle.
inline Kestralib_ns::QuorCANBlock Block(std::uint32_t id, const QByteArray &data, std::uint8_t handle = 0)
{
    Kestralib_ns::QuorCANBlock b{};
    b.Id = id;
    b.Handle = handle;
    b.Length = std::uint8_t(data.size());
    std::memcpy(b.Data, data.constData(), std::size_t(data.size()));
    return b;
}

constexpr std::uint32_t kLoopback = 0x7F000001;  // 127.0.0.1
constexpr std::uint32_t kLoopback2 = 0x7F000002; // 127.0.0.2

// A socket of the test itself, bound on a loopback address with a free port.
class TestSocket
{
public:
    TestSocket(int type, std::uint32_t address = kLoopback)
    {
        fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(address);
        ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        socklen_t l = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &l);
        port = ntohs(a.sin_port);
    }
    ~TestSocket()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Receives with a time-out; -1 when nothing came.
    int ReceiveSome(char *buffer, int size, int timeoutMs = 2000)
    {
        timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        return int(::recv(fd, buffer, std::size_t(size), 0));
    }
    int fd = -1;
    std::uint16_t port = 0;
};
