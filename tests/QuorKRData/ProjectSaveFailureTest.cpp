// Saves that fail: the program killed at any moment of a save, a write beyond the file-size limit
// and a folder that may not be written leave the file of the last good save, which opens with
// what that save held, and a failed save answers false. Each case runs in a child process (this
// test program started again for one test), which the parent kills or limits.
#include "ProjectFixture.h"

#include "KRProjectManager.h"
#include "TQuorInfoFormatter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace krtest;

namespace {

constexpr char ModeVariable[] = "QUOR_SAVE_FAILURE_CHILD";
constexpr char FileVariable[] = "QUOR_SAVE_FAILURE_FILE";
constexpr char ChildTest[] = "ProjectSaveFailure.Child";

class ProjectSaveFailure : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(false);
    }

    static std::unique_ptr<TKRProjectManager> MakeManager()
    {
        auto manager = std::make_unique<TKRProjectManager>();
        manager->SetProgramVersion(0x08012500);
        return manager;
    }

    // A project big enough that its save takes a while, titled as given.
    static void Fill(TKRProjectManager& manager, const QString& title)
    {
        manager.NewProject(0);
        for (int i = 0; i < 12; ++i)
            manager.AddDevice(7, nullptr);
        manager.GetActive()->GetLabelValue()->SetText(title);
    }

    // The title of the project the file opens as, or a text that says why it did not open.
    static QString OpenedTitle(const QString& file)
    {
        auto manager = MakeManager();
        manager->NewProject(0);
        if (!manager->BeginOpenProject(file)) {
            manager->DiscardOpenProject();
            return QStringLiteral("<does not open>");
        }
        manager->FinishOpenProject(0);
        return manager->GetActive()->GetLabelValue()->GetText();
    }

    // This program again, running only the child test in the mode.
    static std::unique_ptr<QProcess> StartChild(const QString& mode, const QString& file)
    {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ModeVariable), mode);
        env.insert(QString::fromLatin1(FileVariable), file);
        child->setProcessEnvironment(env);
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                     {QStringLiteral("--gtest_filter=%1").arg(QLatin1String(ChildTest))});
        return child;
    }

    // The lines "saved N" and "result N" the child printed, without the test runner's own.
    static QStringList Lines(QProcess& child) { return Lines(child.readAllStandardOutput()); }
    static QStringList Lines(const QByteArray& output)
    {
        QStringList lines;
        for (const QString& line : QString::fromUtf8(output).split(u'\n'))
            if (line.startsWith(u"saved ") || line.startsWith(u"result "))
                lines << line;
        return lines;
    }
};

void Say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The child's side; without its mode it is not run.
TEST_F(ProjectSaveFailure, Child)
{
    const QString mode = qEnvironmentVariable(ModeVariable);
    const QString file = qEnvironmentVariable(FileVariable);
    if (mode.isEmpty())
        GTEST_SKIP() << "the child of the save-failure tests";
    auto manager = MakeManager();
    if (mode == u"loop") {
        // Saves without end, each under a title of its own, until it is killed.
        Fill(*manager, QStringLiteral("Save 0"));
        for (int n = 1;; ++n) {
            manager->GetActive()->GetLabelValue()->SetText(QStringLiteral("Save %1").arg(n));
            if (manager->SaveProject(file, false, false, false))
                Say(QStringLiteral("saved %1").arg(n));
        }
    }
    if (mode == u"fsize") {
        // As the program does: a write past the limit fails instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        Fill(*manager, QStringLiteral("Good"));
        ASSERT_TRUE(manager->SaveProject(file, false, false, false));
        const rlimit limit{rlim_t(QFileInfo(file).size() / 2), RLIM_INFINITY};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        manager->GetActive()->GetLabelValue()->SetText(QStringLiteral("Too big"));
        manager->SetModified();
        Say(QStringLiteral("result %1").arg(manager->SaveProject(file, false, false, false) ? 1 : 0));
        EXPECT_TRUE(manager->IsModified());
    }
    if (mode == u"readonly") {
        // Root writes whatever the folder's mode says: the save is made as another user.
        if (::geteuid() == 0) {
            ASSERT_EQ(::setresgid(65534, 65534, 65534), 0);
            ASSERT_EQ(::setresuid(65534, 65534, 65534), 0);
        }
        Fill(*manager, QStringLiteral("Not saved"));
        manager->SetModified();
        Say(QStringLiteral("result %1").arg(manager->SaveProject(file, false, false, false) ? 1 : 0));
        EXPECT_TRUE(manager->IsModified());
    }
}

// Killed at any moment of a save, the program leaves a file that opens as one of its saves: the
// last one it finished, or the one it was finishing when the rename had just happened.
TEST_F(ProjectSaveFailure, AKillDuringASaveLeavesTheLastGoodSave)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("kept.dvb"));
    QRandomGenerator random(1234);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        auto child = StartChild(QStringLiteral("loop"), file);
        ASSERT_TRUE(child->waitForStarted(30000));
        // Some saves first, then the kill at a moment of the next ones.
        QByteArray output;
        for (int i = 0; i < 3000 && Lines(output).size() < 2; ++i) {
            child->waitForReadyRead(20);
            output += child->readAllStandardOutput();
        }
        ASSERT_GE(Lines(output).size(), 2) << "the child saved nothing";
        std::this_thread::sleep_for(std::chrono::milliseconds(random.bounded(60)));
        ::kill(pid_t(child->processId()), SIGKILL);
        ASSERT_TRUE(child->waitForFinished(30000));
        output += child->readAllStandardOutput();
        // A line the kill cut short is no finished save.
        const QStringList lines = Lines(output.left(output.lastIndexOf('\n') + 1));
        const int last = lines.last().section(u' ', 1).toInt();
        const QString title = OpenedTitle(file);
        EXPECT_TRUE(title == QStringLiteral("Save %1").arg(last) || title == QStringLiteral("Save %1").arg(last + 1))
            << title.toStdString() << " after the save " << last;
    }
}

// A save beyond the file-size limit fails, says so, and the file stays as the last good save.
TEST_F(ProjectSaveFailure, AWriteBeyondTheFileSizeLimitFailsAndKeepsTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("kept.dvb"));
    auto child = StartChild(QStringLiteral("fsize"), file);
    ASSERT_TRUE(child->waitForFinished(120000));
    EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child->exitCode(), 0);
    EXPECT_EQ(Lines(*child).filter(QStringLiteral("result")), QStringList{QStringLiteral("result 0")});
    EXPECT_EQ(OpenedTitle(file), QStringLiteral("Good"));
}

// A folder that may not be written: the save fails, says so, and the file there stays.
TEST_F(ProjectSaveFailure, AFolderThatMayNotBeWrittenKeepsItsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/kept.dvb");
    {
        auto manager = MakeManager();
        Fill(*manager, QStringLiteral("Good"));
        ASSERT_TRUE(manager->SaveProject(file, false, false, false));
    }
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Another user may enter the folders but write in the last one nothing.
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755));
    QFile::setPermissions(folder, QFileDevice::Permissions(0x5555));
    QFile::setPermissions(file, QFileDevice::Permissions(0x6444));
    auto child = StartChild(QStringLiteral("readonly"), file);
    ASSERT_TRUE(child->waitForFinished(120000));
    QFile::setPermissions(folder, QFileDevice::Permissions(0x7700));
    EXPECT_EQ(child->exitCode(), 0);
    EXPECT_EQ(Lines(*child).filter(QStringLiteral("result")), QStringList{QStringLiteral("result 0")});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(OpenedTitle(file), QStringLiteral("Good"));
}

} // namespace
