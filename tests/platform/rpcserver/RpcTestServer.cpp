// A small program for the RPC tests. "-Embedding": serves the test class on the endpoint
// "rpc-test" and ends with exit code 0 when its last object is released. "-hold": connects as a
// client, creates two objects, prints "ready" and waits to be killed. "-limited N F": lowers its
// descriptor limit to N, and unless F is -1 takes descriptors until only F are left; then serves
// the endpoint, prints "ready" and ends when its standard input ends.
#include "HResult.h"
#include "IRpcObject.h"
#include "RpcClient.h"
#include "RpcServer.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const QUuid kTestClass("{6A0F3C52-9B1D-4E57-8C21-3D4B5A6F7E80}");

class TestObject : public platform::IRpcObject
{
public:
    std::int32_t Invoke(const platform::RpcPeer &, std::int32_t dispId, const platform::RpcArgs &in,
                        platform::RpcArgs &out) override
    {
        if (dispId == 1 && in.size() == 2) {
            out.push_back(platform::RpcValue::i4(in[0].toInt() + in[1].toInt()));
            return platform::hresult::S_OK;
        }
        if (dispId == 5) {
            out.push_back(platform::RpcValue::i4(int(::getpid())));
            return platform::hresult::S_OK;
        }
        return platform::hresult::DISP_E_MEMBERNOTFOUND;
    }
};

int serve(QCoreApplication &app)
{
    platform::RpcServer server(QStringLiteral("rpc-test"));
    server.registerClass(kTestClass, [](const platform::RpcPeer &) { return std::make_shared<TestObject>(); });
    server.setLastReleased([&app] { QMetaObject::invokeMethod(&app, [] { QCoreApplication::exit(0); }); });
    if (server.start() != platform::RpcServer::StartResult::Listening)
        return 3;
    // Started for activation but nobody came: do not stay behind.
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(4); });
    const int rc = app.exec();
    server.stop();
    return rc;
}

int hold()
{
    platform::RpcClient client(QStringLiteral("rpc-test"));
    if (client.connect() != platform::hresult::S_OK)
        return 5;
    std::uint32_t a = 0, b = 0;
    if (client.create(kTestClass, a) != 0 || client.create(kTestClass, b) != 0)
        return 6;
    std::printf("ready\n");
    std::fflush(stdout);
    for (int i = 0; i < 600; ++i) // bounded: the test kills us long before
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 7;
}

int limited(int limit, int leave)
{
    const rlimit lowered{rlim_t(limit), rlim_t(limit)};
    if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0)
        return 8;
    platform::RpcServer server(QStringLiteral("rpc-test"));
    server.registerClass(kTestClass, [](const platform::RpcPeer &) { return std::make_shared<TestObject>(); });
    if (server.start() != platform::RpcServer::StartResult::Listening)
        return 3;
    std::vector<int> taken;
    if (leave >= 0) {
        for (int i = 0; i < limit; ++i) { // bounded: the limit ends it first
            const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                break;
            taken.push_back(fd);
        }
        for (int i = 0; i < leave && !taken.empty(); ++i) {
            ::close(taken.back());
            taken.pop_back();
        }
    }
    std::printf("ready\n");
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    server.stop();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args == QStringList{QStringLiteral("-Embedding")})
        return serve(app);
    if (args == QStringList{QStringLiteral("-hold")})
        return hold();
    if (args.size() == 3 && args[0] == QStringLiteral("-limited"))
        return limited(args[1].toInt(), args[2].toInt());
    return 2;
}
