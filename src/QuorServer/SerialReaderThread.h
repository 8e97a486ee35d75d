#pragma once
// Unframes what the device sends: answers every frame with ACK (checksum
// right) or NAK, queues the good ones for the pool and passes the device's
// receipts to the sender.
#include "QuorCANBlock.h"
#include "SerialThread.h"
#include "TQuorSyncObject.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class SerialReaderThread : public SerialThread
{
public:
    using TBlockQueue = std::deque<std::unique_ptr<Kestralib_ns::QuorCANBlock>>;

    SerialReaderThread(int port, TBlockQueue *rxQueue, Quorutil_ns::TQuorSyncObject *queueLock);
    ~SerialReaderThread() override;

    // Set before the thread sees bytes, or later under the callback lock.
    void SetCallbacks(std::function<void()> onAck, std::function<void()> onNak,
                      std::function<bool(bool, std::uint8_t, std::uint8_t &)> sendControl);
    void SetOnBlock(std::function<void()> onBlock);

    // Feeds received bytes through the unframing (the thread's loop does this with what it reads).
    void Feed(const std::uint8_t *bytes, int count);

private:
    void Execute() override;
    void FrameEnded();

    TBlockQueue *m_rxQueue;
    Quorutil_ns::TQuorSyncObject *m_queueLock;
    std::mutex m_callbackMutex;
    std::function<void()> m_onAck;
    std::function<void()> m_onNak;
    std::function<void()> m_onBlock;
    std::function<bool(bool, std::uint8_t, std::uint8_t &)> m_sendControl;

    // Unframing state, kept across reads.
    std::uint8_t m_record[Kestralib_ns::kCANBlockSize] = {};
    int m_writeIndex = 0;
    int m_frameBytes = 0; // frame bytes seen since the start byte
    bool m_inFrame = false;
    std::uint8_t m_checksum = 0;
    std::uint8_t m_checksumBeforeLast = 0;
    std::uint8_t m_lastByte = 0;
    bool m_escape = false;
};
