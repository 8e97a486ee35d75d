/*
 * Pins what the hexadecimal number values promise at their four widths, from one byte to eight.
 * Text goes out at full width and is parsed back leniently, binary data passes through
 * ValueTransfer with the high byte first, and the setters answer whether they changed anything.
 * Each test builds its own values, so the tests can run in any order.
 */
#include "HexNum.h"
#include "ValueTransfer.h"

#include <gtest/gtest.h>

using namespace Bo_ns;

TEST(HexNum, TextFormShowsTheFullWidthInUpperCaseHex)
{
    EXPECT_EQ(THexNum<unsigned char>(0).GetText(), "0x00");
    EXPECT_EQ(THexNum<unsigned short>(31).GetText(), "0x001F");
    EXPECT_EQ(THexNum<unsigned int>(0xABCDEF).GetText(), "0x00ABCDEF");
    EXPECT_EQ(THexNum<qint64>(-1).GetText(), "0xFFFFFFFFFFFFFFFF");
}

TEST(HexNum, ParsesDigitsFromTheEndAfterTwoUncheckedCharacters)
{
    // The first two characters are skipped unread, so "xx1F" gives 31 just as "0x1f" does. Reading
    // backwards ends at the first character that is no hex digit: "0x12G4" takes the 4, meets the
    // G and gives 4. Text of two characters or fewer has no digit left and gives 0.
    struct Case
    {
        const char *text;
        unsigned short expected;
    } cases[] = {{"0x1f", 31}, {"0X1F", 31}, {"xx1F", 31}, {"0x", 0}, {"0x12G4", 4}, {"", 0}, {"7", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // A start value unlike every expected one shows that SetText really stored a result, above
        // all where 0 is expected.
        THexNum<unsigned short> value(0x5555);
        value.SetText(QString::fromLatin1(c.text));
        EXPECT_EQ(value.GetValue(), c.expected);
    }
}

TEST(HexNum, SetTextAnswersWhetherTheValueChanged)
{
    THexNum<unsigned int> zero(0);
    EXPECT_FALSE(zero.SetText("0x00000000"));
    THexNum<unsigned int> five(5);
    EXPECT_TRUE(five.SetText("0x00000000"));
    EXPECT_EQ(five.GetValue(), 0u);
}

TEST(HexNum, TextFormRoundTripsForEveryWidth)
{
    THexNum<unsigned char> b(0xA5);
    THexNum<unsigned short> w(0xBEEF);
    THexNum<unsigned int> u(0xDEADBEEF);
    THexNum<qint64> l(-2);
    IBlockValue *values[] = {&b, &w, &u, &l};
    for (IBlockValue *v : values) {
        SCOPED_TRACE(v->GetTypeName().toStdString());
        const QString text = v->GetText();
        // Initialised anew, so the comparison below rests on the parsed text and not on what the
        // object already held.
        v->InitValue();
        v->SetText(text);
        EXPECT_EQ(v->GetText(), text);
    }
}

TEST(HexNum, BinaryFormIsBigEndianInItsWidth)
{
    THexNum<unsigned short> w(0x1234);
    EXPECT_EQ(ValueTransfer::Write(w, false), QByteArray("\x12\x34", 2));
    THexNum<unsigned int> u(0x01020304);
    EXPECT_EQ(ValueTransfer::Write(u, true), QByteArray("\x01\x02\x03\x04", 4));
    THexNum<qint64> l(-2);
    EXPECT_EQ(ValueTransfer::Write(l, false), QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFE", 8));

    THexNum<unsigned short> back;
    ASSERT_TRUE(ValueTransfer::Read(back, QByteArray("\x12\x34", 2), false));
    EXPECT_EQ(back.GetValue(), 0x1234);
}

TEST(HexNum, TypeNamesAndKinds)
{
    EXPECT_EQ(THexNum<unsigned char>().GetTypeName(), "byte");
    EXPECT_EQ(THexNum<unsigned short>().GetTypeName(), "word");
    EXPECT_EQ(THexNum<unsigned int>().GetTypeName(), "uint");
    EXPECT_EQ(THexNum<qint64>().GetTypeName(), "__int64");
    THexNum<unsigned int> u;
    EXPECT_EQ(u.GetValueKind(), 1);
    EXPECT_EQ(u.GetValueCount(), 1);
    EXPECT_FALSE(u.IsBigSize());
}

TEST(HexNum, SettersAnswerChangeAndEqualityComparesValues)
{
    THexNum<unsigned int> a(7), b(7), c(8);
    EXPECT_FALSE(a.SetValue(7));
    EXPECT_TRUE(a.SetRaw(9));
    EXPECT_TRUE(a.SetValue(7));
    EXPECT_TRUE(a.IsEqual(&a));
    EXPECT_TRUE(a.IsEqual(&b));
    EXPECT_FALSE(a.IsEqual(&c));
    // Both hold 7, but values of different width are never equal here.
    THexNum<unsigned short> other(7);
    EXPECT_FALSE(a.IsEqual(&other));
}
