#pragma once
// A device on a serial line, simulated on the master side of a pseudo
// terminal: it answers every frame with a receipt (by the checksum, or as the
// test forces), records frames and the host's receipts, answers by its rule
// table and sends frames of its own. Its thread polls in 5-ms steps and ends
// by itself after a bounded lifetime.
#include "SimRule.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace DevSim {

class SimSerialDevice
{
public:
    static constexpr int kLifetimeMs = 120000;
    enum class Receipt { ByChecksum, Ack, Nak, Silent };

    SimSerialDevice();
    ~SimSerialDevice();
    SimSerialDevice(const SimSerialDevice &) = delete;
    SimSerialDevice &operator=(const SimSerialDevice &) = delete;

    // Opens the pseudo terminal and starts; the host opens SlavePath().
    bool Start();
    void Stop();
    QString SlavePath() const { return m_slavePath; }

    void SetReceipt(Receipt r) { m_receipt = r; }
    void AddRule(const SimRule &rule);
    // Sends a frame (with a wrong checksum when asked).
    void Send(const SimBlock &block, bool badChecksum = false);
    void SendRaw(const QByteArray &bytes);

    struct Frame
    {
        SimBlock Block;
        bool ChecksumOk;
    };
    QList<Frame> Frames() const;
    int Acks() const { return m_acks.load(); }
    int Naks() const { return m_naks.load(); }
    QByteArray RawReceived() const;
    bool WaitFrames(int count, int timeoutMs = 3000) const;
    bool WaitReceipts(int count, int timeoutMs = 3000) const;

private:
    void Run();
    void Write(const QByteArray &bytes);

    int m_master = -1;
    int m_slaveKeep = -1; // keeps the line up while the host has not opened it
    QString m_slavePath;
    std::atomic<Receipt> m_receipt{Receipt::ByChecksum};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_acks{0};
    std::atomic<int> m_naks{0};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<SimRule> m_rules;
    std::deque<std::pair<std::chrono::steady_clock::time_point, QByteArray>> m_outbox;
    QList<Frame> m_frames;
    QByteArray m_raw;
    wire::SerialReader m_reader;
};

} // namespace DevSim
