// The installer service: requests by item id and the decision to write a file in place.
#include "InstallerErrors.h"
#include "QuorAppComponents.h"
#include "TQuorInstaller.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

using namespace Inst_ns;

namespace {

// Gives the checksum that a caller of InstallUpdateDll passes along with the data; the installer
// compares it with the file in place.
std::uint32_t Crc(const QByteArray &bytes)
{
    return std::uint32_t(crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

// Returns an empty array for a missing or unreadable file, which no expected content here equals.
QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Tells a replaced file from one left alone when the contents are equal and cannot show it. This
// works because a replacement puts a new file in place and does not write into the old one. A path
// that cannot be examined gives 0.
ino_t Inode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Prepares a database with a library as item 5 and a server program as item 1, both with the same
// bytes. Ids other than these two stand for unknown items in the tests.
class InstallerService : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto db = std::make_unique<TQuorInstallerDB>();
        const QString source = dir.filePath(QStringLiteral("src.bin"));
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("library-bytes");
        f.close();
        TQuorInstallItem *lib = db->GetDataSet()->GetOrCreateItem(5);
        lib->LoadFile(source);
        lib->SetFileType(qft_ProgrammDLL);
        // The folders a and b do not exist yet, and ${v1} becomes 2 from the version set on the
        // next line, so the library's path ends in /a/b/lib-2.so.
        lib->SetDestination(dir.path() + QStringLiteral("/a/b/lib-${v1}.so"));
        lib->SetVersion(0x02000000);
        TQuorInstallItem *server = db->GetDataSet()->GetOrCreateItem(1);
        server->LoadFile(source);
        server->SetFileType(qft_COMSvrExe);
        server->SetVersion(0x03001100);
        // Ownership passes to the installer, so the items must be complete by now. Init follows
        // once the database is in place.
        installer.SetDatabase(std::move(db));
        ASSERT_TRUE(installer.Init(nullptr, Quorapp::CID_QuorInstaller));
    }

    QTemporaryDir dir;
    TQuorInstaller installer;
};

TEST_F(InstallerService, AnswersByItemId)
{
    EXPECT_TRUE(installer.SupportsInterface(Quorapp::CID_QuorInstaller));
    std::uint32_t version = 0;
    ASSERT_TRUE(installer.GetVersion(1, version));
    EXPECT_EQ(version, 0x03001100u);
    // An unknown id is answered with false or a null pointer and does not throw, so callers have
    // to check the result.
    EXPECT_FALSE(installer.GetVersion(2, version));
    EXPECT_EQ(installer.GetFileData(2), nullptr);

    QBuffer target;
    target.open(QIODevice::WriteOnly);
    // Text already in the target shows that CopyFileData neither rewinds nor clears the device it
    // is given.
    target.write("head:");
    ASSERT_TRUE(installer.CopyFileData(1, &target));
    EXPECT_EQ(target.data(), QByteArray("head:library-bytes")) << "appended at the target's position";
    EXPECT_FALSE(installer.CopyFileData(2, &target));
    EXPECT_FALSE(installer.CopyFileData(1, nullptr));

    QString path;
    ASSERT_TRUE(installer.GetDestination(5, path));
    EXPECT_EQ(path, dir.path() + QStringLiteral("/a/b/lib-2.so"));

    EXPECT_FALSE(installer.Install(1)) << "a server program is not installed as a library";
    EXPECT_FALSE(installer.Install(2));
    // Comes last because Exit gives up the database. Requests after it are answered with false, as
    // for an unknown item.
    EXPECT_TRUE(installer.Exit(nullptr, Quorapp::CID_QuorInstaller));
    EXPECT_EQ(installer.GetDB(), nullptr);
    EXPECT_FALSE(installer.GetVersion(1, version));
}

TEST_F(InstallerService, InstallWritesAMissingLibraryWithItsFolders)
{
    const QString path = dir.path() + QStringLiteral("/a/b/lib-2.so");
    ASSERT_TRUE(installer.Install(5));
    EXPECT_EQ(Read(path), QByteArray("library-bytes"));
}

TEST_F(InstallerService, ReplacesOnlyWhatIsOlderOrDamaged)
{
    const QString path = dir.filePath(QStringLiteral("lib.so"));
    const QByteArray bytes("library-bytes");
    // One buffer serves all the calls below and the test never rewinds it, so InstallUpdateDll has
    // to read it from the start each time. Otherwise the second write would find no bytes left.
    QBuffer data;
    data.setData(bytes);
    data.open(QIODevice::ReadOnly);

    TQuorInstaller::InstallUpdateDll(&data, path, 0, Crc(bytes));
    ASSERT_EQ(Read(path), bytes);
    const ino_t first = Inode(path);
    TQuorInstaller::InstallUpdateDll(&data, path, 0, Crc(bytes));
    EXPECT_EQ(Inode(path), first) << "same version and CRC: left alone";

    QFile damaged(path);
    // ReadWrite does not truncate, so only the first byte changes. Length and version stay the
    // same, and the CRC is all that gives the damage away.
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    damaged.write("X");
    damaged.close();
    TQuorInstaller::InstallUpdateDll(&data, path, 0, Crc(bytes));
    EXPECT_EQ(Read(path), bytes) << "same version, other CRC: replaced";

    // Taken again because the repair above has already put a new file in place. The bytes and CRC
    // now match, so only the higher version 1 can cause the replacement.
    const ino_t before = Inode(path);
    TQuorInstaller::InstallUpdateDll(&data, path, 1, Crc(bytes));
    EXPECT_NE(Inode(path), before) << "a file without version counts as 0 and is replaced";
}

TEST_F(InstallerService, RefusesWhatCannotBeWritten)
{
    const QString path = dir.filePath(QStringLiteral("mapped.so"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old-bytes");
    }
    QFile mapped(path);
    ASSERT_TRUE(mapped.open(QIODevice::ReadOnly));
    // Mapping the file into this process makes it count as loaded. The mapping must last until the
    // call has been refused, and version 1 makes sure that a replacement would otherwise be due.
    uchar *view = mapped.map(0, mapped.size());
    ASSERT_NE(view, nullptr);
    QBuffer data;
    data.setData("new-bytes");
    data.open(QIODevice::ReadOnly);
    try {
        TQuorInstaller::InstallUpdateDll(&data, path, 1, Crc("new-bytes"));
        FAIL() << "no exception";
    } catch (const EQuorInstallerDllLoadedErr &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Can NOT install. Module(%1) is loaded by a process:\n").arg(path)));
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("\nCount loaded Act/Thr: 1/0")));
    }
    mapped.unmap(view);
    EXPECT_EQ(Read(path), QByteArray("old-bytes")) << "the old file stays";

    try {
        // Missing data is reported with the target path in the message; the existing file is no
        // reason to return quietly.
        TQuorInstaller::InstallUpdateDll(nullptr, path, 1, 0);
        FAIL() << "no exception";
    } catch (const EQuorInstallerErr &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Got no FileData to install for: %1").arg(path));
    }
    // No folder can be created under /proc, even by root, so this fails whatever rights the test
    // runs with.
    EXPECT_THROW(TQuorInstaller::InstallUpdateDll(&data, QStringLiteral("/proc/quor-none/lib.so"), 1, 0),
                 EQuorInstallerErr);
}

} // namespace
