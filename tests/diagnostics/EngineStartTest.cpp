#include "InfoTestSupport.h"
#include "QuorTestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

using platform::Registry;

namespace {

using EngineStartTest = InfoEngineTest;

// The process engine is built before main() runs; the settings stored for the
// program must reach it then, whatever order the static objects of the
// libraries are made in.
TEST_F(EngineStartTest, StoredSettingsReachTheEngineOfARealProcess)
{
    const QString registryRoot = TempPath() + QStringLiteral("/registry");
    {
        Registry reg(Registry::Hive::CurrentUser);
        ASSERT_TRUE(reg.openKey(QStringLiteral("Software\\Quor\\InfoEngineProbe"), true));
        reg.writeInteger(QStringLiteral("debuglevel"), 0x8004);
        reg.writeString(QStringLiteral("debugfilename"), QStringLiteral("probe/log"));
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(Registry::kRootVariable), registryRoot);
    env.insert(QStringLiteral("XDG_STATE_HOME"), TempPath() + QStringLiteral("/state"));
    env.remove(QString::fromLatin1(Quorinfo_ns::TQuorInfoFormatter::kUseRegistryVariable));
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(QUOR_INFO_ENGINE_PROBE), QStringList());
    ASSERT_TRUE(probe.waitForFinished(60000)) << probe.errorString().toStdString();
    ASSERT_EQ(probe.exitCode(), 0);
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    // The stored name is filtered as "-file:" filters it.
    EXPECT_EQ(out, QStringLiteral("mask=00008004\nlog=probe_log\n"));
}

// "-version" ends the process at once: the lines already printed still reach the log, and the
// writer thread is ended before the process's clean-up, which it would otherwise run through.
TEST_F(EngineStartTest, VersionSwitchEndsWithTheLogWrittenAndNoWriterLeft)
{
    const QString state = TempPath() + QStringLiteral("/state");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(Registry::kRootVariable), TempPath() + QStringLiteral("/registry"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), state);
    env.remove(QString::fromLatin1(Quorinfo_ns::TQuorInfoFormatter::kUseRegistryVariable));
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        QDir(state).removeRecursively();
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(QUOR_INFO_ENGINE_PROBE),
                    {QStringLiteral("-debug:0xFFFF"), QStringLiteral("-file:version"), QStringLiteral("-version")});
        ASSERT_TRUE(probe.waitForFinished(60000)) << probe.errorString().toStdString();
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(probe.exitCode(), 0);
        // The probe's own line is never printed: the engine ends the process while it is built.
        EXPECT_FALSE(probe.readAllStandardOutput().contains("mask="));
        const QStringList logs = QDir(state + QStringLiteral("/Quor")).entryList({QStringLiteral("*.log")});
        ASSERT_EQ(logs.size(), 1);
        QFile log(state + QStringLiteral("/Quor/") + logs.first());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        EXPECT_TRUE(text.contains("RUNTIME PROTOCOL STARTET")) << text.toStdString();
        EXPECT_TRUE(text.contains("PROGRAM = InfoEngineProbe")) << text.toStdString();
        EXPECT_TRUE(text.contains("MessageLevel = <0000FFFF>")) << text.toStdString();
    }
}

} // namespace
