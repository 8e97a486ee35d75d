#include "StringUtils.h"
#include "UserDisplayName.h"

#include "Exception.h"
#include "QuorTestPaths.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

TEST(ServerStringUtils, FixedFieldsRoundTrip)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    Value2Stream(&buffer, QStringLiteral("Abc"), 8);
    Value2Stream(&buffer, QStringLiteral("Überlänge"), 4);
    Value2Stream(&buffer, QStringLiteral("Full"), 4);
    EXPECT_EQ(buffer.data(), QByteArray("Abc\0\0\0\0\0\xDC" "ber" "Full", 16));

    buffer.seek(0);
    QString text = QStringLiteral("old");
    Stream2Value(&buffer, text, 8);
    EXPECT_EQ(text, QStringLiteral("Abc"));
    Stream2Value(&buffer, text, 4);
    EXPECT_EQ(text, QStringLiteral("Über"));
    Stream2Value(&buffer, text, 4);
    EXPECT_EQ(text, QStringLiteral("Full")) << "a field without zero byte";
    Stream2Value(&buffer, text, 4);
    EXPECT_EQ(text, QStringLiteral("Full")) << "at the end the text stays";

    buffer.seek(14);
    EXPECT_THROW(Stream2Value(&buffer, text, 4), platform::EReadError);
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_THROW(Value2Stream(&readOnly, QStringLiteral("x"), 2), platform::Exception);
}

TEST(ServerStringUtils, ServerHexTextSkipsBlanksAndWritesQuotedRuns)
{
    struct Case { const char *text; QByteArray bytes; };
    const Case cases[] = {
        {"4 1", QByteArray("\x41", 1)},
        {"'AB'", QByteArray("ab")},
        {"0A ff 'Hi' 1", QByteArray("\x0A\xFFhi", 4)},
        {"4'x'1", QByteArray("x\x41", 2)},
        {"zz12", QByteArray("\x00\x12", 2)},
        {"123", QByteArray("\x12", 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        HexTextToStream(QString::fromLatin1(c.text), &out, THexTextForm::Server);
        EXPECT_EQ(out.data(), c.bytes);
    }
    QBuffer shared;
    shared.open(QIODevice::WriteOnly);
    HexTextToStream(QStringLiteral("4 1"), &shared);
    EXPECT_EQ(shared.data(), QByteArray("\x40", 1)) << "the shared form pairs by position";
}

TEST(ServerStringUtils, AddressTexts)
{
    uint32_t address = 0x01020304;
    EXPECT_FALSE(StrToIPChecked(address, QStringLiteral("10.0.1")));
    EXPECT_FALSE(StrToIPChecked(address, QStringLiteral("10.0.0.256")));
    EXPECT_EQ(address, 0x01020304u) << "a failed parse leaves the address";
    EXPECT_TRUE(StrToIPChecked(address, QStringLiteral("10.0.0.1")));
    EXPECT_EQ(address, 0x0A000001u);

    QString text;
    EXPECT_TRUE(IPToStrBool(0xC0A80001, text));
    EXPECT_EQ(text, QStringLiteral("192.168.0.1"));
    EXPECT_EQ(QStringView(IPToWideBuf(0xFFFFFFFF)), u"255.255.255.255");
    const char16_t *mine = IPToWideBuf(0x7F000001);
    std::thread([] { IPToWideBuf(0x0A0A0A0A); }).join();
    EXPECT_EQ(QStringView(mine), u"127.0.0.1") << "another thread's call leaves this thread's text";
}

TEST(ServerStringUtils, FileVersionOfAProgram)
{
    QTemporaryDir dir;
    const QString noRecord = dir.filePath(QStringLiteral("plain.bin"));
    QFile f(noRecord);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a program");
    f.close();
    EXPECT_EQ(ReadFileVersion(noRecord), 0u);
    EXPECT_EQ(ReadFileVersion(dir.filePath(QStringLiteral("missing"))), 0u);
    // The test host carries the version record 2.3.4.5.
    EXPECT_EQ(ReadFileVersion(QStringLiteral(QUOR_TEST_HOST)), 0x02030405u);
}

TEST(ServerStringUtils, UserDisplayNameFallsBackToTheEnvironment)
{
    const QByteArray saved = qgetenv("USERNAME");
    const bool hadSaved = qEnvironmentVariableIsSet("USERNAME");
    EXPECT_EQ(GetUserDisplayName([] { return QStringLiteral("Ada Lovelace"); }), QStringLiteral("Ada Lovelace"));
    qputenv("USERNAME", "ada");
    EXPECT_EQ(GetUserDisplayName([] { return QString(); }), QStringLiteral("ada"));
    qunsetenv("USERNAME");
    EXPECT_EQ(GetUserDisplayName([] { return QString(); }), QStringLiteral("NO User"));
    if (hadSaved)
        qputenv("USERNAME", saved);
}
