#pragma once
// A device on TCP, speaking one protocol generation: it accepts a connection
// on its loopback address and port, records every block it receives, answers
// by its rule table and sends frames with scripted faults. Its thread polls in
// 10-ms steps and ends by itself after a bounded lifetime.
#include "SimRule.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace DevSim {

class SimTcpDevice
{
public:
    static constexpr int kLifetimeMs = 120000;
    // A device of its own: what it does with a received block, before the rule table is asked.
    // True when it took the block; its replies go out in order (the request's handle is the
    // handler's to copy).
    using Handler = std::function<bool(const SimBlock &request, QList<SimBlock> &replies)>;

    // port 0: a free port of the address.
    SimTcpDevice(Generation generation, std::uint32_t address, std::uint16_t port = 0);
    ~SimTcpDevice();
    SimTcpDevice(const SimTcpDevice &) = delete;
    SimTcpDevice &operator=(const SimTcpDevice &) = delete;

    // Binds and listens; false when the address and port cannot be had.
    bool Start();
    void Stop();
    std::uint16_t Port() const { return m_port; }
    std::uint32_t Address() const { return m_address; }

    void AddRule(const SimRule &rule);
    // Before Start: the handler, and the lifetime (0: until Stop).
    void SetHandler(Handler handler) { m_handler = std::move(handler); }
    void SetLifetime(int ms) { m_lifetimeMs = ms; }
    // Faults for the next frames sent, in order.
    void ScriptFaults(const QList<SimFault> &faults);
    void SetGarbage(const QByteArray &bytes) { m_garbage = bytes; }
    // Queues a block for the connected client, to leave after the delay.
    void Send(const SimBlock &block, int delayMs = 0);
    // Raw bytes for the connected client, as they stand.
    void SendRaw(const QByteArray &bytes);
    void CloseClient();

    QList<SimBlock> Received() const;
    QByteArray RawReceived() const;
    bool WaitReceived(int count, int timeoutMs = 3000) const;
    int Accepted() const { return m_accepted.load(); }
    bool ClientConnected() const { return m_client.load() >= 0; }

private:
    struct Outgoing
    {
        std::chrono::steady_clock::time_point Due;
        QByteArray Bytes;
        bool Raw = false;
        bool CloseAfter = false;
    };

    void Run();
    // Puts a frame into the outbox by when it is due; the caller holds m_mutex.
    void Queue(Outgoing out);
    void Accept();
    void ReadClient();
    void Flush();
    void WriteFrame(const QByteArray &frame);
    void CloseClientNow();
    QByteArray Encode(const SimBlock &b) const;

    const Generation m_generation;
    const std::uint32_t m_address;
    std::uint16_t m_port;
    int m_listen = -1;
    std::atomic<int> m_client{-1};
    std::atomic<int> m_accepted{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<SimRule> m_rules;
    Handler m_handler;
    int m_lifetimeMs = kLifetimeMs;
    std::deque<SimFault> m_faults;
    std::deque<Outgoing> m_outbox;
    QByteArray m_held; // a frame waiting to share a segment with the next
    QByteArray m_garbage = QByteArray("\x11\x22\x33\x44", 4);
    QByteArray m_inBuffer;
    QByteArray m_rawIn;
    QList<SimBlock> m_received;
    bool m_closeRequested = false;
};

} // namespace DevSim
