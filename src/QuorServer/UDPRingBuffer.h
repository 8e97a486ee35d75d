#pragma once
// The server's receiver of the devices' UDP traffic: datagrams of the older
// generation that are not device broadcasts go into a ring of 2000 records
// from which every client reads at its own pace. A client that falls more
// than 2000 records behind is told of the overrun once and goes on from the
// oldest record still held.
//
// Threads: datagrams arrive on the socket's processing thread; status and
// reads come from automation threads. The ring lock guards the ring, its
// write index and the read positions; reads hand out copies.
#include "UDPMsg.h"

#include <QDateTime>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

class UDPRingBuffer
{
public:
    static constexpr std::uint32_t kRingSize = 2000;
    static constexpr std::uint16_t kPort = 2009;

    UDPRingBuffer();
    UDPRingBuffer(const UDPRingBuffer &) = delete;
    UDPRingBuffer &operator=(const UDPRingBuffer &) = delete;

    // One datagram as received (big-endian fields); address and port in host order.
    void UDPDataReceivedV5(const std::uint8_t *data, std::size_t size, std::uint32_t port, std::uint32_t address);
    // Stores a record whose data are already in host order (device broadcasts excepted).
    bool ProcessReceivedBlockV5(Kestralib_ns::TUDPMsg record);

    // 0 unread records, 7 none, 1 more than the ring holds arrived since the last read.
    int GetStatusV5(std::uint32_t client);
    // 0 with the client's next record, or 7 with the record untouched.
    int ReadNextMessageV5(std::uint32_t client, Kestralib_ns::TUDPMsg &record);
    void RemoveBufferPointers(std::uint32_t client);
    void CleanupClient(std::uint32_t client) { RemoveBufferPointers(client); }

    // Datagrams from the address since the previous call.
    std::uint32_t GetBCCount(std::uint32_t address);
    QDateTime GetLastReceiveTime();
    std::uint64_t TotalV5() const { return m_totalV5.load(); }

private:
    int StatusLocked(std::uint32_t client);

    std::mutex m_ringLock;
    std::array<Kestralib_ns::TUDPMsg, kRingSize> m_ringV5{};
    std::uint32_t m_writeV5 = 0xFFFFFFFF;
    std::map<std::uint32_t, std::uint32_t> m_positionsV5;
    std::atomic<std::uint64_t> m_totalV5{0};

    std::mutex m_counterLock;
    std::map<std::uint32_t, std::uint32_t> m_counters;
    QDateTime m_lastReceive;
};
