#include "TCANMsgBuffer.h"

#include "QuorServerState.h"
#include "ServerTrace.h"

using Kestralib_ns::QuorCANBlock;

TCANMsgBuffer::TCANMsgBuffer(const QString &clientName, uint32_t clientHandle, TTimeout::TickSource ticks)
    : m_clientName(clientName), m_readTimeOut(kReadTimeOutMs, false, ticks), m_clientHandle(clientHandle)
{
}

TCANMsgBuffer::~TCANMsgBuffer()
{
    std::lock_guard guard(m_lock);
    if (m_messages.empty())
        return;
    ServerTrace::Print(0x8003, u"~TCANMsgBuffer::TCANMsgBuffer -> Some(Count: %u) Messages are dropped! Connection(%s)",
                       unsigned(m_messages.size()), m_clientName);
    for (const auto &block : m_messages)
        ServerTrace::Print(0x8003, u"~TCANMsgBuffer::TCANMsgBuffer -> Dropped Msg-ID(0x%08x) Msg-TXT(%s)", block->Id,
                           Kestralib_ns::CANBlock2MsgString(*block));
}

int TCANMsgBuffer::AddNewMessage(const QuorCANBlock &block)
{
    const uint32_t filter = m_filter;
    const uint32_t mask = m_mask;
    if (mask != 0 && (block.Id & mask) != filter) {
        ServerTrace::Print(0x8005, u"TCANMsgBuffer::AddNewMessage  - Message filtered ID(0x%08x) Filter/Mask(0x%08x/0x%08x)",
                           block.Id, filter, mask);
        return 0;
    }
    auto copy = std::make_unique<QuorCANBlock>(block);
    {
        std::lock_guard guard(m_lock);
        m_messages.push_back(std::move(copy));
        if (ServerTrace::WantsLevel(5)) {
            const auto count = unsigned(m_messages.size());
            ServerTrace::Print(0x8005, u"%s  - Message added CMD-ID(0x%08x) Buffer-Siez(%u)",
                               "TCANMsgBuffer::AddNewMessage", block.Id, count);
            if (count > 49 && count % 50 == 0)
                ServerTrace::Print(0x8003, u"%s  - Buffer raising", "TCANMsgBuffer::AddNewMessage");
        }
    }
    // Set after the lock, so the woken reader does not wait for it at once. A read in between may
    // have taken the message already: the event is then set over an empty buffer, which a waiting
    // read takes as a look that found nothing (the next empty read resets it).
    m_event.set();
    return 0;
}

int TCANMsgBuffer::ReadNextMessage(QuorCANBlock &block)
{
    std::lock_guard guard(m_lock);
    m_readTimeOut.Restart();
    int result = qssNoNewMessages;
    if (!m_messages.empty()) {
        block = *m_messages.front();
        m_messages.pop_front();
        result = qssOK;
    }
    if (m_messages.empty())
        m_event.reset();
    return result;
}

int TCANMsgBuffer::SetFilter(uint32_t filter, uint32_t mask)
{
    m_filter = filter;
    m_mask = mask;
    return 0;
}

bool TCANMsgBuffer::SetClientName(const QString &name)
{
    std::lock_guard guard(m_lock);
    if (name == m_clientName)
        return false;
    m_clientName = name;
    return true;
}

QString TCANMsgBuffer::GetClientName() const
{
    std::lock_guard guard(m_lock);
    return m_clientName;
}

size_t TCANMsgBuffer::Count() const
{
    std::lock_guard guard(m_lock);
    return m_messages.size();
}
