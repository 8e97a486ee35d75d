#pragma once
// Frames one queued block at a time and waits for the device's receipt.
#include "QuorCANBlock.h"
#include "SerialThread.h"
#include "TQuorSyncObject.h"

#include <deque>
#include <memory>

namespace platform {
class Event;
}

class SerialSenderThread : public SerialThread
{
public:
    using TBlockQueue = std::deque<std::unique_ptr<Kestralib_ns::QuorCANBlock>>;

    SerialSenderThread(int port, TBlockQueue *txQueue, Quorutil_ns::TQuorSyncObject *queueLock);
    ~SerialSenderThread() override;

    // Writes one byte: a frame byte is added to the checksum and escaped when below 0x20; a
    // control byte goes as it is. Answers whether the write succeeded. Any thread.
    virtual bool SendByte(bool control, std::uint8_t byte, std::uint8_t &checksum);
    // True for an ACK within the time, false for a NAK (a NAK wins) or silence.
    virtual bool WaitForReceipt(int ms);
    void ACKReceived();
    void NAKReceived();

    // Set when a block's exchange ended; LastSendOk holds its outcome, Completed counts the blocks
    // whose exchange ended (in the order they were queued).
    platform::Event &DoneEvent() { return *m_doneEvent; }
    bool LastSendOk() const { return m_lastSendOk.load(); }
    std::uint64_t Completed() const { return m_completed.load(); }

private:
    void Execute() override;
    bool WriteRaw(std::uint8_t byte);

    TBlockQueue *m_txQueue;
    Quorutil_ns::TQuorSyncObject *m_queueLock;
    Quorutil_ns::TQuorSyncObject m_writeLock;
    Quorutil_ns::TQuorSyncObject m_receiptLock;
    int m_ackCount = 0;
    int m_nakCount = 0;
    std::unique_ptr<platform::Event> m_receiptEvent;
    std::unique_ptr<platform::Event> m_doneEvent;
    std::atomic<bool> m_lastSendOk{false};
    std::atomic<std::uint64_t> m_completed{0};
};
