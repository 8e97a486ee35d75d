/*
 * Plants real files, links, fifos and folders on disk and checks how an append target is opened
 * and how a folder is judged to be the user's own. Each table row gets a fresh temporary folder,
 * sets up one state there, makes the call and compares the outcome with the row. Rows that need
 * another user's file or folder are skipped unless the tests run as root, so an ordinary run
 * covers fewer cases.
 */
#include "PrivateFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::PrivateFile;

namespace {

// A file that cannot be opened yields a marker text instead of empty bytes, so a missing file
// never compares equal to an empty one.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The mode is set by chmod after the write because the mode given at creation is cut by the umask:
// 0666 or 0620 could lose the very bits the row is about. A failed ASSERT here leaves only this
// helper; the calling test goes on.
void Write(const QString &path, const QByteArray &bytes, mode_t mode)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

} // namespace

TEST(PrivateFile, AFileThatIsNotTheUsersAloneIsMovedAsideAndNeverWritten)
{
    const bool root = ::geteuid() == 0;
    enum Planted { None, Own, Link, Fifo, Foreign };
    struct Case
    {
        const char *name;
        Planted planted;
        mode_t mode;
        bool asideTaken; // "<name>.foreign" exists already
        bool movedAside;
    } cases[] = {
        {"missing", None, 0, false, false},
        {"ours, owner only", Own, 0600, false, false},
        {"ours, others may read", Own, 0644, false, true},
        {"ours, group may write", Own, 0620, false, true},
        {"a link to a file of ours", Link, 0, false, true},
        {"a fifo", Fifo, 0600, false, true},
        {"another user's", Foreign, 0600, false, true},
        {"another user's, first aside name taken", Foreign, 0666, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.planted == Foreign && !root)
            continue; // only root can make a file of another user
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Quor.log"));
        const QString victim = dir.filePath(QStringLiteral("victim"));
        // Written for every row, though only the link row points at it. Its text is compared at
        // the end to show that nothing was appended through the link.
        Write(victim, "victim", 0600);
        const QByteArray native = QFile::encodeName(path);
        switch (c.planted) {
        case None:
            break;
        case Own:
        case Foreign:
            Write(path, "old ", c.mode);
            if (c.planted == Foreign) {
                ASSERT_EQ(::chown(native.constData(), 4242, 4242), 0);
            }
            break;
        case Link:
            ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), native.constData()), 0);
            break;
        case Fifo:
            // Nobody reads this fifo, so a plain blocking open for writing would hang the test.
            ASSERT_EQ(::mkfifo(native.constData(), c.mode), 0);
            break;
        }
        if (c.asideTaken)
            Write(path + QStringLiteral(".foreign"), "earlier", 0600);

        bool created = false, moved = false;
        const int fd = PrivateFile::openForAppend(path, &created, &moved);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "new", 3), 3);
        ::close(fd);

        EXPECT_EQ(moved, c.movedAside);
        // A file moved aside leaves its name free, so a new one is created there. For "ours,
        // others may read" (0644) both flags are true and the path holds just "new".
        EXPECT_EQ(created, c.planted == None || c.movedAside);
        // Only the 0600 file of the user's own keeps its content and grows to "old new".
        EXPECT_EQ(ReadAll(path), c.planted == Own && !c.movedAside ? QByteArray("old new") : QByteArray("new"));
        // Holds for every row: whatever was planted, the path now names a private file of the
        // user.
        EXPECT_TRUE(PrivateFile::isOwnPrivatePath(path));
        EXPECT_EQ(ReadAll(victim), QByteArray("victim"));
        if (c.movedAside) {
            const QString aside = path + (c.asideTaken ? QStringLiteral(".foreign-2") : QStringLiteral(".foreign"));
            struct stat st{};
            // lstat looks at the name itself, so a link moved aside counts as found whatever it
            // points to, and a fifo is not opened.
            EXPECT_EQ(::lstat(QFile::encodeName(aside).constData(), &st), 0);
            if (c.asideTaken) {
                EXPECT_EQ(ReadAll(path + QStringLiteral(".foreign")), QByteArray("earlier"));
            }
        }
    }
}

// A folder is the user's own when nobody else can plant, swap or rename anything on the way to it
// or in it: the place for a program that the user's other programs then run.
TEST(PrivateFile, AFolderIsTheUsersOwnOnlyWhenNobodyElseCanChangeItOrTheWayToIt)
{
    const bool root = ::geteuid() == 0;
    enum Make { Nothing, Folder, LinkToMine, LinkToTemp };
    struct Case
    {
        const char *name;
        mode_t baseMode;  // the test's folder, below the system's sticky temporary folder
        Make make;        // made below it as "mine" (0700), a link to it, or a link to the temporary folder
        uid_t owner;      // of "mine"; 0 here stands for the user
        const char *asked; // below the test's folder
        // The expected answer. Under mode 01777 an existing "mine" counts as own, because the
        // sticky bit keeps others from renaming or removing it, but a missing name does not,
        // because anybody could create it first.
        bool own;
    } cases[] = {
        {"the folder itself, owner only", 0700, Nothing, 0, "", true},
        {"a missing folder below it", 0700, Nothing, 0, "missing/deeper", true},
        {"a missing folder below one the group may write", 0770, Nothing, 0, "missing", false},
        {"below one that all may write", 0777, Folder, 0, "mine", false},
        {"below a sticky one that all may write", 01777, Folder, 0, "mine", true},
        {"missing below a sticky one that all may write", 01777, Nothing, 0, "missing", false},
        {"another user's folder", 0755, Folder, 4242, "mine", false},
        {"below another user's folder", 0755, Folder, 4242, "mine/deeper", false},
        {"a link to a folder of mine", 0700, LinkToMine, 0, "link", true},
        {"a link to the temporary folder", 0700, LinkToTemp, 0, "link/missing", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owner != 0 && !root)
            continue; // only root can make a folder of another user
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString mine = dir.filePath(QStringLiteral("mine"));
        const QString link = dir.filePath(QStringLiteral("link"));
        switch (c.make) {
        case Nothing:
            break;
        case Folder:
            ASSERT_EQ(::mkdir(QFile::encodeName(mine).constData(), 0700), 0);
            if (c.owner != 0) {
                ASSERT_EQ(::chown(QFile::encodeName(mine).constData(), c.owner, c.owner), 0);
            }
            break;
        case LinkToMine:
            ASSERT_EQ(::mkdir(QFile::encodeName(mine).constData(), 0700), 0);
            ASSERT_EQ(::symlink(QFile::encodeName(mine).constData(), QFile::encodeName(link).constData()), 0);
            break;
        case LinkToTemp:
            ASSERT_EQ(::symlink("/tmp", QFile::encodeName(link).constData()), 0);
            break;
        }
        // Comes last, once the entries are made. chmod ignores the umask, so 0777 and 01777 arrive
        // whole.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), c.baseMode), 0);
        const QString asked = *c.asked ? dir.filePath(QString::fromLatin1(c.asked)) : dir.path();
        EXPECT_EQ(PrivateFile::isOwnFolder(asked), c.own) << asked.toStdString();
    }
    // Neither a relative path nor a null string names a place from the root down, so both are
    // refused.
    EXPECT_FALSE(PrivateFile::isOwnFolder(QStringLiteral("relative/folder")));
    EXPECT_FALSE(PrivateFile::isOwnFolder(QString()));
    EXPECT_FALSE(PrivateFile::isOwnFolder(QStringLiteral("/tmp/no-such-folder-of-anyone")))
        << "anybody may make it first";
}
