// Keys, logic elements and signals: labels, the packed logic and signal
// words, the logic type's effect on direction and fixed label, channel cover
// of a signal, and the stored form.
#include "../../QuorData/HexBytes.h"
#include "HWStreamFormats.h"
#include "HWTestObjects.h"

#include "HWKeyInfo.h"
#include "HWLogic.h"
#include "HWSignal.h"
#include "HWValuesEntry.h"

#include "QuorClassBroker.h"

#include <memory>

using namespace hwtest;

namespace {

class HWKeyLogicSignal : public THWTest
{
};

// A channel as a signal reads it: its offset and range by property name.
class TChannelStub : public THWValuesEntry
{
public:
    // The properties are created here and must exist before the two values can be set by name.
    TChannelStub(quint32 offset, quint32 range) : THWValuesEntry(nullptr)
    {
        TQuorPropertyInfoTypesEx set[] = {
            {QStringLiteral("Offset"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Range"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        };
        CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
        SetPropUInt32(QStringLiteral("Offset"), offset);
        SetPropUInt32(QStringLiteral("Range"), range);
    }
};

// Appends the channel without giving it an ID; the byte test below sets one itself because it
// appears in the stored header.
void AddChannel(THWSignal& signal, quint32 offset, quint32 range)
{
    signal.Channels().InsertElem(BO_END_POS, new TChannelStub(offset, range), true);
}

} // namespace

TEST_F(HWKeyLogicSignal, ClassRegistryCreatesEachClassByItsPinnedID)
{
    ExpectPinnedEntries({
        {"{46305C6F-6858-4976-9DB5-C71397D8E11D}", THWKeyInfo::ClassID},
        {"{359D0B19-2937-498C-B5B4-9FD5C431066A}", THWLogic::ClassID},
        {"{6A116EF0-AF55-46AF-844C-4C7F263B6487}", THWSignal::ClassID},
    });
}

TEST_F(HWKeyLogicSignal, LabelsNameTheElement)
{
    THWKeyInfo key(nullptr);
    key.SetID(3, sidNormal);
    key.SetPropUInt32(QStringLiteral("Type"), 7);
    key.SetPropText(QStringLiteral("DefaultText"), QStringLiteral("PGM"));
    // The key's label is put together from its ID, type and default text, so it changes with each
    // of them.
    EXPECT_EQ(key.GetLabel(), QStringLiteral("Key 3 Type=7, Text=PGM"));

    THWLogic logic(nullptr);
    // A logic element composes nothing: its label is the stored text and stays empty until one is
    // set.
    EXPECT_EQ(logic.GetLabel(), QString());
    logic.SetPropText(QStringLiteral("Label"), QStringLiteral("GPI 1"));
    EXPECT_EQ(logic.GetLabel(), QStringLiteral("GPI 1"));

    THWSignal signal(nullptr);
    signal.SetPropUInt32(QStringLiteral("Type"), 5);
    signal.SetPropUInt32(QStringLiteral("Range"), 16);
    EXPECT_EQ(signal.GetLabel(), QStringLiteral("Signal Type 5 Range 16"));
}

TEST_F(HWKeyLogicSignal, LogicFieldsArePackedIntoTheLogicWord)
{
    // The association fills the low 16 bits, the fixed label is bit 22 and the direction bit 23.
    // Wider values are cut to the field: 0x12345 keeps 0x2345, and 3 in a one-bit field keeps 1.
    struct
    {
        const char* name;
        quint32 value;
        quint32 stored;
        quint32 word;
    } rows[] = {
        {"Assoc", 0xFFFF, 0xFFFF, 0x0000FFFF}, {"Assoc", 0x12345, 0x2345, 0x00002345},
        {"FixedLabel", 1, 1, 0x00400000},      {"Direction", 1, 1, 0x00800000},
        {"FixedLabel", 3, 1, 0x00400000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.name << " " << row.value);
        // A new element for each row, so the whole word shows what this one write did.
        THWLogic logic(nullptr);
        logic.SetPropUInt32(QString::fromLatin1(row.name), row.value);
        EXPECT_EQ(logic.GetPropUInt32(QString::fromLatin1(row.name)), row.stored);
        EXPECT_EQ(logic.GetLogicWord(), row.word);
    }
}

TEST_F(HWKeyLogicSignal, WritingTheLogicTypeSetsDirectionAndFixedLabel)
{
    // The type takes bits 24 to 31. Type 0 sets the direction bit, type 29 the fixed label, type 5
    // neither. The type is cut to 8 bits before it is judged: 0x100 acts as 0, and 0x11D acts as
    // 29, giving 0x1D000000 plus 0x00400000.
    struct
    {
        quint32 type;
        quint32 stored;
        quint32 direction;
        quint32 fixedLabel;
        quint32 word;
    } rows[] = {
        {0, 0, 1, 0, 0x00800000},        {29, 29, 0, 1, 0x1D400000},   {5, 5, 0, 0, 0x05000000},
        {0x1FF, 0xFF, 0, 0, 0xFF000000}, {0x100, 0, 1, 0, 0x00800000}, {0x11D, 29, 0, 1, 0x1D400000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        THWLogic logic(nullptr);
        // The association is set first to show that writing the type leaves the low bits alone; it
        // is added back to the expected word at the end.
        logic.SetPropUInt32(QStringLiteral("Assoc"), 0x42);
        // Written directly, the derived bits last only until the next type.
        logic.SetPropUInt32(QStringLiteral("Direction"), 1 - row.direction);
        logic.SetPropUInt32(QStringLiteral("FixedLabel"), 1 - row.fixedLabel);
        logic.SetPropUInt32(QStringLiteral("Type"), row.type);
        EXPECT_EQ(logic.GetPropUInt32(QStringLiteral("Type")), row.stored);
        EXPECT_EQ(logic.GetPropUInt32(QStringLiteral("Direction")), row.direction);
        EXPECT_EQ(logic.GetPropUInt32(QStringLiteral("FixedLabel")), row.fixedLabel);
        EXPECT_EQ(logic.GetLogicWord(), row.word | 0x42);
    }
}

TEST_F(HWKeyLogicSignal, SignalFieldsArePackedIntoTheSignalWord)
{
    // Range takes bits 0 to 13, StaticRange bit 14, IOFlag bit 15 and Type bits 16 to 21. So
    // 0x4001 leaves 1 in Range without touching bit 14, and 64 leaves 0 in Type.
    struct
    {
        const char* name;
        quint32 value;
        quint32 stored;
        quint32 word;
    } rows[] = {
        // A value wider than its field keeps its low bits and never spills over.
        {"Range", 0x3FFF, 0x3FFF, 0x00003FFF}, {"Range", 0x4001, 1, 1},
        {"StaticRange", 1, 1, 0x00004000},     {"IOFlag", 1, 1, 0x00008000},
        {"Type", 63, 63, 0x003F0000},          {"Type", 64, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.name << " " << row.value);
        THWSignal signal(nullptr);
        signal.SetPropUInt32(QString::fromLatin1(row.name), row.value);
        EXPECT_EQ(signal.GetPropUInt32(QString::fromLatin1(row.name)), row.stored);
        EXPECT_EQ(signal.GetSignalWord(), row.word);
    }
}

TEST_F(HWKeyLogicSignal, ChannelCoverOfASignal)
{
    THWSignal signal(nullptr);
    signal.SetPropUInt32(QStringLiteral("Range"), 8);
    // With a signal range of 8, this channel covers 0 and 1. The one at 5 is counted from 4 and,
    // being one wide, covers 4 but not 5. The one at 6 would reach 9 but ends at 7.
    AddChannel(signal, 0, 2);
    AddChannel(signal, 5, 1); // odd: counts from position 4
    AddChannel(signal, 6, 4); // reaches past the signal's range
    struct
    {
        quint32 offset;
        // Positions 2 and 3 lie in a gap between channels. The largest offset is tried because
        // adding to it would wrap round to a small number.
        bool covered;
    } rows[] = {
        {0, true}, {1, true}, {2, false}, {3, false}, {4, true},           {5, false},
        {6, true}, {7, true}, {8, false}, {9, false}, {0xFFFFFFFF, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(signal.HasChannelAt(row.offset), row.covered) << row.offset;

    THWSignal empty(nullptr);
    empty.SetPropUInt32(QStringLiteral("Range"), 4);
    // Being inside the signal's range is not enough: without channels no position is covered.
    EXPECT_FALSE(empty.HasChannelAt(0));
}

TEST_F(HWKeyLogicSignal, RoundTripInEachFormat)
{
    // The same results are expected in every format of the list; no values-only exception is
    // needed, because what is checked here consists of properties.
    for (const TStreamFormat& format : AllStreamFormats) {
        SCOPED_TRACE(testing::Message() << format);
        THWKeyInfo key(nullptr);
        // The values are chosen to break narrow storage: all bits set, a negative and the largest
        // signed coordinate, and a text of 4000 characters.
        key.SetPropUInt32(QStringLiteral("Type"), 0xFFFFFFFF);
        key.SetPropInt32(QStringLiteral("X"), -20);
        key.SetPropInt32(QStringLiteral("Y"), 0x7FFFFFFF);
        key.SetPropText(QStringLiteral("DefaultText"), QString(4000, QLatin1Char('t')));
        key.SetPropText(QStringLiteral("KeyFctListLink"), QStringLiteral("KEYFCTS"));
        THWKeyInfo keyCopy(nullptr);
        RoundTrip(&key, &keyCopy, format);
        EXPECT_EQ(keyCopy.GetPropUInt32(QStringLiteral("Type")), 0xFFFFFFFFu);
        EXPECT_EQ(keyCopy.GetPropInt32(QStringLiteral("X")), -20);
        EXPECT_EQ(keyCopy.GetPropInt32(QStringLiteral("Y")), 0x7FFFFFFF);
        EXPECT_EQ(keyCopy.GetPropertyText(QStringLiteral("DefaultText"), nullptr, QString()).size(), 4000);
        EXPECT_EQ(keyCopy.GetPropertyText(QStringLiteral("KeyFctListLink"), nullptr, QString()),
                  QStringLiteral("KEYFCTS"));

        THWLogic logic(nullptr);
        logic.SetPropText(QStringLiteral("Label"), QStringLiteral("Tally"));
        logic.SetPropUInt32(QStringLiteral("Assoc"), 0xBEEF);
        logic.SetPropUInt32(QStringLiteral("Type"), 29);
        THWLogic logicCopy(nullptr);
        RoundTrip(&logic, &logicCopy, format);
        EXPECT_EQ(logicCopy.GetLabel(), QStringLiteral("Tally"));
        // Type 29 gives 0x1D000000, its fixed label 0x00400000 and the association 0xBEEF,
        // together 0x1D40BEEF. The derived bit must come back along with the type.
        EXPECT_EQ(logicCopy.GetLogicWord(), 0x1D40BEEFu);

        THWSignal signal(nullptr);
        signal.SetPropUInt32(QStringLiteral("Range"), 0x3FFF);
        signal.SetPropUInt32(QStringLiteral("StaticRange"), 1);
        signal.SetPropUInt32(QStringLiteral("IOFlag"), 1);
        signal.SetPropUInt32(QStringLiteral("Type"), 33);
        THWSignal signalCopy(nullptr);
        RoundTrip(&signal, &signalCopy, format);
        // Type 33 is 0x21 in bits 16 to 21. Range, StaticRange and IOFlag fill the lower 16 bits
        // completely, so the word ends in FFFF.
        EXPECT_EQ(signalCopy.GetSignalWord(), 0x0021FFFFu);
    }
}
TEST_F(HWKeyLogicSignal, BinaryBytesOfALogicAndASignalArePinned)
{
    THWLogic logic(nullptr);
    logic.SetPropText(QStringLiteral("Label"), QStringLiteral("G"));
    logic.SetPropUInt32(QStringLiteral("Assoc"), 0x1234);
    // The sizes in the expected bytes follow from the parts: the label takes 2 + 1 bytes and the
    // word 4, so the values hold 7. With their 12-byte header that makes 19, or 0x13, for the
    // whole element.
    logic.SetPropUInt32(QStringLiteral("Type"), 29);
    // Written by hand: block header (big-endian ID, options, content size);
    // the "Values" block holds the label (16-bit length, 8-bit characters)
    // and the packed word once: type 29 in bits 24-31, fixed label (bit 22),
    // association 0x1234 in bits 0-15.
    EXPECT_EQ(WriteEntry(&logic, false, bffNoStreamHeader).toHex(' ').toStdString(),
              Hex("00000000 00000000 00000013"
                  "00000001 00000000 00000007"
                  "0001 47 1D401234")
                  .toHex(' ')
                  .toStdString());

    THWSignal signal(nullptr);
    signal.SetPropUInt32(QStringLiteral("Range"), 8);
    signal.SetPropUInt32(QStringLiteral("IOFlag"), 1);
    signal.SetPropUInt32(QStringLiteral("Type"), 3);
    // The channel adds 8 bytes of values behind a 12-byte header, 0x14 in all. Its own header
    // makes that 0x20 for the list, and the signal's 16 bytes of values plus the list's 44 give
    // 0x3C.
    AddChannel(signal, 2, 2);
    // The stored channel header begins with this ID, so it is fixed here to make the bytes
    // predictable.
    signal.Channels().At(0)->AsBlockObject()->SetID(1, sidNormal);
    // The signal word: type 3 in bits 16-21, output (bit 15), range 8; then
    // "&Channels" (ID 2) with the channel, whose own values follow.
    EXPECT_EQ(WriteEntry(&signal, false, bffNoStreamHeader).toHex(' ').toStdString(),
              Hex("00000000 00000000 0000003C"
                  "00000001 00000000 00000004"
                  "00038008"
                  "00000002 00000000 00000020"
                  "00000001 00000000 00000014"
                  "00000001 00000000 00000008"
                  "00000002 00000002")
                  .toHex(' ')
                  .toStdString());
}
