#pragma once
// ICMP echo requests of 44 bytes: DoPing sends one and waits for its answer
// on the caller's thread; DoPingAsync queues the host on the worker thread and
// is polled. An ICMP datagram socket is used, else a raw socket; without the
// rights for either, every host is taken as reachable. One DoPing at a time.
#include "IPinger.h"

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class TPingWorkerThread;

class TPing : public IPinger
{
public:
    static constexpr int kPacketSize = 44; // 12 header bytes + 32 bytes 'C'
    static constexpr int kSendBufferSize = 65000;
    static constexpr int kReceiveBufferSize = 65032;
    static constexpr int kWaitStepMs = 10;
    static constexpr int kAsyncLookMs = 50;

    enum class SocketMode { Auto, None };

    explicit TPing(SocketMode mode = SocketMode::Auto);
    ~TPing() override;
    TPing(const TPing &) = delete;
    TPing &operator=(const TPing &) = delete;

    int DoPing(const QByteArray &host, std::int32_t &result, std::uint32_t timeoutMs) override;
    int DoPingAsync(const QByteArray &host, std::int32_t &time, std::uint32_t timeoutMs) override;

    // Evaluates a received datagram: the echo time (>= 0), -1 for an ICMP error or another
    // message, -2 for a datagram that is not the answer (too short, another identifier).
    int DecodeResponse(const std::uint8_t *data, int length, const sockaddr_in &from);

    // Builds the echo request in the send buffer; answers its bytes.
    const std::uint8_t *BuildPacket(std::uint32_t sendTime);
    static std::uint16_t InternetChecksum(const std::uint8_t *data, int length);

    bool HasSocket() const { return m_socket >= 0; }
    // Whether received datagrams carry an IP header (raw socket) or start with the ICMP header.
    bool WithIPHeader() const { return m_withIPHeader; }
    void SetEchoIdentifier(std::uint16_t id) { m_echoId = id; }
    std::uint16_t EchoIdentifier() const { return m_echoId; }
    TPingWorkerThread *Worker() { return m_worker.get(); }

private:
    int m_socket = -1;
    bool m_withIPHeader = true;
    sockaddr_in m_destination{};
    sockaddr_in m_from{};
    std::vector<std::uint8_t> m_sendBuffer;
    std::vector<std::uint8_t> m_receiveBuffer;
    std::uint16_t m_sequence = 0;
    std::uint16_t m_echoId = 0;
    std::unique_ptr<TPingWorkerThread> m_worker;
};
