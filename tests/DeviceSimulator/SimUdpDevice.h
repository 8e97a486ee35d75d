#pragma once
// A device's datagram side: bound on its loopback address and port, it
// records what it receives, answers datagrams that start with a rule's prefix
// and sends broadcast payloads to a loopback destination (port 2009 unless
// the test names another). Its thread polls in 10-ms steps and ends by itself
// after a bounded lifetime.
#include <QByteArray>
#include <QList>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace DevSim {

class SimUdpDevice
{
public:
    static constexpr int kLifetimeMs = 120000;
    static constexpr std::uint16_t kBroadcastPort = 2009;

    struct Rule
    {
        QByteArray Prefix;
        QList<QByteArray> Replies; // to the sender
        bool Drop = false;
    };
    struct Datagram
    {
        QByteArray Bytes;
        std::uint32_t From = 0;
        std::uint16_t FromPort = 0;
    };

    // port 0: a free port of the address.
    SimUdpDevice(std::uint32_t address, std::uint16_t port = 0);
    ~SimUdpDevice();
    SimUdpDevice(const SimUdpDevice &) = delete;
    SimUdpDevice &operator=(const SimUdpDevice &) = delete;

    bool Start();
    void Stop();
    std::uint16_t Port() const { return m_port; }
    void AddRule(const Rule &rule);
    // Sends a payload to a loopback destination; false for any other address.
    bool SendTo(const QByteArray &bytes, std::uint32_t address, std::uint16_t port = kBroadcastPort);
    QList<Datagram> Received() const;
    bool WaitReceived(int count, int timeoutMs = 3000) const;

private:
    void Run();

    std::uint32_t m_address;
    std::uint16_t m_port;
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<Rule> m_rules;
    QList<Datagram> m_received;
};

} // namespace DevSim
