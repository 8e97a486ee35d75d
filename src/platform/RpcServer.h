#pragma once

#include "IRpcObject.h"
#include "RpcFrame.h"

#include <QString>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class RpcWorkerPool;

// The serving end of one endpoint of the local RPC layer. Clients create objects of the registered
// classes, call them by dispatch id and release them; control requests go to one handler. Each
// connection has a reader thread; calls run on a pool of workers, so a call that blocks holds one
// worker and other callers (on the same or another connection) go on. A call that comes while no
// other call of its connection is in flight runs on the reader itself (no thread switch); once it
// has run a tick or two (kWatchTick), a watcher thread sees further calls of that connection come
// and a worker reads and runs them, so such a call blocks nobody either. The watcher looks at the
// readers each tick while calls come in quick turns and sleeps once none did for a while; then a
// reader that takes a call sets an alarm, which rings for the watcher should the call run a tick.
// So a client that polls now and then wakes no thread but its reader. Only processes of the
// allowed user (by default our own) are served. When a connection ends, its objects are released.
//
// Limits keep one misbehaving client from taking the process down: the served user holds at most
// `maxConnections` connections (further ones are closed at once), so descriptors stay for the
// devices and files; a connection has at most `maxCallsInFlight` calls waiting or running (its
// socket is not read meanwhile); a client that does not take its replies within `writeTimeout` is
// cut off.
//
// Threads: register classes and handlers before start(); stop() from the owning thread. Factories,
// objects, the control handler and the last-release callback run on worker and reader threads.
class RpcServer
{
public:
    using Factory = std::function<std::shared_ptr<IRpcObject>(const RpcPeer &)>;
    // Fills the outputs and answers the HRESULT of a control request.
    using ControlHandler =
        std::function<std::int32_t(const RpcPeer &, std::uint32_t code, const RpcArgs &in, RpcArgs &out)>;

    enum class StartResult { Listening, AlreadyServed, NoFolder, SocketError };

    struct Options
    {
        int allowedUid = -1; // -1: the user running this process
        int maxWorkers = 64;
        int maxConnections = 0; // 0: from the descriptor limit (half of it, at most 512)
        int maxCallsInFlight = 16;
        std::chrono::milliseconds writeTimeout{10000};
    };

    explicit RpcServer(const QString &name);
    RpcServer(const QString &name, Options options);
    ~RpcServer();
    RpcServer(const RpcServer &) = delete;
    RpcServer &operator=(const RpcServer &) = delete;

    void registerClass(const QUuid &classId, Factory factory);
    // An object of a registered class for a caller in this process, which calls it directly
    // rather than over the endpoint. It counts among the served objects (objectCount, the last
    // release) as one made over the endpoint does, until releaseLocal with the id answered here
    // (0 when the class is not registered, its factory fails or the server stops).
    std::uint32_t createLocal(const QUuid &classId, const RpcPeer &peer, std::shared_ptr<IRpcObject> &object);
    void releaseLocal(std::uint32_t id);
    void setControlHandler(ControlHandler handler);
    // Called on the thread that released the last live object (by a release or an ended connection).
    void setLastReleased(std::function<void()> callback);

    // Binds the endpoint and starts accepting. A live server on the endpoint is left alone
    // (AlreadyServed); a stale socket file is replaced.
    StartResult start();
    // Ends accepting, every connection and the calls in progress; releases every object.
    void stop();

    QString path() const { return m_path; }
    std::size_t objectCount();
    std::size_t connectionCount();

private:
    struct Connection;

    void acceptLoop();
    void readLoop(std::shared_ptr<Connection> connection);
    // Reads one call of the connection, waiting while its calls in flight are at their limit.
    bool readCall(Connection &connection, RpcFrame &frame, std::size_t &bytes);
    // Until `size` bytes of the connection are buffered; each read takes what has come.
    bool receive(Connection &connection, std::size_t size);
    bool watch(Connection &connection, int operation);
    // A reader's call taken while the watcher sleeps begins (true) or ends (false).
    void setAlarm(bool callBegins);
    // With the connection's flowMutex held: its socket leaves the watch list.
    void unwatchLocked(Connection &connection);
    // Puts the sockets of readers whose call has run a tick on the watch list; true when a reader
    // is busy or took more than one call since the last look.
    bool lookAtReaders();
    void watchLoop();
    void helpRead(const std::shared_ptr<Connection> &connection);
    // Runs before a reply is written (once, and only when one is).
    using Answered = std::function<void()>;
    void handle(const std::shared_ptr<Connection> &connection, RpcFrame frame, Answered *answered = nullptr);
    // What a worker's call runs before its reply: the call is answered, its write still to come.
    static Answered answeredOnWorker(const std::shared_ptr<Connection> &connection);
    void reply(Connection &connection, Answered *answered, std::uint32_t callId, std::int32_t hr,
               RpcArgs outputs = {});
    // The connection's own object with this id, or none.
    std::shared_ptr<IRpcObject> ownObject(Connection &connection, std::uint32_t id);
    std::int32_t getIDsOfNames(Connection &connection, const RpcArgs &in, RpcArgs &out);
    void releaseObjects(Connection &connection);
    void dropObject(std::uint32_t id, bool *lastGone);
    void reapFinished();
    void callDone(Connection &connection, std::size_t bytes);
    void cutOff(Connection &connection);

    const QString m_name;
    const Options m_options;
    QString m_path;
    int m_listenFd = -1;
    int m_wakeFd = -1;
    // How often the watcher looks at the readers while calls come, and for how many looks without
    // a call it goes on before it sleeps.
    static constexpr std::chrono::milliseconds kWatchTick{2};
    static constexpr int kIdleLooksBeforeParking = 50;
    // Marks the watch event of the alarm (connection ids are far below it).
    static constexpr std::uint64_t kAlarmTag = ~std::uint64_t(0);
    // What one read of a connection may take beyond the bytes it needs: a call and its header
    // mostly come in one read so.
    static constexpr std::size_t kReadChunk = 4096;

    int m_watchFd = -1; // sockets whose reader runs a long call, the alarm and the stop
    std::atomic<bool> m_watchParked{false}; // the watcher sleeps until the alarm rings
    // A one-shot timer that rings a tick after the first of the calls taken while the watcher
    // sleeps began, unless they all ended before.
    int m_alarmFd = -1;
    std::mutex m_alarmMutex;
    int m_alarmCalls = 0; // guarded by m_alarmMutex
    std::thread m_acceptThread;
    std::thread m_watchThread;
    std::unique_ptr<RpcWorkerPool> m_pool;

    std::map<QUuid, Factory> m_factories;
    ControlHandler m_control;
    std::function<void()> m_lastReleased;

    std::mutex m_mutex; // guards the tables below
    std::map<std::uint32_t, std::shared_ptr<IRpcObject>> m_objects;
    std::vector<std::shared_ptr<Connection>> m_connections;
    std::uint32_t m_nextObject = 1;
    std::uint64_t m_nextConnection = 1;
    int m_maxConnections = 1; // set by start()
    std::atomic<bool> m_stopping{false};
};

} // namespace platform
