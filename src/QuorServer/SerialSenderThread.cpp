#include "SerialSenderThread.h"

#include "Event.h"
#include "SerialFraming.h"
#include "TBAutoLock.h"
#include "ThreadName.h"

#include <chrono>
#include <termios.h>
#include <unistd.h>

using Quorutil_ns::TBAutoLock;
using namespace SerialFraming;

SerialSenderThread::SerialSenderThread(int port, TBlockQueue *txQueue, Quorutil_ns::TQuorSyncObject *queueLock)
    : SerialThread(port), m_txQueue(txQueue), m_queueLock(queueLock),
      m_receiptEvent(std::make_unique<platform::Event>(platform::Event::Reset::Manual)),
      m_doneEvent(std::make_unique<platform::Event>(platform::Event::Reset::Manual))
{
    Start();
}

SerialSenderThread::~SerialSenderThread()
{
    Stop();
}

bool SerialSenderThread::WriteRaw(std::uint8_t byte)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const ssize_t n = ::write(Port, &byte, 1);
        if (n == 1)
            return true;
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            // Clears the line's error state; the frame goes on and normally ends without receipt.
            ::tcflush(Port, TCOFLUSH);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

bool SerialSenderThread::SendByte(bool control, std::uint8_t byte, std::uint8_t &checksum)
{
    TBAutoLock lock(&m_writeLock, true, QUOR_LOCK_SITE("SerialSenderThread::SendByte"));
    if (control)
        return WriteRaw(byte);
    checksum = AddToChecksum(checksum, byte);
    if (byte < kEscapeOffset) {
        const bool first = WriteRaw(kEscape);
        return WriteRaw(std::uint8_t(byte + kEscapeOffset)) && first;
    }
    return WriteRaw(byte);
}

bool SerialSenderThread::WaitForReceipt(int ms)
{
    if (!m_receiptEvent->wait(std::chrono::milliseconds(ms)))
        return false;
    TBAutoLock lock(&m_receiptLock, true, QUOR_LOCK_SITE("SerialSenderThread::WaitForReceipt"));
    bool result = false;
    if (m_ackCount > 0)
        result = true;
    if (m_nakCount > 0)
        result = false;
    m_ackCount = 0;
    m_nakCount = 0;
    m_receiptEvent->reset();
    return result;
}

void SerialSenderThread::ACKReceived()
{
    TBAutoLock lock(&m_receiptLock, true, QUOR_LOCK_SITE("SerialSenderThread::ACKReceived"));
    ++m_ackCount;
    m_receiptEvent->set();
}

void SerialSenderThread::NAKReceived()
{
    TBAutoLock lock(&m_receiptLock, true, QUOR_LOCK_SITE("SerialSenderThread::NAKReceived"));
    ++m_nakCount;
    m_receiptEvent->set();
}

void SerialSenderThread::Execute()
{
    platform::ThreadName::set(QStringLiteral("QUOR_SERIAL_TX"));
    while (!Stopped()) {
        std::unique_ptr<Kestralib_ns::QuorCANBlock> block;
        {
            TBAutoLock lock(m_queueLock, true, QUOR_LOCK_SITE("SerialSenderThread::Execute"));
            if (!m_txQueue->empty()) {
                block = std::move(m_txQueue->front());
                m_txQueue->pop_front();
            }
        }
        if (!block) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            continue;
        }
        m_lastSendOk = false;
        std::uint8_t checksum = 0;
        SendByte(true, kStart, checksum);
        SendByte(false, block->Length, checksum);
        for (int shift = 24; shift >= 0; shift -= 8)
            SendByte(false, std::uint8_t(block->Id >> shift), checksum);
        for (int i = 0; i < block->Length; ++i)
            SendByte(false, block->Data[i], checksum);
        std::uint8_t ignored = checksum;
        SendByte(false, checksum, ignored);
        {
            TBAutoLock lock(&m_receiptLock, true, QUOR_LOCK_SITE("SerialSenderThread::Execute"));
            m_ackCount = 0;
            m_nakCount = 0;
            m_receiptEvent->reset();
        }
        SendByte(true, kEnd, checksum);
        m_lastSendOk = WaitForReceipt(kReceiptWaitMs);
        block.reset();
        ++m_completed;
        m_doneEvent->set();
    }
}
