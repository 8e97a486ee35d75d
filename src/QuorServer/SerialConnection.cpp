#include "SerialConnection.h"

#include "Event.h"
#include "NetLog.h"
#include "QuorServerState.h"
#include "Registry.h"
#include "SerialFraming.h"
#include "SerialReaderThread.h"
#include "SerialSenderThread.h"
#include "TBAutoLock.h"
#include "TQuorFI.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

using Quorutil_ns::TBAutoLock;
using namespace Quornetlib_ns;

SerialConnection::SerialConnection(int portNumber, const QString &devicePath) : m_portNumber(portNumber)
{
    Quorinfo_ns::TQuorFI fi(u"SerialConnection::SerialConnection");
    m_openState = qssOK;
    ProtocolVersion = kProtocolV5;
    if (!OpenPort(devicePath.isEmpty() ? DevicePath(portNumber) : devicePath)) {
        m_openState = qssInitializationFailed;
        return;
    }
    m_reader = std::make_unique<SerialReaderThread>(m_port, &m_rxQueue, &m_queueLock);
    m_sender = std::make_unique<SerialSenderThread>(m_port, &m_txQueue, &m_queueLock);
    SerialSenderThread *sender = m_sender.get();
    m_reader->SetCallbacks([sender] { sender->ACKReceived(); }, [sender] { sender->NAKReceived(); },
                           [sender](bool control, std::uint8_t byte, std::uint8_t &checksum) {
                               return sender->SendByte(control, byte, checksum);
                           });
    m_reader->SetOnBlock([this] { NotifyReceived(); });
}

SerialConnection::~SerialConnection()
{
    Quorinfo_ns::TQuorFI fi(u"~SerialConnection::SerialConnection");
    // Both threads stop before either object goes: the reader answers frames through the sender.
    if (m_reader)
        m_reader->Stop();
    if (m_sender)
        m_sender->Stop();
    m_sender.reset();
    m_reader.reset();
    {
        TBAutoLock lock(&m_queueLock, true, QUOR_LOCK_SITE("SerialConnection::~SerialConnection"));
        m_rxQueue.clear();
        m_txQueue.clear();
    }
    if (m_port >= 0)
        ::close(m_port);
}

const QString SerialConnection::kPortsKey = QStringLiteral("\\Software\\Quor\\SERVER\\SerialPorts");

QString SerialConnection::DefaultDevicePath(int portNumber)
{
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

QString SerialConnection::DevicePath(int portNumber)
{
    const QString name = QStringLiteral("COM%1").arg(portNumber);
    try {
        platform::Registry reg(platform::Registry::Hive::CurrentUser, platform::Registry::Access::Read);
        if (reg.openKey(kPortsKey, false) && reg.valueType(name) == platform::Registry::ValueType::String) {
            const QString path = reg.readString(name).trimmed();
            if (!path.isEmpty())
                return path;
        }
    } catch (const platform::RegistryError &) {
        // An unreadable setting leaves the default.
    }
    return DefaultDevicePath(portNumber);
}

bool SerialConnection::OpenPort(const QString &path)
{
    m_port = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_port < 0) {
        netlog::LogSystemError(nmError, QStringLiteral("SerialConnection: open %1").arg(path), errno);
        return false;
    }
    // Not shared with other programs while we hold it.
    termios t{};
    if (::ioctl(m_port, TIOCEXCL) != 0 || ::tcgetattr(m_port, &t) != 0) {
        netlog::LogSystemError(nmError, QStringLiteral("SerialConnection: configure %1").arg(path), errno);
        ::close(m_port);
        m_port = -1;
        return false;
    }
    // 38400 baud, 8 data bits, no parity, one stop bit, binary, no flow control of any kind, no
    // character replacement; reads return at once with what has arrived.
    ::cfmakeraw(&t);
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY | INPCK | IGNPAR | PARMRK);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::cfsetispeed(&t, B38400) != 0 || ::cfsetospeed(&t, B38400) != 0 || ::tcsetattr(m_port, TCSANOW, &t) != 0) {
        netlog::LogSystemError(nmError, QStringLiteral("SerialConnection: settings %1").arg(path), errno);
        ::close(m_port);
        m_port = -1;
        return false;
    }
    ::tcflush(m_port, TCIOFLUSH);
    return true;
}

void SerialConnection::SetOnReceived(TOnReceived callback)
{
    QuorConnection::SetOnReceived(std::move(callback));
}

int SerialConnection::SendBlock(Kestralib_ns::QuorCANBlock &block)
{
    Quorinfo_ns::TQuorFI fi(u"SerialConnection::SendBlock");
    if (!m_sender)
        return qssGeneralFailure;
    std::lock_guard serialise(m_sendMutex);
    const std::uint64_t mine = ++m_queued;
    const Kestralib_ns::QuorCANBlock *queued = nullptr;
    {
        TBAutoLock lock(&m_queueLock, true, QUOR_LOCK_SITE("SerialConnection::SendBlock"));
        m_txQueue.push_back(std::make_unique<Kestralib_ns::QuorCANBlock>(block));
        queued = m_txQueue.back().get();
    }
    // The sender ends every exchange within the receipt wait; the limit only guards a stuck line.
    // A block of an earlier caller that gave up may still be on its way: only the end of this
    // caller's own block counts.
    const auto deadline = std::chrono::steady_clock::now() + m_sendLimit;
    while (m_sender->Completed() < mine) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !m_sender->DoneEvent().wait(left)) {
            // Not taken yet: it goes unsent rather than late, and is no longer counted.
            TBAutoLock lock(&m_queueLock, true, QUOR_LOCK_SITE("SerialConnection::SendBlock"));
            if (!m_txQueue.empty() && m_txQueue.back().get() == queued) {
                m_txQueue.pop_back();
                --m_queued;
            }
            return qssGeneralFailure;
        }
        m_sender->DoneEvent().reset();
    }
    return m_sender->LastSendOk() ? qssOK : qssGeneralFailure;
}

int SerialConnection::ReadBlock(Kestralib_ns::QuorCANBlock &block)
{
    Quorinfo_ns::TQuorFI fi(u"SerialConnection::ReadBlock");
    TBAutoLock lock(&m_queueLock, true, QUOR_LOCK_SITE("SerialConnection::ReadBlock"));
    if (m_rxQueue.empty())
        return qssNoNewMessages;
    block = *m_rxQueue.front();
    m_rxQueue.pop_front();
    return qssOK;
}

QString SerialConnection::GetConnectionInfo()
{
    return platform::WideFormat::sprintf(u"COM-%i, state(%s)", m_portNumber, QuorServerStateText(m_openState));
}
