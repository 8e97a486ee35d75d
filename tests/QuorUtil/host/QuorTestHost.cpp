// A small program for the tests that need a process of their own: a program
// that exports the host logging functions and an artefact record, carries a
// version record, loads a module, and crashes inside guarded calls.

#include "AssertHandler.h"
#include "Debugger.h"
#include "QuorArtifactInfo.h"
#include "TQuorExceptionStruct.h"
#include "TQuorInfoFormatter.h"
#include "VersionRecord.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QRegularExpression>

#include <cstdio>
#include <cstring>
#include <stdexcept>

QUOR_DEFINE_VERSION_RECORD("OSTREL", "QuorTestHost", "Test host program", "2.3.4.5");

namespace {

// One artefact record: header, then the module name, build time and path.
const char16_t kName[] = u"QuorTestHost";
const char16_t kBuilt[] = u"2026-12-17 10:00";
const char16_t kPath[] = u"trunk/host";

} // namespace

extern "C" __attribute__((visibility("default"))) int QuorGetArtifactInfo(int index, std::uint32_t *size,
                                                                         void *buffer)
{
    using namespace Quorinfo_ns::ArtifactInfo;
    if (index != 0 || !size)
        return kNoRecord;
    const std::uint32_t lengths[3] = {sizeof kName - 2, sizeof kBuilt - 2, sizeof kPath - 2};
    const std::uint32_t texts = lengths[0] + lengths[1] + lengths[2];
    if (!buffer) {
        *size = texts + std::uint32_t(kSizeSlack);
        return kSizeSet;
    }
    if (*size < texts + kHeaderSize)
        return kBufferTooSmall;
    auto *b = static_cast<char *>(buffer);
    std::memset(b, 0, kHeaderSize);
    const std::uint32_t version = 0x02030405, revision = 4711, compiler = 0x0C00, debug = 1;
    std::memcpy(b + kModuleVersion, &version, 4);
    std::memcpy(b + kRevision, &revision, 4);
    std::memcpy(b + kCompilerVersion, &compiler, 4);
    b[kDebugBuild] = char(debug);
    std::memcpy(b + kNameLength, &lengths[0], 4);
    std::memcpy(b + kBuildTimeLength, &lengths[1], 4);
    std::memcpy(b + kPathLength, &lengths[2], 4);
    char *t = b + kHeaderSize;
    const quintptr address = quintptr(t);
    std::memcpy(b + kTextPointer, &address, sizeof address);
    std::memcpy(t, kName, lengths[0]);
    std::memcpy(t + lengths[0], kBuilt, lengths[1]);
    std::memcpy(t + lengths[0] + lengths[1], kPath, lengths[2]);
    return kCopied;
}

namespace {

// The address comes from outside, so the compiler cannot see the bad write.
volatile quintptr g_badAddress = 0x10;

__attribute__((noinline)) void writeThroughBadPointer()
{
    *reinterpret_cast<volatile int *>(g_badAddress) = 1;
}

__attribute__((noinline)) int throwRuntimeError()
{
    throw std::runtime_error("boom in the device loader");
}

// Recurses until the stack runs out; the flag comes from outside, so the compiler cannot end it.
volatile bool g_recurseForever = true;

__attribute__((noinline)) int recurseWithoutEnd(int depth)
{
    volatile char frame[512];
    frame[0] = char(depth);
    if (g_recurseForever)
        return recurseWithoutEnd(depth + 1) + frame[0];
    return frame[0];
}

int runModule(const QString &path)
{
    QLibrary module(path);
    if (!module.load()) {
        std::fprintf(stdout, "load failed: %s\n", qPrintable(module.errorString()));
        return 2;
    }
    using TraceFn = std::uint32_t (*)();
    using ForwardFn = bool (*)();
    auto trace = reinterpret_cast<TraceFn>(module.resolve("QuorTestModuleTrace"));
    auto forwarding = reinterpret_cast<ForwardFn>(module.resolve("QuorTestModuleForwarding"));
    if (!trace || !forwarding)
        return 2;
    const std::uint32_t mask = trace();
    std::fprintf(stdout, "module-mask=%x forwarding=%d\n", mask, forwarding() ? 1 : 0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The tests read the debugger output from standard error, as a debugger would see it.
    platform::ShowDebugOutput(true);
    // Switches of the engine ("-debug:", "/console", ...) may come first.
    QStringList args;
    for (const QString &a : app.arguments())
        if (!a.startsWith(u'-') && !QRegularExpression(QStringLiteral("^/[A-Za-z]+$")).match(a).hasMatch())
            args << a;
    const QString mode = args.value(1);
    if (mode == QLatin1String("module"))
        return runModule(args.value(2));
    if (mode == QLatin1String("crash-segv")) {
        QUOR_GUARDED_CALL(writeThroughBadPointer());
        return 0;
    }
    if (mode == QLatin1String("crash-stack")) {
        QUOR_GUARDED_CALL(recurseWithoutEnd(0));
        return 0;
    }
    if (mode == QLatin1String("crash-cpp")) {
        // Where the raising function lies, for the report's raising address.
        std::fprintf(stdout, "thrower=%llx\n", (unsigned long long)quintptr(&throwRuntimeError));
        try {
            QUOR_GUARDED_CALL(throwRuntimeError());
        } catch (const std::runtime_error &e) {
            std::fprintf(stdout, "passed on: %s\n", e.what());
            return 3;
        }
        return 0;
    }
    if (mode == QLatin1String("dump")) {
        for (int i = 1; i <= 17; ++i)
            Quorinfo_ns::QuorInfo().WriteDumpText(QStringLiteral("text %1").arg(i));
        std::fprintf(stdout, "%s\n", qPrintable(Quorinfo_ns::QuorInfo().DumpFile().Path()));
        return 0;
    }
    if (mode == QLatin1String("assert")) {
        AssertHandler("host.cpp", "main", 77, "devices > 0", nullptr, akReport);
        return 0;
    }
    return 1;
}
