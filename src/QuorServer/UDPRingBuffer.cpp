#include "UDPRingBuffer.h"

#include "QuorServerState.h"
#include <utility>

#include <algorithm>
#include <cstring>

using Kestralib_ns::TUDPMsg;

UDPRingBuffer::UDPRingBuffer() = default;

void UDPRingBuffer::UDPDataReceivedV5(const std::uint8_t *data, std::size_t size, std::uint32_t port,
                                      std::uint32_t address)
{
    {
        std::lock_guard lock(m_counterLock);
        ++m_counters[address];
        m_lastReceive = QDateTime::currentDateTime();
    }
    if (size < 4)
        return;
    const std::uint32_t udpId = std::uint32_t(data[0]) << 24 | std::uint32_t(data[1]) << 16 |
                                std::uint32_t(data[2]) << 8 | data[3];
    // The newer generation's messages are not kept in this ring.
    if ((udpId & 0xFE000000) == 0xFE000000)
        return;
    TUDPMsg record{};
    record.SenderIP = address;
    record.SenderPort = port;
    record.DataLen = std::uint32_t(std::min(size, Kestralib_ns::kUDPMsgDataSize));
    std::memcpy(record.Data, data, record.DataLen);
    Kestralib_ns::SwapUDPDataV5(record.Data);
    ProcessReceivedBlockV5(record);
}

bool UDPRingBuffer::ProcessReceivedBlockV5(TUDPMsg record)
{
    std::uint32_t id;
    std::memcpy(&id, record.Data, 4);
    if (id == Kestralib_ns::kV5DeviceInfoId)
    {
        // A device announcing itself goes to the device list, never into the ring.
        return false;
    }
    std::lock_guard lock(m_ringLock);
    ++m_writeV5;
    ++m_totalV5;
    m_ringV5[m_writeV5 % kRingSize] = record;
    return true;
}

int UDPRingBuffer::StatusLocked(std::uint32_t client)
{
    // A new client starts at the present: it sees only what arrives after its first call.
    const auto [it, added] = m_positionsV5.try_emplace(client, m_writeV5);
    if (it->second == m_writeV5)
        return qssNoNewMessages;
    if (std::uint32_t(m_writeV5 - it->second) > kRingSize)
        return qssBufferOverrun;
    return qssOK;
}

int UDPRingBuffer::GetStatusV5(std::uint32_t client)
{
    std::lock_guard lock(m_ringLock);
    return StatusLocked(client);
}

int UDPRingBuffer::ReadNextMessageV5(std::uint32_t client, TUDPMsg &record)
{
    std::lock_guard lock(m_ringLock);
    const int status = StatusLocked(client);
    if (status == qssNoNewMessages)
        return status;
    std::uint32_t &position = m_positionsV5[client];
    if (status == qssBufferOverrun)
        position = m_writeV5 - (kRingSize - 1);
    else
        ++position;
    record = m_ringV5[position % kRingSize];
    return qssOK;
}

void UDPRingBuffer::RemoveBufferPointers(std::uint32_t client)
{
    std::lock_guard lock(m_ringLock);
    m_positionsV5.erase(client);
}

std::uint32_t UDPRingBuffer::GetBCCount(std::uint32_t address)
{
    std::lock_guard lock(m_counterLock);
    auto it = m_counters.find(address);
    if (it == m_counters.end())
        return 0;
    return std::exchange(it->second, 0);
}

QDateTime UDPRingBuffer::GetLastReceiveTime()
{
    std::lock_guard lock(m_counterLock);
    return m_lastReceive;
}
