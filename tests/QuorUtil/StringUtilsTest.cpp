/*
 * Pins down the text helpers of StringUtils by feeding fixed inputs and comparing exact results:
 * splitting, trimming, IPv4 text, hexadecimal text, character filters, byte reversal and
 * four-letter codes. Several tests run a table of cases in a loop, where SCOPED_TRACE names the
 * failing row. Where a helper has an inverse, the test goes both ways, so the two directions
 * cannot drift apart. Output arguments are often preset to a marker value, which shows whether a
 * failing call wrote to them.
 */
#include "StringUtils.h"

#include "Exception.h"

#include <QBuffer>
#include <gtest/gtest.h>

TEST(StringUtils, SplitPositionsAndGetField)
{
    std::deque<uint32_t> p;
    // Three fields give two positions. With the separators at zero-based indexes 1 and 2, the list
    // holds 2 and 3, the index just after each. Empty text has zero fields, and the list pointer
    // may then be null.
    EXPECT_EQ(SplitPositions(u',', QStringLiteral("a,,b"), &p), 3);
    EXPECT_EQ(p, (std::deque<uint32_t>{2, 3}));
    EXPECT_EQ(SplitPositions(u',', QString(), nullptr), 0);

    struct Case
    {
        const char *text;
        int index;
        bool ok;
        const char *field;
    } cases[] = {
        {"a,,b", 0, true, "a"},
        {"a,,b", 1, true, ""},
        {"a,,b", 2, true, "b"},
        {"a,,b", 3, false, "untouched"},
        {"  lone \t", 0, true, "lone"},
        {"  lone \t", 1, false, "untouched"},
        {" x ;\ty\t; z", 1, true, "y"},
        {"x;y;", 2, true, ""},
        {"", 0, false, "untouched"},
    };
    // Fields come back trimmed, and an index past the last one returns false and leaves the output
    // alone. A trailing separator opens one more empty field, so "x;y;" has an index 2, while
    // empty text has no field at all.
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 #%2").arg(QLatin1String(c.text)).arg(c.index).toStdString());
        QString field = QStringLiteral("untouched");
        const QChar sep = QString::fromLatin1(c.text).contains(u';') ? QChar(u';') : QChar(u',');
        EXPECT_EQ(GetField(sep, QString::fromLatin1(c.text), c.index, field), c.ok);
        EXPECT_EQ(field, QString::fromLatin1(c.field));
    }
    EXPECT_EQ(CountChar(QStringLiteral("a,,b"), u','), 2);
    EXPECT_EQ(CountChar(QStringLiteral("ab"), u','), 0);
}

TEST(StringUtils, HasEdgeSpaceAnswersWhetherTrimmingChangesTheText)
{
    struct Case
    {
        QString text;
        bool edge;
    } cases[] = {
        {QString(), false},
        {QStringLiteral(""), false},
        {QStringLiteral("Label"), false},
        {QStringLiteral("Alt Label"), false},
        {QStringLiteral(" Label"), true},
        {QStringLiteral("Label "), true},
        {QStringLiteral("\tLabel"), true},
        {QStringLiteral("Label\n"), true},
        {QStringLiteral(" "), true},
        // Blanks beyond ASCII count as Qt trims them.
        {QStringLiteral("\u00A0Label"), true},
        {QStringLiteral("Label\u2003"), true},
        {QStringLiteral("\u00E9t\u00E9"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(HasEdgeSpace(c.text), c.edge);
        // Ties the answer to Qt's own trimming, so a wrong flag in the table cannot go unnoticed.
        EXPECT_EQ(HasEdgeSpace(c.text), c.text.trimmed() != c.text);
    }
}

TEST(StringUtils, StrToIPAndBack)
{
    struct Case
    {
        const char *text;
        bool ok;
        uint32_t address;
    } cases[] = {
        {"10.0.0.1", true, 0x0A000001},
        {"192.168.1.255", true, 0xC0A801FF},
        {"192.168.1.256", false, 0},
        {"10.0.0", false, 0},
        {"10.0.-1.2", false, 0},
        {"a.b.c.d", false, 0},
        {"", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The marker must survive a rejected text: an address is stored only after the whole text
        // has parsed.
        uint32_t address = 0xDEADBEEF;
        EXPECT_EQ(StrToIP(QString::fromLatin1(c.text), address), c.ok);
        EXPECT_EQ(address, c.ok ? c.address : 0xDEADBEEF);
        if (c.ok) {
            EXPECT_EQ(IPToStr(address), QString::fromLatin1(c.text));
            EXPECT_STREQ(IPToAnsiBuf(address), c.text);
        }
    }
}

TEST(StringUtils, HexTextRoundTrip)
{
    struct Case
    {
        const char *text;
        QByteArray bytes;
    } cases[] = {
        {"0aFf", QByteArray("\x0A\xFF", 2)},
        {"abc", QByteArray("\xAB", 1)},
        {"zz12", QByteArray("\x00\x12", 2)},
        {"", QByteArray()},
    };
    // Digits are taken in pairs, in either case. A last digit without a partner is dropped ("abc"
    // gives AB), and the pair "zz", which is not hexadecimal, becomes a zero byte instead of
    // ending the conversion.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        HexTextToStream(QString::fromLatin1(c.text), &out);
        EXPECT_EQ(out.data(), c.bytes);
    }

    QByteArray data("\x01\xAB\xFF\x10", 4);
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    QString text = QStringLiteral(">");
    // A count of 0 converts the whole stream, and the digits are appended after the ">" already in
    // the text.
    StreamToHexText(&in, text, 0);
    EXPECT_EQ(text, QStringLiteral(">01ABFF10"));

    in.seek(1);
    text.clear();
    StreamToHexText(&in, text, 2);
    EXPECT_EQ(text, QStringLiteral("ABFF"));

    // A count of the whole size from a later position reads past the end.
    in.seek(1);
    EXPECT_THROW(StreamToHexText(&in, text, 4), platform::EReadError);
}

TEST(StringUtils, ReplaceUnprintableKeepsOnlyThePrintableSet)
{
    const char16_t text[] = u"é£`€ aZ~\x7F\x1F";
    // A length of -1 reads up to the terminator. The backtick, the euro sign and U+001F turn into
    // question marks, while U+007F stays.
    EXPECT_EQ(ReplaceUnprintable(text, -1), QStringLiteral("é£?? aZ~\x7F?"));
    EXPECT_EQ(ReplaceUnprintable(text, 2), QStringLiteral("é£"));
    EXPECT_EQ(ReplaceUnprintable(nullptr, 5), QString());

    int printable = 0;
    // U+0020 to U+007F are 96 characters; without the backtick 95 remain, and 95 + 25 = 120.
    for (char16_t c = 0; c < 0x100; ++c)
        printable += IsPrintableChar(c) ? 1 : 0;
    // 95 of U+0020..U+007F plus the 25 letters, all below U+0100.
    EXPECT_EQ(printable, 120);
}

TEST(StringUtils, KeepAlphaNumeric)
{
    // Only ASCII letters and digits stay, so "ü" is dropped although it is a letter.
    EXPECT_EQ(KeepAlphaNumeric(QStringLiteral("Ab-9 _ü.z")), QStringLiteral("Ab9z"));
    EXPECT_EQ(KeepAlphaNumericW(u"x#1"), QStringLiteral("x1"));
    EXPECT_EQ(KeepAlphaNumericW(nullptr), QString());
    QString out = QStringLiteral("a:");
    AppendAlphaNumericW(out, u"B-ü 7");
    AppendAlphaNumericW(out, nullptr);
    EXPECT_EQ(out, QStringLiteral("a:B7"));
}

TEST(StringUtils, ReverseBytesSwapsInPlace)
{
    unsigned char b4[] = {1, 2, 3, 4};
    // The result is the number of swaps, half the length rounded down: 2 for four bytes, 1 for
    // three, whose middle byte stays in place.
    EXPECT_EQ(ReverseBytes(b4, 4), 2);
    EXPECT_EQ(b4[0], 4);
    EXPECT_EQ(b4[3], 1);
    unsigned char b3[] = {1, 2, 3};
    EXPECT_EQ(ReverseBytes(b3, 3), 1);
    EXPECT_EQ(b3[0], 3);
    EXPECT_EQ(b3[1], 2);
    EXPECT_EQ(ReverseBytes(b3, 0), 0);
}

TEST(StringUtils, FourCC)
{
    EXPECT_EQ(IntToFourCC(0x48574900), QStringLiteral("HWI"));
    EXPECT_EQ(FourCCToInt("HWI"), 0x48574900u);
    EXPECT_EQ(FourCCToInt("QKRPX"), 0x514B5250u);
    EXPECT_EQ(IntToFourCC(0x00414200), QStringLiteral("AB"));
    EXPECT_EQ(FourCCToInt(""), 0u);
}
