#include "Exception.h"
#include "Quorfiletypes.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(FileKinds, TablePinsCodesExtensionsAndFilters)
{
    // Written by hand from the file-kind table, irregularities included.
    struct Row
    {
        TQuorFileKind kind;
        const char16_t *code;
        const char16_t *extension;
        const char16_t *filter;
    } rows[] = {
        {fkUKN, u"UKN", u".*", u"All files (*.*)|*.*"},
        {fkQPF, u"QPF", u".qp5", u"Quor Korrin 5 Project (*.qp5)|*.qp5|Quor KV-Config (*.kv)|*.kv|Quor MZ-Config (*.mz)|*.mz|All Files (*.*)|*.*"},
        {fkQP6, u"QP6", u".qp5", u"Quor Korrin 5 Project (*.qp5)|*.qp5|Quor KV-Config (*.kv)|*.kv|Quor MZ-Config (*.mz)|*.mz|All Files (*.*)|*.*"},
        {fkQD5, u"QD5", u".qd5", u"Quor Korrin 5 Standard Device (*.qd5)|*.qd5|All Files (*.*)|*.*"},
        {fkQD6, u"QD6", u".qd5", u"Quor Korrin 5 Standard Device (*.qd5)|*.qd5|All Files (*.*)|*.*"},
        {fkQR5, u"QR5", u".qr5", u"Quor Korrin 5 Router Device (*.qr5)|*.qr5|All Files (*.*)|*.*"},
        {fkQR6, u"QR6", u".qr5", u"Quor Korrin 5 Router Device (*.qr5)|*.qr5|All Files (*.*)|*.*"},
        {fkXP5, u"XP5", u".xp5", u"Quor Korrin 5 Project XML (*.xp5)|*.xp5|All Files (*.*)|*.*"},
        {fkXD5, u"XD5", u".xd5", u"Quor Korrin 5 Standard Device XML (*.xd5)|*.xd5|All Files (*.*)|*.*"},
        {fkXR5, u"XR5", u".xr5", u"Quor Korrin 5 Router Device XML (*.xr5)|*.xr5|All Files (*.*)|*.*"},
        {fkQG5, u"QG5", u".qg5", u"Quor Korrin 5 Global Data (*.qg5)|*.qg5|All Files (*.*)|*.*"},
        {fkQG6, u"QG6", u".qg5", u"Quor Korrin 5 Global Data (*.qg5)|*.qg5|All Files (*.*)|*.*"},
        {fkQT5, u"QT5", u".qt5", u"Quor Korrin 5 TFT config (*.qt5)|*.qt5|All Files (*.*)|*.*"},
        {fkQT6, u"QT6", u".qt5", u"Quor Korrin 5 TFT config (*.qt5)|*.qt5|All Files (*.*)|*.*"},
        {fkQDP, u"QDP", u".qdp", u"Quor Korrin 4 Project (*.qdp)|*.qdp|All Files (*.*)|*.*"},
        {fkOSP, u"OSP", u".dat", u"QuorOS (old) (*.dat)|*.dat|All Files (*.*)|*.*"},
        {fkOSN, u"OSN", u".osp", u"QuorOS (*.osp)|*.osp|All Files (*.*)|*.*"},
        {fkOS32, u"OS32", u".osp", u"QuorOS (*.osp)|*.osp|All Files (*.*)|*.*"},
        {fkMRou, u"MRou", u".vl5", u"Quor Velmont 5 (*.vl5)|*.vl5|All Files (*.*)|*.*"},
        {fkQPX, u"QPX", u".qpx", u"Quor AudioID/LogicID Export (*.qpx)|*.qpx|Ext. Quor AudioID/LogicID Export (*.qpx)|*.qpx|All Files (*.*)|*.*"},
        {fkQSF, u"QSF", u".qs5", u"Quor Snapshot File (*.qs5)"},
        {fkQDB, u"QDB", u".qdb", u"Quor Device Backup (*.qdb)|*.qdb"},
        {fkHWI, u"HWI", u".qhi", u"Quor HW Info DB (*.qhi)|*.qhi"},
        {fkQX6, u"QX6", u".qx5", u"Quor Korrin 5 KV/NH/RB Device (*.qx5)|*.qx5|Quor KV-Config (*.kv)|*.kv|Quor MZ-Config (*.mz)|*.mz|All Files (*.*)|*.*"},
        {fkKVC, u"KVC", u".kv", u"Quor KV-Config (*.kv)|*.kv|All Files (*.*)|*.*"},
        {fkMZC, u"MZC", u".mz", u"Quor MZ-Config (*.mz)|*.mz|All Files (*.*)|*.*"},
        {fkEVT, u"EVT", u".evt", u"Quor Events File (*.evs)|*.evs|All Files (*.*)|*.*"},
        {fkQP8, u"QP8", u".qp8", u"Quor Korrin 8 Project (*.qp8)|*.qp8|All Files (*.*)|*.*"},
        {fkQT8, u"QT8", u".qt8", u"Quor Korrin V8.X TFT config (*.qt8)|*.qt8|All Files (*.*)|*.*"},
        {fkQRC8, u"QRC8", u".qc8", u"Quor Korrin V8.X Ressource Container (*.qc8)|*.qc8|All Files (*.*)|*.*"},
        {fkQP8A, u"QP8A", u".qp8", u"Quor Korrin 8 Project (*.qp8)|*.qp8|Korrin5 Project (*.qp5)|*.qp5|All Files (*.*)|*.*"},
        {fkIST, u"IST", u".ist", u"Quor Installer DB (*.ist)|*.ist|All Files (*.*)|*.*"},
        {fkQTX, u"QTX", u".qtx", u"Quor Korrin TFT Export (*.qtx)|*.qtx|All Files (*.*)|*.*"},
        {fkKV8, u"KV8", u".kv8", u"Quor KV8-Config (*.kv8)|*.kv8|All Files (*.*)|*.*"},
        {fkMZ8, u"MZ8", u".mz8", u"Quor MZ8-Config (*.mz8)|*.mz8|All Files (*.*)|*.*"},
        {fkRRI, u"RRI", u".rri", u"Quor Remote Routing Inputs (*.rri)"},
        {fkPMX, u"PMX", u".pmx", u"Ostrel Plemora (*.pmx)|*.pmx|All Files (*.*)|*.*"},
        {fkDVB, u"DVB", u".dvb", u"Ostrel Dravik (*.dvb)|*.dvb|All Files (*.*)|*.*"},
    };
    ASSERT_EQ(std::size(rows), QuorFileKindCount);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row &r = rows[i];
        SCOPED_TRACE(QString::fromUtf16(r.code).toStdString());
        EXPECT_EQ(std::size_t(r.kind), i);
        EXPECT_EQ(QStringView(QuorFileKindCodes[i]), QStringView(r.code));
        EXPECT_EQ(QStringView(QuorFileKindExtensions[i]), QStringView(r.extension));
        EXPECT_EQ(QStringView(QuorFileKindFilters[i]), QStringView(r.filter));
    }
}

TEST(FileKinds, KindOfTheFirstFourBytes)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        TQuorFileKind expected;
    } cases[] = {
        {"empty", QByteArray(), fkUKN},
        {"three bytes", QByteArray("QP8"), fkUKN},
        {"QP8A is not QP8", QByteArray("QP8A\x01\x02"), fkQP8A},
        {"QP8 and zero", QByteArray("QP8\0\x05", 5), fkQP8},
        {"HWI and zero", QByteArray("HWI\0", 4), fkHWI},
        {"IST and zero", QByteArray("IST\0rest", 8), fkIST},
        {"lower case is another text", QByteArray("ist\0", 4), fkUKN},
        {"four-letter OS32", QByteArray("OS32...."), fkOS32},
        {"four-letter MRou", QByteArray("MRou"), fkMRou},
        {"four-letter QRC8", QByteArray("QRC8"), fkQRC8},
        {"UKN and zero is kind 0", QByteArray("UKN\0", 4), fkUKN},
        {"unknown code", QByteArray("ABCD"), fkUKN},
        {"XML text", QByteArray("<?xml version=\"1.0\"?>"), fkUKN},
        {"zero first", QByteArray("\0PMX", 4), fkPMX},
        {"last row", QByteArray("DVB\0", 4), fkDVB},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileKindOfStream(QByteArrayView(c.bytes)), c.expected);
    }
}

TEST(FileKinds, StreamPositionDoesNotMatterAndIsKept)
{
    QByteArray data("QG6\0payload", 11);
    QBuffer buffer(&data);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    buffer.seek(7);
    EXPECT_EQ(FileKindOfStream(buffer), fkQG6);
    EXPECT_EQ(buffer.pos(), 7);
}

TEST(FileKinds, FilesAreReadWholeAndMissingFilesThrow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("project.qp8"));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("QP8A", 4) + QByteArray(1000, '\x7f'));
    f.close();
    EXPECT_EQ(FileKindOfFile(name), fkQP8A);

    const QString empty = dir.filePath(QStringLiteral("empty"));
    QFile e(empty);
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.close();
    EXPECT_EQ(FileKindOfFile(empty), fkUKN);

    EXPECT_THROW(FileKindOfFile(dir.filePath(QStringLiteral("missing.qp5"))), platform::EFOpenError);
}

} // namespace
