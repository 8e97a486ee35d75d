/*
 * Puts time, thread id, registry, log folder and debugger output of the trace engine under a
 * test's control. A test builds an engine from Setup(), drives it and compares what DebugLines()
 * returns. Fixture and engine share one clock object, so moving it in the test moves the time the
 * engine sees. SetUp() has to run before Setup(), because it creates that clock.
 */
#pragma once

#include "IInfoClock.h"
#include "Registry.h"
#include "TQuorInfoFormatter.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <ostream>
#include <mutex>

// The test library finds PrintTo by argument-dependent lookup, so it has to stand in QString's own
// namespace. Failed comparisons then print the text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

// A clock the test sets: one counter tick per microsecond.
class FakeInfoClock : public Quorinfo_ns::IInfoClock
{
public:
    std::int64_t Counter() const override { return counter; }
    std::int64_t Frequency() const override { return frequency; }
    std::int64_t WallClockUs() const override { return wallUs; }
    bool TimeChanged() override
    {
        // Reading the flag clears it, so one change set by a test is reported once.
        const bool c = changed;
        changed = false;
        return c;
    }
    // Advances counter and wall clock together.
    void Advance(std::int64_t us)
    {
        // The division comes first: 10'000'000 ticks per second give 10 per microsecond. The
        // frequency therefore has to be a whole multiple of 1'000'000.
        counter += us * (frequency / 1'000'000);
        wallUs += us;
    }

    std::int64_t counter = 5'000'000;
    std::int64_t frequency = 1'000'000;
    std::int64_t wallUs = 0;
    bool changed = false;
};

// Engine set-up isolated from the machine: a temporary registry and log folder, UTC stamps,
// a fixed thread id and captured debugger output.
class InfoEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv(platform::Registry::kRootVariable, (m_dir.path() + QStringLiteral("/registry")).toLocal8Bit());
        qunsetenv(Quorinfo_ns::TQuorInfoFormatter::kUseRegistryVariable);
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        clock = std::make_shared<FakeInfoClock>();
        clock->wallUs = kWall_2026_03_04_151617 + 123456;
    }
    void TearDown() override
    {
        qunsetenv(platform::Registry::kRootVariable);
        qunsetenv(Quorinfo_ns::TQuorInfoFormatter::kUseRegistryVariable);
        platform::Registry::setMachineHiveWritable(std::nullopt);
    }

    Quorinfo_ns::TInfoSetup Setup(QStringList args)
    {
        Quorinfo_ns::TInfoSetup s;
        s.Clock = clock;
        // Read at the time of the call, so a test may change threadId after building the engine.
        // The lambda holds the fixture's address, so the engine must not outlive the fixture.
        s.ThreadId = [this] { return threadId; };
        s.DebugOutput = [this](const QString &t) {
            std::lock_guard lock(m_outMutex);
            debugLines << t;
        };
        s.Arguments = std::move(args);
        s.ProgramFile = QStringLiteral("/opt/quor/bin/Plemora");
        s.LogFolder = LogFolder();
        s.ProductName = QStringLiteral("OSTREL Plemora");
        s.VersionText = QStringLiteral("8.1.37.0");
        s.DebuggerAttached = true; // no writer thread unless a test wants one
        s.ProcessId = 0x104D2;
        return s;
    }

    QString LogFolder() const { return m_dir.path() + QStringLiteral("/logs"); }
    QString TempPath() const { return m_dir.path(); }

    QStringList DebugLines()
    {
        std::lock_guard lock(m_outMutex);
        return debugLines;
    }

    // 2026-03-04 15:16:17 UTC in microseconds since 1970.
    static constexpr std::int64_t kWall_2026_03_04_151617 = 1772637377ll * 1'000'000;

    std::shared_ptr<FakeInfoClock> clock;
    std::uint32_t threadId = 0x0a1c;
    // Written under m_outMutex. Tests touch it directly only while no worker thread is writing.
    QStringList debugLines;

private:
    QTemporaryDir m_dir;
    std::mutex m_outMutex;
};
