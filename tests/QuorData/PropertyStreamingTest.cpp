// Properties streamed with their object in the three binary formats, against
// blocks written by hand: numbers big-endian without names, a shared bit-field
// byte once, widths from the type's converter.

#include "FilterTestObjects.h"
#include "HexBytes.h"
#include "PropertyTestObject.h"

#include "BlockFilterXML.h"
#include "ItemIDConverter.h"

#include <gtest/gtest.h>

using namespace filtertest;
using proptest::TTestObject;
using PD = TQuorPropertyData;

namespace {

// Stores old data in one byte and doubles values read from files older than 2.0.
class TOldChannelConverter : public TItemIDConverter
{
public:
    // Newly written data takes two bytes; the override below narrows that only for old files.
    TOldChannelConverter() : TItemIDConverter(iwcWord) {}
    quint8 GetWidthCode(TBlockFilter* filter, IBlockObject*) const override
    {
        // Without a filter the current two-byte width applies. The limit is exclusive, so a file
        // at exactly 2.0 already stores words.
        return filter && filter->IsFileVersionBelow(0x02000000) ? iwcByte : iwcWord;
    }
    quint32 Convert(TBlockFilter* filter, IBlockObject*, quint32 value) const override
    {
        // Goes together with the width above: what an old file holds in its one byte is half the
        // value, so a stored 0x21 is read as 0x42.
        return filter && filter->IsFileVersionBelow(0x02000000) ? value * 2 : value;
    }
};

// Supplies the converter that keeps a property out of the block. It is static because types hold
// just a pointer to it, and objects of several tests use it.
TItemIDConverter* removed()
{
    static TItemIDConverter converter(iwcRemoved);
    return &converter;
}

// An object whose block consists of its properties alone, one for each way a value can be stored:
// plain, packed into bits, narrowed or widened by a converter, or left out.
class TStreamObject : public TTestObject
{
public:
    explicit TStreamObject(quint32 id = 5) : TTestObject(nullptr, id)
    {
        // In memory the value has 16 bits, in the block only the converter's one byte, so values
        // above 255 lose their high byte when written.
        ttyp channel(PD::VT_UI2);
        channel.Converter = TItemIDConverter::Byte();
        // The arguments after the type are default, minimum and maximum. The default of 77 is what
        // a reader ends up with, because the block holds nothing for this property.
        ttyp gone(PD::VT_UI2, quint16(77), quint16(0), quint16(65535));
        gone.Converter = removed();
        ttyp old(PD::VT_UI2);
        old.Converter = &oldConverter;
        // Row order is block order, so moving a row means rearranging Content as well. Mode takes
        // bits 0 to 2 of flags and Mute bit 3; 5 and true therefore share one byte, 5 + 8 = 0x0D.
        TQuorPropertyInfoTypesEx set[] = {
            {QStringLiteral("Level"), ttypUInt8(), tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Mode"), *ttypBits3(), tstor(&flags, 0, 3), taccDirect(), tpresDefault()},
            {QStringLiteral("Mute"), *ttypBool(), tstor(&flags, 3, 1), taccDirect(), tpresDefault()},
            {QStringLiteral("Gain"), ttypInt16(), tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Flag"), ttypBool(), tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Name"), ttypString4096(), tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Channel"), channel, tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Gone"), gone, tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Ratio"), ttypDouble(), tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Old"), old, tstorLocalStored(), taccDirect(), tpresDefault()},
        };
        CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    }
    // Serves reading and writing alike; the filter knows the direction.
    qint16 DoIOObject(TBlockFilter* f) override { return f->DoIOProperties(this); }

    // Values are picked so that each loss shows: Channel's 0x0107 comes back as 7, Flag's true as
    // false and Gone's 9 as the default 77.
    void Fill()
    {
        SetPropUInt8(QStringLiteral("Level"), 0x12);
        SetPropUInt8(QStringLiteral("Mode"), 5);
        SetPropBool(QStringLiteral("Mute"), true);
        SetPropInt16(QStringLiteral("Gain"), -2);
        SetPropBool(QStringLiteral("Flag"), true);
        SetPropText(QStringLiteral("Name"), QStringLiteral("Ab"));
        SetPropUInt16(QStringLiteral("Channel"), 0x0107);
        SetPropUInt16(QStringLiteral("Gone"), 9);
        SetPropertyValue(QStringLiteral("Ratio"), PD(1.5));
        SetPropUInt16(QStringLiteral("Old"), 0x0304);
    }

    // A member of the object, so its address can be taken in the constructor body, when members
    // already exist.
    TOldChannelConverter oldConverter;
};

// Level, the shared Mode/Mute byte, Gain, Name (two-byte length and cp1252
// text), Channel in its converter's one byte, Ratio, Old in two bytes; Flag (a
// bool) and Gone (width removed) are not stored. 19 bytes.
const char* const Content = "12 0d fffe 0002 4162 07 3ff8000000000000 0304";

struct FormatCase {
    const char* name;
    int kind;
    // Starts with the object's id, 5, and ends with the content size, 19 = 0x13; the formats
    // differ in the width of these fields. A change to the length of Content has to be repeated
    // here.
    QByteArray header;
};

std::vector<FormatCase> Formats()
{
    return {
        {"binary", 0, Hex("05 00 0013")},
        {"32-bit binary", 2, Hex("00000005 00000000 00000013")},
        {"big binary", 1, Hex("0005 00000013")},
    };
}

} // namespace

class PropertyStreaming : public DataCoreTest {};

TEST_F(PropertyStreaming, WritesTheHandMadeBlockInEveryFormat)
{
    for (const FormatCase& c : Formats()) {
        SCOPED_TRACE(c.name);
        TStreamObject o;
        o.Fill();
        // With the stream header left out, the result is the bare block and can be compared byte
        // for byte.
        const TWriteResult w = WriteWith(c.kind, bffNoStreamHeader, &o);
        EXPECT_EQ(w.state, iosOk);
        EXPECT_EQ(w.bytes.toHex().toStdString(), (c.header + Hex(Content)).toHex().toStdString());
    }
}

TEST_F(PropertyStreaming, ReadsTheHandMadeBlockInEveryFormat)
{
    for (const FormatCase& c : Formats()) {
        SCOPED_TRACE(c.name);
        TStreamObject o;
        // Anything below iosError passes, so a read may report a milder state than iosOk.
        EXPECT_LT(ReadWith(c.kind, bffNoStreamHeader, c.header + Hex(Content), &o), iosError);
        EXPECT_EQ(o.GetPropUInt8(QStringLiteral("Level")), 0x12);
        // Both bit fields show their bits of the one byte.
        EXPECT_EQ(o.flags, 0x0D);
        EXPECT_EQ(o.GetPropUInt8(QStringLiteral("Mode")), 5);
        EXPECT_TRUE(o.GetPropBool(QStringLiteral("Mute")));
        EXPECT_EQ(o.GetPropInt16(QStringLiteral("Gain")), -2);
        EXPECT_FALSE(o.GetPropBool(QStringLiteral("Flag")));
        EXPECT_EQ(o.GetPropertyText(QStringLiteral("Name"), nullptr, QString()), QStringLiteral("Ab"));
        // Only the low byte of 0x0107 was in the block.
        EXPECT_EQ(o.GetPropUInt16(QStringLiteral("Channel")), 7);
        EXPECT_EQ(o.GetPropUInt16(QStringLiteral("Gone")), 77);
        EXPECT_EQ(o.GetPropDouble(QStringLiteral("Ratio")), 1.5);
        EXPECT_EQ(o.GetPropUInt16(QStringLiteral("Old")), 0x0304);
    }
}

TEST_F(PropertyStreaming, RoundTripInEveryFormat)
{
    for (const FormatCase& c : Formats()) {
        SCOPED_TRACE(c.name);
        TStreamObject source;
        source.Fill();
        // Fill's 0x0107 does not fit the one stored byte and would make the summaries differ; 0x42
        // survives the trip.
        source.SetPropUInt16(QStringLiteral("Channel"), 0x42);
        const TWriteResult w = WriteWith(c.kind, 0, &source);
        ASSERT_EQ(w.state, iosOk);
        TStreamObject back;
        EXPECT_LT(ReadWith(c.kind, 0, w.bytes, &back), iosError);
        // The two properties that are not stored are the only differences allowed: Flag falls back
        // to 0 and Gone to 77.
        EXPECT_EQ(back.GetSummaryText(), source.GetSummaryText().replace(QStringLiteral("Flag(1)"),
                                                                         QStringLiteral("Flag(0)"))
                                             .replace(QStringLiteral("Gone(9)"), QStringLiteral("Gone(77)")));
    }
}

TEST_F(PropertyStreaming, MissingPropertiesKeepTheirDefaults)
{
    // The block ends after Level and the bit-field byte.
    TStreamObject o;
    // The size field says 2, so reading has to stop after 21 and 06. The byte 06 is binary 0110:
    // Mode gets 6 from the low three bits and Mute stays off.
    EXPECT_LT(ReadWith(2, bffNoStreamHeader, Hex("00000005 00000000 00000002 21 06"), &o), iosError);
    EXPECT_EQ(o.GetPropUInt8(QStringLiteral("Level")), 0x21);
    EXPECT_EQ(o.GetPropUInt8(QStringLiteral("Mode")), 6);
    EXPECT_EQ(o.GetPropInt16(QStringLiteral("Gain")), 0);
    EXPECT_EQ(o.GetPropertyText(QStringLiteral("Name"), nullptr, QString()), QString());
    EXPECT_EQ(o.GetPropUInt16(QStringLiteral("Gone")), 77);
}

TEST_F(PropertyStreaming, OldFilesAreReadInTheirWidthAndConverted)
{
    // Stream header of a file version 1.2.3.4, then the block; Old is one byte there.
    const QByteArray header = Hex("54535400 01020304 5f5e1000 01000000 00000007");
    // One byte shorter than the current block, hence size 0x12 instead of 0x13. The last byte,
    // 0x21, is doubled by the converter to 0x42.
    const QByteArray block = Hex("00000005 00000000 00000012 12 0d fffe 0002 4162 07 3ff8000000000000 21");
    TBlockFilterVersion version;
    // The header's 0x01020304 lies between the two limits: old enough for the converter's one-byte
    // branch, yet not below the lowest version given.
    version.FileVersion = 0x02000000;
    version.LowestFileVersion = 0x01000000;
    TStreamObject o;
    EXPECT_LT(ReadWith(2, 0, header + block, &o, u"TST", &version), iosError);
    EXPECT_EQ(o.GetPropUInt16(QStringLiteral("Old")), 0x42);
}

// Two properties with different names point to the same member object. Its text must appear in the
// block once, not once per name.
TEST_F(PropertyStreaming, ObjectReachedTwiceIsStreamedOnce)
{
    TTestObject o(nullptr, 5);
    TQuorPropertyInfoTypesEx first(QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
                                   tstor(static_cast<IQuorClass*>(&o.m_label)), taccDirect(), tpresDefault());
    TQuorPropertyInfoTypesEx second(QStringLiteral("Caption"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
                                    tstor(static_cast<IQuorClass*>(&o.m_label)), taccDirect(), tpresDefault());
    o.CreateProperty(first, 0, true);
    o.CreateProperty(second, 0, true);
    o.m_label.SetText(QStringLiteral("Tx"));
    // Lends its own block to another object's properties, since the target here is a plain
    // TTestObject without the DoIOObject of TStreamObject.
    class TStreamed : public TBlockObject
    {
    public:
        explicit TStreamed(TTestObject* target) : TBlockObject(nullptr, 5), m_target(target) {}
        qint16 DoIOObject(TBlockFilter* f) override { return f->DoIOProperties(m_target); }

    private:
        TTestObject* m_target;
    } streamed(&o);
    const TWriteResult w = WriteWith(2, bffNoStreamHeader, &streamed);
    // Content is three bytes: length 2, then "Tx". A second copy for Caption would make it six.
    EXPECT_EQ(w.bytes.toHex().toStdString(), Hex("00000005 00000000 00000003 02 5478").toHex().toStdString());
}

TEST_F(PropertyStreaming, RoundTripThroughXML)
{
    TStreamObject source;
    source.Fill();
    source.SetPropUInt16(QStringLiteral("Channel"), 0x42);
    TQuorMemoryStream stream(8192);
    {
        TXMLFilter writer(&stream, 0, nullptr);
        ASSERT_EQ(writer.Write(u"TST", &source), iosOk);
    }
    const QByteArray xml = stream.ToByteArray();
    // The stream holds UTF-16, so the byte count is halved to get the number of characters.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(xml.constData()),
                                            xml.size() / 2);
    // The shared bit-field byte appears once, under the first property's name.
    EXPECT_TRUE(text.contains(QStringLiteral("<Mode")));
    EXPECT_FALSE(text.contains(QStringLiteral("<Mute")));
    EXPECT_FALSE(text.contains(QStringLiteral("<Flag")));

    // Writing left the position at the end; the reader needs the start.
    stream.seek(0);
    TStreamObject back;
    TXMLFilter reader(&stream, 0, nullptr);
    EXPECT_LT(reader.Read(u"TST", &back), iosError);
    // XML loses the same two values as the binary formats, so the same replacements apply.
    EXPECT_EQ(back.GetSummaryText(), source.GetSummaryText()
                                         .replace(QStringLiteral("Flag(1)"), QStringLiteral("Flag(0)"))
                                         .replace(QStringLiteral("Gone(9)"), QStringLiteral("Gone(77)")));
}
