/*
 * Compares the Windows-1252 table with hand-written pairs, sends all 256 byte values to Unicode
 * and back, and checks what becomes of characters the code page lacks.
 */
#include "Windows1252.h"

#include <gtest/gtest.h>

using platform::Windows1252;

namespace {

TEST(Windows1252, TablePinsTheCodePage)
{
    // Written by hand from the code page's published table.
    struct Case
    {
        // The code page leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D unassigned. They map to the control
        // characters of the same value, without which the round trip below would lose them.
        unsigned char byte;
        char16_t unicode;
    } cases[] = {
        {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A},
        {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026}, {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6},
        {0x89, 0x2030}, {0x8A, 0x0160}, {0x8B, 0x2039}, {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D},
        {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018}, {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D},
        {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014}, {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161},
        {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9D, 0x009D}, {0x9E, 0x017E}, {0x9F, 0x0178}, {0xA0, 0x00A0},
        {0xC4, 0x00C4}, {0xDF, 0x00DF}, {0xFF, 0x00FF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(Windows1252::table()[c.byte], c.unicode);
    }
}

TEST(Windows1252, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QString text = Windows1252::toUnicode(all);
    // The first byte is zero, so the full length also shows that a zero does not end the text.
    ASSERT_EQ(text.size(), 256);
    EXPECT_TRUE(Windows1252::canEncode(text));
    EXPECT_EQ(Windows1252::fromUnicode(text), all);
}

TEST(Windows1252, CharactersOutsideTheCodePageAreReplaced)
{
    const QString text = QStringLiteral("a\u20ACb\u4E2Dc");
    EXPECT_FALSE(Windows1252::canEncode(text));
    // The euro sign has a place at 0x80, the Chinese character has none and becomes the
    // replacement, a question mark by default. The literal is split because the b would otherwise
    // be read as part of the hex escape.
    EXPECT_EQ(Windows1252::fromUnicode(text), QByteArray("a\x80" "b?c"));
    EXPECT_EQ(Windows1252::fromUnicode(text, '_'), QByteArray("a\x80" "b_c"));
}

} // namespace
