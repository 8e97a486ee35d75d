// The project manager's exports: device export files (two tagged sections and a
// trailing CRC-32), the project as XML, the KV configuration and the ID lists.
// Files live in a temporary folder; every export replaces its file by a rename.
#include "ProjectFixture.h"
#include "IBaseDevice.h"

#include "BlockFilterBigBinary.h"
#include "BOBaseVector.h"
#include "BaseDevice.h"
#include "CloneDeviceConfig.h"
#include "UnsupportedDevice.h"
#include <QStringList>
#include <memory>
#include <vector>
#include "FakeTFTData.h"
#include "GlobalData.h"
#include "KRProjectManager.h"
#include "Quorfiletypes.h"
#include "ReadCounters.h"
#include "TQuorInfoFormatter.h"
#include "TQuorMessagePresenter.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <zlib.h>

using namespace krtest;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file. Callers compare
// contents or check the size, so a missing file shows up as a failed comparison.
QByteArray ReadAll(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads four bytes, the most significant first: 00 00 01 02 gives 258. The cast to quint8 keeps a
// byte of 0x80 or more from being sign-extended and spoiling the higher bits. The caller makes
// sure that four bytes exist from the given position.
quint32 BigEndian(const QByteArray& bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

// Collects the manager's change events in order. The callback is a plain function pointer with a
// data pointer, so Record gets its log back from that pointer. The tests expect event 5 at the
// beginning of an operation and 6 at its end.
struct EventLog
{
    std::vector<int> events;
    static void Record(void* data, TKRProjectManager*, int event) { static_cast<EventLog*>(data)->events.push_back(event); }
};

class ProjectExports : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        // With dialogs off no test waits for a user. Messages are observed through the manager's
        // message observer instead.
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(false);
        ASSERT_TRUE(dir.isValid());
        manager = std::make_unique<TKRProjectManager>();
        ASSERT_TRUE(manager->NewProject(0));
    }
    void TearDown() override
    {
        // The manager goes first, while what the base fixture set up still exists.
        manager.reset();
        ProjectTest::TearDown();
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Type 7 is the one exported as kind 23 with the tag "QX6". On failure the check is recorded
    // and null is returned, so tests that go on to use the device may assert on it first.
    IBaseDevice* AddNetDevice(TKRProjectManager& m, const QString& label)
    {
        IBaseDevice* device = m.AddDevice(7, nullptr);
        EXPECT_NE(device, nullptr);
        if (device)
            device->AsKRO()->GetLabelValue()->SetText(label);
        return device;
    }

    // Declared before the manager and so destroyed after it; the folder and its files are removed
    // with this object.
    QTemporaryDir dir;
    std::unique_ptr<TKRProjectManager> manager;
};

} // namespace

TEST(DeviceExportKinds, CodesAndExtensionsOfTheExportableTypes)
{
    struct Row
    {
        quint8 Type;
        int Kind;
        const char16_t* Code;
        const char* Extension;
    };
    const Row rows[] = {{2, 4, u"QD6", ".qd5"}, {3, 6, u"QR6", ".qr5"}, {7, 23, u"QX6", ".qx5"}};
    // An assertion that stops the test, because the loop below indexes both tables with the same
    // counter.
    ASSERT_EQ(std::size(TKRProjectManager::DeviceExportKinds), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& kind = TKRProjectManager::DeviceExportKinds[i];
        EXPECT_EQ(kind.DeviceType, rows[i].Type);
        EXPECT_EQ(kind.Kind, rows[i].Kind);
        // The kind is also the index into the table of file codes, so kind 23 must lead to "QX6".
        EXPECT_EQ(QString::fromUtf16(QuorFileKindCodes[std::size_t(kind.Kind)]), QString::fromUtf16(rows[i].Code));
        EXPECT_STREQ(kind.Extension, rows[i].Extension);
    }
    EXPECT_EQ(QString::fromUtf16(QuorFileKindCodes[TKRProjectManager::GlobalDataExportKind]), "QG6");
    // Kind 0 means that there is nothing to export, and null is answered the same way.
    EXPECT_EQ(TKRProjectManager::GetDeviceExportKind(nullptr), 0);
}

TEST_F(ProjectExports, ADeviceExportHoldsTheGlobalDataAndTheDeviceAndReadsBack)
{
    IBaseDevice* device = AddNetDevice(*manager, QStringLiteral("Studio 3"));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(TKRProjectManager::GetDeviceExportKind(device), 23);
    const QString file = Path("studio.qx5");
    ASSERT_TRUE(manager->ExportDevice(device, file));
    // The purpose stays set on the project after the export, which lets the test see what the
    // writing code was told.
    EXPECT_EQ(*manager->GetActive()->GetIOPurpose(), ioPurposeDeviceExport);

    const QByteArray bytes = ReadAll(file);
    // Guards the fixed offsets read below, the last of which ends at byte 20.
    ASSERT_GT(bytes.size(), 48);
    // The first section's tag makes every device export a "QG6" file, whatever device it holds.
    EXPECT_EQ(bytes.left(4), QByteArray("QG6\0", 4));
    EXPECT_EQ(FileKindOfStream(QByteArrayView(bytes)), fkQG6);
    // The header fields are four bytes each: the tag at 0, this version at 4, the lowest software
    // version at 12 and the lowest firmware version at 16.
    EXPECT_EQ(BigEndian(bytes, 4), TKRProjectFile::ProgramVersion); // "FileVersion"
    EXPECT_EQ(BigEndian(bytes, 12), TKRProjectFile::LowestSoftwareVersion);
    EXPECT_EQ(BigEndian(bytes, 16), TKRProjectFile::LowestFirmwareVersion);
    // The search starts at 20, behind the header fields checked above. The explicit length 4 keeps
    // the closing zero byte as part of the tag.
    EXPECT_NE(bytes.indexOf(QByteArray("QX6\0", 4), 20), -1);
    // One CRC-32 of everything before it closes the file.
    const qsizetype body = bytes.size() - 4;
    // The sum covers the file without its own last four bytes: in a file of 1000 bytes it covers
    // 996 and is stored at offset 996.
    EXPECT_EQ(BigEndian(bytes, body),
              quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(body))));

    // Read back into another project's device of the same kind.
    TKRProjectManager other;
    ASSERT_TRUE(other.NewProject(0));
    IBaseDevice* target = AddNetDevice(other, QStringLiteral("blank"));
    ASSERT_NE(target, nullptr);
    QBuffer stream;
    stream.setData(bytes);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    {
        // The filter works on the open stream, and the block ends it before the result is
        // examined.
        TBigBinaryFilter filter(&stream, TKRProjectManager::DeviceExportFlags, &ProjectFileVersion());
        // The sections have to be read in the order they were written, global data and then
        // device. A status below iosError counts as success.
        EXPECT_LT(filter.Read(u"QG6", other.GetActive()->GetGlobalData()->AsKRO()->AsBO()), iosError);
        EXPECT_LT(filter.Read(u"QX6", target->AsKRO()->AsBO()), iosError);
    }
    // The target was labelled "blank", so this text can only have come from the stream.
    EXPECT_EQ(target->AsKRO()->GetLabelValue()->GetText(), "Studio 3");
}

// Covers three ways to get no export: a refused kind over an existing file, a refused kind under a
// new name, and a write that fails for a device that could be exported.
TEST_F(ProjectExports, ARefusedOrFailedExportLeavesTheOldFileAlone)
{
    const QString file = Path("kept.qx5");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    // A device of type 12 is a clone, which has export kind 0 and is therefore refused.
    IBaseDevice* clone = manager->AddDevice(12, nullptr);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(TKRProjectManager::GetDeviceExportKind(clone), 0);
    EXPECT_FALSE(manager->ExportDevice(clone, file));
    EXPECT_EQ(ReadAll(file), "old contents");
    EXPECT_FALSE(manager->ExportDevice(clone, Path("new.qd5")));
    EXPECT_FALSE(QFile::exists(Path("new.qd5"))); // no empty file for a refused kind

    IBaseDevice* device = AddNetDevice(*manager, QStringLiteral("Net"));
    // The replaced writer reports failure without writing anything, which stands for a disk error
    // during an export that was otherwise allowed.
    manager->SetFileWriter([](QIODevice&, const QByteArray&) { return false; });
    EXPECT_FALSE(manager->ExportDevice(device, file));
    EXPECT_EQ(ReadAll(file), "old contents");
    // The old file is the one entry listed, so the failed export left no partial file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.qx5"});
}

TEST_F(ProjectExports, TheProjectAsXMLHasTheRootQUORAndStampsTheLastEdit)
{
    user = QStringLiteral("Exporter");
    // An hour past the fixture's fixed time, so that a time stamped during the export differs from
    // one taken at creation.
    now = FixedNow + 3600;
    const QString file = Path("project.xp5");
    ASSERT_TRUE(manager->SaveProjectXML(file));
    EXPECT_EQ(*manager->GetActive()->GetIOPurpose(), ioPurposeXMLExport);
    EXPECT_EQ(manager->GetActive()->AsPropertyManager()->GetPropertyText(QStringLiteral("LastEditor"), nullptr, QString()),
              "Exporter");
    EXPECT_EQ(manager->GetActive()->AsPropertyManager()->GetPropertyText(QStringLiteral("LastChange"), nullptr, QString()),
              QString::number(FixedNow + 3600));

    const QByteArray bytes = ReadAll(file);
    ASSERT_GE(bytes.size(), 2);
    // UTF-16: a byte-order mark (either order) starts the document.
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"));
    QDomDocument document;
    // The parser gets the raw bytes and works out the encoding from the byte-order mark itself.
    ASSERT_TRUE(bool(document.setContent(bytes)));
    EXPECT_EQ(document.documentElement().tagName(), "QUOR");
    const QString text = document.toString();
    EXPECT_TRUE(text.contains(u"XP5"));
    EXPECT_FALSE(text.contains(u"xml-stylesheet"));
}

TEST_F(ProjectExports, TheKVConfigurationMarksTheDeviceAndRestoresTheProject)
{
    IBaseDevice* device = AddNetDevice(*manager, QStringLiteral("KV"));
    ASSERT_NE(device, nullptr);
    EventLog log;
    manager->SetChangeCallback({&EventLog::Record, &log});
    // Installing the callback may already have recorded something; clearing the log leaves just
    // the events of the export.
    log.events.clear();
    // Remembered because the export may change the options while it writes and must put them back.
    const quint32 options = manager->GetActive()->GetBlockOptions();
    const QString file = Path("kv.dvb");
    const qint32 mode = device->AsKRO()->AsPropertyManager()->GetPropInt32(QStringLiteral("WizMode"));
    // If the mode were 6 beforehand, the file and the open project could not be told apart below.
    ASSERT_NE(mode, 6);
    ASSERT_TRUE(manager->ExportKVConfigOfDevice(device, file));
    // One begin and one end, with no other change reported between them.
    EXPECT_EQ(log.events, (std::vector<int>{5, 6}));
    EXPECT_EQ(manager->GetActive()->GetBlockOptions(), options);
    // The file carries the MZ mode; the open project keeps its own.
    EXPECT_EQ(device->AsKRO()->AsPropertyManager()->GetPropInt32(QStringLiteral("WizMode")), mode);
    const QByteArray bytes = ReadAll(file);
    EXPECT_EQ(bytes.left(4), QByteArray("DVB\0", 4));
    // The written file reads back as a project.
    TKRProject project(nullptr, 2, nullptr);
    EXPECT_LT(TKRProjectFile::Read(bytes, project), iosError);
    IBaseDevice* written = nullptr;
    // The condition on the result stops the search at the first match. Elements that are not base
    // devices give null from the cast and are passed over.
    for (quint32 i = 0; i < project.GetNetDevices()->Size() && !written; ++i)
        if (auto* candidate = dynamic_cast<IBaseDevice*>(project.GetNetDevices()->GetByIndex(i));
            candidate && candidate->AsKRO()->GetLabelValue()->GetText() == QStringLiteral("KV"))
            written = candidate;
    ASSERT_NE(written, nullptr);
    // Same device, same property: 6 in the file, while the open project kept the value read before
    // the export.
    EXPECT_EQ(written->AsKRO()->AsPropertyManager()->GetPropInt32(QStringLiteral("WizMode")), 6);
}

TEST_F(ProjectExports, TheListsWriteTheirHeadersEvenWithoutLogicsOrIDs)
{
    manager->GetActive()->AsPropertyManager()->SetPropText(QStringLiteral("ProjectID"), QStringLiteral("P-17"));
    // Removes the logics a new project may bring along, so that the headers are followed directly
    // by the device's table.
    manager->GetActive()->GetGlobalData()->GetGlobalLogics()->Clear();
    AddNetDevice(*manager, QStringLiteral("Net"));
    // The blank lines belong to the entry that follows them: an entry may begin with line breaks
    // of its own. The comparison of the file's text below depends on this.
    const QStringList expected = {"[Project]", "ID=P-17", "\n\n[GlobalLogics]", "; ID = Name"};
    // The device's table follows the global logics.
    const QStringList lines = manager->GetGlobalLogicsLines();
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
    // Needed before the entry behind the expected headers is read by index.
    ASSERT_GT(lines.size(), expected.size());
    EXPECT_EQ(lines[expected.size()], "\n\n[Logic.Net]");
    const QString file = Path("logics.txt");
    ASSERT_TRUE(manager->ExportGlobalLogics(file));
    // Each entry is written with a line break after it, so "ID=P-17" and the two breaks that begin
    // the next entry make three in a row.
    EXPECT_TRUE(ReadAll(file).startsWith("[Project]\nID=P-17\n\n\n[GlobalLogics]\n; ID = Name\n\n\n[Logic.Net]\n"));
    // value() gives an empty string for an empty list, so a missing entry fails the comparison
    // instead of breaking the index.
    EXPECT_EQ(manager->GetIDListLines().value(0), "[Logic.Net]");
    ASSERT_TRUE(manager->ExportIDs(Path("ids.txt")));
    EXPECT_TRUE(ReadAll(Path("ids.txt")).startsWith("[Logic.Net]\n"));
}

// Each global logic gives its line with its logic ID's number less one and that ID's
// description; one without a number has no ID and no line.
TEST_F(ProjectExports, TheGlobalLogicsListDescribesEveryGlobalLogic)
{
    IGlobalData* global = manager->GetActive()->GetGlobalData();
    global->GetGlobalLogics()->Clear();
    ASSERT_NE(global->AddGlobalLogic(1), nullptr);
    // Number 1 is asked for a second time. The list below has one line for it, so the call hands
    // back the existing logic and does not add another.
    global->AddGlobalLogic(1)->GetLabelValue()->SetText(QStringLiteral("Studio"));
    ASSERT_NE(global->AddGlobalLogic(5), nullptr);
    ASSERT_NE(global->GetGlobalLogics()->InsertNewKRObject(BO_END_POS), nullptr); // no number
    ASSERT_NE(global->AddGlobalLogic(9), nullptr);
    const QStringList lines = manager->GetGlobalLogicsLines();
    // Four header entries and three logics make at least seven lines; the device's table may
    // follow.
    ASSERT_GE(lines.size(), 7);
    // The number less one is printed as four hex digits: 1 gives 0x0000, 5 gives 0x0004 and 9
    // gives 0x0008. A logic without a label still gets its line, with nothing behind the colon.
    EXPECT_EQ(lines.mid(4, 3), (QStringList{"0x0000=GL 1: Studio", "0x0004=GL 5: ", "0x0008=GL 9: "}));
    EXPECT_FALSE(lines.value(7).startsWith(u"0x"));
    const QString file = Path("logics.txt");
    ASSERT_TRUE(manager->ExportGlobalLogics(file));
    // Zero less one wraps round to 0xffffffff in 32 bits. A logic without a number must not bring
    // that value into the file.
    EXPECT_FALSE(ReadAll(file).contains("0xffffffff"));
}

TEST(DeviceExportKinds, ReadFlagsFollowTheStreamVersion)
{
    // The rows sit on the edges of the version ranges. Bit 0x40 is set from 0x07010F00 up to
    // 0x0701FFFF, clear from 0x07020000 to 0x07020302 and set again from 0x07020303. The bits of
    // 0x06 are set throughout.
    const std::pair<quint32, quint16> rows[] = {
        {0x07010EFF, 0x06}, {0x07010F00, 0x46}, {0x0701FFFF, 0x46}, {0x07020000, 0x06},
        {0x07020302, 0x06}, {0x07020303, 0x46}, {0x08012500, 0x46},
    };
    for (const auto& [version, flags] : rows)
        EXPECT_EQ(TKRProjectManager::DeviceReadFlags(version), flags) << std::hex << version;
}

TEST_F(ProjectExports, ImportingTheDevicesOwnExportReplacesItWithoutAQuestion)
{
    std::vector<std::pair<quint32, QString>> shown;
    manager->SetMessageObserver([&](quint32 id, const QString& text) { shown.push_back({id, text}); });
    IBaseDevice* device = AddNetDevice(*manager, QStringLiteral("Hall"));
    // Set before the export, so the file and the device carry the same project ID and there is
    // nothing to ask.
    device->AsKRO()->AsPropertyManager()->SetPropText(QStringLiteral("ProjectID"), QStringLiteral("P-1"));
    const QString file = Path("hall.qx5");
    ASSERT_TRUE(manager->ExportDevice(device, file));
    // Changed after the export: the label is "Hall" again only if the import really loaded the
    // file.
    device->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Renamed"));
    EventLog log;
    manager->SetChangeCallback({&EventLog::Record, &log});
    log.events.clear();

    ASSERT_TRUE(manager->ImportDevice(device, file));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(device->AsKRO()->GetLabelValue()->GetText(), "Hall");
    EXPECT_EQ(device->AsKRO()->AsPropertyManager()->GetPropertyText(QStringLiteral("ProjectID"), nullptr, QString()),
              "P-1");
    // Just the first and last events are fixed here. Others may come between them, unlike in the
    // TFT imports, where exactly two are expected.
    EXPECT_EQ(log.events.front(), 5);
    EXPECT_EQ(log.events.back(), 6);
    const QStringList history = HiddenMessages(*manager->GetActive());
    // Guards the index of the last but one entry, which would be negative for a shorter history.
    ASSERT_GE(history.size(), 2);
    EXPECT_EQ(history[history.size() - 2], "Device " + device->AsKRO()->GetDisplayName() + " replaced from file " + file);
    EXPECT_EQ(history.back(), "file " + file);
    // The temporary project used for loading is gone and the ID checks are on again. The import
    // has to restore both whatever its outcome, and the tests for refused imports check the same.
    EXPECT_EQ(manager->GetTemp(), nullptr);
    EXPECT_FALSE(manager->GetActive()->AsIR()->IsNoIDCheck());
}

TEST_F(ProjectExports, ADeviceOfAnotherProjectIsReplacedOnlyAfterTheQuestion)
{
    IBaseDevice* device = AddNetDevice(*manager, QStringLiteral("Source"));
    device->AsKRO()->AsPropertyManager()->SetPropText(QStringLiteral("ProjectID"), QStringLiteral("P-1"));
    const QString file = Path("source.qx5");
    ASSERT_TRUE(manager->ExportDevice(device, file));

    TKRProjectManager other;
    ASSERT_TRUE(other.NewProject(0));
    std::vector<std::pair<quint32, QString>> shown;
    other.SetMessageObserver([&](quint32 id, const QString& text) { shown.push_back({id, text}); });
    IBaseDevice* target = AddNetDevice(other, QStringLiteral("Target"));
    target->AsKRO()->AsPropertyManager()->SetPropText(QStringLiteral("ProjectID"), QStringLiteral("P-2"));
    // Adding and labelling a device has not marked the project as modified, so the mark seen after
    // the import comes from the import.
    EXPECT_FALSE(other.IsModified());
    ASSERT_TRUE(other.ImportDevice(target, file)); // dialogs off: the answer letters say Yes
    // The project differs from its file now: closing it must ask to save.
    EXPECT_TRUE(other.IsModified());
    // Exactly one question is asked, and it names both IDs: first that of the open project's
    // device, then the one from the file.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, TKRProjectManager::MsgReplaceDevice);
    EXPECT_EQ(shown[0].second, "Current project ID is P-2, loaded device project ID is P-1.\n"
                               "\nReplace device with loaded data?");
    EXPECT_EQ(target->AsKRO()->GetLabelValue()->GetText(), "Source");
    // The device keeps its own project ID.
    EXPECT_EQ(target->AsKRO()->AsPropertyManager()->GetPropertyText(QStringLiteral("ProjectID"), nullptr, QString()),
              "P-2");

    // Without asking, nothing is shown.
    shown.clear();
    QFile input(file);
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    QBuffer stream;
    stream.setData(input.readAll());
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    // The target still has P-2 and the stream P-1, so the IDs differ as before. It is the third
    // argument, false here, that keeps the question away, not a match of the IDs.
    EXPECT_TRUE(other.ReplaceDevice(stream, target, false, QString(), false));
    EXPECT_TRUE(shown.empty());
}

// Answering No to the question leaves the device, the project and its history as they were.
TEST_F(ProjectExports, ADeclinedReplacementChangesNothingAndIsNoSuccess)
{
    IBaseDevice* device = AddNetDevice(*manager, QStringLiteral("Source"));
    device->AsKRO()->AsPropertyManager()->SetPropText(QStringLiteral("ProjectID"), QStringLiteral("P-1"));
    const QString file = Path("declined.qx5");
    ASSERT_TRUE(manager->ExportDevice(device, file));

    TKRProjectManager other;
    ASSERT_TRUE(other.NewProject(0));
    IBaseDevice* target = AddNetDevice(other, QStringLiteral("Target"));
    target->AsKRO()->AsPropertyManager()->SetPropText(QStringLiteral("ProjectID"), QStringLiteral("P-2"));
    // The history is taken before the attempt, as a declined import must not add an entry such as
    // "replaced from file".
    const QStringList before = HiddenMessages(*other.GetActive());
    std::vector<quint32> asked;
    // Dialogs must be on here: while they are off, the question is answered with Yes and the
    // presenter's No would have no effect.
    Quorinfo_ns::QuorInfo().EnableMessageDialogs(true);
    Quorinfo_ns::TQuorMessagePresenter presenter;
    // Stands in for the message form and records the ID of each question. The list is captured by
    // reference, so the presenter has to be taken out again before the test ends.
    presenter.ShowForm = [&asked](int, const QString&, uint32_t id, const QString&) {
        asked.push_back(id);
        return 7; // No
    };
    Quorinfo_ns::SetMessagePresenter(presenter);
    const bool imported = other.ImportDevice(target, file);
    // The presenter and the dialog switch are global. Both are put back right after the import and
    // before the checks, so later tests find the usual state.
    Quorinfo_ns::SetMessagePresenter({});
    Quorinfo_ns::QuorInfo().EnableMessageDialogs(false);

    EXPECT_EQ(asked, std::vector<quint32>{TKRProjectManager::MsgReplaceDevice});
    EXPECT_FALSE(imported);
    EXPECT_EQ(target->AsKRO()->GetLabelValue()->GetText(), "Target");
    EXPECT_EQ(HiddenMessages(*other.GetActive()), before);
    EXPECT_FALSE(other.IsModified());
    EXPECT_EQ(other.GetTemp(), nullptr);
    EXPECT_FALSE(other.GetActive()->AsIR()->IsNoIDCheck());
}

TEST_F(ProjectExports, ImportsOfTheWrongKindChangeNothing)
{
    std::vector<std::pair<quint32, QString>> shown;
    manager->SetMessageObserver([&](quint32 id, const QString& text) { shown.push_back({id, text}); });
    IBaseDevice* device = AddNetDevice(*manager, QStringLiteral("Kept"));

    // A project file is no device export: refused without a message.
    QByteArray project;
    // Written to memory, so the refusal can be tested without a file.
    ASSERT_LT(TKRProjectFile::Write(*manager->GetActive(), TKRProjectFile::KindDVB, project), iosError);
    QBuffer projectStream(&project);
    ASSERT_TRUE(projectStream.open(QIODevice::ReadOnly));
    EXPECT_FALSE(manager->ReplaceDevice(projectStream, device, true, QString(), false));
    EXPECT_TRUE(shown.empty());

    // A device section under another kind's tag.
    QBuffer wrong;
    ASSERT_TRUE(wrong.open(QIODevice::ReadWrite));
    {
        // Builds an export by hand whose checksum and global section are in order. The device is
        // of type 7, whose tag is "QX6", but it is written as "QD6", so the tag is the one thing
        // wrong.
        TBigBinaryFilter filter(&wrong, TKRProjectManager::DeviceExportFlags, &ProjectFileVersion());
        filter.Write(u"QG6", manager->GetActive()->GetGlobalData()->AsKRO()->AsBO());
        filter.Write(u"QD6", device->AsKRO()->AsBO());
    }
    // The stream holds the label "Kept". Had any of its device data been taken over, this new
    // label would be lost.
    device->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Unchanged"));
    // Writing left the position at the end, and reading has to begin at the first section.
    ASSERT_TRUE(wrong.seek(0));
    EXPECT_FALSE(manager->ReplaceDevice(wrong, device, true, QString(), false));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, 0xA102000Cu);
    EXPECT_EQ(device->AsKRO()->GetLabelValue()->GetText(), "Unchanged");
    EXPECT_EQ(manager->GetTemp(), nullptr);
    EXPECT_FALSE(manager->GetActive()->AsIR()->IsNoIDCheck());

    // A clone has no export kind.
    shown.clear();
    IBaseDevice* clone = manager->AddDevice(12, nullptr);
    // The attempt before has moved the position, so the stream is rewound for the clone.
    ASSERT_TRUE(wrong.seek(0));
    EXPECT_FALSE(manager->ReplaceDevice(wrong, clone, true, QString(), false));
    ASSERT_EQ(shown.size(), 1u);
    // The message differs from the one for a wrong tag: here the device itself has no kind to
    // compare with, whatever the stream holds.
    EXPECT_EQ(shown[0].first, TKRProjectManager::MsgWrongType);
    EXPECT_FALSE(manager->IsModified());
}

TEST_F(ProjectExports, ASpoiltDeviceSectionShowsTheFiltersMessage)
{
    std::vector<std::pair<quint32, QString>> shown;
    manager->SetMessageObserver([&](quint32 id, const QString& text) { shown.push_back({id, text}); });
    IBaseDevice* device = AddNetDevice(*manager, QStringLiteral("Kept"));
    QBuffer stream;
    ASSERT_TRUE(stream.open(QIODevice::ReadWrite));
    ASSERT_TRUE(manager->ExportDevice(device, stream));
    // The device section cut short, behind a CRC renewed with zlib's.
    QByteArray bytes = stream.data().chopped(4 + 16);
    // The chop removed the four bytes of the old checksum and 16 bytes of the section before it.
    // With a matching new checksum the file passes that test, and the error has to be found while
    // the section is read.
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
    // Appends the most significant byte first, with shifts of 24, 16, 8 and 0, the order in which
    // BigEndian reads it.
    for (int i = 0; i < 4; ++i)
        bytes.append(char(crc >> (24 - 8 * i)));
    QBuffer spoilt(&bytes);
    ASSERT_TRUE(spoilt.open(QIODevice::ReadOnly));
    device->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Unchanged"));
    EXPECT_FALSE(manager->ReplaceDevice(spoilt, device, true, QString(), false));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, 0xA1020006u);
    // The text names the section's tag and the filter's own error number, so the cause is not
    // reduced to a general failure.
    EXPECT_EQ(shown[0].second, QStringLiteral("Error in data format.\nPlease contact Quor support.\n\nError: :QX6: 1008 "
                                              "(File shorter than block size.)"));
    EXPECT_EQ(device->AsKRO()->GetLabelValue()->GetText(), "Unchanged");
}

TEST_F(ProjectExports, AFileThatIsNoDeviceExportIsRefusedBeforeItIsLoaded)
{
    IBaseDevice* device = AddNetDevice(*manager, QStringLiteral("Kept"));
    // 64 MiB, or 67108864 bytes: large enough that loading the whole file would stand out clearly
    // in the read counter.
    constexpr qint64 Size = 64 << 20;
    ASSERT_TRUE(WriteSparseFile(Path("big.dvb"), QByteArray("DVB", 4), Size));
    // The counter covers the whole process, so the test compares its value before and after the
    // import. Where it is not available, the test is skipped.
    const std::optional<quint64> before = ProcessReadBytes();
    if (!before)
        GTEST_SKIP() << "no /proc/self/io";
    EXPECT_FALSE(manager->ImportDevice(device, Path("big.dvb")));
    // Less than 1 MiB of the 64 may be read. The margin leaves room for other reads by the
    // process, yet rules out that the file was loaded.
    EXPECT_LT(*ProcessReadBytes() - *before, quint64(1 << 20));
    EXPECT_EQ(device->AsKRO()->GetLabelValue()->GetText(), "Kept");
    EXPECT_EQ(manager->GetTemp(), nullptr);
}

TEST_F(ProjectExports, ADuplicateIsANewDeviceWithTheSourcesData)
{
    IBaseDevice* source = AddNetDevice(*manager, QStringLiteral("Original"));
    ASSERT_NE(source, nullptr);
    IBaseDevice* copy = manager->DuplicateDevice(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->AsKRO()->GetLabelValue()->GetText(), "Original");
    EXPECT_EQ(copy->GetDeviceKind(), source->GetDeviceKind());
    // The duplicate is told apart from its source by a number of its own.
    const quint32 number = copy->AsKRO()->AsBO()->GetID();
    EXPECT_NE(number, source->AsKRO()->AsBO()->GetID());
    // The new number also works as a key: looking it up in the project leads to the copy, not to
    // the source.
    EXPECT_EQ(manager->GetActive()->GetDevice(number), copy);
    EXPECT_EQ(manager->GetTemp(), nullptr);
    EXPECT_FALSE(manager->GetActive()->AsIR()->IsNoIDCheck());
    EXPECT_EQ(manager->DuplicateDevice(nullptr), nullptr);
    // A device whose type has no kind to add gives none, and the checks are on again.
    TUnsupportedDevice unsupported(nullptr);
    // This is a failure halfway rather than a refusal at the door, so the ID checks are examined
    // again afterwards.
    EXPECT_EQ(manager->DuplicateDevice(&unsupported), nullptr);
    EXPECT_FALSE(manager->GetActive()->AsIR()->IsNoIDCheck());
}

// "Clone ..." adds the chosen number of clones, each naming the device it is made from as its
// draft; without a device nothing is added.
TEST_F(ProjectExports, ClonesAreAddedEachNamingTheirDraft)
{
    IBaseDevice* draft = AddNetDevice(*manager, QStringLiteral("Original"));
    ASSERT_NE(draft, nullptr);
    IBOBaseVector* clones = manager->GetActive()->GetCloneDevices();
    // Nothing to do counts as success: a missing device and a count of zero both return true, and
    // the list stays empty.
    EXPECT_TRUE(manager->AddClones(nullptr, 2));
    EXPECT_TRUE(manager->AddClones(draft, 0));
    EXPECT_EQ(clones->Size(), 0u);
    EXPECT_TRUE(manager->AddClones(draft, 2));
    ASSERT_EQ(clones->Size(), 2u);
    for (quint32 i = 0; i < clones->Size(); ++i) {
        auto* clone = dynamic_cast<IBaseDevice*>(clones->GetByIndex(i));
        ASSERT_NE(clone, nullptr);
        ASSERT_NE(clone->GetCloneConfig(), nullptr);
        auto* config = dynamic_cast<TCloneDeviceConfig*>(clone->GetCloneConfig());
        ASSERT_NE(config, nullptr);
        // Both clones point to the same draft object and not to copies of it.
        EXPECT_EQ(config->GetDraftDevice(), draft);
        // The clone is named after its draft wherever devices are listed.
        EXPECT_EQ(dynamic_cast<TBaseDevice*>(clone)->GetDeviceTypeName(), "Original - Clone");
    }
}

// The device query ORed over the project's devices: false without devices,
// true once a base device (which answers true) is among them.
TEST_F(ProjectExports, AnyDeviceFlaggedAsksTheProjectsDevices)
{
    EXPECT_FALSE(manager->AnyDeviceFlagged());
    IBOBaseVector* devices = manager->GetActive()->GetAllDevices();
    // The device is put straight into the project's list, without the manager, so the query has to
    // look at the list anew on each call.
    ASSERT_NE(devices->InsertNew(BO_END_POS), nullptr);
    EXPECT_TRUE(manager->AnyDeviceFlagged());
}

TEST_F(ProjectExports, ATFTImportThatDoesNotFitShowsItsMessageAndChangesNothing)
{
    // Pairs each code of the analysis with its message. Codes 1 to 9 have one each, while -1 and
    // 10 lie outside that range and share 0xA102002C.
    const struct
    {
        int code;
        quint32 message;
    } cases[] = {
        {2, 0xA1020036}, {3, 0xA102003A}, {4, 0xA102003B}, {5, 0xA1020037}, {6, 0xA1020038},
        {7, 0xA1020039}, {9, 0xA1020049}, {1, 0xA1020071}, {8, 0xA1020070}, {-1, 0xA102002C}, {10, 0xA102002C},
    };
    IBaseDevice* device = AddNetDevice(*manager, QStringLiteral("Desk"));
    std::vector<std::pair<quint32, QString>> shown;
    manager->SetMessageObserver([&](quint32 id, const QString& text) { shown.push_back({id, text}); });
    EventLog log;
    manager->SetChangeCallback({&EventLog::Record, &log});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        shown.clear();
        log.events.clear();
        // Fresh fakes for each code, so the recorded calls belong to this case alone.
        TFakeTFTLog calls;
        calls.AnalysisCode = c.code;
        TFakeTFTData data(device, calls);
        TTFTImportExportControl control;

        EXPECT_FALSE(manager->ImportTFTData(control, data));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, c.message);
        // The analysis is the sole call: a result that does not fit must end the import before any
        // data is touched.
        EXPECT_EQ(calls.Calls, std::vector<std::string>{"analyse"});
        // The end event follows the begin event on the failing path too, and the manager is idle
        // again.
        EXPECT_EQ(log.events, (std::vector<int>{5, 6}));
        EXPECT_TRUE(manager->IsIdle());
    }
    // The message's text is the project core's own.
    shown.clear();
    TFakeTFTLog calls;
    calls.AnalysisCode = 2;
    TFakeTFTData data(device, calls);
    TTFTImportExportControl control;
    manager->ImportTFTData(control, data);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].second, "Cannot import. The selected file provides too many views.");
}

TEST_F(ProjectExports, ATFTImportRunsWithoutIDChecksAndTellsWhetherItSucceeded)
{
    IBaseDevice* device = AddNetDevice(*manager, QStringLiteral("Desk"));
    std::vector<quint32> shown;
    manager->SetMessageObserver([&](quint32 id, const QString&) { shown.push_back(id); });
    EventLog log;
    manager->SetChangeCallback({&EventLog::Record, &log});
    // 0 stands for success and 3 for a failure after a good analysis. Both take the same path;
    // they differ in the returned value alone, and neither shows a message.
    for (const int importCode : {0, 3}) {
        SCOPED_TRACE(importCode);
        shown.clear();
        log.events.clear();
        TFakeTFTLog calls;
        calls.ImportCode = importCode;
        TFakeTFTData data(device, calls);
        TTFTImportExportControl control;

        EXPECT_EQ(manager->ImportTFTData(control, data), importCode == 0);
        EXPECT_EQ(calls.Calls, (std::vector<std::string>{"analyse", "import"}));
        // One entry, false: the import ran once, with the ID checks off. The next line makes sure
        // they are on again, also after the failure.
        EXPECT_EQ(calls.IDChecksDuringImport, std::vector<bool>{false});
        EXPECT_FALSE(manager->GetActive()->AsIR()->IsNoIDCheck());
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(log.events, (std::vector<int>{5, 6}));
    }
}

TEST_F(ProjectExports, AReplacedDeviceTakesTheLoadedTFTViewsOnlyWhenTheyFit)
{
    IBaseDevice* device = AddNetDevice(*manager, QStringLiteral("Hall"));
    const QString file = Path("hall.qx5");
    ASSERT_TRUE(manager->ExportDevice(device, file));

    // The views do not fit: the message of the analysis, and the device stays as it is.
    std::vector<quint32> shown;
    manager->SetMessageObserver([&](quint32 id, const QString&) { shown.push_back(id); });
    {
        device->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Kept"));
        TFakeTFTLog calls;
        // Code 4 belongs to message 0xA102003B, the same pair as in the table of the direct TFT
        // import.
        calls.AnalysisCode = 4;
        // The factory is not passed to the manager; it takes effect by existing. The block ends it
        // before the second one is made.
        TFakeTFTFactory factory(calls);
        EXPECT_FALSE(manager->ImportDevice(device, file));
        EXPECT_EQ(shown, std::vector<quint32>{0xA102003B});
        // The analysis comes after the preparation and there is no "import" behind it. The label
        // checked next shows that the device's own data was not replaced either.
        EXPECT_EQ(calls.Calls, (std::vector<std::string>{"collect", "copy", "prepare 2", "analyse"}));
        EXPECT_EQ(device->AsKRO()->GetLabelValue()->GetText(), "Kept");
        EXPECT_EQ(manager->GetTemp(), nullptr);
        EXPECT_FALSE(manager->GetActive()->AsIR()->IsNoIDCheck());
    }
    // They fit: imported after the device data was copied.
    TFakeTFTLog calls;
    TFakeTFTFactory factory(calls);
    ASSERT_TRUE(manager->ImportDevice(device, file));
    // The same four steps with "import" added at the end. The label goes from "Kept" back to
    // "Hall", the value in the file.
    EXPECT_EQ(calls.Calls, (std::vector<std::string>{"collect", "copy", "prepare 2", "analyse", "import"}));
    EXPECT_EQ(device->AsKRO()->GetLabelValue()->GetText(), "Hall");
}
