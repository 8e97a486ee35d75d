#pragma once

#include "RpcValue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// The calling end of one endpoint of the local RPC layer. Any thread may call; calls of several
// threads run at once over the one connection. One waiting caller at a time reads the connection
// and hands each reply to its caller, so a lone call takes its reply itself without a thread
// switch. A failure of the transport answers a negative HRESULT; after it, every call fails the
// same way.
// A call waits for its reply at most the call time-out plus the wait the call asks the server
// for; a server that lets it pass counts as gone (RPC_E_TIMEOUT, and the connection ends).
class RpcClient
{
public:
    struct Result
    {
        std::int32_t hr = 0;
        RpcArgs outputs;
    };

    explicit RpcClient(const QString &endpoint);
    ~RpcClient();
    RpcClient(const RpcClient &) = delete;
    RpcClient &operator=(const RpcClient &) = delete;

    // Connects to a running server: S_OK, RPC_S_SERVER_UNAVAILABLE when nobody serves the endpoint,
    // E_ACCESSDENIED when the server runs as another user or the socket folder is not private.
    std::int32_t connect();
    // Connects; when nobody serves the endpoint, starts the server registered for `classId` with
    // "-Embedding" and waits up to `timeout` for it to answer. REGDB_E_CLASSNOTREG without a usable
    // registration, CO_E_SERVER_EXEC_FAILURE when the program did not start or never answered.
    std::int32_t activate(const QUuid &classId, std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // Starts the server registered for `classId` with "-Embedding" without waiting for it, when the
    // endpoint has no socket yet (nobody serves it, nobody is asked): the program's own start goes on
    // while the server starts. The next activate() of the class on the endpoint in this process
    // waits for that server instead of starting another, as long as it runs. False when nothing
    // was started.
    static bool launch(const QString &endpoint, const QUuid &classId);
    // Ends (SIGTERM) the server that launch() started when no client of this process has connected
    // to the endpoint since and no activate() waited for it: a program that ends before it got to
    // its server leaves none behind. True when one was told to end.
    static bool endUnclaimedLaunch();
    bool isConnected();
    // The process id of the server at the other end, -1 while not connected.
    int serverPid();
    // Ends the connection; the server releases what this client still holds.
    void disconnect();

    // Creates an object: S_OK and its id, or a failure.
    std::int32_t create(const QUuid &classId, std::uint32_t &object);
    std::int32_t release(std::uint32_t object);
    // `serverWait`: how long the call itself may keep the server busy (a read that waits), added to
    // the call time-out.
    Result call(std::uint32_t object, std::int32_t dispId, const RpcArgs &args,
                std::chrono::milliseconds serverWait = std::chrono::milliseconds(0));
    Result control(std::uint32_t code, const RpcArgs &args);
    // The dispatch id of names[0] on the object and the positions of the parameters names[1..]
    // (IRpcObject::GetIDsOfNames); `ids` is empty unless the answer is S_OK.
    std::int32_t getIDsOfNames(std::uint32_t object, const QStringList &names, std::vector<std::int32_t> &ids);

    static constexpr std::chrono::milliseconds kDefaultCallTimeout{10000};
    void setCallTimeout(std::chrono::milliseconds timeout) { m_callTimeout = timeout; }

    // Tests: the user the server must run as (-1: our own).
    void setExpectedServerUid(int uid) { m_expectedUid = uid; }

private:
    struct Pending
    {
        bool done = false;
        Result result;
    };

    Result transact(class RpcFrame &frame, std::chrono::milliseconds serverWait = std::chrono::milliseconds(0));
    enum class ReadOutcome { Frame, TimedOut, Failed };
    // Reads one reply, waiting for its start until the deadline (looking for it `spin` long
    // before it sleeps); m_mutex is not held.
    ReadOutcome readOne(int fd, std::chrono::steady_clock::time_point deadline, class RpcFrame &frame,
                        std::chrono::microseconds spin);
    void failAllLocked();

    const QString m_endpoint;
    int m_expectedUid = -1;
    std::chrono::milliseconds m_callTimeout = kDefaultCallTimeout;

    std::mutex m_mutex; // guards everything below
    std::condition_variable m_cv;
    int m_fd = -1;
    bool m_broken = false;
    std::uint32_t m_nextCall = 1;
    std::map<std::uint32_t, Pending *> m_pending;
    bool m_reading = false; // a caller reads the connection now
    std::chrono::steady_clock::time_point m_lastReply{}; // when the last reply came
    std::mutex m_writeMutex;
    // Read past the last reply; only the caller that reads (m_reading) touches it, or anybody once
    // the connection is closed.
    QByteArray m_received;
};

} // namespace platform
