#pragma once
// Stands in for the broadcasts of a device that the server reaches over TCP
// only: as long as no real broadcast of the device is listed, it asks the
// device over its pool's link for what a broadcast would carry and lists a
// broadcast of the server's making (V6: sender port 0xFFFF; V5: flags bit 0),
// which never ages out. Once a real broadcast is listed it stands down.
//
// Threads: the main thread only (once a second); the ring buffer and the
// pool take their own locks inside the calls.
#include "QuorCANBlock.h"
#include "TTimeout.h"
#include "UDPMsg.h"

#include <array>
#include <cstdint>
#include <vector>

class QuorPool;
class UDPRingBuffer;

class QuorVirtualBC
{
public:
    static constexpr std::int32_t kSerialRequestMs = 5000;
    static constexpr std::int32_t kRequestMs = 500;
    static constexpr std::int32_t kRequestFailedMs = 10000;
    static constexpr std::uint32_t kStaleMs = 2500;
    static constexpr std::size_t kMaxModules = 32;
    static constexpr std::uint32_t kFirmwareIdentity2 = 0x05140000;

    QuorVirtualBC(QuorPool *pool, std::uint32_t randomMAC, TTimeout::TickSource ticks);
    ~QuorVirtualBC();
    QuorVirtualBC(const QuorVirtualBC &) = delete;
    QuorVirtualBC &operator=(const QuorVirtualBC &) = delete;

    // One pass, once a second.
    void Refresh();
    // Reads the pool's pending answers for the server into the record; true when module or
    // identity information went into it.
    bool ProcessBlocks(Kestralib_ns::TUDPMsg &record);
    void CreateBroadcast5710();
    void CreateBroadcast5840();
    void CreateUnknownBroadcast();

    void RequestBroadcast();
    void DoRequestTimeStamp();
    void DoRequestModuleInfo();
    void DoRequestDID_PID();
    void DoRequestSerialVersion();

    // The key under which the virtual entry is listed (low 24 bits).
    std::uint32_t GetSerialNumber() const { return m_randomMAC & 0xFFFFFF; }
    std::uint32_t GetRandomMAC() const { return m_randomMAC; }

private:
    UDPRingBuffer *Ring() const;
    void Send(std::uint32_t id);
    void Notify(bool force);
    bool Reconnecting() const;
    void RestartRequestTimer();
    void AddServerRecipient(const char *scope);
    // Hands a virtual V6 broadcast made of the record to the ring buffer.
    void ListVirtualV6(Kestralib_ns::TUDPMsg &record, const char *failure);

    QuorPool *const m_pool;
    const TTimeout::TickSource m_ticks;
    std::uint8_t m_moduleReRequest = 0;
    std::uint32_t m_deviceTS = 0;
    std::uint32_t m_randomMAC;
    Kestralib_ns::TUDPMsg m_record{}; // kept from pass to pass by the newer generation's path
    TTimeout m_serialRequest;
    TTimeout m_requestTimer;
};
