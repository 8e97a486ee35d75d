// The installer database: its stream, its items and their destinations.
#include "../diagnostics/CapturedEngineLog.h"
#include "InstallerErrors.h"
#include "TQuorInstallerDB.h"
#include "QuorPropertyManager.h"

#include "../QuorData/HexBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <functional>
#include <zlib.h>

using namespace Inst_ns;

namespace {

// Works out the expected checksum from the test's own bytes with zlib, so a test does not compare
// an item's CRC with itself. The length is narrowed to zlib's uInt, which is ample for the short
// arrays used here.
std::uint32_t Crc(const QByteArray &bytes)
{
    return std::uint32_t(crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

// The file is closed when the local QFile goes out of scope, so its bytes are on disk before the
// caller passes the returned path to LoadFile. A name used twice in one directory overwrites the
// earlier file. The open is checked with EXPECT_TRUE because the ASSERT macros cannot be used in a
// function that returns a value.
QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

TEST(InstallerDB, StreamCarriesTheItemValuesAndFileBytesAsTheTableSays)
{
    // The directory outlives the database, and the one-letter file name, label and contents keep
    // the expected byte strings below short enough to write out by hand.
    QTemporaryDir dir;
    TQuorInstallerDB db;
    db.GetDataSet()->Description.SetText(QStringLiteral("D"));
    TQuorInstallItem *item = db.GetDataSet()->GetOrCreateItem(1);
    item->SetVersion(0x03001100);
    item->LoadFile(WriteFile(dir, QStringLiteral("k"), "AB"));
    item->SetFileType(qft_COMSvrExe);
    item->SetLabel(QStringLiteral("K"));
    const QByteArray bytes = db.ToBytes();
    ASSERT_FALSE(bytes.isEmpty());

    EXPECT_TRUE(bytes.contains("IST")) << "the file kind in the header";
    // Item values: block 1, option 0, size 23: Version, CRC, FileType, Label (one length byte),
    // Description, FileName, Destination (two length bytes), UTF-16LE.
    QByteArray values = Hex("00000001 00000000 00000017 03001100");
    // Four zero bytes hold the place of the CRC. The next line overwrites them in big-endian
    // order, and its offset of size minus 4 is right only while nothing further has been appended.
    values += Hex("00000000");
    qToBigEndian<quint32>(Crc("AB"), values.data() + values.size() - 4);
    // With these bytes the block reaches its stated size: Version, CRC and FileType take 4 each,
    // Label 1+2, Description 2, FileName 2+2 and Destination 2, which makes 23, or 0x17. Empty
    // strings still cost their length field.
    values += Hex("00000004 02 4B00 0000 0002 6B00 0000");
    EXPECT_TRUE(bytes.contains(values)) << bytes.toHex().constData();
    EXPECT_TRUE(bytes.contains(Hex("00000000 00000000 00000002 4142"))) << "the file block holds exactly its bytes";
    // The data set's description: block 1 with the BigSize string "D".
    EXPECT_TRUE(bytes.contains(Hex("00000001 00000000 00000004 0002 4400")));
    // The last four bytes are the checksum of everything before them, header included, so a change
    // to any earlier byte of the stream changes the end as well.
    const qsizetype body = bytes.size() - 4;
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + body), Crc(bytes.left(body))) << "closing CRC-32";
}

TEST(InstallerDB, ReadsBackWhatItWroteAndValuesOnlyStreamsCarryNoData)
{
    QTemporaryDir dir;
    TQuorInstallerDB db;
    db.GetDataSet()->Description.SetText(QStringLiteral("Supportfiles"));
    // Two ids with a gap between them show that items are found by their id and not by their
    // position in the list.
    for (std::uint32_t id : {1u, 5u}) {
        TQuorInstallItem *item = db.GetDataSet()->GetOrCreateItem(id);
        item->LoadFile(WriteFile(dir, QStringLiteral("f%1.bin").arg(id), QByteArray(300, char(id))));
        item->SetDestination(QStringLiteral("%TEMP%\\Quor\\f-${v1}.bin"));
        // The factor gives each item its own version without a carry between the bytes: for id 5,
        // 0x01020304 becomes 0x050A0F14, as 2*5 is 0x0A, 3*5 is 0x0F and 4*5 is 0x14.
        item->SetVersion(0x01020304 * id);
        item->SetFileType(qft_ProgrammDLL);
    }
    const QString file = dir.filePath(QStringLiteral("db.ist"));
    ASSERT_TRUE(db.SaveToFile(file));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));

    // A second database takes the bytes, so nothing that is still in memory in db can make the
    // comparisons below succeed.
    TQuorInstallerDB back;
    EXPECT_LT(back.FromBytes(saved.readAll()), 999);
    ASSERT_EQ(back.GetDataSet()->Items.Size(), 2u);
    EXPECT_EQ(back.GetDataSet()->Description.CopyText(), QStringLiteral("Supportfiles"));
    TQuorInstallItem *five = back.GetDataSet()->FindItem(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->GetVersion(), 0x050A0F14u);
    EXPECT_EQ(five->GetCRC(), Crc(QByteArray(300, char(5))));
    EXPECT_EQ(five->GetFileName(), QStringLiteral("f5.bin"));
    EXPECT_EQ(five->GetFileType(), qft_ProgrammDLL);
    // The data device keeps a read position, so it is rewound before readAll; otherwise the result
    // would depend on where the last access left it.
    five->GetFileData()->seek(0);
    EXPECT_EQ(five->GetFileData()->readAll(), QByteArray(300, char(5)));
    EXPECT_TRUE(back.GetSourceFiles().isEmpty()) << "source paths are not stored";

    // The same db, still holding both items' bytes, is written once more with the values-only
    // flag. The empty data found below therefore comes from the flag and not from the source.
    TQuorInstallerDB valuesOnly;
    EXPECT_LT(valuesOnly.FromBytes(db.ToBytes(Bo_ns::bffValuesOnly)), 999);
    ASSERT_EQ(valuesOnly.GetDataSet()->Items.Size(), 2u);
    EXPECT_EQ(valuesOnly.GetDataSet()->FindItem(5)->GetVersion(), 0x050A0F14u);
    EXPECT_EQ(valuesOnly.GetDataSet()->FindItem(5)->GetFileData()->size(), 0) << "items without data";
}

// A loaded database reads its items' data only when it is needed: each way of reaching it, on a
// fresh load, gives the stored bytes, and a save writes them whole.
TEST(InstallerDB, ALoadedDatabaseGivesTheItemsDataWhereverItIsNeeded)
{
    QTemporaryDir dir;
    TQuorInstallerDB db;
    for (std::uint32_t id : {1u, 5u}) {
        TQuorInstallItem *item = db.GetDataSet()->GetOrCreateItem(id);
        // Length and letter both depend on the id: item 1 holds 5000 times 'b' and item 5 holds
        // 25000 times 'f'. Data handed to the wrong item, or cut short, cannot pass for the right
        // data.
        item->LoadFile(WriteFile(dir, QStringLiteral("f%1.bin").arg(id), QByteArray(5000 * int(id), char('a' + id))));
        item->SetVersion(0x01000000 * id);
        item->SetFileType(qft_ProgrammDLL);
    }
    const QString file = dir.filePath(QStringLiteral("db.ist"));
    ASSERT_TRUE(db.SaveToFile(file));
    // The reference for the "saved" row comes from the database that was filled from the files,
    // not from a loaded one.
    const QByteArray stored = db.ToBytes();
    const QByteArray five(25000, char('a' + 5));

    const auto readAll = [](QIODevice *data) {
        data->seek(0);
        return data->readAll();
    };
    // Each row reaches item 5's data in its own way and returns the bytes it got. A row that fails
    // returns an empty array, which never equals the 25000 expected bytes.
    const struct
    {
        const char *way;
        std::function<QByteArray(TQuorInstallerDB &)> data;
    } ways[] = {
        {"asked for", [&](TQuorInstallerDB &loaded) { return readAll(loaded.GetDataSet()->FindItem(5)->GetFileData()); }},
        {"written to a file",
         [&](TQuorInstallerDB &loaded) {
             const QString path = dir.filePath(QStringLiteral("out.bin"));
             loaded.GetDataSet()->FindItem(5)->CreateInstallFile(path);
             QFile out(path);
             return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
         }},
        {"saved", [&](TQuorInstallerDB &loaded) { return loaded.ToBytes() == stored ? five : QByteArray(); }},
        {"asked for after the other item",
         [&](TQuorInstallerDB &loaded) {
             // Item 1 is read first, so this row fails if fetching one item's data spoils the
             // later fetch of the other's.
             EXPECT_EQ(readAll(loaded.GetDataSet()->FindItem(1)->GetFileData()), QByteArray(5000, char('a' + 1)));
             return readAll(loaded.GetDataSet()->FindItem(5)->GetFileData());
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        // Each row needs a database of its own: once one way has fetched the data, the next would
        // find it already there and would show nothing about loading on demand.
        TQuorInstallerDB loaded;
        loaded.LoadFrom(file);
        ASSERT_EQ(loaded.GetDataSet()->Items.Size(), 2u);
        TQuorInstallItem *item = loaded.GetDataSet()->FindItem(5);
        ASSERT_NE(item, nullptr);
        // Version and CRC are compared before the row's function runs, so they have to be
        // available without anyone having asked for the data.
        EXPECT_EQ(item->GetVersion(), 0x05000000u);
        EXPECT_EQ(item->GetCRC(), Crc(five));
        EXPECT_EQ(way.data(loaded), five);
    }

    // A source gone by the time the data is needed: the values stay, the items have no data.
    TQuorInstallerDB loaded;
    // The order matters: the load reads the values while the file exists, and the file is removed
    // before the first request for data. GetFileData still returns a device then, one of size 0.
    loaded.LoadFrom(file);
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(loaded.GetDataSet()->FindItem(5)->GetVersion(), 0x05000000u);
    EXPECT_EQ(loaded.GetDataSet()->FindItem(5)->GetFileData()->size(), 0);
    EXPECT_EQ(loaded.GetDataSet()->FindItem(1)->GetFileData()->size(), 0);
}

TEST(InstallerDB, ItemsByIdAndTheirSourceFiles)
{
    QTemporaryDir dir;
    TQuorInstallerDB db;
    TQuorInstallerDataSet &set = *db.GetDataSet();
    // The files are added in the order b.bin, A.bin, so the list expected from GetSourceFiles
    // further down also shows that it is sorted and does not follow the items.
    set.GetOrCreateItem(1)->LoadFile(WriteFile(dir, QStringLiteral("b.bin"), "x"));
    set.GetOrCreateItem(5)->LoadFile(WriteFile(dir, QStringLiteral("A.bin"), "y"));
    TQuorInstallItem *seven = set.GetOrCreateItem(7);
    EXPECT_EQ(set.GetOrCreateItem(1), set.FindItem(1));
    ASSERT_EQ(set.Items.Size(), 3u);
    EXPECT_EQ(set.Items[2], seven) << "a new id goes to the end";
    EXPECT_EQ(seven->GetItemID(), 7u);
    // Items 1 and 7 now share one source path, and the list below names it once: three items give
    // two lines.
    seven->LoadFile(dir.filePath(QStringLiteral("b.bin")));
    EXPECT_EQ(db.GetSourceFiles(), dir.filePath(QStringLiteral("A.bin")) + u'\n' + dir.filePath(QStringLiteral("b.bin")));
    // The reference set is used again after this call, so the test relies on Clear emptying the
    // data set in place and not putting another object there.
    db.Clear();
    EXPECT_EQ(set.Items.Size(), 0u);
}

TEST(InstallItem, LoadFileKeepsAVersionSetBeforeAndRefusesMissingFiles)
{
    QTemporaryDir dir;
    TQuorInstallItem item;
    item.SetLabel(QStringLiteral("KESTRA"));
    // The version is set before the load because that order is what is tested: the file is plain
    // text, and loading it must not reset the version to 0.
    item.SetVersion(0x03001100);
    item.LoadFile(WriteFile(dir, QStringLiteral("Kestra"), "server"));
    EXPECT_EQ(item.GetVersion(), 0x03001100u);
    EXPECT_EQ(item.GetCRC(), Crc("server"));
    EXPECT_EQ(item.GetSourcePath(), dir.filePath(QStringLiteral("Kestra")));

    const QString missing = dir.filePath(QStringLiteral("none"));
    // The message carries the label and id so that the failing item can be told from others. The
    // id is 0 here because the item was made on its own and not through a data set.
    try {
        item.LoadFile(missing);
        FAIL() << "no exception";
    } catch (const EQuorInstallItemErr &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TQuorInstallItem::LoadFile - Item-Label(KESTRA) ID(0) Got invalid path(%1)!")
                                   .arg(missing));
    }
    EXPECT_EQ(item.GetCRC(), Crc("server")) << "a failed load keeps what the item had";

    TQuorInstallItem empty;
    // An item that never loaded a file has to throw before it creates the target, so no empty file
    // is left behind. The same path is then written by the item that does have data, which shows
    // that the path itself was usable.
    EXPECT_THROW(empty.CreateInstallFile(dir.filePath(QStringLiteral("out"))), EQuorInstallItemErr);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out"))));
    item.CreateInstallFile(dir.filePath(QStringLiteral("out")));
    QFile out(dir.filePath(QStringLiteral("out")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("server"));
}

// The item's properties are its version word whole and byte by byte; a write to one byte
// changes the word.
TEST(InstallItem, PropertiesAreTheVersionWordAndItsFourBytes)
{
    TQuorInstallItem item;
    // The highest byte is V1 and the lowest V4. V3 is 0x19, which appears as 25 wherever a version
    // is written out in decimal.
    item.SetVersion(0x01011904);
    Bo_ns::TQuorPropertyManager *properties = item.GetPropertyManager();
    ASSERT_NE(properties, nullptr);
    const struct
    {
        const char *name;
        quint32 value;
    } rows[] = {{"Version", 0x01011904}, {"V1", 1}, {"V2", 1}, {"V3", 0x19}, {"V4", 4}};
    for (const auto &row : rows)
        EXPECT_EQ(properties->GetPropUInt32(QString::fromLatin1(row.name)), row.value) << row.name;
    // A successful write returns a value above 0. Only the second byte from the top changes, so
    // 0x01011904 becomes 0x01071904 and the other three parts stay.
    EXPECT_GT(properties->SetPropUInt32(QStringLiteral("V2"), 7), 0);
    EXPECT_EQ(item.GetVersion(), 0x01071904u);
    EXPECT_EQ(item.GetDestination(false), QString());
    // Placeholders are filled in when the destination is asked for, from the version as it stands
    // then: V2 gives the 7 just written and V3 gives 0x19 as 25. Upper and lower case names both
    // work.
    item.SetDestination(QStringLiteral("${V2}.${v3}"));
    EXPECT_EQ(item.GetDestination(false), QStringLiteral("7.25"));
}

// The CRC of a loaded file is taken in a trace scope that names the file and its size.
TEST(InstallItem, TheChecksumOfALoadedFileIsTracedWithItsNameAndSize)
{
    QTemporaryDir dir;
    // The log has to exist before LoadFile runs, since the scope is traced during the load.
    CapturedEngineLog log(&CapturedEngineLog::ProcessEngine, 0xFFFFFF0F);
    TQuorInstallItem item;
    item.LoadFile(WriteFile(dir, QStringLiteral("lib.bin"), "sixchr"));
    // The trace names the bare file name without its directory, and 6 is the length of "sixchr".
    EXPECT_TRUE(log.has(QStringLiteral(">  TQuorInstallItem::LoadFile(CRC(lib.bin) FileSize(6))"))) << log.dump();
}

TEST(InstallItem, DestinationPlaceholdersAndEnvironment)
{
    struct Case
    {
        const char *text;
        // Decides only about the environment part: when false, %TEMP% and the backslashes stay as
        // written, while version placeholders are replaced either way.
        bool expand;
        QString expected;
    };
    // The expected text is built from the temporary directory of the machine that runs the test,
    // so no fixed path is assumed.
    const QString temp = QDir::tempPath();
    const Case cases[] = {
        {"%TEMP%\\Quor\\QuorTFT-${v1}-${v2}-${v3}-${v4}.dll", true, temp + QStringLiteral("/Quor/QuorTFT-1-1-25-4.dll")},
        {"%TEMP%\\Quor\\QuorTFT-${V1}.dll", false, QStringLiteral("%TEMP%\\Quor\\QuorTFT-1.dll")},
        {"x-${Version}-${other}", true, QStringLiteral("x-16849156-${other}")},
        {"See KESTRA->About for location", true, QStringLiteral("See KESTRA->About for location")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TQuorInstallItem item;
        // The four bytes give 1, 1, 25 and 4, and the whole word in decimal is 16849156, as the
        // Version row expects. A placeholder with an unknown name, such as ${other}, stays in the
        // text unchanged.
        item.SetVersion(0x01011904);
        item.SetDestination(QString::fromLatin1(c.text));
        EXPECT_EQ(item.GetDestination(c.expand), c.expected);
    }
}

} // namespace
