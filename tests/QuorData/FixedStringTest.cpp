#include "BString.h"
#include "BVarString.h"
#include "IBString.h"
#include "ValueTransfer.h"

#include <gtest/gtest.h>

using namespace Bo_ns;
using ValueTransfer::Bytes;

TEST(FixedString, KeepsAtMostNCharactersAndCutsAtNul)
{
    TBString<255> s(QString(300, u'a'));
    EXPECT_EQ(s.GetLength(), 255);
    TBString<255> nul(QString::fromUtf16(u"ab\0cd", 5));
    EXPECT_EQ(nul.CopyText(), "ab");
    TIBString<unsigned int, 16> ib(3, QString(20, u'x'));
    EXPECT_EQ(ib.CopyText(), QString(16, u'x'));
}

TEST(FixedString, SetTextWithTheStoredTextChangesNothing)
{
    TBString<16> s(QStringLiteral("Desk"));
    EXPECT_FALSE(s.SetText("Desk"));
    EXPECT_TRUE(s.SetText("Desk2"));
    QString text = QString(20, u'y');
    EXPECT_TRUE(s.ApplyText(text));
    EXPECT_EQ(text, QString(16, u'y'));
}

TEST(FixedString, GetIntReadsDecimalAndHexadecimal)
{
    struct Case
    {
        const char *text;
        qint32 expected;
    } cases[] = {{"17", 17}, {"-7", -7}, {"0x1F", 31}, {"$ff", 255}, {"x10", 16}, {"  42", 42},
                 {"1x7", NoIntValue}, {"", NoIntValue}, {"12 ", NoIntValue}, {"99999999999", NoIntValue}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TBString<32> s(QString::fromLatin1(c.text));
        EXPECT_EQ(s.GetInt(), c.expected);
    }
}

TEST(FixedString, BStringIsPaddedToNBytesOrNCodeUnits)
{
    TBString<16> s(QStringLiteral("ABC"));
    EXPECT_EQ(ValueTransfer::Write(s, false), Bytes({'A', 'B', 'C', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    QByteArray wide = ValueTransfer::Write(s, true);
    ASSERT_EQ(wide.size(), 32);
    EXPECT_EQ(wide.left(6), Bytes({'A', 0, 'B', 0, 'C', 0}));
    EXPECT_EQ(wide.mid(6), QByteArray(26, '\0'));

    TBString<16> back;
    ASSERT_TRUE(
        ValueTransfer::Read(back, Bytes({'A', 'B', 'C', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false));
    EXPECT_EQ(back.CopyText(), "ABC");
    ASSERT_TRUE(ValueTransfer::Read(back, wide, true));
    EXPECT_EQ(back.CopyText(), "ABC");
}

TEST(FixedString, BStringEightBitFormIsWindows1252)
{
    TBString<16> s(QString::fromUtf16(u"\u20AC\u00E9"));
    EXPECT_EQ(ValueTransfer::Write(s, false).left(3), Bytes({0x80, 0xE9, 0}));
    TBString<16> back;
    QByteArray in = Bytes({0x80, 0xE9});
    in.append(QByteArray(14, '\0'));
    ASSERT_TRUE(ValueTransfer::Read(back, in, false));
    EXPECT_EQ(back.CopyText(), QString::fromUtf16(u"\u20AC\u00E9"));
}

TEST(FixedString, IndexedStringTextForm)
{
    TIBString<unsigned short, 16> s(5, QStringLiteral("Out"));
    EXPECT_EQ(s.GetText(), "0x0005 Out");
    EXPECT_TRUE(s.SetText("1A Left"));
    EXPECT_EQ(s.GetIndex(), 0x1Au);
    EXPECT_EQ(s.CopyText(), "Left");
    EXPECT_TRUE(s.SetText("0x0005"));
    EXPECT_EQ(s.GetIndex(), 5u);
    EXPECT_EQ(s.CopyText(), "");
    EXPECT_TRUE(s.SetText("2 two  blanks"));
    EXPECT_EQ(s.CopyText(), "two  blanks");
    EXPECT_FALSE(s.SetText("2 two  blanks"));
    EXPECT_EQ((TIBString<unsigned int, 16>().GetTypeName()), "TIBFixString<uint, 16>");
}

TEST(FixedString, IndexedStringBinaryFormIsIndexThenPaddedText)
{
    TIBString<unsigned int, 16> s(7, QStringLiteral("Mix"));
    const QByteArray expected = Bytes({0, 0, 0, 7, 'M', 'i', 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(ValueTransfer::Write(s, false), expected);

    const QByteArray wide = ValueTransfer::Write(s, true);
    ASSERT_EQ(wide.size(), 4 + 32);
    EXPECT_EQ(wide.left(10), Bytes({0, 0, 0, 7, 'M', 0, 'i', 0, 'x', 0}));

    TIBString<unsigned int, 16> back;
    ASSERT_TRUE(ValueTransfer::Read(back, expected, false));
    EXPECT_EQ(back.GetIndex(), 7u);
    EXPECT_EQ(back.CopyText(), "Mix");
    TIBString<unsigned int, 16> backWide;
    ASSERT_TRUE(ValueTransfer::Read(backWide, wide, true));
    EXPECT_EQ(backWide.GetText(), "0x00000007 Mix");
}

TEST(FixedString, IndexedStringClearKeepsOrDropsTheIndex)
{
    TIBString<unsigned int, 16> s(7, QStringLiteral("Mix"));
    TIBString<unsigned int, 16> other(9, QStringLiteral("Mix"));
    EXPECT_TRUE(s.IsEqual(&other));
    s.ClearValue();
    EXPECT_EQ(s.GetIndex(), 7u);
    EXPECT_EQ(s.CopyText(), "");
    s.InitValue();
    EXPECT_EQ(s.GetIndex(), 0u);
}

TEST(FixedString, VarStringLengthPrefixCountsCharactersOrBytes)
{
    TBVarString<255> s(QString(200, u'a'));
    QByteArray narrow = ValueTransfer::Write(s, false);
    EXPECT_EQ(quint8(narrow.at(0)), 200);
    EXPECT_EQ(narrow.size(), 201);
    QByteArray wide = ValueTransfer::Write(s, true);
    EXPECT_EQ(quint8(wide.at(0)), 254);
    EXPECT_EQ(wide.size(), 255);

    TBVarString<16> empty;
    EXPECT_EQ(ValueTransfer::Write(empty, false), Bytes({0}));
    TBVarString<16> back(QStringLiteral("old"));
    ASSERT_TRUE(ValueTransfer::Read(back, Bytes({0}), false));
    EXPECT_EQ(back.CopyText(), "");
    ASSERT_TRUE(ValueTransfer::Read(back, Bytes({6, 'M', 0, 'i', 0, 'x', 0}), true));
    EXPECT_EQ(back.CopyText(), "Mix");
}

TEST(FixedString, TypeNamesAndKinds)
{
    struct Case
    {
        IBlockValue *value;
        const char *name;
        int kind;
    };
    TBString<16> fixed;
    TIBString<unsigned short, 16> indexed;
    TBVarString<100> var;
    const Case cases[] = {{&fixed, "TBString<16>", 3},
                          {&indexed, "TIBFixString<word, 16>", 4},
                          {&var, "TBVarString<100>", 5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value->GetTypeName(), c.name);
        EXPECT_EQ(c.value->GetValueKind(), c.kind);
    }
}
