// The project file's envelope against hand-made bytes: the stream header,
// the root block header and the trailing CRC-32, and the status of every way
// a file can be refused. CRCs are computed with zlib's crc32, independently of
// the data core's own.
#include "ProjectFixture.h"

#include "GlobalData.h"
#include "LocationName.h"

#include "HexBytes.h"
#include "QuorTestPaths.h"

#include <QFile>

#include <zlib.h>

using namespace krtest;

namespace {

// A project file written by hand from the tables: "DVB", FileVersion 8.1.37.0,
// WriteTime 0x5F5E1000, lowest software 8.1.32.0, lowest firmware 8.0.0.0;
// root ID 2, stored uncompressed, 158 bytes; its block "Values" (ID 1, 146
// bytes) holds Title "Hand Made" (36 wide characters), ProjectID "WXYZ" (4),
// LastEditor "Ann" (30), LastChange 0x5F5E1000 and an empty UserNote. No
// further blocks. The CRC (0x69F9941C) was computed with Python's zlib.crc32.
const char* const HandMadeFile =
    "44564200 08012500 5f5e1000 08012000 08000000"
    "00000002 00000000 0000009e"
    "00000001 00000000 00000092"
    "4800 6100 6e00 6400 2000 4d00 6100 6400 6500"
    "0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000"
    "0000 0000 0000 0000 0000 0000"
    "5700 5800 5900 5a00"
    "4100 6e00 6e00"
    "0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000"
    "0000 0000 0000 0000 0000 0000"
    "5f5e1000 0000"
    "69f9941c";

quint32 ZlibCRC(const QByteArray& bytes)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

// Replaces the trailing CRC by zlib's CRC of the bytes before it.
QByteArray WithCRC(QByteArray bytes)
{
    const quint32 crc = ZlibCRC(bytes.left(bytes.size() - 4));
    bytes.chop(4);
    bytes.append(char(crc >> 24)).append(char(crc >> 16)).append(char(crc >> 8)).append(char(crc));
    return bytes;
}

QByteArray Patch(QByteArray bytes, int at, const char* hex)
{
    const QByteArray patch = Hex(hex);
    bytes.replace(at, patch.size(), patch);
    return bytes;
}

// The hand-made file as a file older than 7.99.0.0 carries it: an empty
// "KR5_7_4_COMPAT" (one length byte) before the UserNote.
QByteArray WithCompatText(const QByteArray& file, const char* version)
{
    QByteArray bytes = file;
    bytes.insert(32 + 12 + 144, '\0');
    return WithCRC(Patch(Patch(Patch(bytes, 4, version), 28, "0000009f"), 40, "00000093"));
}

QString Prop(TKRProject& p, const char* name)
{
    return p.GetPropertyText(QString::fromLatin1(name), nullptr, QString());
}

} // namespace

TEST_F(ProjectTest, HandMadeFileIsValidAsWritten)
{
    const QByteArray file = Hex(HandMadeFile);
    EXPECT_EQ(WithCRC(file), file);
    // The fuzz target's seed is the same file without its CRC.
    QFile seed(QStringLiteral(QUOR_FIXTURES_DIR "/project/handmade-nocrc.dvb"));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    EXPECT_EQ(seed.readAll().toHex(), file.chopped(4).toHex());
}

TEST_F(ProjectTest, ReadsTheHandMadeFile)
{
    TKRProject project(nullptr, 2, nullptr);
    TProjectReadReport report;
    EXPECT_LT(TKRProjectFile::Read(Hex(HandMadeFile), project, 0, &report), iosError);
    EXPECT_EQ(Prop(project, "Title"), QStringLiteral("Hand Made"));
    EXPECT_EQ(Prop(project, "ProjectID"), QStringLiteral("WXYZ"));
    EXPECT_EQ(report.WriteTime, 0x5F5E1000u);
    EXPECT_EQ(project.GetDataVersion(), 0x08012500u);
    // A whole project read stamps the reader as the last editor.
    EXPECT_EQ(Prop(project, "LastEditor"), QStringLiteral("Tester"));
    EXPECT_EQ(project.GetPropUInt32(QStringLiteral("LastChange")), quint32(FixedNow));
}

TEST_F(ProjectTest, WrittenFileHasTheHeaderVersionsAndCRC)
{
    TKRProject project(nullptr, 2, nullptr);
    qint16 status = -1;
    const QByteArray bytes = Save(project, TKRProjectFile::KindDVB, &status);
    ASSERT_EQ(status, iosOk);
    ASSERT_GT(bytes.size(), 36);
    // Code with its zero byte, FileVersion 8.1.37.0, then (after WriteTime) the
    // lowest software and firmware versions, root ID 2 and the compressed-content bit.
    EXPECT_EQ(bytes.left(8).toHex(), QByteArray("4456420008012500"));
    EXPECT_EQ(bytes.mid(12, 16).toHex(), QByteArray("0801200008000000000000020000" "0002"));
    const quint32 size = quint32(quint8(bytes[28])) << 24 | quint32(quint8(bytes[29])) << 16 |
                         quint32(quint8(bytes[30])) << 8 | quint32(quint8(bytes[31]));
    EXPECT_EQ(size, quint32(bytes.size() - 32 - 4));
    EXPECT_EQ(WithCRC(bytes), bytes);

    QByteArray pmx;
    EXPECT_EQ(TKRProjectFile::Write(project, TKRProjectFile::KindPMX, pmx), iosOk);
    EXPECT_EQ(pmx.left(4).toHex(), QByteArray("504d5800"));
    // Kinds that are only read, or not at all, are never written.
    for (int kind : {int(TKRProjectFile::KindQP8A), int(TKRProjectFile::KindKV8), int(TKRProjectFile::KindMZ8), 7}) {
        QByteArray none;
        EXPECT_EQ(TKRProjectFile::Write(project, kind, none), iosWrongFileID) << kind;
        EXPECT_TRUE(none.isEmpty());
    }
}

TEST_F(ProjectTest, ReadStatusOfRefusedFiles)
{
    const QByteArray good = Hex(HandMadeFile);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        int kind;
        qint16 status; // -1: any success (below 999)
    } cases[] = {
        {"as made", good, 0, -1},
        {"last byte of the CRC wrong", Patch(good, good.size() - 1, "1d"), 0, iosCRCFailed},
        {"a content byte changed, CRC kept", Patch(good, 40, "ff"), 0, iosCRCFailed},
        {"FileVersion 7.3.0.0", WithCRC(Patch(good, 4, "07030000")), 0, iosFileTooOld},
        {"FileVersion 7.3.0.64 (bit 0x40 ignored)", WithCRC(Patch(good, 4, "07030040")), 0, iosFileTooOld},
        {"FileVersion 7.4.0.0", WithCompatText(good, "07040000"), 0, -1},
        {"FileVersion 7.98.255.255", WithCompatText(good, "0762ffff"), 0, -1},
        {"FileVersion 7.99.0.0 without the compatibility text", WithCRC(Patch(good, 4, "07630000")), 0, -1},
        // Not read from a file this new: the block is longer than what is read.
        {"FileVersion 7.99.0.0 with it", WithCompatText(good, "07630000"), 0, iosBlockTooLong},
        {"lowest software 8.1.38.0", WithCRC(Patch(good, 12, "08012600")), 0, iosSoftwareTooOld},
        {"lowest software 8.1.37.64 (bit 0x40 ignored)", WithCRC(Patch(good, 12, "08012540")), 0, -1},
        {"asked as PMX", good, TKRProjectFile::KindPMX, iosWrongFileID},
        {"code PMX", WithCRC(Patch(good, 0, "504d5800")), 0, -1},
        {"code KV8 (not read)", WithCRC(Patch(good, 0, "4b563800")), 0, iosCRCFailed},
        {"code XP5 (not read)", WithCRC(Patch(good, 0, "58503500")), 0, iosCRCFailed},
        {"empty", QByteArray(), 0, iosFileTooShort},
        {"three bytes", good.left(3), 0, iosFileTooShort},
        {"stream header only", WithCRC(good.left(24)), 0, iosFileTooShort},
        {"one byte short of the smallest file", WithCRC(good.left(35)), 0, iosFileTooShort},
        {"cut inside the values, CRC renewed", WithCRC(good.left(100) + QByteArray(4, '\0')), 0, iosFileTooShort},
        {"root size beyond the end, CRC renewed", WithCRC(Patch(good, 28, "7fffffff")), 0, iosFileTooShort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKRProject project(nullptr, 2, nullptr);
        const qint16 status = TKRProjectFile::Read(c.bytes, project, c.kind);
        if (c.status < 0)
            EXPECT_LT(status, iosError);
        else
            EXPECT_EQ(status, c.status);
    }
}

TEST_F(ProjectTest, RootStoredUnderAnotherIDIsReadIntoEitherPlace)
{
    const QByteArray under3 = WithCRC(Patch(Hex(HandMadeFile), 20, "00000003"));
    for (quint32 id : {2u, 3u}) {
        SCOPED_TRACE(id);
        TKRProject project(nullptr, id, nullptr);
        EXPECT_LT(TKRProjectFile::Read(under3, project), iosError);
        EXPECT_EQ(Prop(project, "Title"), QStringLiteral("Hand Made"));
        EXPECT_EQ(project.GetID(), id);
    }
}

TEST_F(ProjectTest, SavedProjectReadsBackEqual)
{
    draws = {3, 14, 15, 9};
    TKRProject source(nullptr, 2, nullptr);
    source.SetPropText(QStringLiteral("Title"), QStringLiteral("Studio 4"));
    source.SetPropText(QStringLiteral("UserNote"), QStringLiteral("Line one\nLine two"));
    for (const char* label : {"Control room", "Rack A"}) {
        auto* location = dynamic_cast<TLocationName*>(source.GetLocationNames()->InsertNew(BO_END_POS));
        ASSERT_NE(location, nullptr);
        location->SetPropText(QStringLiteral("Label"), QString::fromLatin1(label));
    }
    source.GetGlobalData()->GetHWInfoData()->SetProjectHWInfoVersion(0x08010025);
    // As the project manager does before it writes.
    source.StampLastEdit();
    qint16 status = -1;
    const QByteArray bytes = Save(source, TKRProjectFile::KindDVB, &status);
    ASSERT_EQ(status, iosOk);

    TKRProject copy(nullptr, 3, nullptr);
    ASSERT_LT(TKRProjectFile::Read(bytes, copy), iosError);
    for (const char* name : {"Title", "ProjectID", "UserNote", "LastEditor", "LastChange"})
        EXPECT_EQ(Prop(copy, name), Prop(source, name)) << name;
    EXPECT_EQ(Prop(copy, "ProjectID"), QStringLiteral("DOPJ"));
    ASSERT_EQ(copy.GetHistoryVector().GetCount(), source.GetHistoryVector().GetCount());
    for (quint32 i = 0; i < copy.GetHistoryVector().GetCount(); ++i) {
        THistoryItem* a = source.GetHistoryVector().GetItem(i);
        THistoryItem* b = copy.GetHistoryVector().GetItem(i);
        EXPECT_EQ(b->GetMessage(), a->GetMessage());
        EXPECT_EQ(b->IsHidden(), a->IsHidden());
        EXPECT_EQ(b->GetKRVersion(), a->GetKRVersion());
    }
    ASSERT_EQ(copy.GetLocationNames()->Size(), 2u);
    for (quint32 i = 0; i < 2; ++i) {
        auto* a = dynamic_cast<TLocationName*>(source.GetLocationNames()->GetByIndex(i));
        auto* b = dynamic_cast<TLocationName*>(copy.GetLocationNames()->GetByIndex(i));
        EXPECT_EQ(b->GetID(), a->GetID());
        EXPECT_EQ(b->GetLabel(), a->GetLabel());
    }
    EXPECT_EQ(copy.GetGlobalData()->GetHWInfoData()->GetProjectHWInfoVersion(), 0x08010025u);
    EXPECT_EQ(copy.GetGlobalData()->GetHWInfoData()->GetDeclinedHWInfoVersion(), 0u);
}

TEST_F(ProjectTest, SecondSaveWithoutEditsKeepsItsStamp)
{
    TKRProject project(nullptr, 2, nullptr);
    const QByteArray first = Save(project);
    const quint32 items = project.GetHistoryVector().GetCount();
    THistoryItem* stamp = project.GetHistoryVector().GetItem(items - 1);
    EXPECT_TRUE(stamp->IsHidden());
    EXPECT_TRUE(stamp->GetMessage().endsWith(QStringLiteral("Saved with Korrin V8.1.37.0 as ''")));
    EXPECT_EQ(stamp->GetKRVersion(), TKRProjectFile::ProgramVersion);

    const QByteArray second = Save(project);
    EXPECT_EQ(project.GetHistoryVector().GetCount(), items);
    EXPECT_EQ(project.GetHistoryVector().GetItem(items - 1), stamp);
    // Only the write time and the CRC may differ.
    ASSERT_EQ(second.size(), first.size());
    EXPECT_EQ(second.mid(12, second.size() - 16), first.mid(12, first.size() - 16));
}
