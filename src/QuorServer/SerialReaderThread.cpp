#include "SerialReaderThread.h"

#include "NetLog.h"
#include "SerialFraming.h"
#include "TBAutoLock.h"
#include "ThreadName.h"

#include <QtEndian>

#include <chrono>
#include <cstring>
#include <unistd.h>

using Quorutil_ns::TBAutoLock;
using namespace SerialFraming;

SerialReaderThread::SerialReaderThread(int port, TBlockQueue *rxQueue, Quorutil_ns::TQuorSyncObject *queueLock)
    : SerialThread(port), m_rxQueue(rxQueue), m_queueLock(queueLock)
{
    Start();
}

SerialReaderThread::~SerialReaderThread()
{
    Stop();
}

void SerialReaderThread::SetCallbacks(std::function<void()> onAck, std::function<void()> onNak,
                                      std::function<bool(bool, std::uint8_t, std::uint8_t &)> sendControl)
{
    std::lock_guard lock(m_callbackMutex);
    m_onAck = std::move(onAck);
    m_onNak = std::move(onNak);
    m_sendControl = std::move(sendControl);
}

void SerialReaderThread::SetOnBlock(std::function<void()> onBlock)
{
    std::lock_guard lock(m_callbackMutex);
    m_onBlock = std::move(onBlock);
}

void SerialReaderThread::Execute()
{
    platform::ThreadName::set(QStringLiteral("QUOR_SERIAL_RX"));
    std::uint8_t buffer[kReadChunk];
    while (!Stopped()) {
        const ssize_t n = ::read(Port, buffer, sizeof buffer);
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            continue;
        }
        Feed(buffer, int(n));
    }
}

void SerialReaderThread::Feed(const std::uint8_t *bytes, int count)
{
    for (int i = 0; i < count; ++i) {
        std::uint8_t b = bytes[i];
        if (b == kStart) {
            m_writeIndex = 0;
            m_frameBytes = 0;
            m_checksum = 0;
            m_inFrame = true;
            m_escape = false;
        } else if (b == kNak || b == kAck) {
            std::function<void()> call;
            {
                std::lock_guard lock(m_callbackMutex);
                call = b == kAck ? m_onAck : m_onNak;
            }
            if (call)
                call();
        } else if (b == kEscape) {
            m_escape = true;
        } else if (b == kEnd) {
            FrameEnded();
        } else {
            if (m_escape) {
                b = std::uint8_t(b - kEscapeOffset);
                m_escape = false;
            }
            if (m_writeIndex < int(Kestralib_ns::kCANBlockSize)) {
                m_record[m_writeIndex] = b;
                // The transfer handle (record byte 1) is not on the line.
                m_writeIndex += m_writeIndex == 0 ? 2 : 1;
            }
            ++m_frameBytes;
            m_checksumBeforeLast = m_checksum;
            m_checksum = AddToChecksum(m_checksum, b);
        }
        m_lastByte = b;
    }
}

void SerialReaderThread::FrameEnded()
{
    // A frame is good when its byte count matches its length byte (length, id, data, checksum)
    // and the checksum matches; anything else is refused and not queued.
    const bool complete = m_inFrame && m_frameBytes >= 6 && m_frameBytes == 1 + 4 + m_record[0] + 1;
    const bool good = complete && m_checksumBeforeLast == m_lastByte;
    m_inFrame = false;
    std::function<bool(bool, std::uint8_t, std::uint8_t &)> sendControl;
    std::function<void()> onBlock;
    {
        std::lock_guard lock(m_callbackMutex);
        sendControl = m_sendControl;
        onBlock = m_onBlock;
    }
    std::uint8_t unused = 0;
    if (sendControl)
        sendControl(true, good ? kAck : kNak, unused);
    if (!good) {
        Quornetlib_ns::netlog::Log(Quornetlib_ns::nmWarning, u"SerialReaderThread - frame refused, %i bytes, checksum %s",
                                   m_frameBytes, complete ? QStringLiteral("wrong") : QStringLiteral("not checked"));
        std::memset(m_record, 0, sizeof m_record);
        return;
    }
    auto block = std::make_unique<Kestralib_ns::QuorCANBlock>();
    block->Length = m_record[0];
    block->Handle = 0;
    block->Id = qFromBigEndian<std::uint32_t>(m_record + 2);
    std::memcpy(block->Data, m_record + 6, block->Length);
    std::memset(m_record, 0, sizeof m_record);
    {
        TBAutoLock lock(m_queueLock, true, QUOR_LOCK_SITE("SerialReaderThread::FrameEnded"));
        m_rxQueue->push_back(std::move(block));
    }
    if (onBlock)
        onBlock();
}
