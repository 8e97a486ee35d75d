// The project manager: its events and flags, saving with numbered and version
// backups and a failing writer, the recovery file, and opening files with the
// user message of every way a file is refused. Files live in a temporary folder.
#include "ProjectFixture.h"

#include "KRProjectManager.h"

#include "FakeHWDB.h"
#include "FakeProjectObjects.h"
#include "FakeTFTData.h"
#include "ReadCounters.h"
#include "QuorFileDBManager.h"
#include "KRFileRessourceInfo.h"
#include "KRFileManager.h"

#include "BaseDevice.h"
#include "NetDevice.h"
#include "IIOUnit.h"
#include "ResourceValue.h"
#include <QStringList>
#include <memory>
#include <vector>
#include "BOBaseVector.h"
#include "UndoManager.h"
#include "IQuorItemIDDef.h"
#include "ItemID.h"
#include "QuorClassBroker.h"

#include "TQuorInfoFormatter.h"

#include <QBuffer>
#include <QDir>
#include <QStandardPaths>
#include <QFile>
#include <QTemporaryDir>
#include <zlib.h>

#include <QFileInfo>
#include <chrono>
#include <thread>

using namespace krtest;

namespace {

// The version is packed one byte per part: 0x08, 0x01, 0x25 (37), 0x00 is 8.1.37.0. File names in
// these tests carry the first three parts with dashes, 8-1-37, and message texts carry all four
// with dots.
constexpr quint32 Version = 0x08012500;

// Collects the event numbers a manager sends, in order of arrival. The manager gets a plain
// pointer to the log as its callback data, so a log that is still registered must stay where it is
// and must not be copied or moved.
struct EventLog
{
    std::vector<int> events;
    static void Record(void* data, TKRProjectManager*, int event) { static_cast<EventLog*>(data)->events.push_back(event); }
    // Each call builds the same pair of code and data for the same log. The manager can therefore
    // recognise a second registration of one log, which the first test below relies on.
    TProjectChangeCallback Callback() { return {&Record, this}; }
};

// A file that is missing or cannot be opened reads as empty, so a comparison with expected content
// fails with a readable difference instead of stopping the test.
QByteArray ReadAll(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the folders of the path first, so a test can lay down "Backup/a.dvb.1" before any save
// has made the Backup folder. The function has to return void because ASSERT_TRUE returns from it;
// a failure there leaves this function but not the calling test.
void WriteAll(const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Puts a big-endian word at the offset and renews the trailing CRC with zlib's.
QByteArray PatchWord(QByteArray bytes, int at, quint32 value)
{
    // The highest byte goes first: for 0x08000000 the shifts 24, 16, 8 and 0 write 08 00 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (24 - 8 * i));
    // The last four bytes hold the CRC and are not part of what it covers. The word has to be in
    // place before the sum is taken, and it has to lie completely before this offset, or the loop
    // below would overwrite it.
    const qsizetype body = bytes.size() - 4;
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(body)));
    for (int i = 0; i < 4; ++i)
        bytes[body + i] = char(crc >> (24 - 8 * i));
    // Because the CRC fits again, a reader gets past the check sum and judges the patched word
    // itself. Without that, every patched file would be refused for its CRC and the later checks
    // would not be reached.
    return bytes;
}

// A manager whose guided set-up base configuration the test gives.
class TBaseConfigManager : public TKRProjectManager
{
public:
    using TKRProjectManager::LoadWizardsBaseConfig;
    // Answers whatever bytes the test stored, so a test can hand over a sound configuration, a
    // damaged one or an empty one. The using declaration above makes the loading step callable
    // from a test directly, without going through AddDevice.
    QByteArray GetWizardBaseConfig() const override { return baseConfig; }
    QByteArray baseConfig;
};

// Gives each test a temporary folder of its own as the working folder and records the messages
// that its managers show. Managers are locals of the test bodies, so they are destroyed before
// TearDown unregisters the classes and before the members their observers write to.
class ProjectManager : public ProjectTest
{
protected:
    void SetUp() override
    {
        // The classes and the environment have to be registered before a test makes a manager or a
        // project, so the base set-up runs first.
        ProjectTest::SetUp();
        // With dialogs off, a message does not wait for a user. It still reaches the observer set
        // in MakeManager, which is how the tests see it.
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(false);
        ASSERT_TRUE(dir.isValid());
        oldCurrent = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override
    {
        // The working folder is moved out of the temporary folder before the fixture's members are
        // destroyed, because QTemporaryDir then removes that folder, and a folder in use as the
        // working folder cannot be removed on every platform.
        QDir::setCurrent(oldCurrent);
        ProjectTest::TearDown();
    }

    // Makes a manager with the fixed program version, so that backup names and version messages
    // can be predicted. The untitled folder is pointed at the temporary one; otherwise a save of
    // an untitled project would land in the user's documents or home folder.
    std::unique_ptr<TKRProjectManager> MakeManager()
    {
        auto manager = std::make_unique<TKRProjectManager>();
        manager->SetProgramVersion(Version);
        manager->SetMessageObserver([this](quint32 id, const QString& text) { shown.push_back({id, text}); });
        manager->SetUntitledFolder(dir.path());
        return manager;
    }
    // Like MakeManager, but with the base configuration the test chooses and without an untitled
    // folder. A test that saves an untitled project or lets it write a recovery file should use
    // MakeManager.
    std::unique_ptr<TBaseConfigManager> MakeBaseConfigManager(const QByteArray& baseConfig)
    {
        auto manager = std::make_unique<TBaseConfigManager>();
        manager->SetProgramVersion(Version);
        manager->SetMessageObserver([this](quint32 id, const QString& text) { shown.push_back({id, text}); });
        manager->baseConfig = baseConfig;
        return manager;
    }
    // Joined by hand with a forward slash, so the result can be compared as a string with the file
    // names the manager answers.
    QString Path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    QTemporaryDir dir;
    QString oldCurrent;
    // Message numbers and texts in the order shown, from every manager this fixture made. A test
    // that uses several managers clears the list just before the step it wants to check.
    std::vector<std::pair<quint32, QString>> shown;
};

// Fixes the numbers a listener sees: 7 when it is registered, 10 when another takes its place, and
// 5, 1, 2, 3, 4, 6 for a new project. Listeners depend on this order, so a change here changes the
// contract with them.
TEST_F(ProjectManager, EventsKeepTheirOrderAndDriveTheFlags)
{
    auto manager = MakeManager();
    EventLog first, second;
    manager->SetChangeCallback(first.Callback());
    manager->SetChangeCallback(first.Callback()); // the same pair again sends nothing
    EXPECT_EQ(first.events, (std::vector<int>{7}));

    EXPECT_TRUE(manager->NewProject(0));
    // The log still begins with the 7 from its registration; the six events after it belong to
    // NewProject. The 5 comes first and the 6 closes the sequence.
    EXPECT_EQ(first.events, (std::vector<int>{7, 5, 1, 2, 3, 4, 6}));
    EXPECT_TRUE(manager->IsProjectReady());
    EXPECT_TRUE(manager->IsIdle());
    EXPECT_EQ(manager->GetProjectFileKind(), TKRProjectFile::KindDVB);
    // An untitled project answers this name in place of a path, and HasFilePath tells the two
    // cases apart.
    EXPECT_EQ(manager->GetProjectName(), QStringLiteral("New Project"));
    EXPECT_FALSE(manager->HasFilePath());

    // A manager has one listener at a time. Registering the second sends 10 to the first and 7 to
    // the second, and the project events are not replayed to the newcomer.
    manager->SetChangeCallback(second.Callback());
    EXPECT_EQ(first.events.back(), 10);
    EXPECT_EQ(second.events, (std::vector<int>{7}));

    // A listener without code is never called; the flags follow the events all the same.
    manager->SetChangeCallback({nullptr, &first});
    manager->CloseProject();
    EXPECT_FALSE(manager->IsProjectReady());
    // The 10 came when the listener without code took over. Closing the project adds nothing to
    // this log, although the ready flag has changed.
    EXPECT_EQ(second.events, (std::vector<int>{7, 10}));
}

// One manager runs through all rows, so each NewProject also replaces the project of the row
// before. The number of the active project has to be the same after every replacement. Kinds 5 and
// 13 both lead to the PMX file kind.
TEST_F(ProjectManager, NewProjectKindsChooseTheFileKind)
{
    const struct
    {
        int deviceKind;
        int fileKind;
    } cases[] = {{0, TKRProjectFile::KindDVB}, {8, TKRProjectFile::KindKV8}, {9, TKRProjectFile::KindMZ8},
                 {13, TKRProjectFile::KindPMX}, {5, TKRProjectFile::KindPMX}};
    auto manager = MakeManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deviceKind);
        manager->NewProject(c.deviceKind);
        EXPECT_EQ(manager->GetProjectFileKind(), c.fileKind);
        EXPECT_EQ(manager->GetActive()->GetID(), TKRProjectManager::ActiveProjectID);
    }
}

// The backup count is capped at 20: 25 becomes 20, and so does quint32(-1), which is 4294967295.
// Zero is kept as zero, so it remains a usable setting.
TEST_F(ProjectManager, FlagsAndCountsAreStoredByTheirRules)
{
    auto manager = MakeManager();
    const struct
    {
        quint32 given;
        quint32 stored;
    } counts[] = {{3, 3}, {20, 20}, {25, 20}, {0, 0}, {quint32(-1), 20}};
    for (const auto& c : counts) {
        manager->SetBackupCount(c.given);
        EXPECT_EQ(manager->GetBackupCount(), c.stored) << c.given;
    }
    // The setters answer whether the value changed, not whether the call was accepted: the first
    // true changes the flag, the second finds it already set and answers false.
    EXPECT_TRUE(manager->SetCustomFlag(true));
    EXPECT_FALSE(manager->SetCustomFlag(true));
    EXPECT_TRUE(manager->SetRestrictedMode(true));
    // Restricted mode takes editing away, so code that changes the project can ask CanEdit without
    // knowing why editing is barred.
    EXPECT_FALSE(manager->CanEdit());
    EXPECT_FALSE(manager->SetRestrictedMode(true));
}

TEST_F(ProjectManager, FittingCallbackIsToldWhenItComesAndGoes)
{
    struct Calls
    {
        std::vector<int> states;
        // The function has to be static to serve as a plain function pointer; the object it
        // records into travels in the data argument. EXPECT_EQ can be used here because, unlike
        // ASSERT_EQ, it does not return from the function.
        static void Record(void* data, void*, int state, int position)
        {
            EXPECT_EQ(position, -1);
            static_cast<Calls*>(data)->states.push_back(state);
        }
    } a, b;
    auto manager = MakeManager();
    IHWFittingProvider* provider = manager->GetFittingProvider();
    provider->SetFittingProgressCallback({&Calls::Record, &a});
    provider->SetFittingProgressCallback({&Calls::Record, &a});
    provider->SetFittingProgressCallback({&Calls::Record, &b});
    // The first registration brings state 1, the repeated one brings nothing, and the arrival of b
    // brings state 2 to a. The callback b has seen just its own arrival.
    EXPECT_EQ(a.states, (std::vector<int>{1, 2}));
    EXPECT_EQ(b.states, (std::vector<int>{1}));
    EXPECT_EQ(provider->GetFittingProgressCallback().Data, &b);
}

TEST_F(ProjectManager, SavedProjectOpensEqualInAFreshManager)
{
    auto writer = MakeManager();
    writer->NewProject(0);
    writer->GetActive()->GetLabelValue()->SetText(QStringLiteral("Studio A"));
    // Sets the flag before the save, so the check after it shows that the save cleared the flag.
    writer->SetModified();
    ASSERT_TRUE(writer->SaveProject(Path("studio.dvb"), false, false, false));
    EXPECT_FALSE(writer->IsModified());
    EXPECT_EQ(writer->GetFileName(), Path("studio.dvb"));
    EXPECT_TRUE(writer->HasFilePath());
    EXPECT_EQ(writer->GetProjectName(), Path("studio.dvb"));
    // These bytes are the reference for the comparison at the end. Two saves can be equal byte for
    // byte because the fixture holds the write clock, the user and the time still; with a running
    // clock the write time and the CRC would differ.
    const QByteArray written = Save(*writer->GetActive());

    auto reader = MakeManager();
    reader->NewProject(0);
    EventLog log;
    reader->SetChangeCallback(log.Callback());
    // Opening has two steps. BeginOpenProject reads the file into a temporary project beside the
    // active one, and FinishOpenProject makes that project the active one. Between the two the
    // caller can still discard it.
    ASSERT_TRUE(reader->BeginOpenProject(Path("studio.dvb")));
    EXPECT_TRUE(reader->IsOpenInProgress());
    EXPECT_EQ(reader->GetTemp()->GetID(), TKRProjectManager::TempProjectID);
    reader->FinishOpenProject(0);
    EXPECT_FALSE(reader->IsOpenInProgress());
    // 7 is the registration, 8 and 9 come from BeginOpenProject, and the remaining six are the
    // same sequence that NewProject sends. A listener can therefore treat an opened project and a
    // new one alike.
    EXPECT_EQ(log.events, (std::vector<int>{7, 8, 9, 5, 1, 2, 3, 4, 6}));
    EXPECT_EQ(reader->GetActive()->GetID(), TKRProjectManager::ActiveProjectID);
    EXPECT_EQ(reader->GetActive()->GetPartName(), QStringLiteral("Studio A"));
    EXPECT_EQ(reader->GetFileDataVersion(), Version);
    EXPECT_EQ(Save(*reader->GetActive()), written);
    EXPECT_TRUE(shown.empty());
}

// An open hands the read's progress to its procedure while the blocks are read: the size of the
// stream read and the position reached, and at the end the file's whole size.
TEST_F(ProjectManager, AnOpenTellsItsProgressWhileItReads)
{
    auto writer = MakeManager();
    writer->NewProject(0);
    ASSERT_TRUE(writer->SaveProject(Path("progress.dvb"), false, false, false));
    // The last progress report has to name this size for both count and position.
    const qint64 size = QFileInfo(Path("progress.dvb")).size();

    auto reader = MakeManager();
    reader->NewProject(0);
    std::vector<std::pair<qint64, qint64>> told;
    // The filters tell at most every 100 ms, counted across reads: the last one's time is past.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    // The two values are stored as pairs in the order told. They cannot be compared with fixed
    // numbers, because how often the filters report depends on time; the checks below test the
    // relation between the values instead.
    ASSERT_TRUE(reader->BeginOpenProject(Path("progress.dvb"),
                                         [&](qint64 count, qint64 position) { told.push_back({count, position}); }));
    reader->FinishOpenProject(0);
    // The filter tells the stream it reads (a compressed block's own, unpacked, while it reads
    // that), the open the whole file at its end.
    ASSERT_GE(told.size(), 2u);
    // Holds for every report, whichever stream it speaks of. A position beyond its count would
    // show as more than a hundred percent in a progress bar.
    for (const auto& [count, position] : told) {
        EXPECT_GT(count, 0);
        EXPECT_GT(position, 0);
        EXPECT_LE(position, count);
    }
    // The first report has to come from the middle of a stream. A single report at the end of the
    // open would pass the loop above but give the user no progress.
    EXPECT_LT(told.front().second, told.front().first);
    EXPECT_EQ(told.back(), std::make_pair(size, size));
}

// A saved file of either kind carries the user who saved it and the time of the save.
TEST_F(ProjectManager, ASavedFileCarriesTheStampOfItsSave)
{
    const struct
    {
        const char* name;
        int kind;
        const char* file;
    } cases[] = {{"project file", 0, "stamped.dvb"}, {"wizard-mode file", 13, "stamped.pmx"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto writer = MakeManager();
        writer->NewProject(c.kind);
        // The fixture's environment reads these two members at each call, so changing them takes
        // effect at once, without setting the environment again.
        user = QStringLiteral("Saver");
        now = FixedNow + 500;
        ASSERT_TRUE(writer->SaveProject(Path(QString::fromLatin1(c.file)), false, false, false));

        auto reader = MakeManager();
        ASSERT_TRUE(reader->BeginOpenProject(Path(QString::fromLatin1(c.file))));
        reader->FinishOpenProject(0);
        Bo_ns::TQuorPropertyManager* read = reader->GetActive()->AsPropertyManager();
        EXPECT_EQ(read->GetPropertyText(QStringLiteral("LastEditor"), nullptr, QString()), "Saver");
        EXPECT_EQ(read->GetPropertyText(QStringLiteral("LastChange"), nullptr, QString()),
                  QString::number(FixedNow + 500));
    }
}

TEST_F(ProjectManager, SaveRotatesTheNumberedBackups)
{
    auto manager = MakeManager();
    manager->NewProject(0);
    manager->SetBackupCount(3);
    WriteAll(Path("a.dvb"), "file");
    WriteAll(Path("Backup/a.dvb.1"), "one");
    WriteAll(Path("Backup/a.dvb.2"), "two");
    WriteAll(Path("Backup/a.dvb.3"), "three");
    ASSERT_TRUE(manager->SaveProject(Path("a.dvb"), false, false, false));
    EXPECT_EQ(ReadAll(Path("Backup/a.dvb.1")), "file");
    EXPECT_EQ(ReadAll(Path("Backup/a.dvb.2")), "one");
    EXPECT_EQ(ReadAll(Path("Backup/a.dvb.3")), "two");
    EXPECT_FALSE(QFile::exists(Path("Backup/a.dvb.4")));
    // The length 4 is given because the code ends in a zero byte, which a conversion from a plain
    // C string would leave out.
    EXPECT_TRUE(ReadAll(Path("a.dvb")).startsWith(QByteArray("DVB\0", 4)));

    // A copy (no rotation) leaves the backups alone.
    ASSERT_TRUE(manager->SaveProject(Path("a.dvb"), true, false, false));
    EXPECT_EQ(ReadAll(Path("Backup/a.dvb.2")), "one");
}

// Guards the order of steps in a save: the new bytes have to be written successfully before the
// old file or any backup is moved. If the rotation came first, a full disk would cost the user a
// backup or the file itself.
TEST_F(ProjectManager, FailingWriterLosesNothing)
{
    auto manager = MakeManager();
    manager->NewProject(0);
    manager->SetBackupCount(2);
    manager->SetModified();
    WriteAll(Path("a.dvb"), "file");
    WriteAll(Path("Backup/a.dvb.1"), "one");
    // Writes ten bytes and then reports failure, so part of the new file already exists when the
    // save has to give up.
    manager->SetFileWriter([](QIODevice& file, const QByteArray& bytes) {
        file.write(bytes.left(10)); // the disk fills up half way
        return false;
    });
    EXPECT_FALSE(manager->SaveProject(Path("a.dvb"), false, false, false));
    EXPECT_EQ(ReadAll(Path("a.dvb")), "file");
    EXPECT_EQ(ReadAll(Path("Backup/a.dvb.1")), "one");
    EXPECT_FALSE(QFile::exists(Path("Backup/a.dvb.2")));
    // The changes are still unsaved, so the flag has to stay; clearing it would let the project be
    // closed without them.
    EXPECT_TRUE(manager->IsModified());
    // Lists plain files, so the Backup folder does not count. The half-written output must not be
    // left behind under a name of its own.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.dvb"});

    // An empty writer brings the normal one back. The save that follows shows that the failed
    // attempt left the manager able to save and to rotate.
    manager->SetFileWriter(nullptr);
    EXPECT_TRUE(manager->SaveProject(Path("a.dvb"), false, false, false));
    EXPECT_EQ(ReadAll(Path("Backup/a.dvb.1")), "file");
}

TEST_F(ProjectManager, OlderFileGetsAVersionBackupBeforeItIsOverwritten)
{
    auto writer = MakeManager();
    writer->NewProject(0);
    ASSERT_TRUE(writer->SaveProject(Path("a.dvb"), false, false, false));
    const QByteArray older = PatchWord(ReadAll(Path("a.dvb")), 4, 0x08000000);
    WriteAll(Path("a.dvb"), older);

    auto manager = MakeManager();
    ASSERT_TRUE(manager->BeginOpenProject(Path("a.dvb")));
    manager->FinishOpenProject(0);
    EXPECT_EQ(manager->GetFileDataVersion(), 0x08000000u);
    ASSERT_TRUE(manager->SaveProject(Path("a.dvb"), false, false, false));
    // The backup has to hold the old bytes unchanged, and its name carries the version of the
    // file, 8-0-0, not that of the program. No backup count is set in this test.
    EXPECT_EQ(ReadAll(Path("Backup/Backup_KR8Version_8-0-0_a.dvb")), older);
    // After the save the file on disk is of the program's version. If the manager still remembered
    // the old one, the next save would take the file for an older one again.
    EXPECT_EQ(manager->GetFileDataVersion(), Version);
}

TEST_F(ProjectManager, UntitledSaveUsesTheCleanTitleWithoutRotation)
{
    auto manager = MakeManager();
    manager->NewProject(0);
    manager->SetBackupCount(3);
    manager->GetActive()->GetLabelValue()->SetText(QStringLiteral("../Studio"));
    // The project has no path yet, so the name "x" given here is not used. The file name comes
    // from the title, "../Studio" becoming "Studio", and the folder is the one MakeManager set.
    ASSERT_TRUE(manager->SaveProject(QStringLiteral("x"), false, false, false));
    EXPECT_EQ(manager->GetFileName(), Path("Studio.dvb"));
    EXPECT_TRUE(QFile::exists(Path("Studio.dvb")));
    EXPECT_FALSE(QFile::exists(Path("Backup/Studio.dvb.1")));
}

// Slashes, backslashes, control characters and leading dots disappear from a title, while spaces
// stay. When nothing is left, as with ".." or an empty title, the name is "Project". This keeps a
// title read from a file from leading a save out of its folder.
TEST_F(ProjectManager, TitlesBecomeSafeFileNames)
{
    const struct
    {
        const char* title;
        const char* name;
    } cases[] = {{"Studio A", "Studio A"}, {"../../etc/passwd", "etcpasswd"}, {"a\\b/c", "abc"},
                 {"...hidden", "hidden"}, {"tab\there\n", "tabhere"}, {"..", "Project"}, {"", "Project"}};
    for (const auto& c : cases)
        EXPECT_EQ(TKRProjectManager::FileNameOfTitle(QString::fromUtf8(c.title)), QString::fromUtf8(c.name)) << c.title;
}

TEST_F(ProjectManager, AutoSaveWritesTheRecoveryFileAndKeepsItWhileModified)
{
    // The name is made of the program version and the project's name, so another manager with an
    // untitled project arrives at the same file. The second half of the test depends on that.
    const QString recovery = Path("Backup/Recover_KR8Version_8-1-37_New Project.dvb");
    {
        // The block ends the manager's life while its project is still modified, much as when the
        // program ends without saving.
        auto manager = MakeManager();
        manager->NewProject(0);
        EXPECT_FALSE(manager->AutoSave(2)); // nothing changed yet
        manager->SetModified();
        EXPECT_FALSE(manager->AutoSave(1)); // never saved: no file of its own
        EXPECT_TRUE(manager->AutoSave(2));
        EXPECT_TRUE(QFile::exists(recovery));
        EXPECT_EQ(manager->GetRecoveryFileName(manager->GetFileName()), recovery);
        // An automatic save is not the user's save: the project stays modified and keeps its name,
        // so the user is still asked about the changes.
        EXPECT_TRUE(manager->IsModified());
        EXPECT_EQ(manager->GetFileName(), QStringLiteral("New Project"));
        // The project still counts as modified, but the recovery file already holds this state. A
        // new edit is needed before it is written again.
        EXPECT_FALSE(manager->AutoSave(2)); // no edit in between
    }
    EXPECT_TRUE(QFile::exists(recovery)) << "a modified project's recovery file outlives the manager";
    {
        auto manager = MakeManager();
        manager->NewProject(0);
        // This manager has not written a recovery file itself. Discarding removes the one left by
        // the first manager, because both derive the same name.
        manager->DiscardChanges();
        EXPECT_FALSE(QFile::exists(recovery));
    }
}

// A project without a file keeps its recovery file in the untitled projects' folder, whatever
// folder the program was started in (a launcher starts it in one the user cannot write); by
// default that folder is the user's documents folder or home.
TEST_F(ProjectManager, TheRecoveryFileOfAProjectWithoutAFileDoesNotDependOnTheWorkingFolder)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    // Separates the working folder from the untitled folder. In the other tests both are the same
    // folder, so a path resolved against the wrong one would go unnoticed there.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    auto manager = MakeManager();
    manager->NewProject(0);
    manager->SetModified();
    ASSERT_TRUE(manager->AutoSave(2));
    const QString recovery = Path("Backup/Recover_KR8Version_8-1-37_New Project.dvb");
    EXPECT_TRUE(QFile::exists(recovery));
    EXPECT_EQ(manager->GetRecoveryFileName(manager->GetProjectName()), recovery);
    EXPECT_FALSE(QFileInfo::exists(QDir(elsewhere.path()).filePath(QStringLiteral("Backup"))));

    // An empty folder name brings the default back. The expected value follows the machine the
    // test runs on: the documents folder if it exists as a folder, else the home folder.
    manager->SetUntitledFolder(QString());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(manager->GetUntitledFolder(), QFileInfo(documents).isDir() ? documents : QDir::homePath());
    EXPECT_TRUE(QFileInfo(manager->GetRecoveryFileName(manager->GetProjectName())).isAbsolute());
}

TEST_F(ProjectManager, SavingUnderItsOwnNameRemovesTheRecoveryFile)
{
    auto manager = MakeManager();
    manager->NewProject(0);
    ASSERT_TRUE(manager->SaveProject(Path("a.dvb"), false, false, false));
    manager->SetModified();
    ASSERT_TRUE(manager->AutoSave(2));
    const QString recovery = manager->GetRecoveryFileName(Path("a.dvb"));
    // Once the project has a file, the recovery name is taken from the file name, a.dvb, and the
    // Backup folder lies beside that file.
    EXPECT_EQ(recovery, Path("Backup/Recover_KR8Version_8-1-37_a.dvb"));
    EXPECT_TRUE(QFile::exists(recovery));
    // The project's own file now holds everything the recovery file held. Left in place, the
    // recovery file would offer an outdated state as something to be rescued.
    ASSERT_TRUE(manager->SaveProject(Path("a.dvb"), false, false, false));
    EXPECT_FALSE(QFile::exists(recovery));
}

TEST_F(ProjectManager, RefusedFilesShowTheirMessage)
{
    auto writer = MakeManager();
    writer->NewProject(0);
    ASSERT_TRUE(writer->SaveProject(Path("good.dvb"), false, false, false));
    const QByteArray good = ReadAll(Path("good.dvb"));
    QByteArray badCRC = good;
    // Flips the lowest bit of the last CRC byte. The content is untouched, so the check sum is the
    // one thing wrong with the file.
    badCRC[badCRC.size() - 1] = char(badCRC.back() ^ 1);

    // Three different causes share this text and number: a code that is not read, a file with
    // nothing after its code, and a wrong check sum.
    const QString crcText = QStringLiteral("Error in data format.\nPlease contact Quor support.\n\nError: Could not open project because of CRC error!");
    const struct
    {
        const char* name;
        QByteArray bytes;
        quint32 id;
        QString text;
    } cases[] = {
        {"other.xp5", QByteArray("XP5\0whatever is in here", 24), 0xA1020006, crcText},
        {"short.dvb", QByteArray("DVB\0", 4), 0xA1020006, crcText},
        {"crc.dvb", badCRC, 0xA1020006, crcText},
        {"new.dvb", PatchWord(good, 12, 0x09010203), 0xA1020007,
         QStringLiteral("This software is too old to be used with this file.\nAt least version 9.1.2.3 is needed to open this file.")},
        // The root's compressed content spoilt behind a sound CRC: the filter's most severe message.
        {"spoilt.dvb", PatchWord(good, 36, 0xDEADBEEF), 0xA1020006,
         QStringLiteral("Error in data format.\nPlease contact Quor support.\n\nError: :DVB: 999 (General Error.)")},
        {"old.dvb", PatchWord(good, 4, 0x07000000), 0xA1020005,
         QStringLiteral("The file format is too old to be used with this software.\n Possible solutions: \n- use software "
                        "version 7.0.0.0 to edit this file. \n- contact Quor support to get a newer version of Korrin and "
                        "learn how to convert the file to the new file format.")},
    };
    auto manager = MakeManager();
    manager->NewProject(0);
    // Kept to show that a refused open leaves the same project object in place, not an equal copy.
    TKRProject* active = manager->GetActive();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        WriteAll(Path(c.name), c.bytes);
        EventLog log;
        manager->SetChangeCallback(log.Callback());
        EXPECT_FALSE(manager->BeginOpenProject(Path(c.name)));
        // A refused open still sends both 8 and 9, so a listener that shows a busy state at 8 can
        // end it at 9. The events 5 to 6 of a project change do not follow.
        EXPECT_EQ(log.events, (std::vector<int>{7, 8, 9}));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, c.id);
        EXPECT_EQ(shown[0].second, c.text) << shown[0].second.toStdString();
        // The caller has to close the attempt even though it failed. After that the manager is
        // ready for the next file, which the following round of the loop uses.
        manager->DiscardOpenProject();
        // Taken out before the log goes out of scope at the end of this round, because the manager
        // outlives it.
        manager->SetChangeCallback({});
        EXPECT_EQ(manager->GetActive(), active);
        EXPECT_EQ(active->GetID(), TKRProjectManager::ActiveProjectID);
        EXPECT_FALSE(manager->IsOpenInProgress());
        // The project still open keeps its own kind, so it can still be saved.
        EXPECT_EQ(manager->GetProjectFileKind(), TKRProjectFile::KindDVB);
    }
}

TEST_F(ProjectManager, FilesOfAnotherKindAreRefusedBeforeTheyAreLoaded)
{
    // 64 MB of file against an allowance of 1 MB: the gap is wide enough that reads the process
    // makes for other reasons do not blur the result.
    constexpr qint64 Size = 64 << 20;
    constexpr quint64 Allowed = 1 << 20;
    const QString crcText = QStringLiteral("Error in data format.\nPlease contact Quor support.\n\nError: Could not open project because of CRC error!");
    auto manager = MakeManager();
    manager->NewProject(0);
    for (const char* code : {"XP5", "QG6", "QP8"}) {
        SCOPED_TRACE(code);
        const QString name = Path(QStringLiteral("big-%1.bin").arg(QLatin1String(code)));
        // Four bytes of a three-letter literal take in its closing zero, which is the fourth byte
        // of the file code. The file is sparse, so it has its full length without that much being
        // written.
        ASSERT_TRUE(WriteSparseFile(name, QByteArray(code, 4), Size));
        shown.clear();
        // The counter covers the whole process, so the value is taken right before the open and
        // only the difference is judged. Where the system has no such counter, the test is
        // skipped.
        const std::optional<quint64> before = ProcessReadBytes();
        if (!before)
            GTEST_SKIP() << "no /proc/self/io";
        EXPECT_FALSE(manager->BeginOpenProject(name));
        EXPECT_LT(*ProcessReadBytes() - *before, Allowed);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, 0xA1020006u);
        EXPECT_EQ(shown[0].second, crcText);
        manager->DiscardOpenProject();
        EXPECT_EQ(manager->GetProjectFileKind(), TKRProjectFile::KindDVB);
    }
    // A project kind is read whole: the same size as a DVB file is loaded and refused by its CRC.
    ASSERT_TRUE(WriteSparseFile(Path("big.dvb"), QByteArray("DVB", 4), Size));
    const std::optional<quint64> before = ProcessReadBytes();
    EXPECT_FALSE(manager->BeginOpenProject(Path("big.dvb")));
    // This also proves the measurement: the counter does rise by the file's size when a file is
    // read whole. Without it, the small differences above could mean that nothing was counted.
    EXPECT_GE(*ProcessReadBytes() - *before, quint64(Size));
    manager->DiscardOpenProject();
}

// A project file is read whole, and the read copies it once more: a file too big to be a project
// is refused with a message before it is loaded, whatever its header says.
TEST_F(ProjectManager, AProjectFileTooBigIsRefusedBeforeItIsLoaded)
{
    auto writer = MakeManager();
    writer->NewProject(0);
    ASSERT_TRUE(writer->SaveProject(Path("good.dvb"), false, false, false));
    const QByteArray good = ReadAll(Path("good.dvb"));
    // The file starts with a complete, valid project, so its header gives no reason for refusal
    // and its size alone decides. The cast comes before the shift because 2 << 30 does not fit
    // into an int; the result is 2048 MB, the figure in the message.
    ASSERT_TRUE(WriteSparseFile(Path("huge.dvb"), good, qint64(2) << 30));
    auto manager = MakeManager();
    manager->NewProject(0);
    TKRProject* active = manager->GetActive();
    shown.clear();
    const std::optional<quint64> before = ProcessReadBytes();
    if (!before)
        GTEST_SKIP() << "no /proc/self/io";
    EXPECT_FALSE(manager->BeginOpenProject(Path("huge.dvb")));
    EXPECT_LT(*ProcessReadBytes() - *before, quint64(1) << 20);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, 0xA1020006u);
    EXPECT_EQ(shown[0].second, QStringLiteral("Error in data format.\nPlease contact Quor support.\n\nError: The file is "
                                              "too large for a project file: 2048 MB (at most 512 MB)."));
    manager->DiscardOpenProject();
    EXPECT_EQ(manager->GetActive(), active);
    EXPECT_EQ(manager->GetProjectFileKind(), TKRProjectFile::KindDVB);
}

TEST_F(ProjectManager, SubProjectStreamsOfAnotherKindAreNotRead)
{
    auto manager = MakeManager();
    // The stream counts the bytes it hands out, so this test needs no process counter and runs on
    // any system.
    TCountingStream other(QByteArray("XP5", 4), 64 << 20);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(manager->LoadSubProject(&other), nullptr);
    // The file code is enough to turn the stream away. The allowance leaves room for buffering by
    // the device, which may fetch more than the four bytes asked for.
    EXPECT_LT(other.served, 1 << 20);
    EXPECT_TRUE(manager->GetSubProjects().empty());
    // A project kind is read whole.
    TCountingStream project(QByteArray("DVB", 4), 1 << 20);
    ASSERT_TRUE(project.open(QIODevice::ReadOnly));
    EXPECT_EQ(manager->LoadSubProject(&project), nullptr);
    // The content is no valid project, so the result is null here as well. The exact count shows
    // that the stream was read to its end and not a second time.
    EXPECT_EQ(project.served, 1 << 20);
}

TEST_F(ProjectManager, OpenRefusesMissingFilesAndASecondOpenWithoutEvents)
{
    auto writer = MakeManager();
    writer->NewProject(0);
    ASSERT_TRUE(writer->SaveProject(Path("a.dvb"), false, false, false));

    auto manager = MakeManager();
    manager->NewProject(0);
    EventLog log;
    manager->SetChangeCallback(log.Callback());
    EXPECT_FALSE(manager->BeginOpenProject(Path("missing.dvb")));
    ASSERT_TRUE(manager->BeginOpenProject(Path("a.dvb")));
    EXPECT_FALSE(manager->BeginOpenProject(Path("a.dvb")));
    // Of the three attempts, one sends 8 and 9. The missing file and the attempt made while
    // another open is pending are turned away before any event, so a listener does not see a start
    // that leads nowhere.
    EXPECT_EQ(log.events, (std::vector<int>{7, 8, 9}));
    manager->DiscardOpenProject();
}

TEST_F(ProjectManager, WizardFileSwapsTheRootIDsWhileItIsRead)
{
    auto writer = MakeManager();
    writer->NewProject(13);
    // The name "w" is not used, because an untitled project is saved under its title. The file is
    // therefore fetched from the name the manager answers and renamed.
    ASSERT_TRUE(writer->SaveProject(QStringLiteral("w"), false, false, false));
    ASSERT_TRUE(QFile::rename(writer->GetFileName(), Path("w.pmx")));

    auto manager = MakeManager();
    manager->NewProject(0);
    TKRProject* old = manager->GetActive();
    ASSERT_TRUE(manager->BeginOpenProject(Path("w.pmx")));
    // For a PMX file the project being read carries the active number and the old project the
    // temporary one until the open ends. For a DVB file the temporary project keeps its own
    // number, as the test with studio.dvb shows. Code that runs in between must not take the
    // number for the role.
    EXPECT_EQ(old->GetID(), TKRProjectManager::TempProjectID);
    EXPECT_EQ(manager->GetTemp()->GetID(), TKRProjectManager::ActiveProjectID);
    EXPECT_EQ(manager->GetProjectFileKind(), TKRProjectFile::KindPMX);
    manager->DiscardOpenProject();
    // Discarding has to undo the exchange. Otherwise the project still open would go on with the
    // temporary number.
    EXPECT_EQ(old->GetID(), TKRProjectManager::ActiveProjectID);

    ASSERT_TRUE(manager->BeginOpenProject(Path("w.pmx")));
    manager->FinishOpenProject(0);
    EXPECT_EQ(manager->GetActive()->GetID(), TKRProjectManager::ActiveProjectID);
    EXPECT_EQ(manager->GetFileName(), Path("w.pmx"));
}

// Numbers start at 255 and go up. When 256 is given back while 257 is still in use, the next
// project takes 256, so the gap is filled and the counting does not simply go on to 258.
TEST_F(ProjectManager, SubProjectsTakeTheLowestFreeID)
{
    auto manager = MakeManager();
    TKRProject* a = manager->CreateSubProject();
    TKRProject* b = manager->CreateSubProject();
    TKRProject* c = manager->CreateSubProject();
    EXPECT_EQ(a->GetID(), 255u);
    EXPECT_EQ(b->GetID(), 256u);
    EXPECT_EQ(c->GetID(), 257u);
    EXPECT_TRUE(manager->DiscardOpenSubProject(b));
    EXPECT_EQ(manager->CreateSubProject()->GetID(), 256u);
    // A null pointer is no open sub-project, and the call says so by answering false.
    EXPECT_FALSE(manager->DiscardOpenSubProject(nullptr));
    // The rest go with the manager.
}

TEST_F(ProjectManager, AddDeviceFollowsTheKindTable)
{
    // No base configuration: the guided set-up's device cannot be made.
    auto manager = MakeBaseConfigManager(QByteArray());
    manager->NewProject(0);
    TKRProject* active = manager->GetActive();
    IUndoManager* undo = active->GetUndoManager();
    // A new project may already hold network devices, so the checks below compare with this count
    // and not with a fixed number.
    const quint32 netBefore = active->GetNetDevices()->Size();

    // For these kinds AddDevice answers null and the list stays as it was. A caller has to expect
    // null even though nothing went wrong.
    const quint32 noDevice[] = {0, 1, 5, 8, 9, 11, 14};
    for (quint32 kind : noDevice)
        EXPECT_EQ(manager->AddDevice(kind, nullptr), nullptr) << kind;
    EXPECT_EQ(active->GetNetDevices()->Size(), netBefore);

    // The undo manager collects records between this call and EndEditOperation, and the closing
    // call turns them into one step. The step checked below exists because the new device was
    // recorded in between.
    undo->BeginEditOperation();
    IBaseDevice* net = manager->AddDevice(7, nullptr);
    undo->EndEditOperation(QStringLiteral("Add"));
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(active->GetNetDevices()->Size(), netBefore + 1);
    ASSERT_NE(undo->GetLastStep(), nullptr);

    // A device of another maker goes to the project it is given.
    TKRProject* other = manager->CreateSubProject();
    EXPECT_NE(manager->AddDevice(6, other), nullptr);
    EXPECT_EQ(other->GetThirdPartyDevices()->Size(), 1u);
    EXPECT_EQ(active->GetThirdPartyDevices()->Size(), 0u);

    // Without a base configuration the guided set-up's device is taken back with its undo record.
    undo->BeginEditOperation();
    // The count is taken inside the open operation, right before the attempt. An equal count
    // afterwards means that a failed addition left no record that an undo would later apply to a
    // device that does not exist.
    const int recorded = undo->GetObjectCount(true);
    EXPECT_EQ(manager->AddDevice(13, nullptr), nullptr);
    EXPECT_EQ(undo->GetObjectCount(true), recorded);
    undo->EndEditOperation(QStringLiteral("Add"));
    EXPECT_EQ(active->GetNetDevices()->Size(), netBefore + 1);

    // A device that cannot be made leaves no undo record behind, of any kind of device, whether
    // its class makes nothing or is not registered at all.
    TQuorClassBroker* broker = GetQuorClassBroker();
    // Stands for a class whose maker runs but yields no object. It captures nothing, so it can be
    // passed as a create function.
    const TQuorCreateFunc makesNothing = [](IBlockObject*, TQuorClassInfo*&) -> IQuorClass* { return nullptr; };
    // The flag chooses between the two failures: true registers a maker that yields nothing, false
    // leaves the class unregistered. Kind 7 is tried both ways.
    for (const auto& [kind, registered] : {std::pair{6u, true}, {7u, true}, {12u, true}, {7u, false}}) {
        SCOPED_TRACE(kind);
        SCOPED_TRACE(registered);
        IBOBaseVector* list = kind == 6 ? active->GetThirdPartyDevices()
                              : kind == 12 ? active->GetCloneDevices()
                                           : active->GetNetDevices();
        // The class to tamper with is taken from the list that will hold the device, so the test
        // follows the list's element type and needs no class name.
        const TQuorClassID* element = dynamic_cast<TBOBaseVector*>(list)->GetClassID();
        const auto known = broker->GetImpl().classes.find(element);
        ASSERT_NE(known, broker->GetImpl().classes.end());
        // The entry is copied by value before the class is unregistered, because the registration
        // is rebuilt from it below and the map's own element may not be used after its removal.
        const TQuorClassRegister entry = known->second;
        const TQuorClassID* key = known->first;
        broker->UnregisterClass(key);
        if (registered)
            broker->RegisterClass(key, makesNothing, entry.className, entry.typeDef);
        const quint32 size = list->Size();
        undo->BeginEditOperation();
        const int recorded = undo->GetObjectCount(true);
        // The two failures reach the caller differently: a maker without a result gives null, an
        // unknown class throws. The record count and list size checked afterwards must be
        // unchanged on both paths.
        if (registered)
            EXPECT_EQ(manager->AddDevice(kind, nullptr), nullptr);
        else
            EXPECT_THROW(manager->AddDevice(kind, nullptr), EQuorClassBroker);
        EXPECT_EQ(undo->GetObjectCount(true), recorded);
        undo->EndEditOperation(QStringLiteral("Add"));
        // The replaced maker has to go before the real one is registered again under the same key.
        // The rounds that follow and the NewProject after the loop need the real classes.
        if (registered)
            broker->UnregisterClass(key);
        broker->RegisterClass(key, entry.create, entry.className, entry.typeDef);
        EXPECT_EQ(list->Size(), size);
    }

    manager->NewProject(13);
    // A new project of kind 13 would get its device from the base configuration. That is empty
    // here, so the project has no network device but still gets the PMX file kind.
    EXPECT_EQ(manager->GetActive()->GetNetDevices()->Size(), 0u);
    EXPECT_EQ(manager->GetProjectFileKind(), TKRProjectFile::KindPMX);
}

TEST_F(ProjectManager, AddedDevicesGetTheSetUpOfTheirKind)
{
    auto manager = MakeManager();
    manager->NewProject(0);
    int fittingData = 0;
    // A lambda without captures becomes a plain function pointer, so the loop can compare code and
    // data by address. The function is not expected to do anything.
    const TFittingProgressCode fitting = [](void*, void*, int, int) {};
    manager->SetFittingProgressCallback({fitting, &fittingData});

    // The columns vary independently: kind 6 is set up but gets no progress callback, kind 12 gets
    // the callback but is not set up, and kind 10 alone has the last column.
    const struct
    {
        quint32 kind;
        bool setUp;
        bool fittingCallback;
        bool rbMainUnit;
    } cases[] = {
        {6, true, false, false},
        {7, true, true, false},
        {10, true, true, true},
        {12, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto* device = dynamic_cast<TBaseDevice*>(manager->AddDevice(c.kind, nullptr));
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->WasSetUp(), c.setUp);
        EXPECT_EQ(device->GetFittingProgressCode(), c.fittingCallback ? fitting : nullptr);
        EXPECT_EQ(device->GetFittingProgressData(), c.fittingCallback ? &fittingData : nullptr);
        EXPECT_EQ(device->GetPropBool(QStringLiteral("SendLogicControl")), c.rbMainUnit);
        // Without a database the new device's master unit has no type to take, so it is not made.
        if (IIOUnit* unit = device->GetUnit(1)) {
            EXPECT_EQ(unit->GetPartType(), c.rbMainUnit ? 7440u : 0u);
            EXPECT_EQ(unit->GetPartMode(), c.rbMainUnit ? 9u : 0u);
        }
    }
}

TEST_F(ProjectManager, NetDevicesRecordTheirUndoInTheActiveProject)
{
    auto manager = MakeManager();
    manager->NewProject(0);
    TKRProject* sub = manager->CreateSubProject();
    IUndoManager* activeUndo = manager->GetActive()->GetUndoManager();
    IUndoManager* subUndo = sub->GetUndoManager();
    // A sub-project is passed for every kind. Kinds 6 and 12 record in the project they are given,
    // but kind 7 records in the active project in spite of the argument, so undoing such an
    // addition is the active project's business.
    const struct
    {
        quint32 kind;
        bool inActive;
    } cases[] = {{6, false}, {7, true}, {12, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Both undo managers have an operation open at the same time, so a record going to the
        // wrong one would be caught there instead of being missed.
        activeUndo->BeginEditOperation();
        subUndo->BeginEditOperation();
        const int activeBefore = activeUndo->GetObjectCount(true);
        const int subBefore = subUndo->GetObjectCount(true);
        EXPECT_NE(manager->AddDevice(c.kind, sub), nullptr);
        EXPECT_EQ(activeUndo->GetObjectCount(true) > activeBefore, c.inActive);
        EXPECT_EQ(subUndo->GetObjectCount(true) > subBefore, !c.inActive);
        subUndo->EndEditOperation(QStringLiteral("Add"));
        activeUndo->EndEditOperation(QStringLiteral("Add"));
    }
}

TEST_F(ProjectManager, AddedDevicesDrawDistinctNumbersThatItemReferencesName)
{
    auto manager = MakeManager();
    manager->NewProject(0);
    TKRProject* project = manager->GetActive();
    IBaseDevice* first = manager->AddDevice(7, nullptr);
    IBaseDevice* second = manager->AddDevice(7, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The number is held by the underlying block object and the name by the label, so both are
    // reached through the conversion chain from the device interface.
    const auto number = [](IBaseDevice* d) { return d->AsKRO()->AsBO()->GetID(); };
    const auto name = [](IBaseDevice* d) { return d->AsKRO()->GetLabelValue()->GetText(); };
    EXPECT_EQ(number(first), 64u);
    EXPECT_EQ(number(second), 65u);
    EXPECT_EQ(name(first), QStringLiteral("Device_1"));
    EXPECT_EQ(name(second), QStringLiteral("Device_2"));
    EXPECT_EQ(project->GetDevice(64), first);
    EXPECT_EQ(project->GetDevice(65), second);

    // A reference of the device type finds the device by its number.
    auto* def = dynamic_cast<IQuorItemIDDef*>(GetQuorClassBroker()->GetDataTypeDef(QStringLiteral("KR5_DEVICES_ALL")));
    ASSERT_NE(def, nullptr);
    // The reference holds a number and a type definition, not a pointer. It finds the device each
    // time through the project, so 65 leads to the second device and its text is that device's
    // current name.
    Bo_ns::TItemID reference(project, project->AsIR(), nullptr, def);
    reference.SetID(65);
    auto* providing = dynamic_cast<Bo_ns::IItemIDProviding*>(second);
    ASSERT_NE(providing, nullptr);
    ASSERT_NE(providing->GetItemIDProvider(), nullptr);
    EXPECT_EQ(reference.GetProvider(0), providing->GetItemIDProvider());
    EXPECT_EQ(reference.GetItemText(false), QStringLiteral("Device_2"));

    // After a delete the next device still takes a number that no other device holds.
    project->GetNetDevices()->Delete(first->AsKRO()->AsBO());
    EXPECT_EQ(project->GetDevice(64), nullptr);
    IBaseDevice* third = manager->AddDevice(7, nullptr);
    ASSERT_NE(third, nullptr);
    // The number has to lie between 64 and 126 and must not be the 65 still in use. Which one is
    // drawn is left open, so 64, freed by the deletion, is allowed again.
    EXPECT_NE(number(third), 65u);
    EXPECT_GE(number(third), 64u);
    EXPECT_LE(number(third), 126u);
    EXPECT_EQ(project->GetDevice(number(third)), third);
    EXPECT_EQ(project->GetDevice(65), second);

    // The addition is one record of the list: undoing it takes the device and its number away.
    IUndoManager* undo = project->GetUndoManager();
    const quint32 before = project->GetNetDevices()->Size();
    undo->BeginEditOperation();
    IBaseDevice* undone = manager->AddDevice(7, nullptr);
    ASSERT_NE(undone, nullptr);
    // Read before the undo, because the device may no longer be there afterwards and the pointer
    // must not be used then.
    const quint32 drawn = number(undone);
    EXPECT_EQ(undo->GetObjectCount(false), 1);
    undo->EndEditOperation(QStringLiteral("Add"));
    undo->Undo();
    EXPECT_EQ(project->GetNetDevices()->Size(), before);
    EXPECT_EQ(project->GetDevice(drawn), nullptr);
    // The undo takes back one addition and leaves the earlier devices alone.
    EXPECT_NE(project->GetDevice(65), nullptr);
}

TEST_F(ProjectManager, WizardProjectIsConfirmedBeforeTheFullEditorSavesIt)
{
    // Dialogs are off: the answer letters "YN" give Yes.
    const struct
    {
        int deviceKind;
        int expertMode;
        // The question depends on the expert mode: 0 brings one message, 2 another. A project that
        // is already of kind DVB is saved without a question.
        std::vector<quint32> shownIds;
        int kindAfter;
    } cases[] = {{0, 0, {}, TKRProjectFile::KindDVB},
                 {13, 0, {TKRProjectManager::MsgWizardConfigTool}, TKRProjectFile::KindDVB},
                 {13, 2, {TKRProjectManager::MsgWizardFileType}, TKRProjectFile::KindDVB}};
    auto manager = MakeManager();
    for (const auto& c : cases) {
        // Joins both inputs into one figure for the failure output: kind 13 with mode 2 shows as
        // 132.
        SCOPED_TRACE(c.deviceKind * 10 + c.expertMode);
        manager->NewProject(c.deviceKind);
        shown.clear();
        EXPECT_TRUE(manager->ConfirmSaveWizardProject(c.expertMode));
        std::vector<quint32> ids;
        for (const auto& m : shown)
            ids.push_back(m.first);
        EXPECT_EQ(ids, c.shownIds);
        // The confirmation itself changes the kind from PMX to DVB. The save that follows it
        // writes a full project file.
        EXPECT_EQ(manager->GetProjectFileKind(), c.kindAfter);
    }
}

// A project file whose network device with the number carries a label and a time stamp.
QByteArray BaseConfigWithDevice(quint32 number, quint32 lastChange)
{
    TKRProject project(nullptr, 2, nullptr);
    IBOBaseVector* devices = project.GetNetDevices();
    IBlockObject* element = devices->NewElement();
    // The number is set before the device enters the list, so the element is inserted with the
    // number the loader will look for.
    element->SetID(number, sidNormal);
    devices->InsertElem(BO_END_POS, element, true);
    auto* device = dynamic_cast<TBaseDevice*>(element);
    device->GetLabelValue()->SetText(QStringLiteral("Prepared"));
    // Deliberately different from the ID a project gives its devices, so a test can tell whether a
    // copy has overwritten the new device's own ID.
    device->SetPropText(QStringLiteral("ProjectID"), QStringLiteral("ZZZZ"));
    device->SetPropUInt32(QStringLiteral("LastChange"), lastChange);
    QByteArray bytes;
    TKRProjectFile::Write(project, TKRProjectFile::KindDVB, bytes);
    return bytes;
}

// The shipped base configuration itself is read on the seed database it was made on
// (WizardBaseConfigTest.cpp).

TEST_F(ProjectManager, BaseConfigurationDeviceIsCopiedOverTheNewDevice)
{
    // The stamp 12345 is a mark that a fresh device does not carry. Found on the device
    // afterwards, it shows that the prepared data was copied.
    auto manager = MakeBaseConfigManager(BaseConfigWithDevice(TKRProjectManager::WizardBaseConfigID, 12345));
    manager->NewProject(0);
    TKRProject* active = manager->GetActive();
    // A title of its own lets the test see that adding the device replaced it.
    active->AsPropertyManager()->SetPropText(QStringLiteral("Title"), QStringLiteral("Before"));
    IUndoManager* undo = active->GetUndoManager();
    undo->BeginEditOperation();
    const int recorded = undo->GetObjectCount(true);
    auto* device = dynamic_cast<TBaseDevice*>(manager->AddDevice(13, nullptr));
    EXPECT_GT(undo->GetObjectCount(true), recorded);
    undo->EndEditOperation(QStringLiteral("Add"));
    ASSERT_NE(device, nullptr);

    EXPECT_EQ(device->GetPropUInt32(QStringLiteral("LastChange")), 12345u);
    // The new device keeps its own project ID (the project's, taken when it was made), and the
    // project takes it as its title.
    const QString projectID = active->GetPropertyText(QStringLiteral("ProjectID"), nullptr, QString());
    EXPECT_FALSE(projectID.isEmpty());
    EXPECT_EQ(device->GetPropertyText(QStringLiteral("ProjectID"), nullptr, QString()), projectID);
    EXPECT_EQ(active->GetLabelValue()->GetText(), projectID);
    // The label "Prepared" from the configuration does not survive; the device gets this name
    // after the copy.
    EXPECT_EQ(device->GetLabelValue()->GetText(), QStringLiteral("Plemora"));
    // The temporary project is gone and the active project has its own number again.
    EXPECT_EQ(manager->GetTemp(), nullptr);
    EXPECT_EQ(active->GetID(), TKRProjectManager::ActiveProjectID);
}

TEST_F(ProjectManager, BaseConfigurationBringsItsTFTViewsOnlyWhenTheyFit)
{
    for (const int analysis : {0, 2}) {
        SCOPED_TRACE(analysis);
        TFakeTFTLog calls;
        calls.AnalysisCode = analysis;
        // Declared before the manager, so the factory and the log it writes to are still there
        // while the manager is destroyed.
        TFakeTFTFactory factory(calls);
        // A local list takes the place of the fixture's. The observer is exchanged after
        // NewProject, so messages of the new project do not count.
        std::vector<quint32> shown;
        auto manager = MakeBaseConfigManager(BaseConfigWithDevice(TKRProjectManager::WizardBaseConfigID, 12345));
        manager->NewProject(0);
        manager->SetMessageObserver([&](quint32 id, const QString&) { shown.push_back(id); });
        auto* device = dynamic_cast<TBaseDevice*>(manager->AddDevice(13, nullptr));
        ASSERT_NE(device, nullptr);
        // The views are analysed before they are imported, and the import depends on the answer.
        // With code 0 "import" follows; with code 2 the sequence ends at "analyse".
        std::vector<std::string> expected{"collect", "copy", "prepare 1", "analyse"};
        if (analysis == 0)
            expected.push_back("import");
        EXPECT_EQ(calls.Calls, expected);
        // Views that do not fit leave the device as its copied data made it, without a message.
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(device->GetPropUInt32(QStringLiteral("LastChange")), 12345u);
    }
}

namespace {

// A virtual mixer with a "DefaultPalette", and a network device that holds it as mixer 0.
class TFakeMixer : public TFakeObject, public IVirtualMixer
{
public:
    // The property has to exist before the loader can set it, so the fake declares it itself,
    // starting at 0.
    TFakeMixer() : TFakeObject(nullptr, 1) { AddInt(QStringLiteral("DefaultPalette"), 0); }
    quint8 GetMixerNumber() override { return 0; }
    IKRObject* AsKRO() override { return this; }
};

class TMixerDevice : public TNetDevice
{
public:
    TMixerDevice() : TNetDevice(nullptr) {}
    // Answers the mixer for key 0 and null for any other key. The mixer is a member and is handed
    // out by address, so it lives as long as the device and must not be deleted by the caller.
    IVirtualMixer* GetVirtualMixerByKey(quint8 key) override { return key == 0 ? &mixer : nullptr; }
    TFakeMixer mixer;
};

} // namespace

TEST_F(ProjectManager, BaseConfigurationGivesTheFirstMixerThePaletteTheConstantNames)
{
    TFakeHWDB db;
    const quint32 hash = 0x1234ABCD;
    // The constant holds no name but the hash of one, and the line below supplies the text for it.
    // The loader has to go from the constant to the hash, from there to "Studio", and then to the
    // palette of that name.
    db.rootDefines[QStringLiteral("WIZARD_KVMZ_BASECFG_DEFAULTPALETTE")] = Hwinfo_ns::TResourceValue{qint32(hash), 4};
    db.hashTexts[hash] = QStringLiteral("Studio");
    const struct
    {
        const char* name;
        std::vector<QString> imported;
        // In the first case the named palette is the second one, index 1. A loader that simply
        // took the first palette would fail there.
        int named; // index of the palette the constant names, -1 for none
    } cases[] = {
        {"the named palette came with the views", {QStringLiteral("Night"), QStringLiteral("Studio")}, 1},
        {"no palette of that name", {QStringLiteral("Night")}, -1},
        {"no palette at all", {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFakeTFTLog calls;
        calls.Palettes = c.imported;
        TFakeTFTFactory factory(calls);
        auto manager = MakeBaseConfigManager(BaseConfigWithDevice(TKRProjectManager::WizardBaseConfigID, 12345));
        manager->NewProject(0);
        TMixerDevice device;
        // A value the mixer cannot have from elsewhere.
        device.mixer.SetPropUInt32(QStringLiteral("DefaultPalette"), 99);
        // Called directly, because AddDevice would make its own device without the fake mixer. The
        // configuration is still read and copied in full, as the time stamp checked next shows.
        ASSERT_TRUE(manager->LoadWizardsBaseConfig(TKRProjectManager::WizardBaseConfigID, &device, {}, 7));
        EXPECT_EQ(device.GetPropUInt32(QStringLiteral("LastChange")), 12345u);
        ASSERT_EQ(calls.PaletteIDs.size(), c.imported.size());
        if (c.named >= 0) {
            // The two palettes need different numbers; if they were equal, the comparison below
            // could not tell which was chosen.
            EXPECT_NE(calls.PaletteIDs[0], calls.PaletteIDs[1]);
        }
        // Without a match the mixer keeps its 99, so a missing palette does not reset the setting.
        EXPECT_EQ(device.mixer.GetPropUInt32(QStringLiteral("DefaultPalette")),
                  c.named < 0 ? 99u : calls.PaletteIDs[size_t(c.named)]);
    }
}

TEST_F(ProjectManager, BaseConfigurationThatCannotBeUsedLeavesTheDeviceAlone)
{
    const QByteArray good = BaseConfigWithDevice(TKRProjectManager::WizardBaseConfigID, 12345);
    QByteArray badCRC = good;
    badCRC[badCRC.size() - 1] = char(badCRC[badCRC.size() - 1] ^ 0x5A);
    const struct
    {
        const char* name;
        QByteArray config;
        // Modes 3 and 7 are accepted and 5 is not. The first row combines a sound configuration
        // with mode 5, so nothing but the mode can be the cause of its refusal.
        quint32 mode;
    } cases[] = {
        {"mode of no guided set-up", good, 5},
        {"check sum", badCRC, 7},
        {"no device 64", BaseConfigWithDevice(63, 12345), 7},
        {"nothing carried", QByteArray(), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto manager = MakeBaseConfigManager(c.config);
        manager->NewProject(0);
        auto* device = dynamic_cast<TBaseDevice*>(manager->AddDevice(7, nullptr));
        ASSERT_NE(device, nullptr);
        EXPECT_FALSE(manager->LoadWizardsBaseConfig(TKRProjectManager::WizardBaseConfigID, device, {}, c.mode));
        // A new device has the stamp 0. Still finding 0 means that the attempt stopped before
        // copying anything, not that it was repaired afterwards.
        EXPECT_EQ(device->GetPropUInt32(QStringLiteral("LastChange")), 0u);
        // The project used for reading has to be gone after a failure too, and the active project
        // has to have its own number; otherwise the next open would start from a wrong state.
        EXPECT_EQ(manager->GetTemp(), nullptr);
        EXPECT_EQ(manager->GetActive()->GetID(), TKRProjectManager::ActiveProjectID);
    }
    // Mode 3 reads it like mode 7.
    auto manager = MakeBaseConfigManager(good);
    manager->NewProject(0);
    auto* device = dynamic_cast<TBaseDevice*>(manager->AddDevice(7, nullptr));
    EXPECT_TRUE(manager->LoadWizardsBaseConfig(TKRProjectManager::WizardBaseConfigID, device, {}, 3));
    EXPECT_EQ(device->GetPropUInt32(QStringLiteral("LastChange")), 12345u);
}

TEST_F(ProjectManager, SubProjectsAreReadFromStreams)
{
    TKRProject source(nullptr, 2, nullptr);
    source.AsPropertyManager()->SetPropText(QStringLiteral("Title"), QStringLiteral("Other"));
    const QByteArray dvb = Save(source);
    QByteArray qp8a = dvb;
    // This code fills all four bytes and has no closing zero, unlike "DVB". The replacement is the
    // same length, so every later offset stays valid.
    qp8a.replace(0, 4, QByteArray("QP8A", 4));
    // The word written is the one already there; the call is made for the CRC it renews.
    qp8a = PatchWord(qp8a, 4, Version); // renews the CRC over the new code
    QByteArray qp8 = dvb;
    qp8.replace(0, 4, QByteArray("QP8\0", 4));
    QByteArray badCRC = dvb;
    badCRC[40] = char(badCRC[40] ^ 0x01);
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool loads;
        // A sub-project that cannot be read is mostly refused in silence, unlike BeginOpenProject,
        // which shows a message for a wrong check sum. Software that is too old is the exception
        // and shows two messages.
        std::vector<quint32> shownIds;
    } cases[] = {
        {"DVB", dvb, true, {}},
        {"QP8A", qp8a, true, {}},
        {"QP8 is not read", qp8, false, {}},
        {"PMX is not read", Save(source, TKRProjectFile::KindPMX), false, {}},
        {"check sum", badCRC, false, {}},
        {"software too old", PatchWord(dvb, 12, 0x09010203), false, {0xA1020001, TKRProjectManager::MsgSoftwareTooOld}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto manager = MakeManager();
        shown.clear();
        QBuffer stream;
        stream.setData(c.bytes);
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        TKRProject* project = manager->LoadSubProject(&stream);
        std::vector<quint32> ids;
        for (const auto& m : shown)
            ids.push_back(m.first);
        EXPECT_EQ(ids, c.shownIds);
        if (!c.loads) {
            EXPECT_EQ(project, nullptr);
            EXPECT_TRUE(manager->GetSubProjects().empty());
            continue;
        }
        ASSERT_NE(project, nullptr);
        EXPECT_EQ(project->GetID(), TKRProjectManager::FirstSubProjectID);
        EXPECT_EQ(project->GetLabelValue()->GetText(), QStringLiteral("Other"));
        // The manager keeps the loaded project in its set until it is discarded. After a failed
        // load nothing may remain there.
        EXPECT_EQ(manager->GetSubProjects().count(project), 1u);
        EXPECT_TRUE(manager->DiscardOpenSubProject(project));
        EXPECT_TRUE(manager->GetSubProjects().empty());
    }
    EXPECT_EQ(MakeManager()->LoadSubProject(nullptr), nullptr);
}

TEST_F(ProjectManager, ArchiveCarriesTheResourceContent)
{
    auto manager = MakeManager();
    manager->NewProject(0);
    auto* files = dynamic_cast<TKRFileManager*>(manager->GetActive()->GetExtraData()->GetFileManager());
    ASSERT_NE(files, nullptr);
    QBuffer picture;
    picture.setData(QByteArray("picture bytes"));
    picture.open(QIODevice::ReadOnly);
    ASSERT_TRUE(files->AddFileFromStream(&picture, QStringLiteral("p.png"), nullptr));

    // Opens the file in a fresh manager, so the content can come from the file alone. Unless
    // exactly one resource is listed, it answers "?", which makes the comparison fail without
    // reaching for an entry that is not there.
    const auto contentAfterOpen = [this](const QString& file) {
        auto reader = MakeManager();
        EXPECT_TRUE(reader->BeginOpenProject(file));
        reader->FinishOpenProject(0);
        auto* read = dynamic_cast<TKRFileManager*>(reader->GetActive()->GetExtraData()->GetFileManager());
        return read->GetFileDB()->GetFileList()->Size() == 1 ? read->GetFile(0)->GetContent() : QByteArray("?");
    };
    ASSERT_TRUE(manager->Archive(Path("archive.dvb")));
    EXPECT_EQ(manager->GetFileName(), Path("archive.dvb"));
    // "WithContent" is off again after the archive, so it does not change what later ordinary
    // saves write.
    EXPECT_FALSE(files->GetPropBool(QStringLiteral("WithContent")));
    EXPECT_EQ(contentAfterOpen(Path("archive.dvb")), QByteArray("picture bytes"));

    // An ordinary save reads nothing from disk: it carries what is still held in memory.
    ASSERT_TRUE(manager->SaveProject(Path("plain.dvb"), false, false, false));
    EXPECT_EQ(contentAfterOpen(Path("plain.dvb")), QByteArray("picture bytes"));

    // A failed save is reported as one, and the flag is back all the same.
    manager->SetFileWriter([](QIODevice&, const QByteArray&) { return false; });
    // The flag has to be restored on the failing path as well. Left on, it would turn later
    // ordinary saves into archives.
    EXPECT_FALSE(manager->Archive(Path("failed.dvb")));
    EXPECT_FALSE(QFile::exists(Path("failed.dvb")));
    EXPECT_FALSE(files->GetPropBool(QStringLiteral("WithContent")));

    // A wizard-mode project is archived as one.
    manager->SetFileWriter({});
    manager->NewProject(13);
    ASSERT_TRUE(manager->Archive(Path("wizard.pmx")));
    EXPECT_EQ(TKRProjectFile::KindOfBytes(ReadAll(Path("wizard.pmx")))->Kind, TKRProjectFile::KindPMX);
}

TEST_F(ProjectManager, OpeningOffersTheNewestHardwareDatabase)
{
    constexpr quint32 Active = 0x08010028;
    constexpr quint32 Newest = 0x08010030;
    const struct
    {
        const char* name;
        int mode;
        // The version the user turned down is stored in the project file, so it is still known at
        // the next open. In the last row it equals the newest set, so no offer is made and the
        // version stays 0x08010028.
        quint32 declined;
        bool changed;
        std::vector<quint32> shownIds;
    } cases[] = {
        {"ordinary use takes it without asking", 0, 0, true, {}},
        {"expert mode asks first", 1, 0, true, {TKRProjectManager::MsgHWDBUpdateOffer}},
        {"higher expert modes tell the outcome", 2, 0, true,
         {TKRProjectManager::MsgHWDBUpdateOffer, TKRProjectManager::MsgHWDBUpdated}},
        {"declined before", 1, Newest, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFakeHWDB db;
        db.version = Active;
        db.sets = {Active, Newest};
        auto writer = MakeManager();
        writer->NewProject(0);
        writer->GetActive()->GetGlobalData()->GetHWInfoData()->SetPropUInt32(QStringLiteral("DeclinedHWInfoVersion"),
                                                                           c.declined);
        ASSERT_TRUE(writer->SaveProject(Path("hw.dvb"), false, false, false));

        auto manager = MakeManager();
        shown.clear();
        ASSERT_TRUE(manager->BeginOpenProject(Path("hw.dvb")));
        // Cleared between the two steps, so selections made while reading are not mixed with those
        // of the finish.
        db.selected.clear();
        // The answer tells whether the database was changed, not whether the open succeeded: in
        // the declined case it is false although the project is open.
        EXPECT_EQ(manager->FinishOpenProject(c.mode), c.changed);
        std::vector<quint32> ids;
        for (const auto& m : shown)
            ids.push_back(m.first);
        EXPECT_EQ(ids, c.shownIds);
        EXPECT_EQ(db.version, c.changed ? Newest : Active);
        EXPECT_FALSE(manager->IsRestrictedMode());
    }
}

TEST_F(ProjectManager, UnofficialDatabaseRestrictsOrdinaryUse)
{
    TFakeHWDB db;
    // Adds a second set beside the current one. Its presence is enough to restrict ordinary use as
    // soon as a project is made.
    db.sets = {db.version, 0x0801FFFF};
    auto manager = MakeManager();
    manager->NewProject(0); // no program object: ordinary use
    EXPECT_TRUE(manager->IsRestrictedMode());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().first, TKRProjectManager::MsgUnofficialRestricted);

    ASSERT_TRUE(manager->SaveProject(Path("u.dvb"), false, false, false));
    auto expert = MakeManager();
    ASSERT_TRUE(expert->BeginOpenProject(Path("u.dvb")));
    shown.clear();
    // The same file in mode 1 brings a notice but no restriction, so the mode given here decides
    // about editing and the project does not.
    expert->FinishOpenProject(1);
    EXPECT_FALSE(expert->IsRestrictedMode());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().first, TKRProjectManager::MsgUnofficialHWDB);
}

TEST_F(ProjectManager, ModifiedDevicesGetTheirTimeStamp)
{
    auto manager = MakeManager();
    manager->NewProject(0);
    TKRProject* active = manager->GetActive();
    IUndoManager* undo = active->GetUndoManager();
    auto* edited = dynamic_cast<TBaseDevice*>(manager->AddDevice(7, nullptr));
    auto* other = dynamic_cast<TBaseDevice*>(manager->AddDevice(7, nullptr));
    ASSERT_TRUE(edited && other);
    // Device numbers are the device classes' to give; here the test numbers them.
    edited->SetID(1, sidNormal);
    other->SetID(2, sidNormal);
    const auto stamp = [](TBaseDevice* device) { return device->GetPropUInt32(QStringLiteral("LastChange")); };

    // Moves the fixture's clock, so a stamp set from here on can be told from any earlier one.
    now = FixedNow + 100;
    undo->BeginEditOperation();
    edited->SetLabel(QStringLiteral("Edited"));
    undo->EndEditOperation(QStringLiteral("Rename"));
    // The stamping happens in this call and not while the label is changed. The undo operation has
    // to be closed before it, so that the edit is there as a step naming the device.
    manager->SetModified();
    EXPECT_TRUE(manager->IsModified());
    EXPECT_EQ(stamp(edited), quint32(FixedNow + 100));
    // The device that was not edited keeps 0. Stamping every device at each edit would make the
    // stamps useless for finding what changed.
    EXPECT_EQ(stamp(other), 0u);

    // An edit of the global data concerns every device.
    now = FixedNow + 200;
    undo->BeginEditOperation();
    // Recording the object is enough to make it part of the step; no value has to change.
    undo->SaveObject(active->GetGlobalData()->AsKRO()->AsBO(), QStringLiteral("Set"), QString(), QString());
    undo->EndEditOperation(QStringLiteral("Global"));
    manager->SetModified();
    EXPECT_EQ(stamp(edited), quint32(FixedNow + 200));
    EXPECT_EQ(stamp(other), quint32(FixedNow + 200));
}

// A file of a newer data version than the program's opens, with the notice that says so.
TEST_F(ProjectManager, AFileOfANewerDataVersionOpensWithItsNotice)
{
    auto writer = MakeManager();
    writer->NewProject(0);
    ASSERT_TRUE(writer->SaveProject(Path("newer.dvb"), false, false, false));
    WriteAll(Path("newer.dvb"), PatchWord(ReadAll(Path("newer.dvb")), 4, 0x08020000));

    auto manager = MakeManager();
    shown.clear();
    ASSERT_TRUE(manager->BeginOpenProject(Path("newer.dvb")));
    manager->FinishOpenProject(0);
    EXPECT_EQ(manager->GetFileDataVersion(), 0x08020000u);
    const std::pair<quint32, QString> notice{
        0x21020004, QStringLiteral("The selected project file is based on data version 8.2.0.0 while this application "
                                   "uses only the older version 8.1.37.0.\nThe file will be read but not all functions "
                                   "may be supported.")};
    // Searches the list instead of comparing all of it, so other messages of the open do not
    // matter here.
    EXPECT_NE(std::find(shown.begin(), shown.end(), notice), shown.end());
}

} // namespace
