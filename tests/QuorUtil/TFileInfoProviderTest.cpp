/*
 * Checks how TFileInfoProvider and the free functions GetFileVersion and GetVersionText read a
 * version record from a file. Three kinds of input are used: the running test program, which
 * carries a record defined below, files without a record, and small ELF files assembled in memory
 * with a chosen section. The status tells whether the file or a value was found, and the flags
 * tell which parts of the record are present. The helpers build an image and write it to a
 * temporary directory that each test owns.
 */
#include "TFileInfoProvider.h"
#include "VersionRecord.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using Quorutil_ns::TFileInfoProvider;
using Quorutil_ns::TFileInfos;

// The test program carries a record like every program of the system.
QUOR_DEFINE_VERSION_RECORD("OSTREL", "QuorUtilTest", "Tests of the utility library", "5.1.2.3");

namespace {

// A minimal 64-bit little-endian ELF file made by hand: the header, the
// section-name table, one ".quorversion" section and three section headers.
QByteArray elfWithSection(const QByteArray &name, const QByteArray &content)
{
    // The table starts with a zero byte, so ".shstrtab" begins at 1 and the given name at 11. The
    // section headers below refer to the names by these two offsets.
    const QByteArray names = QByteArray("\0.shstrtab\0", 11) + name + '\0';
    const quint64 namesOffset = 64;
    const quint64 contentOffset = namesOffset + quint64(names.size());
    // Rounds up to a multiple of 8 for the section headers. With ".data" and one byte of content:
    // the names take 17 bytes, the content lies at 81 and ends at 82, and the headers start at 88.
    const quint64 headersOffset = (contentOffset + quint64(content.size()) + 7) & ~quint64(7);
    // Zero filling matters: the first of the three headers is the empty section that ELF requires
    // at index 0, and every field not set below stays 0.
    QByteArray elf(int(headersOffset + 3 * 64), '\0');
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, elf.data() + at); };
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, elf.data() + at); };
    auto put64 = [&](int at, quint64 v) { qToLittleEndian(v, elf.data() + at); };
    // The literal is split because "E" would otherwise be read as a further hexadecimal digit of
    // the escape.
    elf.replace(0, 4, "\x7F" "ELF");
    elf[4] = 2; // 64-bit
    elf[5] = 1; // little-endian
    elf[6] = 1; // version
    put16(16, 2);    // executable
    put16(18, 0x3E); // x86-64
    put32(20, 1);
    put64(40, headersOffset); // section headers
    put16(52, 64);            // header size
    put16(58, 64);            // section header size
    put16(60, 3);             // three sections
    put16(62, 1);             // names in section 1
    elf.replace(int(namesOffset), names.size(), names);
    elf.replace(int(contentOffset), content.size(), content);
    const int names1 = int(headersOffset + 64);
    // In a 64-bit section header the name offset is at 0, the type at 4, the file offset at 24 and
    // the size at 32.
    put32(names1 + 0, 1);  // ".shstrtab"
    put32(names1 + 4, 3);  // string table
    put64(names1 + 24, namesOffset);
    put64(names1 + 32, quint64(names.size()));
    const int section2 = int(headersOffset + 128);
    put32(section2 + 0, 11); // the given name
    put32(section2 + 4, 1);  // program data
    put64(section2 + 24, contentOffset);
    put64(section2 + 32, quint64(content.size()));
    return elf;
}

// The file is flushed and closed when f goes out of scope, so the caller can open the returned
// path at once. The path is valid only as long as the directory object lives.
QString writeFile(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

} // namespace

TEST(TFileInfoProvider, ReadsTheRecordOfTheRunningProgram)
{
    // Without a QCoreApplication object Qt returns an empty path; the link in /proc then names the
    // program.
    const QString self = QCoreApplication::applicationFilePath().isEmpty()
                             ? QFile::symLinkTarget("/proc/self/exe")
                             : QCoreApplication::applicationFilePath();
    TFileInfoProvider provider(self);
    EXPECT_EQ(provider.GetStatus(), TFileInfoProvider::stOK);
    // Compared as a whole, so an additional flag fails the test as well as a missing one.
    EXPECT_EQ(provider.GetFlags(), 0x01 | 0x02 | 0x04 | 0x08 | 0x10 | 0x40 | 0x80);
    uint32_t packed = 0;
    EXPECT_EQ(provider.GetPackedVersion(packed), TFileInfoProvider::stOK);
    EXPECT_EQ(packed, 0x05010203u);
    EXPECT_EQ(GetFileVersion(self), 0x05010203u);

    TFileInfos infos;
    EXPECT_EQ(provider.GetFileInfos(infos), TFileInfoProvider::stOK);
    EXPECT_EQ(infos.VersionInfos.ProductName, QStringLiteral("QuorUtilTest"));
    EXPECT_EQ(infos.VersionInfos.FileVersion, QStringLiteral("5.1.2.3"));
    EXPECT_EQ(infos.VersionInfos.Language, 0x0409);
    EXPECT_EQ(infos.VersionInfos.CodePage, 0x04B0);
    EXPECT_EQ(infos.VersionInfos.Comments, QString());
    EXPECT_GT(infos.FileSize, 0);

    int count = 0;
    const QString text = GetVersionText(self, &count);
    EXPECT_EQ(count, 6);
    EXPECT_TRUE(text.startsWith(QStringLiteral("[INFO] Number of found strings: 6\n[DATA] CompanyName(L: 0x0409 CP: 0x04B0)    : \"OSTREL\"")))
        << text.toStdString();
}

TEST(TFileInfoProvider, FilesWithoutARecord)
{
    QTemporaryDir dir;
    TFileInfoProvider missing(dir.filePath("missing"));
    EXPECT_EQ(missing.GetStatus(), TFileInfoProvider::stFileMissing);
    EXPECT_EQ(missing.GetFileSize(), -1);
    EXPECT_EQ(missing.GetFlags(), 0);

    const QString plain = writeFile(dir, "plain.txt", "not a program");
    TFileInfoProvider provider(plain);
    EXPECT_EQ(provider.GetStatus(), TFileInfoProvider::stOK);
    EXPECT_EQ(provider.GetFlags(), 0);
    // A file that is no program still opens with stOK and has its size, here 13 characters. Only
    // the question for a version yields stNoVersionBlock.
    EXPECT_EQ(provider.GetFileSize(), 13);
    uint32_t packed = 7;
    EXPECT_EQ(provider.GetPackedVersion(packed), TFileInfoProvider::stNoVersionBlock);
    EXPECT_EQ(GetFileVersion(plain), 0u);
    // Preset to -1 to show that the count is set to 0 and not merely left alone.
    int count = -1;
    EXPECT_EQ(GetVersionText(plain, &count), QString());
    EXPECT_EQ(count, 0);

    // An ELF file with other sections only.
    const QString other = writeFile(dir, "other.so", elfWithSection(".data", "x"));
    EXPECT_EQ(TFileInfoProvider(other).GetFlags(), 0);
}

TEST(TFileInfoProvider, ValuesOfAnotherLanguageComeFromTheRawTables)
{
    QTemporaryDir dir;
    // The translation names table 040704e4, which does not exist, and the two tables present stand
    // in descending order. The answer therefore has to come from a search through the tables, and
    // "Erste" wins although "Zweite" comes first in the text.
    const QByteArray record = "[VS_VERSION_INFO]\n"
                              "FileVersion=300.2.1.4\n"
                              "[VarFileInfo]\n"
                              "Translation=040704e4\n"
                              "[StringFileInfo\\0c0a04b0]\n"
                              "ProductName=Zweite\n"
                              "[StringFileInfo\\040904b0]\n"
                              "ProductName=Erste\n"
                              "FileVersion=1.0\n";
    const QString path = writeFile(dir, "prog", elfWithSection(".quorversion", record + '\0'));
    TFileInfoProvider provider(path);
    EXPECT_EQ(provider.GetFlags(), 0x01 | 0x02 | 0x10 | 0x40);
    QStringList list;
    EXPECT_EQ(provider.QueryString(list, "ProductName", true), TFileInfoProvider::stOK);
    // Tables are searched in ascending order of their identifier.
    EXPECT_EQ(list, QStringList{"ProductName(L: 0x0409 CP: 0x04b0);Erste"});
    // A missing value is reported by the status, and the list still has its one entry.
    EXPECT_EQ(provider.QueryString(list, "Comments", false), TFileInfoProvider::stValueMissing);
    EXPECT_EQ(list.size(), 1);
    uint32_t packed = 0;
    provider.GetPackedVersion(packed);
    // Each part keeps its low 8 bits.
    EXPECT_EQ(packed, 0x2C020104u);
}
