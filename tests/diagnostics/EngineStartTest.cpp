#include "InfoTestSupport.h"
#include "QuorTestPaths.h"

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

} // namespace
