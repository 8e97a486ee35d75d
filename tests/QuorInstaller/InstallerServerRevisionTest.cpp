// The installer as the server program runs it: two more kinds of install file with their texts,
// installing an item reports whether it wrote a current file, a control is registered only after
// it was written, and the import's failure names its result.
#include "DataCoreRevision.h"
#include "QuorAppComponents.h"
#include "TQuorInstaller.h"
#include "TQuorInstallerDB.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Inst_ns;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file. The tests compare
// against non-empty contents, so a missing file fails the comparison.
QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The server program's revision for the test's length.
class ServerInstaller : public ::testing::Test
{
protected:
    // The revision is a setting outside the fixture, so it is switched before the database and the
    // installer are used. The ASSERT checks keep the test body from running when the preparation
    // fails.
    void SetUp() override
    {
        Bo_ns::SetDataCoreRevision(Bo_ns::TDataCoreRevision::Server);
        const QString source = dir.filePath(QStringLiteral("src.bin"));
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("item-bytes");
        // Closing writes out the buffered bytes; LoadFile opens the same path again below and has
        // to find them there.
        f.close();
        auto db = std::make_unique<TQuorInstallerDB>();
        // Version 0: the written file (no version record) reads back as the item's version.
        const std::pair<std::uint32_t, std::int32_t> items[] = {{5, qft_BinRessource}, {6, qft_OCX},
                                                                {2, qft_InnoSetupExe}, {4, qft_COMSvrExe},
                                                                {7, 7},                {8, qft_ProgrammDLL}};
        // Every item gets the same bytes and differs only in kind, version and destination, so a
        // different result of Install comes from one of these. Item 7 has a kind that the
        // installer does not know.
        for (const auto &[id, type] : items) {
            TQuorInstallItem *item = db->GetDataSet()->GetOrCreateItem(id);
            item->LoadFile(source);
            item->SetFileType(type);
            item->SetDestination(Destination(id));
            item->SetVersion(id == 8 ? 0x02000000 : 0);
        }
        // The installer takes over the database here, so all items must be filled in before this
        // line; db is null afterwards.
        installer.SetDatabase(std::move(db));
        ASSERT_TRUE(installer.Init(nullptr, Quorapp::CID_QuorInstaller));
    }
    // Also runs when a test has failed, so later tests in the same process do not inherit the
    // server revision. It makes no difference if the test itself has already switched back.
    void TearDown() override { Bo_ns::SetDataCoreRevision(Bo_ns::TDataCoreRevision::Shared); }
    // The dest folder is not made by the fixture, so a successful Install also shows that missing
    // folders are created.
    QString Destination(std::uint32_t id) const { return dir.path() + QStringLiteral("/dest/item%1.bin").arg(id); }

    // Declared before the installer and so destroyed after it: the directory exists for the
    // installer's whole life.
    QTemporaryDir dir;
    TQuorInstaller installer;
};

TEST_F(ServerInstaller, KindsAndTheirTexts)
{
    // The names begin with dft_ in this revision, although the constants in the code begin with
    // qft_. Kind 7 is just past the last known one and gives the same placeholder for name and
    // text.
    const std::tuple<std::int32_t, const char *, const char *> kinds[] = {
        {1, "dft_ProgrammDLL", "A loadable library file with executable program code"},
        {2, "dft_InnoSetupExe", "An excecutable InnoSetup installer program file"},
        {3, "dft_Exe", "An excecutable program file"},
        {4, "dft_COMSvrExe", "A COM server program file"},
        {5, "dft_BinRessource", "A Binary resource file"},
        {6, "dft_OCX", "Active X Control"},
        {7, "<UNKNOWN enum value>", "<UNKNOWN enum value>"},
    };
    for (const auto &[type, name, text] : kinds) {
        EXPECT_EQ(InstallFileTypeName(type), QString::fromLatin1(name));
        EXPECT_EQ(InstallFileTypeText(type), QString::fromLatin1(text));
    }
    // The configuration program's build knows four kinds under their own names.
    Bo_ns::SetDataCoreRevision(Bo_ns::TDataCoreRevision::Shared);
    // The functions follow the revision in force at the time of the call, so the same number
    // changes its name as soon as the revision is switched. Kinds 5 and 6 are unknown in this one.
    EXPECT_EQ(InstallFileTypeName(1), QStringLiteral("qft_ProgrammDLL"));
    EXPECT_EQ(InstallFileTypeName(5), QStringLiteral("<UNKNOWN enum value>"));
    EXPECT_EQ(InstallFileTypeText(6), QStringLiteral("<UNKNOWN enum value>"));
}

TEST_F(ServerInstaller, ABinaryResourceReportsWhetherItWroteACurrentFile)
{
    // True means that the file was written and then found to be current. False therefore does not
    // mean failure by itself: on the second call there was simply nothing to do.
    EXPECT_TRUE(installer.Install(5));
    EXPECT_EQ(Read(Destination(5)), QByteArray("item-bytes"));
    EXPECT_FALSE(installer.Install(5)) << "already current: nothing written";
    // Written, but the file does not report the item's version.
    EXPECT_FALSE(installer.Install(8));
    EXPECT_EQ(Read(Destination(8)), QByteArray("item-bytes"));
}

TEST_F(ServerInstaller, AControlIsRegisteredOnlyAfterItWasWritten)
{
    std::vector<QString> registered;
    // Records each path it is given and reports success, so the test can count the registrations
    // and make Install's result depend on the writing alone.
    installer.SetControlRegistrar([&](const QString &path) {
        registered.push_back(path);
        return true;
    });
    EXPECT_TRUE(installer.Install(6));
    EXPECT_EQ(registered, std::vector<QString>{Destination(6)});
    EXPECT_FALSE(installer.Install(6)) << "already current";
    EXPECT_EQ(registered.size(), 1u) << "no registration then";

    // Without a registrar the control is written but not reported as installed.
    QFile::remove(Destination(6));
    // The file was removed first, because a current file would make Install return false before
    // registration matters. An empty function takes the registrar away, and the contents read
    // below show that the control was written all the same.
    installer.SetControlRegistrar({});
    EXPECT_FALSE(installer.Install(6));
    EXPECT_EQ(Read(Destination(6)), QByteArray("item-bytes"));
}

TEST_F(ServerInstaller, SetupProgramsAndUnknownKindsAreNotSupported)
{
    // These are the setup program, the COM server and the unknown kind. The refusal has to come
    // before any writing, so no destination file may appear.
    for (std::uint32_t id : {2u, 4u, 7u}) {
        EXPECT_FALSE(installer.Install(id)) << id;
        EXPECT_FALSE(QFile::exists(Destination(id))) << id;
    }
    EXPECT_FALSE(installer.Install(99)) << "no such item";
}

TEST_F(ServerInstaller, ImportFailureNamesTheResult)
{
    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<installer><include>gone.xml</include></installer>");
    f.close();
    TQuorInstallerDB db;
    try {
        db.ImportConfig(broken);
        FAIL() << "no exception";
    } catch (const platform::Exception &e) {
        // The number is not fixed by the test, so the text before and after it is checked and the
        // part between them is read as the result. The shared revision's message has no such part.
        const QString prefix = QStringLiteral("TQuorInstallerConfigImport::Import - import(%1) res(").arg(broken);
        ASSERT_TRUE(e.Message().startsWith(prefix)) << e.Message().toStdString();
        const QString rest = e.Message().mid(prefix.size());
        const QString suffix = QStringLiteral(") failed, any error occurred on preload included sub/documents!!!");
        ASSERT_TRUE(rest.endsWith(suffix)) << e.Message().toStdString();
        // Needed because toInt returns 0 for text that is not a number, and 0 would pass the
        // comparison with 6 below.
        bool number = false;
        const int result = rest.left(rest.size() - suffix.size()).toInt(&number);
        EXPECT_TRUE(number);
        EXPECT_NE(result, 6) << "not the state of a successful load";
    }
}

} // namespace
