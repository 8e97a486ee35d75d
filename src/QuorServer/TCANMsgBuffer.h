#pragma once
// The mailbox of one client handle inside a device pool: the receiving thread
// appends every block that passes the client's id filter, automation threads
// take them out in arrival order, and an event tells a reader that blocks wait.
//
// Threads: AddNewMessage on the thread that delivers received blocks (with the
// pool's lock held), ReadNextMessage on automation threads; both take the
// buffer's lock, always after the pool's. Filter and Mask are atomic words.

#include "QuorCANBlock.h"

#include "Event.h"
#include "TTimeout.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

class TCANMsgBuffer
{
public:
    // A client that has not tried to read for this long counts as gone.
    static constexpr int32_t kReadTimeOutMs = 600000;

    TCANMsgBuffer(const QString &clientName, uint32_t clientHandle,
                  TTimeout::TickSource ticks = TTimeout::SystemTicks);
    ~TCANMsgBuffer();
    TCANMsgBuffer(const TCANMsgBuffer &) = delete;
    TCANMsgBuffer &operator=(const TCANMsgBuffer &) = delete;

    // Queues a copy of the block when it passes the filter; always 0.
    int AddNewMessage(const Kestralib_ns::QuorCANBlock &block);
    // 0 with the oldest block copied out, or qssNoNewMessages.
    int ReadNextMessage(Kestralib_ns::QuorCANBlock &block);
    // A block passes when mask is 0 or (id AND mask) equals filter; always 0.
    int SetFilter(uint32_t filter, uint32_t mask);
    bool SetClientName(const QString &name);
    QString GetClientName() const;
    // Restarted by every read attempt; the pool tests whether it has expired.
    TTimeout &GetReadTimeOut() { return m_readTimeOut; }
    // Manual-reset: set while the queue holds blocks.
    platform::Event &GetEvent() { return m_event; }

    uint32_t GetFilter() const { return m_filter; }
    uint32_t GetMask() const { return m_mask; }
    uint32_t GetClientHandle() const { return m_clientHandle; }
    size_t Count() const;

private:
    mutable std::recursive_mutex m_lock;
    std::list<std::unique_ptr<Kestralib_ns::QuorCANBlock>> m_messages;
    QString m_clientName;
    TTimeout m_readTimeOut;
    std::atomic<uint32_t> m_filter{0xFFFFFFFF};
    std::atomic<uint32_t> m_mask{0};
    const uint32_t m_clientHandle;
    platform::Event m_event{platform::Event::Reset::Manual, false};
};
