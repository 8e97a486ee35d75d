// The converters of old data: stored widths and values by owner and data
// version, read from streams written by hand, and their texts.
#include "FakeProjectObjects.h"
#include "IDSchemes.h"
#include "OldDataConverter.h"

#include "BlockFilterBinary32.h"
#include "DataUpgradeInfo.h"
#include "HexBytes.h"
#include "ItemID.h"
#include "ObjectIDFilter.h"
#include "ObjectIDSchema.h"
#include "QuorData.h"
#include "QuorItemIDDef.h"
#include "QuorMemoryStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace krtest;

namespace {

// A project object of the fake kind that reads one reference of the schema,
// then a 16-bit marker; the marker shows where the reference ended.
template <class Fake> class TReader : public Fake
{
public:
    // The reference keeps to the definition whose address it is given, so m_def has to be declared
    // before m_ref: members are made in the order of their declaration and destroyed in reverse.
    TReader(const TObjectIDSchema* schema, IBlockObject* parent = nullptr)
        : Fake(parent, 5), m_def(schema, TNoFilter::Instance(), 0), m_ref(this, nullptr, nullptr, &m_def)
    {
    }
    qint16 DoIOObject(TBlockFilter* filter) override
    {
        // Runs inside the read, when the filter already knows the data version of the stream.
        // Converters called from here see the same state as in a real read.
        if (during)
            during(filter);
        filter->DoIOValue(u"V", &m_ref);
        // If the four bytes 00000007 were read as a one-byte reference, the marker would come from
        // the next two bytes and be 0x0000 instead of 0xBEEF.
        return filter->DoIOUInt16(u"M", marker);
    }
    quint32 Value() const { return m_ref.GetValue(); }

    quint16 marker = 0;
    std::function<void(TBlockFilter*)> during;

private:
    TQuorItemIDDef m_def;
    TItemID m_ref;
};

// Stream header "TST" with the data version, then the root block (ID 5) of the content.
QByteArray Stream(const char* version, const QByteArray& content)
{
    QByteArray header = Hex("54535400") + Hex(version) + Hex("5f5e1000 00000000 00000000");
    // The length as eight hex digits, so four bytes with the highest first: a one-byte value and
    // its marker make 00000003.
    const QByteArray size = Hex(QString::asprintf("%08x", unsigned(content.size())).toLatin1().constData());
    return header + Hex("00000005 00000000") + size + content;
}

template <class Fake> qint16 Read(TReader<Fake>& reader, const QByteArray& bytes)
{
    TBlockFilterVersion version;
    // The file version stays the same for all streams here. What the cases vary is the data
    // version in the stream's header.
    version.FileVersion = 0x08012500;
    TQuorMemoryStream stream;
    stream.write(bytes);
    // Writing leaves the position at the end, so the stream is wound back before the filter reads
    // it.
    stream.seek(0);
    TBinaryFilter32 filter(&stream, 0, &version);
    return filter.Read(u"TST", &reader);
}

class OldData : public ::testing::Test
{
protected:
    void SetUp() override { InitQuorData(); }
    void TearDown() override { DeinitQuorData(); }
};

struct FixtureCase
{
    const char* name;
    int owner; // 0 plain object, 1 key, 2 selector, 3 talkback system
    quint32 schema;
    const char* version;
    // Hex digits, and their count sets the old width: "ff" is one byte, "00000007" four. The
    // reader has to take exactly that many.
    const char* value; // the stored reference, as written by the old program
    quint32 expected;
};

} // namespace

TEST_F(OldData, HandWrittenValuesReadInTheirOldWidth)
{
    const FixtureCase cases[] = {
        {"source list 0xFF of a selector in 7.4", 2, 76, "07040000", "ff", 0},
        {"source list 4 of a selector in 7.4", 2, 76, "07040000", "04", 5},
        {"source list 0xFF in 8.1.37 stays", 2, 76, "08012500", "ff", 0xFF},
        {"bit 0x40 takes no part: 7.99.0.0+0x40 is current", 2, 76, "07630040", "ff", 0xFF},
        {"level detect of a key in 7.98: 4 bytes", 1, 9, "07620000", "00000007", 7},
        {"level detect of a key in 7.99.0.0: 1 byte", 1, 9, "07630000", "07", 7},
        {"level detect of a key in 7.99.1.0: 2 bytes", 1, 9, "07630100", "0007", 7},
        {"level detect of another object in 7.4: 2 bytes", 0, 9, "07040000", "0009", 9},
        {"DSP device 0 of a key: 4 bytes, 0xFF", 1, 99, "07040000", "00000000", 0xFF},
        {"DSP device 1 of a key: 0", 1, 99, "07040000", "00000001", 0},
        {"device of the talkback system: 2 bytes", 3, 6, "07040000", "0041", 0x41},
        {"device of another object: 1 byte", 0, 6, "07040000", "42", 0x42},
        {"timer of a key: 4 bytes, less one", 1, 30, "07040000", "00000003", 2},
        {"bus number of a key: low byte less one", 1, 21, "07040000", "00000100", 0xFF},
        {"PFader range of any owner: 4 bytes", 0, 98, "07040000", "00000005", 4},
        {"fixed processing 0 of a key: the schema default", 1, 102, "07040000", "00000000", 65535},
        {"fixed processing 0 of another object stays", 0, 102, "07040000", "0000", 0},
        {"dim level 0: the schema default", 0, 3, "07040000", "00", 2},
        {"key function 0x9700", 0, 72, "07040000", "9700", 0x9808},
        {"automix group below 8.0.0.66: default", 0, 80, "08000041", "01", 3},
        {"automix group of 8.0.0.66 stays", 0, 80, "08000042", "01", 1},
    };
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TObjectIDSchema* schema = FindIDSchema(c.schema);
        // Stops the test, since the readers below build their definition on this pointer.
        ASSERT_NE(schema, nullptr);
        const QByteArray bytes = Stream(c.version, Hex(c.value) + Hex("beef"));
        quint32 value = 0;
        quint16 marker = 0;
        qint16 state = 0;
        // The converters ask what kind of object owns the reference, so the reader must derive
        // from the matching fake. That is a template argument and cannot be chosen from the table
        // directly.
        switch (c.owner) {
        case 1: {
            TReader<TFakeKey> r(schema);
            state = Read(r, bytes), value = r.Value(), marker = r.marker;
            break;
        }
        case 2: {
            TReader<TFakeSelector> r(schema);
            state = Read(r, bytes), value = r.Value(), marker = r.marker;
            break;
        }
        case 3: {
            TReader<TFakeTalkback> r(schema);
            state = Read(r, bytes), value = r.Value(), marker = r.marker;
            break;
        }
        default: {
            TReader<TFakeObject> r(schema);
            state = Read(r, bytes), value = r.Value(), marker = r.marker;
            break;
        }
        }
        EXPECT_LT(state, 999);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(marker, 0xBEEF);
    }
}

TEST_F(OldData, PotReferencesTakeTheOwnersDevice)
{
    // Its ID 3 is the device number that the conversion is expected to put in for the key.
    TFakeDevice device(nullptr, 3);
    TReader<TFakeKey> key(FindIDSchema(0), &device);
    TReader<TFakeKey> loose(FindIDSchema(0));
    TFakeTFTControl control(nullptr);
    TOldDataConverter* pot = TOldDataConverter::Find("V8_0_0_ConvertPotID");
    ASSERT_NE(pot, nullptr);
    struct Case
    {
        IBlockObject* owner;
        quint32 stored, expected;
    };
    // Without this flag the test would pass with none of its checks made if the callback were
    // never called.
    bool ran = false;
    key.during = [&](TBlockFilter* f) {
        ran = true;
        // The top byte is the device. A 0 there becomes the owner's device, so 0x12 turns into
        // 0x03000012, and 0xFF becomes 0. Device 5 is kept. A value of 0 as a whole stays 0, and
        // an owner without a device leaves 0x12 as it is.
        const Case cases[] = {
            {&key, 0x00000012, 0x03000012}, {&key, 0xFF000012, 0x00000012}, {&key, 0x05000012, 0x05000012},
            {&key, 0, 0},                   {&loose, 0x00000012, 0x12},
        };
        for (const Case& c : cases)
            EXPECT_EQ(pot->Convert(f, c.owner, c.stored), c.expected) << std::hex << c.stored;
        // The stored width depends on the owner as well: two bytes for a TFT control, four for a
        // key.
        EXPECT_EQ(pot->GetByteCount(f, &control), 2u);
        EXPECT_EQ(pot->GetByteCount(f, &key), 4u);
        EXPECT_EQ(TOldDataConverter::Find("V8_0_0_REMOVE_BYTE")->GetByteCount(f, &key), 1u);
        EXPECT_EQ(TOldDataConverter::Find("V8_0_0_REMOVE_WORD")->GetByteCount(f, &key), 2u);
    };
    // Only needed to have the callback run during a read of 7.4 data, so the result of the read is
    // not looked at.
    Read(key, Stream("07040000", Hex("00") + Hex("beef")));
    EXPECT_TRUE(ran);
    // Outside old data the value stays and the removed values take no room.
    EXPECT_EQ(pot->Convert(nullptr, &key, 0x12), 0x12u);
    EXPECT_EQ(TOldDataConverter::Find("V8_0_0_REMOVE_BYTE")->GetByteCount(nullptr, &key), 0u);
}

TEST_F(OldData, RasterPositionsMoveToTheFinerGrid)
{
    struct Case
    {
        const char* name;
        char axis;
        bool wide;
        quint32 kind, stored, current;
        qint32 expected;
    };
    // The stored position is 10. Moving to the finer grid multiplies it by 5, giving 50, except
    // for Y on a wide screen, where the factor is 4 and gives 40. Nothing changes when the stored
    // version is already 0x073F0000 or when the kind is 0.
    const Case cases[] = {
        {"X", 'X', false, 1, 0x07300000, 0x073F0000, 50},
        {"Y", 'Y', false, 1, 0x07300000, 0x07400000, 50},
        {"Y on a wide screen", 'Y', true, 1, 0x07300000, 0x073F0000, 40},
        {"X on a wide screen", 'X', true, 1, 0x07300000, 0x073F0000, 50},
        {"data already on the finer grid", 'X', false, 1, 0x073F0000, 0x07400000, 10},
        {"not a read", 'X', false, 0, 0x07300000, 0x073F0000, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFakeDevice device(nullptr, 3);
        device.wide = c.wide;
        TFakeObject object(&device);
        object.AddInt(QStringLiteral("Pos"), 10);
        TDataUpgradeInfo info(c.kind, c.stored, c.current);
        // Two converters share this name and the axis picks one. The upgrade works on the live
        // property, so the result is read from the object afterwards.
        TOldDataConverter::Find("V8_0_0_TFTRaster", c.axis)->Upgrade(&info, object.FindProperty(u"Pos"_qs, true));
        EXPECT_EQ(object.GetPropInt32(QStringLiteral("Pos")), c.expected);
    }
}

TEST(OldDataConverters, MadeInOrderWithTheirTexts)
{
    const auto& all = TOldDataConverter::All();
    // The count and three positions pin down the order, so a converter added or moved means
    // changing the numbers here.
    ASSERT_EQ(all.size(), 30u);
    EXPECT_STREQ(all.front()->GetName(), "V8_0_0_REMOVE_BYTE");
    EXPECT_STREQ(all[20]->GetName(), "V8_0_0_TFTRaster");
    EXPECT_STREQ(all.back()->GetName(), "V8_0_0_AnyOld2Word");
    struct Case
    {
        const char* name;
        int kind;
        const char* text;
    };
    // The number selects one of a converter's texts, and "-" stands where it has nothing to tell.
    // The comparison is exact, down to the tabs and the closing line breaks.
    const Case cases[] = {
        {"V8_0_0_KbModeToByte", 0, "Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * 4 Byte"},
        {"V8_0_0_TimerToByte", 1, "Default : Value<br>DataVer < 8.0.0.0:<br> * IsKey :  Value - 1"},
        {"V8_0_0_TimerToByte", 2, "-"},
        {"V8_0_0_MeterTypeToByte", 0, "Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey : \t\t\t\t\t\t 4 Byte<br>"},
        {"V8_0_0_PFaderRange", 2, "Default : Value<br>DataVer < 8.0.0.0:<br> * Value -= 1"},
        {"V8_0_0_AnyOld2Word", 1, "1 Worde<br>"},
        {"V8_0_0_ConvertPotID", 1, "4 Byte<br>"},
        {"V8_0_0_DeviceIDToByte", 3, "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TOldDataConverter::Find(c.name)->GetDescription(c.kind), QString::fromUtf8(c.text))
            << c.name << " " << c.kind;
    // Only the beginning is compared, as the rest of this text is left open.
    EXPECT_TRUE(TOldDataConverter::Find("V8_0_0_TFTRaster", 'Y')
                    ->GetDescription(3)
                    .startsWith(QStringLiteral("Default: Value<br>Data HWInfoVersion < hwv_8_0_0_0:")));
}
