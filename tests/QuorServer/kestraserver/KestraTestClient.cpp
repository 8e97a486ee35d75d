// A client process of the end-to-end tests, talking to the server only through
// the automation endpoint. "e2e <handle>": activates the server, opens a link
// to the simulated device, shows that a waiting read does not hold up another
// caller, sends a block and reads the answer, and prints what it saw as
// "key value" lines. "hold <handle>": ties a version-5 object to the handle,
// prints "ready" and waits to be killed.
#include "HResult.h"
#include "KestraTlb.h"
#include "QuorCANBlock.h"
#include "RpcClient.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

using platform::RpcValue;
using Disp = Kestra_tlb::DispV4;
namespace hr = platform::hresult;

namespace {

void Print(const char *key, long long value)
{
    std::printf("%s %lld\n", key, value);
    std::fflush(stdout);
}

platform::RpcClient::Result Call(platform::RpcClient &c, std::uint32_t object, Disp id, const platform::RpcArgs &args)
{
    return c.call(object, std::int32_t(id), args);
}

int E2E(std::int32_t handle)
{
    platform::RpcClient client(QString::fromLatin1(Kestra_tlb::kEndpoint));
    Print("activate", client.activate(Kestra_tlb::CLSID_KestraIntfV4));
    std::uint32_t v4 = 0, v5 = 0;
    Print("create4", client.create(Kestra_tlb::CLSID_KestraIntfV4, v4));
    Print("create5", client.create(Kestra_tlb::CLSID_KestraIntfV5, v5));
    Print("serverpid", client.serverPid());

    auto version = Call(client, v4, Disp::GetVersion, {});
    Print("version", version.outputs.empty() ? -1 : version.outputs[0].toUInt());

    auto open = Call(client, v5, Disp::OpenTCPConnection,
                     {RpcValue::i4(handle), RpcValue::str(QStringLiteral("127.0.0.1")), RpcValue::i4(3008)});
    Print("open.hr", open.hr);
    Print("open.r", open.outputs.empty() ? -1 : open.outputs.back().toInt());

    // A read that waits its full time, while another caller goes on.
    std::atomic<bool> waiting{false};
    std::atomic<bool> waitDone{false};
    platform::RpcClient::Result idle;
    std::thread reader([&] {
        waiting = true;
        idle = Call(client, v5, Disp::ReadBlockEx2, {RpcValue::i4(handle), RpcValue::i4(300)});
        waitDone = true;
    });
    while (!waiting)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto other = Call(client, v4, Disp::GetVersion, {});
    const bool otherWhileWaiting = !waitDone;
    reader.join();
    Print("other.hr", other.hr);
    Print("other.during.wait", otherWhileWaiting ? 1 : 0);
    Print("idle.hr", idle.hr);
    Print("idle.r", idle.outputs.empty() ? -1 : idle.outputs.back().toInt());

    // The device answers the block; the answer comes back through a waiting read (each waits 300 ms
    // at most in the server).
    Kestralib_ns::QuorCANBlock block{};
    block.Id = 0x12340001;
    block.Length = 2;
    block.Data[0] = 0xAB;
    block.Data[1] = 0xCD;
    QVariant var;
    Kestralib_ns::CANBlock2Variant(block, var);
    platform::RpcClient::Result answer;
    std::thread waiter([&] {
        for (int i = 0; i < 10; ++i) {
            answer = Call(client, v5, Disp::ReadBlockEx2, {RpcValue::i4(handle), RpcValue::i4(300)});
            if (answer.hr != hr::S_FALSE)
                break;
        }
    });
    auto send = Call(client, v5, Disp::SendBlock, {RpcValue::i4(handle), RpcValue::fromVariant(var)});
    waiter.join();
    Print("send.hr", send.hr);
    Print("send.r", send.outputs.empty() ? -1 : send.outputs.back().toInt());
    Print("read.hr", answer.hr);
    Print("read.r", answer.outputs.empty() ? -1 : answer.outputs.back().toInt());
    if (answer.outputs.size() == 2) {
        QVariant got = answer.outputs[0].toVariant();
        Kestralib_ns::QuorCANBlock reply{};
        Kestralib_ns::Variant2CANBlock(got, reply);
        Print("read.id", reply.Id);
        Print("read.len", reply.Length);
        Print("read.data0", reply.Data[0]);
    }

    auto cmd = Call(client, v5, Disp::KestraCommand,
                    {RpcValue::ui4(Kestra_tlb::kCmdServerPath), RpcValue::i4(0), RpcValue::empty()});
    Print("cmd.hr", cmd.hr);
    std::printf("cmd.data %s\n", cmd.outputs.empty() ? "" : qPrintable(cmd.outputs[0].text()));

    auto close = Call(client, v5, Disp::CloseConnection, {RpcValue::i4(handle)});
    Print("close.hr", close.hr);
    Print("release4", client.release(v4));
    Print("release5", client.release(v5));
    return 0;
}

int Hold(std::int32_t handle)
{
    platform::RpcClient client(QString::fromLatin1(Kestra_tlb::kEndpoint));
    if (client.connect() != hr::S_OK)
        return 5;
    std::uint32_t v5 = 0;
    if (client.create(Kestra_tlb::CLSID_KestraIntfV5, v5) != hr::S_OK)
        return 6;
    auto status = Call(client, v5, Disp::GetUDPStatus, {RpcValue::i4(handle)});
    Print("status", status.outputs.empty() ? -1 : status.outputs.back().toInt());
    std::printf("ready\n");
    std::fflush(stdout);
    for (int i = 0; i < 600; ++i) // bounded: the test kills us long before
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 7;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("e2e"))
        return E2E(args[1].toInt());
    if (args.size() == 2 && args[0] == QLatin1String("hold"))
        return Hold(args[1].toInt());
    return 2;
}
