/*
 * Joins a TCP link, a UDP sender and a file store into one simulated console. Start wires the
 * store's callbacks, opens the sockets and launches a thread that repeats the broadcast. Blocks
 * from the link go to Handle, which answers the identification requests itself and offers the rest
 * to the store. The device number joins both paths: an accepted configuration changes it and the
 * next broadcast carries it, so it is atomic. Stop ends the announcing thread before it stops the
 * sockets.
 */
#include "SimConsoleDevice.h"

#include "SimConfigCheck.h"

#include <chrono>

namespace DevSim {

namespace {

// Gives the low bytes of v, highest first: Be(733, 2) yields 02 DD.
QByteArray Be(std::uint32_t v, int bytes)
{
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char(v >> (8 * i)));
    return out;
}

// Packs the first four characters, the first in the top byte: "SIM1" gives 0x53494D31. Shorter
// text is filled with zero bytes, so "AB" gives 0x41420000.
std::uint32_t ProjectCode(const QByteArray &text)
{
    std::uint32_t code = 0;
    for (int i = 0; i < 4; ++i)
        code = code << 8 | (i < text.size() ? quint8(text[i]) : 0u);
    return code;
}

SimBlock Answer(std::uint32_t id, const QByteArray &data, const SimBlock &request)
{
    SimBlock b = SimBlock::Make(id, data);
    b.Handle = request.Handle;
    return b;
}

} // namespace

SimConsoleDevice::SimConsoleDevice(std::uint32_t address, std::uint16_t tcpPort, Identity identity, QString storeFolder)
    : m_identity(std::move(identity)), m_deviceId(m_identity.DeviceId), m_tcp(Generation::V6, address, tcpPort),
      m_udp(address), m_store(std::move(storeFolder))
{
}

SimConsoleDevice::~SimConsoleDevice()
{
    Stop();
}

bool SimConsoleDevice::Start(std::uint32_t broadcastTo, std::uint16_t broadcastPort, int intervalMs)
{
    m_broadcastTo = broadcastTo;
    m_broadcastPort = broadcastPort;
    m_intervalMs = intervalMs;
    m_store.SetNotice(m_notice);
    m_store.SetStoreMs(m_faults.StoreMs);
    m_store.SetLater([this](const SimBlock &block, int delayMs) { m_tcp.Send(block, delayMs); });
    // Runs inside the store's Take while its mutex is held, so it must not call File or
    // DataBlocksOfTransfer, which lock the same mutex.
    m_store.SetCheck([this](const QByteArray &name, const QByteArray &content) -> SimFileStore::Verdict {
        if (name != "#Config")
            return {};
        if (m_faults.RefuseConfigurations)
            return {SimFileStore::kRefused, "The device refuses the configuration and keeps the one it had"};
        const SimConfigCheck::Result check = SimConfigCheck::Check(content);
        if (!check.Valid)
            return {SimFileStore::kRefused, check.Text + "; the device keeps the configuration it had"};
        if (check.DeviceId)
            m_deviceId = std::uint8_t(*check.DeviceId);
        return {0, check.Text};
    });
    m_tcp.SetLifetime(0);
    m_tcp.SetHandler([this](const SimBlock &request, QList<SimBlock> &replies) { return Handle(request, replies); });
    if (!m_tcp.Start() || !m_udp.Start())
        return false;
    // Started last, because the thread sends through the UDP socket at once.
    m_announcer = std::thread([this] { Announce(); });
    return true;
}

void SimConsoleDevice::Stop()
{
    {
        // The flag changes under the mutex so that the announcer cannot miss the wake-up between
        // testing it and going to sleep.
        std::lock_guard lock(m_stopMutex);
        m_stop = true;
    }
    m_stopped.notify_all();
    // Not joinable when Start failed early or when the destructor calls Stop a second time.
    if (m_announcer.joinable())
        m_announcer.join();
    m_tcp.Stop();
    m_udp.Stop();
}

QByteArray SimConsoleDevice::Broadcast() const
{
    SimDeviceRecord record;
    record.Serial = m_identity.Serial;
    record.DeviceId = m_deviceId.load();
    record.Project = ProjectCode(m_identity.Project);
    record.HardwareName = m_identity.HardwareName;
    record.DeviceName = m_identity.DeviceName;
    record.Firmware = m_identity.Firmware;
    record.Type = m_identity.Type;
    return wire::EncodeDeviceBroadcastV6(record);
}

void SimConsoleDevice::Announce()
{
    std::unique_lock lock(m_stopMutex);
    while (!m_stop) {
        // Released while sending, so Stop need not wait for the send to set its flag.
        lock.unlock();
        m_udp.SendTo(Broadcast(), m_broadcastTo, m_broadcastPort);
        lock.lock();
        m_stopped.wait_for(lock, std::chrono::milliseconds(m_intervalMs), [this] { return m_stop; });
    }
}

bool SimConsoleDevice::Handle(const SimBlock &request, QList<SimBlock> &replies)
{
    switch (request.Id) {
    case kInfo:
        // Controller type, firmware word, a further word; no resource container version.
        replies << Answer(kInfo, Be(m_identity.Controller, 2) + Be(m_identity.Firmware, 4) + Be(0, 4), request);
        return true;
    case kDate:
        replies << Answer(kDateAnswer, {}, request);
        return true;
    case kRecord:
        replies << Answer(kRecord, Broadcast(), request);
        return true;
    default:
        break;
    }
    // The store has not counted this block yet, hence the + 1: with a limit of 3, two blocks are
    // stored and the third cuts the link unstored.
    if (request.Id == SimFileStore::kData && m_faults.DropLinkAfterDataBlocks > 0 && !m_linkDropped &&
        m_store.DataBlocksOfTransfer() + 1 >= m_faults.DropLinkAfterDataBlocks) {
        // Once: the link goes down in the middle of the file, as a pulled cable takes it.
        m_linkDropped = true;
        Tell(QStringLiteral("link: dropped after %1 data blocks").arg(m_faults.DropLinkAfterDataBlocks));
        m_tcp.CloseClient();
        return true;
    }
    if (m_store.Take(request, replies))
        return true;
    Tell(QStringLiteral("link: block 0x%1 not answered").arg(request.Id, 8, 16, QChar(u'0')));
    return true;
}

void SimConsoleDevice::Tell(const QString &line) const
{
    if (m_notice)
        m_notice(line);
}

} // namespace DevSim
