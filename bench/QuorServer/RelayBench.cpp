// A block's round trip through the server core: a client sends through its
// handle, the device simulator answers on loopback, the client reads the
// answer. ClientRelay does the same from a client through the local RPC
// layer into the server's automation objects, as the configuration program
// does. Beside them the yardstick: the same bytes echoed over a raw loopback
// TCP socket. All report blocks per second; the time per iteration is the
// round-trip latency.
#include "KestraTlb.h"
#include "ReachablePinger.h"
#include "QuorData.h"
#include "QuorServer.h"
#include "QuorServerState.h"
#include "RpcEndpoint.h"
#include "SimTcpDevice.h"
#include "TCPConnection.h"
#include "TKestraAutoServer.h"
#include "TKestraAutomation.h"
#include "TKestraComRT.h"
#include "TKestraServerProxy.h"
#include "TPingRequest.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using Kestralib_ns::QuorCANBlock;

namespace {

// The times a thread of the process went to sleep (waits, not pre-emptions) so far, and the processor
// time of all its threads: shown per round trip beside the time, they say how many hand-offs a round
// trip takes whatever the machine's load, and what threads that look for their peer's bytes before
// sleeping spend on it.
struct ProcessUsage
{
    long switches = 0;
    double cpuUs = 0;
};

ProcessUsage ProcessSwitches()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto us = [](const timeval &t) { return double(t.tv_sec) * 1e6 + double(t.tv_usec); };
    return {usage.ru_nvcsw, us(usage.ru_utime) + us(usage.ru_stime)};
}

void CountSwitches(benchmark::State &state, const ProcessUsage &before)
{
    const ProcessUsage now = ProcessSwitches();
    state.counters["switches"] =
        benchmark::Counter(double(now.switches - before.switches), benchmark::Counter::kAvgIterations);
    state.counters["process_cpu_us"] = benchmark::Counter(now.cpuUs - before.cpuUs, benchmark::Counter::kAvgIterations);
}

// The device answers every request 0x12000000 with 0x12000001; the server's links reach it on loopback.
QuorServer::TEnvironment AnsweringDevice(DevSim::SimTcpDevice &device)
{
    device.AddRule(DevSim::SimRule::Answer(0x12000000, {DevSim::SimBlock::Make(0x12000001, QByteArray(8, '\x55'))}));
    QuorServer::TEnvironment env;
    const std::uint16_t port = device.Port();
    env.MakeTCP = [port](std::uint32_t, const QString &host) {
        return std::make_unique<TCPConnection>(port, host, false, false, nullptr, std::make_unique<ReachablePinger>(),
                                               TTimeout::SystemTicks, TTCPPortTable{port, 1});
    };
    return env;
}

void ServerRelay(benchmark::State &state)
{
    DevSim::SimTcpDevice device(DevSim::Generation::V6, 0x7F000061);
    if (!device.Start())
    {
        state.SkipWithError("no loopback address for the device");
        return;
    }
    QuorServer::TEnvironment env = AnsweringDevice(device);
    QuorServer server(std::move(env));
    Kestralib_ns::TDeviceAddr address;
    address.ConnectionKind = Kestralib_ns::qckFixedIP;
    address.IP = 0x7F000061;
    address.FirmwareVersion = 0x05630000;
    if (server.OpenConnection(1, address) != qssOK)
    {
        state.SkipWithError("open failed");
        return;
    }
    server.SetFilter(1, 0x12000001, 0xFFFFFFFF);
    QuorCANBlock request{};
    request.Id = 0x12000000;
    request.Length = 8;
    std::int64_t lost = 0;
    const ProcessUsage switches = ProcessSwitches();
    for (auto _ : state)
    {
        server.SendBlock(1, request);
        QuorCANBlock answer{};
        if (server.ReadBlockEx2(1, 300, answer, 255) != qssOK)
            ++lost;
    }
    CountSwitches(state, switches);
    state.SetItemsProcessed(state.iterations());
    state.counters["lost"] = double(lost);
    server.CloseConnection(1);
}

// The client's view: every block goes out with one RPC call and its answer comes back with a
// waiting read, each a call into the server's automation object over the local RPC endpoint.
void ClientRelay(benchmark::State &state)
{
    QTemporaryDir root;
    const QByteArray oldRoot = qgetenv(platform::RpcEndpoint::kRootVariable);
    qputenv(platform::RpcEndpoint::kRootVariable, QFile::encodeName(root.path()));
    DevSim::SimTcpDevice device(DevSim::Generation::V6, 0x7F000063);
    if (!root.isValid() || !device.Start())
    {
        state.SkipWithError("no private folder or no loopback address for the device");
        return;
    }
    QuorServer::TEnvironment env = AnsweringDevice(device);
    const std::uint16_t port = device.Port();
    auto core = std::make_unique<QuorServer>(std::move(env));
    TKestraAutomation::TEnvironment autoEnv;
    autoEnv.ServerVersion = 0x01020304;
    auto automation = std::make_shared<TKestraAutomation>(autoEnv);
    automation->SetServer(core.get());
    TKestraAutoServer *server = TKestraAutoServer::Create(automation, TKestraAutoServer::StartMode::Automation,
                                                          QString::fromLatin1(Kestra_tlb::kEndpoint));
    server->CreateFactories();
    std::int32_t hr = 0;
    std::unique_ptr<TKestraRpcServerProxy> proxy;
    if (TKestraComRT::Instance()->RunInitProcs())
        proxy = TKestraRpcServerProxy::Create(Kestra_tlb::CLSID_KestraIntfV5, hr, false);
    using D = Kestra_tlb::DispV4;
    using platform::RpcValue;
    constexpr std::int32_t handle = 4711;
    const auto result = [](const platform::RpcClient::Result &r) {
        return r.hr >= 0 && !r.outputs.empty() ? r.outputs.back().toInt() : -1;
    };
    if (!proxy ||
        result(proxy->Call(D::OpenTCPConnection,
                           {RpcValue::i4(handle), RpcValue::str(QStringLiteral("127.0.0.99")), RpcValue::i4(port)})) !=
            qssOK ||
        result(proxy->Call(D::SetFilter, {RpcValue::i4(handle), RpcValue::i4(0x12000001), RpcValue::i4(-1)})) != qssOK)
    {
        state.SkipWithError("the server could not be reached or the device not opened");
    }
    else
    {
        QuorCANBlock request{};
        request.Id = 0x12000000;
        request.Length = 8;
        QVariant var;
        Kestralib_ns::CANBlock2Variant(request, var);
        const RpcValue block = RpcValue::fromVariant(var);
        std::int64_t lost = 0;
        const ProcessUsage switches = ProcessSwitches();
        for (auto _ : state)
        {
            proxy->Call(D::SendBlock, {RpcValue::i4(handle), block});
            if (result(proxy->Call(D::ReadBlockEx2, {RpcValue::i4(handle), RpcValue::i4(300)})) != qssOK)
                ++lost;
        }
        CountSwitches(state, switches);
        state.SetItemsProcessed(state.iterations());
        state.counters["lost"] = double(lost);
        proxy->Call(D::CloseConnection, {RpcValue::i4(handle)});
    }
    proxy.reset();
    server->Stop();
    automation->SetServer(nullptr);
    TKestraAutoServer::Destroy();
    TKestraComRT::Destroy();
    core.reset();
    qputenv(platform::RpcEndpoint::kRootVariable, oldRoot);
}

// Yardstick: a 13-byte frame echoed by a thread over loopback TCP.
void RawSocketRelay(benchmark::State &state)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(0x7F000062);
    socklen_t len = sizeof a;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&a), &len) != 0)
    {
        state.SkipWithError("no loopback socket");
        if (listener >= 0)
            ::close(listener);
        return;
    }
    std::atomic<bool> stop{false};
    std::thread echo([&] {
        pollfd p{listener, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            return;
        const int c = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0)
            return;
        char buf[64];
        while (!stop)
        {
            pollfd q{c, POLLIN, 0};
            if (::poll(&q, 1, 100) <= 0)
                continue;
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0 || ::send(c, buf, size_t(n), MSG_NOSIGNAL) != n)
                break;
        }
        ::close(c);
    });
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0)
        state.SkipWithError("connect failed");
    else
    {
        char frame[13] = {0x02, 0x55};
        char back[13];
        const ProcessUsage switches = ProcessSwitches();
        for (auto _ : state)
        {
            ::send(s, frame, sizeof frame, MSG_NOSIGNAL);
            std::size_t got = 0;
            while (got < sizeof back)
            {
                const ssize_t n = ::recv(s, back + got, sizeof back - got, 0);
                if (n <= 0)
                    break;
                got += std::size_t(n);
            }
        }
        CountSwitches(state, switches);
        state.SetItemsProcessed(state.iterations());
    }
    stop = true;
    ::close(s);
    echo.join();
    ::close(listener);
}

} // namespace

BENCHMARK(ServerRelay)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(ClientRelay)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(RawSocketRelay)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Device addresses are block objects: the data core must be up, on the application's thread.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Bo_ns::InitQuorData();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
