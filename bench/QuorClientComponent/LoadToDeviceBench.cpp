// "Load to Device" as the configuration program sends it: the configuration of a seed-database
// network device with 256 fader channels, sent as a file by the client, through the server program
// (activated over its local RPC channel, as the client finds it) to a simulated device on loopback
// that takes it. Beside it, in the same round, the yardstick: the same bytes in blocks of the same
// size over a plain loopback TCP socket pair, each block answered before the next goes, as each of
// the client's blocks is a call that the server answers.
//
// Counters: bytes (of the configuration), blocks, send_ms and plain_ms (per round),
// MB_per_s and plain_MB_per_s, x_plain = the send's throughput / the socket pair's (goal >= 0.5).
#include "ChildProcessSupport.h"
#include "SeedBenchSupport.h"

#include "KestraTlb.h"
#include "QuorData.h"
#include "SimConsoleDevice.h"
#include "SimTcpDevice.h"
#include "SimUdpDevice.h"
#include "TKestraServerProxy.h"
#include "TQuorCommunicationClient.h"
#include "QuorTestPaths.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using TClock = std::chrono::steady_clock;

constexpr int FaderChannels = 256;
constexpr std::uint32_t FileStart = 0x99000000, FileEnd = 0x99000001;
// What the client puts in a data block: the offset, the transfer handle and up to 250 bytes.
constexpr int BlockHeader = 5, BlockPayload = 250;

QByteArray Be32(std::uint32_t v)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(v, out.data());
    return out;
}

// The configuration once, made before any round.
const QByteArray& Configuration()
{
    static const QByteArray bytes = [] {
        TSeedStudio studio(FaderChannels);
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        if (!studio.device->GetConfiguration(&buffer, nullptr, nullptr))
            return QByteArray();
        return buffer.data();
    }();
    return bytes;
}

// A device that takes every file: the start answered with its transfer handle 7 and status 0, the
// data blocks taken without an answer, the end answered with status 0 (stored at once).
void TakeFiles(DevSim::SimTcpDevice& device)
{
    device.AddRule(DevSim::SimRule::Answer(
        FileStart, {DevSim::SimBlock::Make(FileStart, Be32(0) + QByteArray("\x07\x77", 2) + Be32(0) + '\0')}));
    device.AddRule(DevSim::SimRule::Answer(
        FileEnd, {DevSim::SimBlock::Make(FileEnd, Be32(0) + QByteArray("\x07\0\0\0\0", 5) + '\0')}));
}

// The yardstick's peer: a loopback socket pair whose far end answers every block with 13 bytes.
class TAnsweringPair
{
public:
    TAnsweringPair()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(0x7F000064);
        socklen_t len = sizeof a;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(m_listener, 1) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        m_far = std::thread([this] { Answer(); });
        m_near = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(m_near, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        m_ok = ::connect(m_near, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~TAnsweringPair()
    {
        m_stop = true;
        if (m_near >= 0)
            ::close(m_near);
        if (m_far.joinable())
            m_far.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }
    TAnsweringPair(const TAnsweringPair&) = delete;
    TAnsweringPair& operator=(const TAnsweringPair&) = delete;

    bool Ok() const { return m_ok; }

    // Sends the bytes in blocks as the client does, each waited on for its answer; false when the
    // link failed.
    bool Send(const QByteArray& bytes)
    {
        char block[BlockHeader + BlockPayload] = {};
        char answer[13];
        for (qsizetype at = 0; at < bytes.size(); at += BlockPayload) {
            const int n = int(std::min<qsizetype>(BlockPayload, bytes.size() - at));
            qToBigEndian<quint32>(quint32(at), block);
            std::memcpy(block + BlockHeader, bytes.constData() + at, std::size_t(n));
            // The far end reads whole blocks: a short last block is padded to the size.
            if (!SendAll(block, sizeof block) || !ReadAll(m_near, answer, sizeof answer))
                return false;
        }
        return true;
    }

private:
    bool SendAll(const char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::send(m_near, data, size, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            data += n;
            size -= std::size_t(n);
        }
        return true;
    }
    static bool ReadAll(int socket, char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::recv(socket, data, size, 0);
            if (n <= 0)
                return false;
            data += n;
            size -= std::size_t(n);
        }
        return true;
    }
    void Answer()
    {
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            return;
        const int c = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0)
            return;
        const int one = 1;
        ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        char block[BlockHeader + BlockPayload];
        const char answer[13] = {0x02, 0x55};
        while (!m_stop && ReadAll(c, block, sizeof block))
            if (::send(c, answer, sizeof answer, MSG_NOSIGNAL) != ssize_t(sizeof answer))
                break;
        ::close(c);
    }

    int m_listener = -1;
    int m_near = -1;
    bool m_ok = false;
    std::atomic<bool> m_stop{false};
    std::thread m_far;
};

void BM_LoadToDevice(benchmark::State& state)
{
    const QByteArray& configuration = Configuration();
    if (configuration.isEmpty()) {
        state.SkipWithError("the seed device wrote no configuration");
        return;
    }
    TestSupport::TActivationEnvironment activation;
    DevSim::SimTcpDevice device(DevSim::Generation::V6, 0x7F000065);
    TakeFiles(device);
    if (!activation.SetUp(QStringLiteral(KESTRA_TEST_SERVER)) || !device.Start()) {
        state.SkipWithError("the server program could not be registered or the device not started");
        return;
    }
    activation.Keep("QUOR_TEST_DEVICE_PORT", QString::number(device.Port()));
    QTemporaryDir lock;
    TKestraServerAccess access;
    access.Create = [](const QUuid& classId, std::int32_t& hr) -> std::unique_ptr<TKestraServerProxy> {
        return TKestraRpcServerProxy::Create(classId, hr);
    };
    access.Installer = [] { return nullptr; };
    access.LockFolder = lock.path();
    TAnsweringPair pair;
    {
        TQuorCommunicationClient client(nullptr, access);
        client.UseInternalTimer = false;
        Kestralib_ns::TDeviceAddr address;
        address.ConnectionKind = Kestralib_ns::qckFixedIP;
        address.IP = device.Address();
        if (!pair.Ok() || !client.OpenConnection(address)) {
            state.SkipWithError("the device could not be reached through the server, or no socket pair");
            return;
        }
        double sendSeconds = 0, plainSeconds = 0;
        for (auto _ : state) {
            QBuffer stream;
            stream.setData(configuration);
            stream.open(QIODevice::ReadOnly);
            const auto start = TClock::now();
            const std::uint32_t result = client.SendFile(stream, "#Config");
            const auto middle = TClock::now();
            const bool plain = pair.Send(configuration);
            const auto end = TClock::now();
            if (result != 0 || !plain) {
                state.SkipWithError(result != 0 ? qPrintable(QStringLiteral("the send failed: 0x%1 %2")
                                                                 .arg(result, 8, 16, QLatin1Char('0'))
                                                                 .arg(client.ErrorMsg))
                                                : "the socket pair failed");
                break;
            }
            sendSeconds += std::chrono::duration<double>(middle - start).count();
            plainSeconds += std::chrono::duration<double>(end - middle).count();
        }
        client.CloseConnection();
        const double rounds = state.iterations() > 0 ? double(state.iterations()) : 1.0;
        const double megabytes = double(configuration.size()) / 1e6;
        state.counters["bytes"] = double(configuration.size());
        state.counters["blocks"] = double((configuration.size() + BlockPayload - 1) / BlockPayload);
        state.counters["send_ms"] = sendSeconds * 1000 / rounds;
        state.counters["plain_ms"] = plainSeconds * 1000 / rounds;
        state.counters["MB_per_s"] = sendSeconds > 0 ? megabytes * rounds / sendSeconds : 0;
        state.counters["plain_MB_per_s"] = plainSeconds > 0 ? megabytes * rounds / plainSeconds : 0;
        state.counters["x_plain"] = sendSeconds > 0 ? plainSeconds / sendSeconds : 0;
    }
}
BENCHMARK(BM_LoadToDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// "Load to Device" and "Load from Device" as the program does them, many times in a row: each
// round opens the device connection through the server (whose link pings the device on connecting
// and, while the console stores, keeps the link alive with more pings of the id the device's
// broadcast record answers to), reads that record, sends the configuration to a simulated console
// that checks, keeps and stores it, reads it back, and closes the connection. The server program runs its link check as the server's
// window does. Every round must complete; the first that does not ends the run with its round
// number and fault. Counters: rounds, keepalive_pings (the requests of that id the console got
// beside each round's record request: connect pings, the pool's broadcast requests and the
// keep-alive) and round_ms.
void BM_LoadToDeviceInARow(benchmark::State& state)
{
    static const QByteArray configuration = [] {
        TSeedStudio studio(16);
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        return studio.device->GetConfiguration(&buffer, nullptr, nullptr) ? buffer.data() : QByteArray();
    }();
    if (configuration.isEmpty()) {
        state.SkipWithError("the seed device wrote no configuration");
        return;
    }
    TestSupport::TActivationEnvironment activation;
    DevSim::SimConsoleDevice console(0x7F000066, 0, {}, QString());
    DevSim::SimConsoleDevice::Faults faults;
    faults.StoreMs = 200; // long enough for the link's keep-alive to ping while the console stores
    console.SetFaults(faults);
    // The console announces itself to the server, which therefore lets each round's pool go with
    // its client: every round links anew and pings on connecting. The port was free a moment ago.
    DevSim::SimUdpDevice probe(0x7F000001);
    const bool probed = probe.Start();
    const std::uint16_t udpPort = probe.Port();
    probe.Stop();
    if (!probed || !activation.SetUp(QStringLiteral(KESTRA_TEST_SERVER)) || !console.Start(0x7F000001, udpPort, 500)) {
        state.SkipWithError("the server program could not be registered or the console not started");
        return;
    }
    activation.Keep("QUOR_TEST_DEVICE_PORT", QString::number(console.TcpPort()));
    activation.Keep("QUOR_TEST_UDP_PORT", QString::number(udpPort));
    activation.Keep("QUOR_TEST_LINK_CHECK", QStringLiteral("1"));
    QTemporaryDir lock;
    TKestraServerAccess access;
    access.Create = [](const QUuid& classId, std::int32_t& hr) -> std::unique_ptr<TKestraServerProxy> {
        return TKestraRpcServerProxy::Create(classId, hr);
    };
    access.Installer = [] { return nullptr; };
    access.LockFolder = lock.path();
    TQuorCommunicationClient client(nullptr, access);
    client.UseInternalTimer = false;
    int rounds = 0;
    double seconds = 0;
    for (auto _ : state) {
        ++rounds;
        const auto start = TClock::now();
        Kestralib_ns::TDeviceAddr address;
        address.ConnectionKind = Kestralib_ns::qckFixedIP;
        address.IP = 0x7F000066;
        QString fault;
        if (!client.OpenConnection(address)) {
            fault = QStringLiteral("the connection did not open");
        } else {
            Kestralib_ns::TUDPMsgV6 record;
            QBuffer stream;
            stream.setData(configuration);
            stream.open(QIODevice::ReadOnly);
            if (!client.RequestDeviceRecordV6(record)) {
                fault = QStringLiteral("the broadcast record did not come");
            } else if (const std::uint32_t result = client.SendFile(stream, "#Config")) {
                fault = QStringLiteral("the send failed: 0x%1 %2").arg(result, 8, 16, QLatin1Char('0')).arg(client.ErrorMsg);
            } else {
                // "Load from Device" at once: the console's blocks come in a burst, and the last
                // one (the end block) must be read in its own short wait.
                QBuffer back;
                back.open(QIODevice::ReadWrite);
                if (const std::uint32_t read = client.ReadFile(back, "#Config"))
                    fault = QStringLiteral("the read failed: 0x%1 %2").arg(read, 8, 16, QLatin1Char('0')).arg(client.ErrorMsg);
                else if (back.data() != configuration)
                    fault = QStringLiteral("the read gave other bytes than were sent");
            }
            client.CloseConnection();
        }
        seconds += std::chrono::duration<double>(TClock::now() - start).count();
        if (!fault.isEmpty()) {
            state.SkipWithError(qPrintable(QStringLiteral("round %1: %2").arg(rounds).arg(fault)));
            break;
        }
    }
    int pings = 0;
    for (const DevSim::SimBlock& block : console.Link().Received())
        pings += block.Id == DevSim::SimConsoleDevice::kRecord ? 1 : 0;
    state.counters["rounds"] = rounds;
    state.counters["keepalive_pings"] = pings - rounds; // beside each round's own record request
    state.counters["round_ms"] = rounds > 0 ? seconds * 1000 / rounds : 0;
    console.Stop();
}
BENCHMARK(BM_LoadToDeviceInARow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

} // namespace

// The client lives on the application object's thread, and device addresses are block objects.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Bo_ns::InitQuorData();
    TQuorCommunicationClient::RegisterKestraTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
