/*
 * Runs WideFormat::sprintf over a table of format strings and compares the resulting texts.
 * Besides the usual conversions, the rows fix what happens when format and arguments disagree:
 * missing arguments and unknown conversions stay as written, and an argument of another kind is
 * shown in its own form.
 */
#include "WideFormat.h"

#include <gtest/gtest.h>

#include <cstdint>

using platform::FormatArg;
using platform::WideFormat;

namespace {

TEST(WideFormat, FormatsTheConversionsOfTheSystemsTexts)
{
    // Target of the %n row. It must still be 0 at the end, since %n may not write through its
    // argument.
    int probe = 0;
    // Prints as 16 upper-case digits, padded with zeros and without 0x.
    const std::uintptr_t address = 0x1234ABCD;
    // Numbers are cut to the size the format names: 300 is 0x12C, so %hhu keeps 0x2C, which is 44,
    // and %hu turns 70000 into 70000 - 65536 = 4464. A * width of -4 acts as a left-justified
    // width of 4. In "100 % of it" the "% o" would be a valid octal conversion with a space flag;
    // as no argument is given, the text stays whole.
    struct Case
    {
        // Names the row in a failure message.
        const char *name;
        QString expected;
        // Computed while the table is built, so the formatter has run for all rows before the loop
        // compares the first one.
        QString actual;
    } cases[] = {
        {"wide text", "a=abc.", WideFormat::sprintf(u"a=%s.", u"abc")},
        {"8-bit text", "a=abc.", WideFormat::sprintf(u"a=%S.", "abc")},
        {"UTF-8 text", QStringLiteral("\u00C4"), WideFormat::sprintf(u"%S", u8"\u00C4")},
        {"QString", "[x y]", WideFormat::sprintf(u"[%s]", QString("x y"))},
        {"wchar_t format and text", "wide", WideFormat::sprintf(L"%s", L"wide")},
        {"8-bit format", "7", WideFormat::sprintf("%d", 7)},
        {"negative", "-5", WideFormat::sprintf(u"%d", -5)},
        {"signed view of unsigned", "-1", WideFormat::sprintf(u"%d", 0xFFFFFFFFu)},
        {"unsigned", "4294967295", WideFormat::sprintf(u"%u", 0xFFFFFFFFu)},
        {"unsigned of negative int", "4294967295", WideFormat::sprintf(u"%u", -1)},
        {"%08x", "00001a2b", WideFormat::sprintf(u"%08x", 0x1A2B)},
        {"%08X", "00000ABC", WideFormat::sprintf(u"%08X", 0xABCu)},
        {"%x of negative int stays 32 bits", "ffffffff", WideFormat::sprintf(u"%x", -1)},
        {"%04x", "0a1c", WideFormat::sprintf(u"<%04x>", 0x0A1C).mid(1, 4)},
        {"%hhu cuts to 8 bits", "44", WideFormat::sprintf(u"%hhu", 300)},
        {"%hu cuts to 16 bits", "4464", WideFormat::sprintf(u"%hu", 70000)},
        {"%lli", "-1234567890123", WideFormat::sprintf(u"%lli", -1234567890123ll)},
        {"%016I64X", "00000000DEADBEEF", WideFormat::sprintf(u"%016I64X", std::uint64_t(0xDEADBEEF))},
        {"%lx keeps 64 bits", "123456789", WideFormat::sprintf(u"%lx", 0x123456789ull)},
        {"%04d", "0007", WideFormat::sprintf(u"%04d", 7)},
        {"%+03d", "+05", WideFormat::sprintf(u"%+03d", 5)},
        {"%3d", "  5", WideFormat::sprintf(u"%3d", 5)},
        {"%-3s", "a  |", WideFormat::sprintf(u"%-3s|", u"a")},
        {"%-*s", "ab   |", WideFormat::sprintf(u"%-*s|", 5, u"ab")},
        {"negative * width left-justifies", "7   |", WideFormat::sprintf(u"%*d|", -4, 7)},
        {"precision cuts text", "ab", WideFormat::sprintf(u"%.2s", u"abcdef")},
        {"%.249hS", QString(249, u'x'), WideFormat::sprintf(u"%.249hS", QByteArray(300, 'x'))},
        {"%3.3f", "0.001", WideFormat::sprintf(u"%3.3f", 0.001)},
        {"%5.0f", "    2", WideFormat::sprintf(u"%5.0f", 2.5)},
        {"%3.1f of an int", "3.0", WideFormat::sprintf(u"%3.1f", 3)},
        {"%06lld", "000042", WideFormat::sprintf(u"%06lld", 42ll)},
        {"%c wide", QString(QChar(0x00C4)), WideFormat::sprintf(u"%c", QChar(0x00C4))},
        {"%C is 8-bit in the block files' code page", QString(QChar(0x20AC)), WideFormat::sprintf(u"%C", char(0x80))},
        {"%p", "000000001234ABCD", WideFormat::sprintf(u"%p", reinterpret_cast<void *>(address))},
        {"%%", "100%", WideFormat::sprintf(u"100%%")},
        {"percent in prose without argument", "100 % of it", WideFormat::sprintf(u"100 % of it")},
        {"missing arguments stay as written", "1 and %s", WideFormat::sprintf(u"%d and %s", 1)},
        {"unknown conversion stays", "%y", WideFormat::sprintf(u"%y", 1)},
        {"text given for a number is shown", "n=x", WideFormat::sprintf(u"n=%d", u"x")},
        {"number given for a text", "n=12", WideFormat::sprintf(u"n=%s", 12)},
        {"null 8-bit text", "(null)", WideFormat::sprintf(u"%S", static_cast<const char *>(nullptr))},
        {"%n writes nothing", "ab", WideFormat::sprintf(u"a%nb", &probe)},
        {"lone % at end", "x%", WideFormat::sprintf(u"x%")},
        {"bool", "1", WideFormat::sprintf(u"%d", true)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
    // Valid only after the table has been built, as that is when the %n row runs.
    EXPECT_EQ(probe, 0);
}

TEST(WideFormat, HugeWidthIsBounded)
{
    // Taken literally, the width asks for almost a billion characters. The result must stay within
    // 4096 and still end in the digit, so the limit may shorten the padding but not the number.
    const QString s = WideFormat::sprintf(u"%999999999d", 1);
    EXPECT_LE(s.size(), 4096);
    EXPECT_TRUE(s.endsWith(u'1'));
}

} // namespace
