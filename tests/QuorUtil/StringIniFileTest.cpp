#include "StringIniFile.h"

#include "Exception.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const char kIni[] = "orphan=1\r\n"
                    "[A]\r\n"
                    "  key = value  \r\n"
                    "; comment=x\r\n"
                    "\r\n"
                    "Flag\r\n"
                    "key=second\r\n"
                    "Num=$1F\r\n"
                    "[B]\n"
                    "name=b\n"
                    "[a]\n"
                    "key=from duplicate\n"
                    "only=dup\n"
                    "[A\\Sub1]\n"
                    "[A\\Sub2\\Deep]\n"
                    "[ Caf\xE9 ]\n"
                    "x=\xE9\x80\n";
} // namespace

TEST(StringIniFile, FirstMatchAndDuplicates)
{
    const TStringIniFile ini(kIni, int(sizeof kIni - 1), false);
    EXPECT_EQ(ini.ReadString("A", "key", "d"), QStringLiteral("value"));
    EXPECT_EQ(ini.ReadString("a", "KEY", "d"), QStringLiteral("value"));
    // Only the first of two sections named A is searched.
    EXPECT_EQ(ini.ReadString("A", "only", "d"), QStringLiteral("d"));
    EXPECT_EQ(ini.ReadString("B", "name", "d"), QStringLiteral("b"));
    // Lines before the first section belong to none.
    EXPECT_FALSE(ini.ValueExists("", "orphan"));
    EXPECT_TRUE(ini.ValueExists("A", "Flag"));
    EXPECT_EQ(ini.ReadString("A", "Flag", "d"), QString());
    EXPECT_FALSE(ini.ValueExists("A", "comment"));
    EXPECT_EQ(ini.ReadInteger("A", "Num", 0), 31);
    EXPECT_EQ(ini.ReadInteger("A", "key", -5), -5);
    // The text is Windows-1252: 0x80 is the euro sign.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Café"), "x", "d"), QStringLiteral("é€"));

    QStringList list;
    ini.ReadSections(list);
    EXPECT_EQ(list, (QStringList{"A", "B", "a", "A\\Sub1", "A\\Sub2\\Deep", QStringLiteral("Café")}));
    ini.ReadSection("A", list);
    EXPECT_EQ(list, (QStringList{"key", "Flag", "key", "Num"}));
    ini.ReadSectionValues("B", list);
    EXPECT_EQ(list, QStringList{"name=b"});
    ini.ReadSections("a", list);
    EXPECT_EQ(list, (QStringList{"Sub1", "Sub2"}));
}

TEST(StringIniFile, CaseSensitivityCanBeSwitchedOn)
{
    TStringIniFile ini(kIni, int(sizeof kIni - 1), false);
    ini.SetCaseSensitive(true);
    EXPECT_EQ(ini.ReadString("a", "key", "d"), QStringLiteral("from duplicate"));
    EXPECT_EQ(ini.ReadString("A", "KEY", "d"), QStringLiteral("d"));
}

TEST(StringIniFile, ReadsFilesByTheirByteOrderMark)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"utf8.ini", QByteArray("\xEF\xBB\xBF[S]\nv=\xC3\xA9\n")},
        {"utf16le.ini", QByteArray("\xFF\xFE[\0S\0]\0\n\0v\0=\0\xE9\0", 16)},
        {"ansi.ini", QByteArray("[S]\nv=\xE9\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        const QByteArray name = path.toLocal8Bit();
        const TStringIniFile ini(name.constData(), int(name.size()), true);
        EXPECT_EQ(ini.ReadString("S", "v", "d"), QStringLiteral("é"));
    }
    const QByteArray missing = dir.filePath("missing.ini").toLocal8Bit();
    EXPECT_THROW(TStringIniFile(missing.constData(), int(missing.size()), true), platform::EFOpenError);
}
