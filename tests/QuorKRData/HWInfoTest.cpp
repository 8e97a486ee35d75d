// The project's hardware-information record: its versions, the stored copy of
// the data set and what reading and writing do with the database.
#include "FakeHWDB.h"
#include "ProjectFixture.h"

#include "GlobalData.h"
#include "GlobalIDProvider.h"

#include "BlockFilterBinary32.h"
#include "BlockStream.h"
#include "QuorMemoryStream.h"
#include "TQuorInfoFormatter.h"

#include "HexBytes.h"

using namespace krtest;

namespace {

// The record written alone, without stream header, uncompressed.
QByteArray WriteRecord(TKRDataHWInfo& record, quint32 flags = 0)
{
    TQuorMemoryStream stream(256);
    {
        // The inner scope destroys the filter before the bytes are taken, so whatever it still
        // writes on its way out is included.
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | flags), &ProjectFileVersion());
        filter.Write(u"HWInfo", &record);
    }
    // QByteArray copies the bytes here, which is needed because the stream goes away on return.
    return QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
}

qint16 ReadRecord(TKRDataHWInfo& record, const QByteArray& bytes, quint32 flags = 0)
{
    TQuorMemoryStream stream(256);
    stream.write(bytes);
    stream.seek(0);
    TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | flags), &ProjectFileVersion());
    return filter.Read(u"HWInfo", &record);
}

// Record block (ID 13, its ID in the global data) with its values block: the two versions.
const char* const VersionsOnly = "0000000D 00000000 00000014 00000001 00000000 00000008 08010025 08010020";

} // namespace

TEST_F(ProjectTest, SettingTheSameVersionChangesNothing)
{
    TKRProject project(nullptr, 2, nullptr);
    TKRDataHWInfo* record = project.GetGlobalData()->GetHWInfoData();
    EXPECT_TRUE(record->SetProjectHWInfoVersion(0x08010020));
    EXPECT_TRUE(record->SetProjectHWInfoVersion(0x08010025));
    EXPECT_EQ(record->GetDeclinedHWInfoVersion(), 0x08010020u);
    EXPECT_TRUE(record->NeedsRefresh());
    // Had the repeat been taken as a change, the declined version would have become 0x08010025,
    // the one being replaced. It stays at 0x08010020 from the earlier change.
    EXPECT_FALSE(record->SetProjectHWInfoVersion(0x08010025));
    EXPECT_EQ(record->GetDeclinedHWInfoVersion(), 0x08010020u);
    EXPECT_EQ(record->GetPartName(), QStringLiteral("HWInfoDataBase"));
}

TEST_F(ProjectTest, RecordWritesTheCopyOnlyIntoProjectFiles)
{
    // Declared before the project so that it is destroyed after it.
    TFakeHWDB db;
    db.sets = {0x08010025};
    db.stored.stream.write("DATASET");
    TKRProject project(nullptr, 2, nullptr);
    TKRDataHWInfo* record = project.GetGlobalData()->GetHWInfoData();
    // Two different versions in a row fill both values: the second becomes the project's, the
    // first the declined one, as in the last two words of VersionsOnly.
    record->SetProjectHWInfoVersion(0x08010020);
    record->SetProjectHWInfoVersion(0x08010025);
    for (quint16 purpose : {quint16(ioPurposeDeviceExport), quint16(ioPurposeXMLExport)}) {
        *project.GetIOPurpose() = purpose;
        EXPECT_EQ(WriteRecord(*record).toHex(), Hex(VersionsOnly).toHex()) << purpose;
    }
    *project.GetIOPurpose() = ioPurposeProjectFile;
    // Even with the project file purpose, the values-only flag keeps the copy out.
    EXPECT_EQ(WriteRecord(*record, bffValuesOnly).toHex(), Hex(VersionsOnly).toHex());
    // The refreshed copy follows as block "&DataSet" (ID 2).
    const QByteArray full = WriteRecord(*record);
    EXPECT_EQ(full.left(4).toHex(), QByteArray("0000000d"));
    // Bytes 4 to 11 are left unchecked. The 20 bytes from 12 on equal the last five words of
    // VersionsOnly, so the next block begins at 12 + 20 = 32.
    EXPECT_EQ(full.mid(12, 20).toHex(), Hex("00000001 00000000 00000008 08010025 08010020").toHex());
    EXPECT_EQ(full.mid(32, 4).toHex(), QByteArray("00000002"));
    EXPECT_TRUE(full.endsWith("DATASET"));
}

TEST_F(ProjectTest, ReadingSelectsAKnownDataSetAndLoadsAnUnknownOne)
{
    // Switched off for the reads below and on again at the end, because the setting is shared and
    // would reach later tests.
    Quorinfo_ns::QuorInfo().EnableMessageDialogs(false);
    TFakeHWDB db;
    db.sets = {0x08010025, 0x08010030};
    db.stored.stream.write("DATASET");
    TKRProject source(nullptr, 2, nullptr);
    TKRDataHWInfo* written = source.GetGlobalData()->GetHWInfoData();
    written->SetProjectHWInfoVersion(0x08010025);
    *source.GetIOPurpose() = ioPurposeProjectFile;
    // Written once and read by all four blocks below; what differs between them is the state of
    // the fake database and the read flags.
    const QByteArray bytes = WriteRecord(*written);

    {
        TKRProject project(nullptr, 2, nullptr);
        TKRDataHWInfo* record = project.GetGlobalData()->GetHWInfoData();
        // Cleared so that the check below sees the selections made by the read alone.
        db.selected.clear();
        EXPECT_LT(ReadRecord(*record, bytes), iosError);
        EXPECT_EQ(record->GetProjectHWInfoVersion(), 0x08010025u);
        // A version taken over from a file leaves no refresh pending, unlike the change through
        // SetProjectHWInfoVersion in the first test.
        EXPECT_FALSE(record->NeedsRefresh());
        EXPECT_EQ(db.selected, std::vector<quint32>{0x08010025u});
        EXPECT_TRUE(db.loadedBytes.isEmpty());
        EXPECT_EQ(project.GetGlobalIDProvider()->GetReloadCount(), 1);
    }
    {
        // The database lacks the version: the copy is loaded and selected.
        db.sets = {0x08010040};
        TKRProject project(nullptr, 2, nullptr);
        TKRDataHWInfo* record = project.GetGlobalData()->GetHWInfoData();
        db.selected.clear();
        EXPECT_LT(ReadRecord(*record, bytes), iosError);
        EXPECT_EQ(db.loadedBytes, QByteArray("DATASET"));
        ASSERT_NE(db.added, nullptr);
        EXPECT_EQ(db.added->info.SourceKind, TKRDataHWInfo::OriginProject);
        EXPECT_EQ(db.selected, std::vector<quint32>{0x08010025u});
    }
    {
        // Newer than every data set and not loadable: removed again, status 1009.
        db.sets = {0x08010020};
        // The nonzero status makes the load fail. With nothing newer than 0x08010020 at hand, the
        // read reports the incompatibility and deletes the data set for 0x08010025.
        db.loadStatus = 1001;
        db.deleted.clear();
        TKRProject project(nullptr, 2, nullptr);
        EXPECT_EQ(ReadRecord(*project.GetGlobalData()->GetHWInfoData(), bytes), iosHWDBIncompatible);
        EXPECT_EQ(db.deleted, std::vector<quint32>{0x08010025u});
    }
    {
        // Values only: the copy is not touched.
        db.loadedBytes.clear();
        // The version is unknown again and a load would succeed, so the empty stream is owed to
        // the flag; the bytes still contain the copy.
        db.sets = {0x08010040};
        db.loadStatus = 0;
        TKRProject project(nullptr, 2, nullptr);
        TKRDataHWInfo* record = project.GetGlobalData()->GetHWInfoData();
        ReadRecord(*record, bytes, bffValuesOnly);
        EXPECT_EQ(record->GetDataSetStream()->GetStream()->size(), 0);
    }
    Quorinfo_ns::QuorInfo().EnableMessageDialogs(true);
}
