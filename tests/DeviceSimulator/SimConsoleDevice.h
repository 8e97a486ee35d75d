#pragma once
// A whole simulated mixing console of the newer protocol generation, as the configuration
// program and the server meet it on loopback: it announces itself by V6 broadcasts, accepts the
// server's TCP link, answers the information, date and broadcast-record requests, takes and
// checks configurations ("#Config") and other files, keeps them and sends them back. After it
// kept a configuration it announces the device number that the configuration gives it. Faults
// of a device can be switched on: refusing every configuration, dropping the link in the middle
// of a file, taking long to store, or never ending a store. Runs on its own threads until Stop.
#include "SimFileStore.h"
#include "SimTcpDevice.h"
#include "SimUdpDevice.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace DevSim {

class SimConsoleDevice
{
public:
    static constexpr std::uint32_t kInfo = 0x40100106;
    static constexpr std::uint32_t kDate = 0x40100103;
    static constexpr std::uint32_t kDateAnswer = 0x40100104;
    static constexpr std::uint32_t kRecord = 0x9A000004;

    struct Identity
    {
        std::uint32_t Serial = 0x5EED01;
        std::uint8_t DeviceId = 1;
        QByteArray Project = "SIM1"; // up to four 8-bit characters
        QByteArray HardwareName = "Sim Desk";
        QByteArray DeviceName = "Plemora";
        std::uint32_t Firmware = 0x08010002; // low byte 2: no version warning
        std::uint8_t Type = 17;              // a network device
        std::uint16_t Controller = 733;
    };
    struct Faults
    {
        bool RefuseConfigurations = false;
        int DropLinkAfterDataBlocks = 0; // 0: never
        int StoreMs = 300;               // after the end block; negative: the store never ends
    };
    using Notice = std::function<void(const QString &line)>;

    // The device on its address; its TCP port (0: a free one) and where it sends its broadcasts.
    SimConsoleDevice(std::uint32_t address, std::uint16_t tcpPort, Identity identity, QString storeFolder);
    ~SimConsoleDevice();
    SimConsoleDevice(const SimConsoleDevice &) = delete;
    SimConsoleDevice &operator=(const SimConsoleDevice &) = delete;

    // Before Start.
    void SetFaults(const Faults &faults) { m_faults = faults; }
    void SetNotice(Notice notice) { m_notice = std::move(notice); }
    // Binds both sockets and starts announcing every interval; false when the address or a port
    // cannot be had.
    bool Start(std::uint32_t broadcastTo, std::uint16_t broadcastPort, int intervalMs);
    void Stop();

    std::uint16_t TcpPort() const { return m_tcp.Port(); }
    std::uint8_t DeviceId() const { return m_deviceId.load(); }
    const SimFileStore &Store() const { return m_store; }
    const SimTcpDevice &Link() const { return m_tcp; }

private:
    bool Handle(const SimBlock &request, QList<SimBlock> &replies);
    QByteArray Broadcast() const;
    void Announce();
    void Tell(const QString &line) const;

    const Identity m_identity;
    Faults m_faults;
    Notice m_notice;
    std::atomic<std::uint8_t> m_deviceId;
    SimTcpDevice m_tcp;
    SimUdpDevice m_udp;
    SimFileStore m_store;
    std::uint32_t m_broadcastTo = 0;
    std::uint16_t m_broadcastPort = 0;
    int m_intervalMs = 1000;
    std::thread m_announcer;
    std::mutex m_stopMutex;
    std::condition_variable m_stopped;
    bool m_stop = false;
    bool m_linkDropped = false;
};

} // namespace DevSim
