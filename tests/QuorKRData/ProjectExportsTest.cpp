// The project manager's exports: device export files (two tagged sections and a
// trailing CRC-32), the project as XML, the KV configuration and the ID lists.
// Files live in a temporary folder; every export replaces its file by a rename.
#include "ProjectFixture.h"

#include "BlockFilterBigBinary.h"
#include "BOBaseVector.h"
#include "DevicesStandin.h"
#include "GlobalDataStandin.h"
#include "KRProjectManager.h"
#include "Quorfiletypes.h"
#include "TQuorInfoFormatter.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <zlib.h>

using namespace krtest;

namespace {

QByteArray ReadAll(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint32 BigEndian(const QByteArray& bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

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
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(false);
        ASSERT_TRUE(dir.isValid());
        manager = std::make_unique<TKRProjectManager>();
        ASSERT_TRUE(manager->NewProject(0));
    }
    void TearDown() override
    {
        manager.reset();
        ProjectTest::TearDown();
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    IBaseDevice* AddNetDevice(TKRProjectManager& m, const QString& label)
    {
        IBaseDevice* device = m.AddDevice(7, nullptr);
        EXPECT_NE(device, nullptr);
        if (device)
            device->AsKRO()->GetLabelValue()->SetText(label);
        return device;
    }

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
    ASSERT_EQ(std::size(TKRProjectManager::DeviceExportKinds), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& kind = TKRProjectManager::DeviceExportKinds[i];
        EXPECT_EQ(kind.DeviceType, rows[i].Type);
        EXPECT_EQ(kind.Kind, rows[i].Kind);
        EXPECT_EQ(QString::fromUtf16(QuorFileKindCodes[std::size_t(kind.Kind)]), QString::fromUtf16(rows[i].Code));
        EXPECT_STREQ(kind.Extension, rows[i].Extension);
    }
    EXPECT_EQ(QString::fromUtf16(QuorFileKindCodes[TKRProjectManager::GlobalDataExportKind]), "QG6");
    EXPECT_EQ(TKRProjectManager::GetDeviceExportKind(nullptr), 0);
}

TEST_F(ProjectExports, ADeviceExportHoldsTheGlobalDataAndTheDeviceAndReadsBack)
{
    IBaseDevice* device = AddNetDevice(*manager, QStringLiteral("Studio 3"));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(TKRProjectManager::GetDeviceExportKind(device), 23);
    const QString file = Path("studio.qx5");
    ASSERT_TRUE(manager->ExportDevice(device, file));
    EXPECT_EQ(*manager->GetActive()->GetIOPurpose(), ioPurposeDeviceExport);

    const QByteArray bytes = ReadAll(file);
    ASSERT_GT(bytes.size(), 48);
    // The first section's tag makes every device export a "QG6" file, whatever device it holds.
    EXPECT_EQ(bytes.left(4), QByteArray("QG6\0", 4));
    EXPECT_EQ(FileKindOfStream(QByteArrayView(bytes)), fkQG6);
    EXPECT_EQ(BigEndian(bytes, 4), TKRProjectFile::ProgramVersion); // "FileVersion"
    EXPECT_EQ(BigEndian(bytes, 12), TKRProjectFile::LowestSoftwareVersion);
    EXPECT_EQ(BigEndian(bytes, 16), TKRProjectFile::LowestFirmwareVersion);
    EXPECT_NE(bytes.indexOf(QByteArray("QX6\0", 4), 20), -1);
    // One CRC-32 of everything before it closes the file.
    const qsizetype body = bytes.size() - 4;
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
        TBigBinaryFilter filter(&stream, TKRProjectManager::DeviceExportFlags, &ProjectFileVersion());
        EXPECT_LT(filter.Read(u"QG6", other.GetActive()->GetGlobalData()->AsKRO()->AsBO()), iosError);
        EXPECT_LT(filter.Read(u"QX6", target->AsKRO()->AsBO()), iosError);
    }
    EXPECT_EQ(target->AsKRO()->GetLabelValue()->GetText(), "Studio 3");
}

TEST_F(ProjectExports, ARefusedOrFailedExportLeavesTheOldFileAlone)
{
    const QString file = Path("kept.qx5");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    IBaseDevice* clone = manager->AddDevice(12, nullptr);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(TKRProjectManager::GetDeviceExportKind(clone), 0);
    EXPECT_FALSE(manager->ExportDevice(clone, file));
    EXPECT_EQ(ReadAll(file), "old contents");
    EXPECT_FALSE(manager->ExportDevice(clone, Path("new.qd5")));
    EXPECT_FALSE(QFile::exists(Path("new.qd5"))); // no empty file for a refused kind

    IBaseDevice* device = AddNetDevice(*manager, QStringLiteral("Net"));
    manager->SetFileWriter([](QIODevice&, const QByteArray&) { return false; });
    EXPECT_FALSE(manager->ExportDevice(device, file));
    EXPECT_EQ(ReadAll(file), "old contents");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.qx5"});
}

TEST_F(ProjectExports, TheProjectAsXMLHasTheRootQUORAndStampsTheLastEdit)
{
    user = QStringLiteral("Exporter");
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
    log.events.clear();
    const quint32 options = manager->GetActive()->GetBlockOptions();
    const QString file = Path("kv.dvb");
    ASSERT_TRUE(manager->ExportKVConfigOfDevice(device, file));
    EXPECT_EQ(log.events, (std::vector<int>{5, 6}));
    EXPECT_EQ(manager->GetActive()->GetBlockOptions(), options);
    const QByteArray bytes = ReadAll(file);
    EXPECT_EQ(bytes.left(4), QByteArray("DVB\0", 4));
    // The written file reads back as a project.
    TKRProject project(nullptr, 2, nullptr);
    EXPECT_LT(TKRProjectFile::Read(bytes, project), iosError);
}

TEST_F(ProjectExports, TheListsWriteTheirHeadersEvenWithoutLogicsOrIDs)
{
    manager->GetActive()->AsPropertyManager()->SetPropText(QStringLiteral("ProjectID"), QStringLiteral("P-17"));
    AddNetDevice(*manager, QStringLiteral("Net"));
    const QStringList expected = {"[Project]", "ID=P-17", "\n\n[GlobalLogics]", "; ID = Name"};
    EXPECT_EQ(manager->GetGlobalLogicsLines(), expected);
    const QString file = Path("logics.txt");
    ASSERT_TRUE(manager->ExportGlobalLogics(file));
    EXPECT_EQ(ReadAll(file), "[Project]\nID=P-17\n\n\n[GlobalLogics]\n; ID = Name\n");
    EXPECT_TRUE(manager->GetIDListLines().isEmpty());
    ASSERT_TRUE(manager->ExportIDs(Path("ids.txt")));
    EXPECT_TRUE(QFile::exists(Path("ids.txt")));
}
