/*
 * Plays the device end of a serial line through a pseudo terminal. Start opens the pair and
 * launches one thread, and only that thread reads and writes the master side. Calls from other
 * threads put bytes into m_outbox or copy the records out, both under m_mutex. Received bytes run
 * through m_reader: a frame gets its receipt at once, while rule replies go through the outbox and
 * leave when due.
 */
#include "SimSerialDevice.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace DevSim {

using Clock = std::chrono::steady_clock;

SimSerialDevice::SimSerialDevice() = default;

SimSerialDevice::~SimSerialDevice()
{
    Stop();
}

bool SimSerialDevice::Start()
{
    char name[256] = {};
    termios raw{};
    // Raw mode, so that the terminal layer neither echoes the binary frames nor translates bytes
    // such as 0x0D in them.
    cfmakeraw(&raw);
    if (::openpty(&m_master, &m_slaveKeep, name, &raw, nullptr) != 0)
        return false;
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slaveKeep, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_master, F_SETFL, O_NONBLOCK);
    m_slavePath = QString::fromLocal8Bit(name);
    // Started last, because Run uses m_master without a lock.
    m_thread = std::thread([this] { Run(); });
    return true;
}

// Joins before closing, so that Run never polls a closed descriptor. The descriptors go back to
// -1, which lets the destructor call this again after an explicit Stop.
void SimSerialDevice::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    for (int *fd : {&m_master, &m_slaveKeep}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void SimSerialDevice::AddRule(const SimRule &rule)
{
    std::lock_guard lock(m_mutex);
    m_rules.push_back(rule);
}

void SimSerialDevice::Send(const SimBlock &block, bool badChecksum)
{
    std::optional<std::uint8_t> forced;
    // The checksum is taken over length, id and data, then XORed with 0x5A. As that is not 0 the
    // result differs from the computed one: 0x3C becomes 0x66.
    if (badChecksum) {
        QByteArray plain;
        plain.append(char(block.Length));
        // Top byte first: 0x99000001 is appended as 99 00 00 01.
        for (int s = 24; s >= 0; s -= 8)
            plain.append(char(block.Id >> s));
        plain.append(block.Data.left(block.Length));
        forced = std::uint8_t(wire::SerialChecksum(plain) ^ 0x5A);
    }
    SendRaw(wire::EncodeSerial(block, forced));
}

// Due at once, but sent in queue order: Run looks only at the front of the outbox.
void SimSerialDevice::SendRaw(const QByteArray &bytes)
{
    std::lock_guard lock(m_mutex);
    m_outbox.emplace_back(Clock::now(), bytes);
}

QList<SimSerialDevice::Frame> SimSerialDevice::Frames() const
{
    std::lock_guard lock(m_mutex);
    return m_frames;
}

QByteArray SimSerialDevice::RawReceived() const
{
    std::lock_guard lock(m_mutex);
    return m_raw;
}

bool SimSerialDevice::WaitFrames(int count, int timeoutMs) const
{
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end && Frames().size() < count)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Asked once more after the deadline, so a frame that came during the last sleep still counts;
    // a timeout of 0 is a single test.
    return Frames().size() >= count;
}

bool SimSerialDevice::WaitReceipts(int count, int timeoutMs) const
{
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end && Acks() + Naks() < count)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return Acks() + Naks() >= count;
}

void SimSerialDevice::Write(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    // The master is non-blocking, so a write may take a part or nothing. The 1000 tries bound the
    // wait to about a second when the host does not read, which keeps the join in Stop from
    // hanging.
    for (int guard = 0; left > 0 && guard < 1000; ++guard) {
        const ssize_t n = ::write(m_master, p, std::size_t(left));
        if (n > 0) {
            p += n;
            left -= n;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

void SimSerialDevice::Run()
{
    const auto end = Clock::now() + std::chrono::milliseconds(kLifetimeMs);
    while (!m_stop && Clock::now() < end) {
        pollfd p{m_master, POLLIN, 0};
        ::poll(&p, 1, 5);
        char buffer[1024];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            const QByteArray bytes(buffer, int(n));
            QList<wire::SerialReader::Event> events;
            {
                std::lock_guard lock(m_mutex);
                m_raw.append(bytes);
                events = m_reader.Feed(bytes);
            }
            // Handled after the lock is released, since Write may sleep and would hold up callers
            // of Frames or Send.
            for (const auto &e : events) {
                if (e.What == wire::SerialReader::Event::Ack) {
                    ++m_acks;
                    continue;
                }
                if (e.What == wire::SerialReader::Event::Nak) {
                    ++m_naks;
                    continue;
                }
                // Read once, so that both tests below judge by the same setting even if it is
                // changed meanwhile. Silent matches neither and writes nothing.
                const Receipt r = m_receipt;
                if (r == Receipt::Ack || (r == Receipt::ByChecksum && e.ChecksumOk))
                    Write(QByteArray(1, char(wire::kAck)));
                else if (r == Receipt::Nak || r == Receipt::ByChecksum)
                    Write(QByteArray(1, char(wire::kNak)));
                // The receipt is written before the frame is recorded: once WaitFrames sees a
                // frame, its receipt has been dealt with.
                std::lock_guard lock(m_mutex);
                m_frames.append({e.Block, e.ChecksumOk});
                for (SimRule &rule : m_rules) {
                    if (!rule.Matches(e.Block))
                        continue;
                    // A rule with Times 2 applies twice, then stops matching and lets a later rule
                    // have the block; -1 is not counted down.
                    if (rule.Times > 0)
                        --rule.Times;
                    if (rule.Do == SimRule::Reply)
                        for (const SimBlock &reply : rule.Replies)
                            m_outbox.emplace_back(Clock::now() + std::chrono::milliseconds(rule.DelayMs),
                                                  wire::EncodeSerial(reply));
                    // The first match decides, also when its action queues nothing.
                    break;
                }
            }
        }
        // At most 256 entries per pass, so that a busy outbox cannot keep the thread from reading.
        for (int guard = 0; guard < 256; ++guard) {
            QByteArray out;
            {
                std::lock_guard lock(m_mutex);
                if (m_outbox.empty() || m_outbox.front().first > Clock::now())
                    break;
                out = m_outbox.front().second;
                m_outbox.pop_front();
            }
            Write(out);
        }
    }
}

} // namespace DevSim
