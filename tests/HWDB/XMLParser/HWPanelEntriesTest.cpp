// Channels, encoders, panel displays and their lines: defaults, the channel's
// packed words, labels, reading display lines and the stored form.
#include "../../QuorData/HexBytes.h"
#include "HWStreamFormats.h"

#include "HWChannel.h"
#include "HWDisplay.h"
#include "HWDisplayLine.h"
#include "HWEncoder.h"

#include "QuorClassBroker.h"

#include <QDomDocument>

using namespace hwtest;

namespace {

// An empty fixture: the tests build their objects on the stack with no parent, so no test depends
// on what another one left behind.
class HWPanelEntries : public THWTest
{
};

// The parsed tree stays in the caller's document, which has to live as long as the element is
// being read. A parse failure is recorded as a test failure but does not stop the test.
QDomElement Element(QDomDocument& document, const char* xml)
{
    EXPECT_TRUE(document.setContent(QByteArray(xml)));
    return document.documentElement();
}

} // namespace

// The IDs are spelled out as text instead of being taken from the classes, so changing a ClassID
// constant fails here.
TEST_F(HWPanelEntries, ClassRegistryCreatesEachByItsPinnedID)
{
    const auto made = CreatePinnedClasses({
        {"{58E46625-3A5E-4AC1-8E37-9B0177A01B35}", THWChannel::ClassID},
        {"{4D5BE901-38F3-4B59-B543-DCB6F71387CA}", THWEncoder::ClassID},
        {"{BF3DE040-3727-4DAE-8939-440DF8254322}", THWDisplay::ClassID},
        {"{2CA42CCC-7D3B-4E0E-8698-7F829286F1AA}", THWDisplayLine::ClassID},
    });
    // The indexes below follow the order of the list above, so a wrong count must end the test
    // before they are used.
    ASSERT_EQ(made.size(), 4u);
    // A null result means either that nothing was created or that the object lacks the interface;
    // both fail the check.
    EXPECT_TRUE(dynamic_cast<IHWChannel*>(made[0].get()));
    EXPECT_TRUE(dynamic_cast<IHWEncoder*>(made[1].get()));
    EXPECT_TRUE(dynamic_cast<IHWDisplay*>(made[2].get()));
    EXPECT_TRUE(dynamic_cast<IHWDisplayLine*>(made[3].get()));
}

TEST_F(HWPanelEntries, NewChannelHasItsDefaults)
{
    THWChannel channel(nullptr);
    EXPECT_EQ(channel.GetLabel(), QStringLiteral("IOChannel"));
    // Signed 8-bit values: read as such.
    EXPECT_EQ(channel.GetPropInt8(QStringLiteral("Headroom")), -9);
    // With Headroom this explains word 2 below: 18 is 0x12 in bits 8 to 15, and -9 is 256 - 9 =
    // 0xF7 in bits 0 to 7, giving 0x12F7.
    EXPECT_EQ(channel.GetPropInt8(QStringLiteral("MaxLevel")), 18);
    for (const char* name : {"Offset", "IOFlag", "Format", "IOType", "Dither", "AES", "OutputMode", "SRC", "Assoc",
                             "Range", "Audiogroup", "ChGroup"})
        EXPECT_EQ(channel.GetPropInt32(QString::fromLatin1(name)), 0) << name;
    EXPECT_EQ(channel.GetWord(0), 0u);
    EXPECT_EQ(channel.GetWord(1), 0u);
    EXPECT_EQ(channel.GetWord(2), 0x12F7u);
    // The call goes through the channel interface, and the result must be the IHWInfo base of this
    // same object, not of a copy or a helper.
    EXPECT_EQ(static_cast<IHWChannel&>(channel).AsHWInfo(), static_cast<IHWInfo*>(&channel));
}

TEST_F(HWPanelEntries, ChannelFieldsLieAtTheirBits)
{
    // Each value fills its field with ones, so the expected bits show both position and width.
    // IOType 63 is six ones shifted by 18, which is 0x00FC0000; Format 3 sits just below it at
    // bits 16 and 17.
    struct
    {
        const char* name;
        qint32 value;
        int word;
        quint32 bits; // the word's bits besides those of a new channel
    } rows[] = {
        {"Offset", 0x7FFF, 0, 0x00007FFF},   {"IOFlag", 1, 0, 0x00008000},     {"Format", 3, 0, 0x00030000},
        {"IOType", 63, 0, 0x00FC0000},       {"Dither", 3, 0, 0x03000000},     {"AES", 1, 0, 0x04000000},
        {"OutputMode", 1, 0, 0x10000000},    {"SRC", 1, 0, 0x20000000},        {"Assoc", 0xFFFF, 1, 0x0000FFFF},
        {"Range", 0xFFFF, 1, 0xFFFF0000},    {"Audiogroup", 1, 2, 0x00010000}, {"ChGroup", 255, 2, 0xFF000000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        THWChannel channel(nullptr);
        // Word 2 does not start at zero, so the expectation is built on the old word: Audiogroup
        // turns 0x000012F7 into 0x000112F7. The OR works because the fields in the table start as
        // 0.
        const quint32 before = channel.GetWord(row.word);
        channel.SetPropInt32(QString::fromLatin1(row.name), row.value);
        EXPECT_EQ(channel.GetWord(row.word), before | row.bits);
        // These fields read back unsigned: a Range of 0xFFFF comes back as 65535, not as -1.
        EXPECT_EQ(channel.GetPropInt32(QString::fromLatin1(row.name)), row.value);
    }
    // The signed levels take their two's complement bytes.
    THWChannel levels(nullptr);
    // -127 is stored as 256 - 127 = 0x81 in the low byte and 127 as 0x7F in the byte above it,
    // hence 0x7F81. Reading Headroom has to extend the sign again.
    levels.SetPropInt32(QStringLiteral("Headroom"), -127);
    levels.SetPropInt32(QStringLiteral("MaxLevel"), 127);
    EXPECT_EQ(levels.GetWord(2), 0x7F81u);
    EXPECT_EQ(levels.GetPropInt8(QStringLiteral("Headroom")), -127);
}

TEST_F(HWPanelEntries, ChangingOneChannelFieldLeavesItsNeighbours)
{
    THWChannel channel(nullptr);
    channel.SetPropInt32(QStringLiteral("Offset"), 0x1234);
    channel.SetPropInt32(QStringLiteral("Format"), 2);
    // IOFlag is bit 15, right between Offset (bits 0 to 14) and Format (bits 16 and 17). Setting,
    // clearing and setting it again would show a mask that is one bit too wide on either side.
    channel.SetPropInt32(QStringLiteral("IOFlag"), 1);
    channel.SetPropInt32(QStringLiteral("IOFlag"), 0);
    channel.SetPropInt32(QStringLiteral("IOFlag"), 1);
    EXPECT_EQ(channel.GetPropInt32(QStringLiteral("Offset")), 0x1234);
    EXPECT_EQ(channel.GetPropInt32(QStringLiteral("Format")), 2);
    // Wider than its two bits: the neighbours stay as they were.
    channel.SetPropInt32(QStringLiteral("Format"), 7);
    // 7 needs three bits, and the third would land on bit 18, the lowest of IOType. Format's own
    // two bits are masked out, since what they keep of 7 is not pinned; the rest must still be
    // 0x9234.
    EXPECT_EQ(channel.GetWord(0) & ~0x00030000u, 0x1234u | 0x8000u);
}

TEST_F(HWPanelEntries, ChannelRoundTripsInEachFormat)
{
    // Source and copy are made anew for each format, so nothing read in one format can hide a loss
    // in the next.
    for (const TStreamFormat& format : AllStreamFormats) {
        SCOPED_TRACE(testing::Message() << format);
        THWChannel channel(nullptr);
        channel.SetPropText(QStringLiteral("Label"), QStringLiteral("Mic 1"));
        channel.SetPropInt32(QStringLiteral("Offset"), 17);
        channel.SetPropInt32(QStringLiteral("IOFlag"), 1);
        channel.SetPropInt32(QStringLiteral("IOType"), 40);
        channel.SetPropInt32(QStringLiteral("SRC"), 1);
        channel.SetPropInt32(QStringLiteral("Range"), 2);
        channel.SetPropInt32(QStringLiteral("Headroom"), -20);
        channel.SetPropInt32(QStringLiteral("ChGroup"), 200);
        THWChannel copy(nullptr);
        // The copy starts with a field that the source has at 0. If reading merged into the old
        // word instead of replacing it, 0x03000000 would remain in word 0.
        copy.SetPropInt32(QStringLiteral("Dither"), 3);
        RoundTrip(&channel, &copy, format);
        EXPECT_EQ(copy.GetLabel(), QStringLiteral("Mic 1"));
        // Comparing whole words also covers the fields not set above. Word 0 is 0x20A08011 here:
        // SRC at bit 29, IOType 40 at bit 18, IOFlag at bit 15 and Offset 17.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(copy.GetWord(i), channel.GetWord(i)) << i;
    }
}

TEST_F(HWPanelEntries, EncoderDefaultsLabelAndRoundTrip)
{
    THWEncoder encoder(nullptr);
    for (const char* name : {"Type", "Style", "X", "Y", "IDOfType", "Assoc"})
        EXPECT_EQ(encoder.GetPropInt32(QString::fromLatin1(name)), 0) << name;
    // The "x" handed in must not come back: both texts exist on a new encoder and are empty, which
    // differs from a property that is unknown.
    EXPECT_EQ(encoder.GetPropertyText(QStringLiteral("Label"), nullptr, QStringLiteral("x")), QString());
    EXPECT_EQ(encoder.GetPropertyText(QStringLiteral("FixLabel"), nullptr, QStringLiteral("x")), QString());

    // With the Label property still empty, the label is made from the ID and the type, so both are
    // set first.
    encoder.SetID(3, sidNormal);
    encoder.SetPropUInt32(QStringLiteral("Type"), 2);
    EXPECT_EQ(encoder.GetLabel(), QStringLiteral("Encoder 3 (Type=2)"));

    encoder.SetPropUInt32(QStringLiteral("Style"), 0xFFFFFFFF);
    encoder.SetPropInt32(QStringLiteral("X"), -40);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the plain negative
    // literal would have a wider type.
    encoder.SetPropInt32(QStringLiteral("Y"), -2147483647 - 1);
    encoder.SetPropUInt32(QStringLiteral("IDOfType"), 5);
    encoder.SetPropText(QStringLiteral("Label"), QStringLiteral("Gain"));
    encoder.SetPropText(QStringLiteral("FixLabel"), QStringLiteral("PAN"));
    encoder.SetPropUInt32(QStringLiteral("Assoc"), 9);
    for (const TStreamFormat& format : AllStreamFormats) {
        SCOPED_TRACE(testing::Message() << format);
        THWEncoder copy(nullptr);
        RoundTrip(&encoder, &copy, format);
        // The unsigned properties are read as signed on both sides. The 32 bits are the same, so a
        // Style of 0xFFFFFFFF compares as -1 with -1.
        for (const char* name : {"Type", "Style", "X", "Y", "IDOfType", "Assoc"})
            EXPECT_EQ(copy.GetPropInt32(QString::fromLatin1(name)), encoder.GetPropInt32(QString::fromLatin1(name)))
                << name;
        EXPECT_EQ(copy.GetPropertyText(QStringLiteral("Label"), nullptr, QString()), QStringLiteral("Gain"));
        EXPECT_EQ(copy.GetPropertyText(QStringLiteral("FixLabel"), nullptr, QString()), QStringLiteral("PAN"));
    }
}

TEST_F(HWPanelEntries, DisplayAndLineLabels)
{
    THWDisplay display(nullptr);
    display.SetID(4, sidNormal);
    display.SetPropUInt32(QStringLiteral("Type"), 2);
    EXPECT_EQ(display.GetLabel(), QStringLiteral("Display 4 (Type=2, Lines= 0)"));
    // The label was already asked for once with no lines; asking again after three insertions
    // shows that it follows the current count.
    for (int i = 0; i < 3; ++i)
        display.Lines().InsertNew(BO_END_POS);
    EXPECT_EQ(display.GetLabel(), QStringLiteral("Display 4 (Type=2, Lines= 3)"));

    THWDisplayLine line(nullptr);
    line.SetID(2, sidNormal);
    line.SetPropUInt32(QStringLiteral("DefaultMode"), 7);
    line.SetPropUInt32(QStringLiteral("DefaultParams"), 12);
    EXPECT_EQ(line.GetLabel(), QStringLiteral("Line2:  Mode= 7, Param= 12"));
}

TEST_F(HWPanelEntries, LinesAreReadFromLineElements)
{
    // A missing attribute gives 0, "1+4" is evaluated to 5, and the signs '/' and '*' become fixed
    // values near the top of the signed range. The last row swaps the case of element and
    // attribute names, which must make no difference.
    struct
    {
        const char* xml;
        quint32 id, mode, params, options;
    } rows[] = {
        {"<LINE/>", 0, 0, 0, 0},
        {"<LINE ID='3' mode='2' params='1+4' options='8'/>", 3, 2, 5, 8},
        {"<line id='1' MODE='/' PARAMS='*'/>", 1, 0x7FFFFFFA, 0x7FFFFFFE, 0},
    };
    // One display collects the lines of all rows, so each new line must be appended behind the
    // earlier ones.
    THWDisplay display(nullptr);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.xml);
        QDomDocument document;
        THWDisplayLine* line = display.AddLine(Element(document, row.xml));
        // The pointer is used right below, so a null result ends the test here.
        ASSERT_TRUE(line);
        EXPECT_EQ(display.Lines().GetByIndex(display.Lines().Size() - 1), static_cast<IBlockObject*>(line));
        EXPECT_EQ(line->GetID(), row.id);
        EXPECT_EQ(line->GetPropUInt32(QStringLiteral("DefaultMode")), row.mode);
        EXPECT_EQ(line->GetPropUInt32(QStringLiteral("DefaultParams")), row.params);
        EXPECT_EQ(line->GetPropUInt32(QStringLiteral("DefaultOptions")), row.options);
    }
    EXPECT_EQ(display.Lines().Size(), 3u);
}

TEST_F(HWPanelEntries, DisplayRoundTripsWithItsLinesUnlessValuesOnly)
{
    for (const TStreamFormat& format : AllStreamFormats) {
        SCOPED_TRACE(testing::Message() << format);
        THWDisplay display(nullptr);
        const char* names[] = {"Type", "X", "Y", "Width", "Height", "DefaultMode", "DefaultOptions"};
        qint32 value = -3;
        // The seven properties get -3 to 3 in the order of the names. As the values differ, two
        // swapped properties would show, and the negative ones show that the sign is kept.
        for (const char* name : names)
            display.SetPropInt32(QString::fromLatin1(name), value++);
        QDomDocument document;
        display.AddLine(Element(document, "<LINE ID='1' mode='4' params='6' options='2'/>"));
        display.AddLine(Element(document, "<LINE ID='2' mode='5'/>"));
        THWDisplay copy(nullptr);
        RoundTrip(&display, &copy, format);
        // Counting starts again at -3, and the names must be walked in the same order as when they
        // were set.
        value = -3;
        for (const char* name : names)
            EXPECT_EQ(copy.GetPropInt32(QString::fromLatin1(name)), value++) << name;
        // A values-only format stores the display's own properties but not its lines, so the copy
        // stays without lines and the checks below do not apply.
        if (format.flags & bffValuesOnly) {
            EXPECT_EQ(copy.Lines().Size(), 0u);
            continue;
        }
        ASSERT_EQ(copy.Lines().Size(), 2u);
        auto* first = dynamic_cast<THWDisplayLine*>(copy.Lines().GetByID(1));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->GetLabel(), QStringLiteral("Line1:  Mode= 4, Param= 6"));
        EXPECT_EQ(first->GetPropUInt32(QStringLiteral("DefaultOptions")), 2u);
        EXPECT_TRUE(copy.Lines().GetByID(2));
    }
}

TEST_F(HWPanelEntries, BinaryBytesOfAChannelArePinned)
{
    THWChannel channel(nullptr);
    channel.SetPropText(QStringLiteral("Label"), QStringLiteral("Mic"));
    channel.SetPropInt32(QStringLiteral("Offset"), 17);
    channel.SetPropInt32(QStringLiteral("IOFlag"), 1);
    channel.SetPropInt32(QStringLiteral("Range"), 2);
    // Written by hand: block header (big-endian ID, options, content size),
    // then "Values" with the label (length byte, 8-bit characters) and the
    // three words, each once and whole.
    const QByteArray expected = Hex("00000000 00000000 0000001C"
                                    "00000001 00000000 00000010"
                                    "03 4D6963"
                                    "00008011"  // Offset 17, IOFlag
                                    "00020000"  // Range 2, Assoc 0
                                    "000012F7"); // MaxLevel 18, Headroom -9
    // The sizes add up from the inside: 4 bytes of label and 12 of words make 0x10, and with the
    // 12-byte header of "Values" 0x1C. Without the stream header the bytes begin at the block
    // itself; comparing them as hex text makes a mismatch readable.
    EXPECT_EQ(WriteEntry(&channel, false, bffNoStreamHeader).toHex(' ').toStdString(),
              expected.toHex(' ').toStdString());
}
