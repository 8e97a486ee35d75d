// Patch, property, resource and static-routing entries: labels, the property's
// location word, the function-block mask, resource hashes and the stored form.
#include "../../QuorData/HexBytes.h"
#include "HWTestObjects.h"

#include "HWInfoDB.h"
#include "HWInfoDefs.h"
#include "HWPatch.h"
#include "HWProperty.h"
#include "HWResource.h"
#include "HWRouting.h"

#include "BlockFilterBinary32.h"
#include "BlockFilterXML.h"
#include "QuorClassBroker.h"
#include "QuorMemoryStream.h"

#include <memory>

using namespace hwtest;

namespace {

// Adds nothing to the shared base and gives these tests their own suite name. The mask test
// further down is a plain TEST because it calls a static function and needs no database.
class HWEntries : public THWDBTest
{
};

// One stored form of an entry. The same pair goes to the writer and to the reader, since bytes
// written in one form are read back in that form.
struct TFormat
{
    bool xml;
    quint16 flags;
};
// Binary and XML, each with and without bffValuesOnly, so a loop over this table covers all four
// combinations.
const TFormat Formats[] = {{false, 0}, {true, 0}, {false, bffValuesOnly}, {true, bffValuesOnly}};

} // namespace

TEST_F(HWEntries, ClassRegistryCreatesEachEntryByItsPinnedID)
{
    // The IDs are spelled out as literals and paired with the constants of the classes, so an edit
    // to a ClassID shows up as a mismatch instead of changing both sides.
    ExpectPinnedEntries({
        {"{23E43622-F275-4119-BC58-739263EA1357}", THWPatch::ClassID},
        {"{8D28B8A0-6183-49F1-BEEF-DAF566964C01}", THWProperty::ClassID},
        {"{B129C0CE-57D3-4B7A-A053-FBAD1B5F29F7}", THWResource::ClassID},
        {"{EC70C34D-DE9E-4DF7-96A8-DE3402C3DF85}", THWRouting::ClassID},
    });
}

TEST_F(HWEntries, LabelsNameTheEntry)
{
    THWPatch patch(nullptr);
    // Revisions are shown as eight upper-case hex digits with leading zeros: 0x100 becomes
    // 00000100 and 0x1ABCDEF becomes 01ABCDEF.
    patch.SetPropUInt32(QStringLiteral("FromRev"), 0x100);
    patch.SetPropUInt32(QStringLiteral("ToRev"), 0x1ABCDEF);
    EXPECT_EQ(patch.GetLabel(), QStringLiteral("Patch from 00000100 - 01ABCDEF"));

    THWProperty property(nullptr);
    EXPECT_EQ(property.GetLabel(), QString());
    property.SetPropText(QStringLiteral("PropText"), QStringLiteral("Fader start"));
    EXPECT_EQ(property.GetLabel(), QStringLiteral("Fader start"));

    THWResource resource(nullptr);
    EXPECT_EQ(resource.GetLabel(), QString());
    resource.SetPropText(QStringLiteral("Name"), QStringLiteral("RESOURCE.MAX_DEVICE_CONFIG_SIZE"));
    EXPECT_EQ(resource.GetLabel(), QStringLiteral("RESOURCE.MAX_DEVICE_CONFIG_SIZE"));

    THWRouting routing(nullptr);
    // No property is set here: the routing label is a fixed text, unlike the property and resource
    // labels, which are empty until their text is set.
    EXPECT_EQ(routing.GetLabel(), QStringLiteral("Static routing info"));
}

TEST_F(HWEntries, PropertyBitFieldsShareTheLocationWord)
{
    THWProperty property(nullptr);
    EXPECT_EQ(property.GetLocationWord(), 0u);
    // The word is 0, so its size field is 0 too, and that reads as the full 32 bits. Five bits
    // reach only 31, so 32 could not be stored as itself.
    EXPECT_EQ(property.GetBitSize(), 32u);
    struct
    {
        const char* name;
        quint32 value;
        // Each field is filled with 31, so the expected word is the field's own mask: DWIndex is
        // bits 0 to 4, BitOfs 10 to 14, BitSize 15 to 19, Type 21 to 25 and DWCount 27 to 31.
        quint32 word;
    } rows[] = {
        {"DWIndex", 31, 0x0000001F}, {"BitOfs", 31, 0x00007C00},  {"BitSize", 31, 0x000F8000},
        {"Type", 31, 0x03E00000},    {"DWCount", 31, 0xF8000000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh property for each row, so that the word holds the bits of this one field and
        // nothing from the rows before.
        THWProperty one(nullptr);
        one.SetPropUInt32(QString::fromLatin1(row.name), row.value);
        EXPECT_EQ(one.GetLocationWord(), row.word);
        EXPECT_EQ(one.GetPropUInt32(QString::fromLatin1(row.name)), row.value);
    }
    property.SetPropUInt32(QStringLiteral("BitSize"), 12);
    EXPECT_EQ(property.GetBitSize(), 12u);
    // A value wider than its five bits does not spill into its neighbours.
    property.SetPropUInt32(QStringLiteral("DWIndex"), 33);
    // The low five bits are masked off because the test does not fix what DWIndex keeps of 33. The
    // rest must still be the size alone, 12 << 15 = 0x60000.
    EXPECT_EQ(property.GetLocationWord() & ~0x1Fu, 12u << 15);
}

TEST(HWPropertyMask, FunctionBlockMaskOfBlockNumbers)
{
    struct
    {
        // Block n sets bit n modulo 32: 0 and 3 give 1 + 8 = 9, 33 wraps to bit 1, and -1 lands on
        // bit 31. Bits are combined by OR, so the double 1 in {1, 1, 2} still gives 2 + 4 = 6. An
        // empty list gives the mask of block 0.
        QList<qint32> blocks;
        quint32 mask;
    } rows[] = {
        {{0, 3}, 9}, {{33}, 2}, {{}, 1}, {{31}, 0x80000000u}, {{-1}, 0x80000000u}, {{1, 1, 2}, 6},
    };
    for (const auto& row : rows)
        EXPECT_EQ(THWProperty::FctBitsOf(row.blocks), row.mask);
}

TEST_F(HWEntries, ResourceHashIsTheNameIDAndIsKept)
{
    THWResource a(nullptr);
    THWResource b(nullptr);
    // The two spellings differ in case and in the leading $$, and neither may influence the hash.
    a.SetPropText(QStringLiteral("Name"), QStringLiteral("$$resource.dain"));
    b.SetPropText(QStringLiteral("Name"), QStringLiteral("RESOURCE.DAin"));
    EXPECT_EQ(a.GetHash(), b.GetHash());
    EXPECT_EQ(quint32(a.GetHash()), HWStrToID(QStringLiteral("RESOURCE.DAIN")));
    // The text found for the hash is the upper-case name without the $$, not the spelling that was
    // set.
    EXPECT_EQ(db->GetHashText(quint32(a.GetHash())), QStringLiteral("RESOURCE.DAIN"));
    // Renaming keeps the first hash.
    a.SetPropText(QStringLiteral("Name"), QStringLiteral("OTHER"));
    // GetHash already ran under the first name, and that result is what has to survive. A rename
    // before the first call is not covered here.
    EXPECT_EQ(quint32(a.GetHash()), HWStrToID(QStringLiteral("RESOURCE.DAIN")));
}

TEST_F(HWEntries, WrittenResourcesCarryTheirHashAndReadOnesKeepIt)
{
    for (const TFormat& format : Formats) {
        SCOPED_TRACE(testing::Message() << format.xml << " " << format.flags);
        // Built anew for each format, because writing leaves a hash in the object and the check
        // for 0 below would fail on the second pass.
        THWResource source(nullptr);
        source.SetPropText(QStringLiteral("Name"), QStringLiteral("RESOURCE.DSP"));
        // The marker for an unset value has to come back as it was, like an ordinary number.
        source.SetPropInt32(QStringLiteral("Value"), HWNotSet);
        source.SetPropText(QStringLiteral("Units"), QStringLiteral("ch"));
        source.SetPropText(QStringLiteral("Condition"), QString(3000, QLatin1Char('x')));
        source.SetPropText(QStringLiteral("Description"), QStringLiteral("DSP power"));
        // Reading the property does not compute the hash. It stays 0 until the entry is written,
        // and writing stores it in the source object as well as in the bytes.
        EXPECT_EQ(source.GetPropInt32(QStringLiteral("Hash")), 0);
        const QByteArray bytes = WriteEntry(&source, format.xml, format.flags);
        EXPECT_EQ(quint32(source.GetPropInt32(QStringLiteral("Hash"))),
                  HWStrToID(QStringLiteral("RESOURCE.DSP")));

        THWResource copy(nullptr);
        ReadEntry(&copy, bytes, format.xml, format.flags);
        EXPECT_EQ(copy.GetLabel(), QStringLiteral("RESOURCE.DSP"));
        EXPECT_EQ(copy.GetPropInt32(QStringLiteral("Value")), HWNotSet);
        EXPECT_EQ(copy.GetPropertyText(QStringLiteral("Units"), nullptr, QString()), QStringLiteral("ch"));
        EXPECT_EQ(copy.GetPropertyText(QStringLiteral("Condition"), nullptr, QString()).size(), 3000);
        EXPECT_EQ(copy.GetPropertyText(QStringLiteral("Description"), nullptr, QString()),
                  QStringLiteral("DSP power"));
        // The stored hash is taken as it is, even where it is not the name's.
        THWResource forged(nullptr);
        // The hash is set before the first write, so writing finds a value other than 0 and must
        // not replace it with the one derived from the name.
        forged.SetPropText(QStringLiteral("Name"), QStringLiteral("RESOURCE.DSP"));
        forged.SetPropInt32(QStringLiteral("Hash"), 77);
        THWResource kept(nullptr);
        ReadEntry(&kept, WriteEntry(&forged, format.xml, format.flags), format.xml, format.flags);
        EXPECT_EQ(kept.GetHash(), 77);
    }
}

TEST_F(HWEntries, PatchPropertyAndRoutingRoundTripInEachFormat)
{
    for (const TFormat& format : Formats) {
        SCOPED_TRACE(testing::Message() << format.xml << " " << format.flags);
        THWPatch patch(nullptr);
        const char* patchNames[] = {"Type",  "OldValue",  "NewValue", "FromRev",
                                    "ToRev", "PatchTime", "BufferID"};
        // Seven consecutive values, the last being 0x80000000, so the run crosses the sign bit. As
        // all differ, two swapped fields would be noticed.
        quint32 v = 0x7FFFFFFA;
        for (const char* name : patchNames)
            patch.SetPropUInt32(QString::fromLatin1(name), v++);
        THWPatch patchCopy(nullptr);
        ReadEntry(&patchCopy, WriteEntry(&patch, format.xml, format.flags), format.xml, format.flags);
        // The counter starts over and the names run in the same order, which is what pairs each
        // name with the value it was given.
        v = 0x7FFFFFFA;
        for (const char* name : patchNames)
            EXPECT_EQ(patchCopy.GetPropUInt32(QString::fromLatin1(name)), v++) << name;

        THWProperty property(nullptr);
        property.SetPropUInt32(QStringLiteral("DWIndex"), 3);
        property.SetPropUInt32(QStringLiteral("BitOfs"), 8);
        property.SetPropUInt32(QStringLiteral("BitSize"), 4);
        property.SetPropUInt32(QStringLiteral("Type"), 2);
        property.SetPropUInt32(QStringLiteral("DWCount"), 1);
        property.SetPropUInt32(QStringLiteral("PropDefault"), 0xFFFFFFFF);
        property.SetPropText(QStringLiteral("DataSource"), QStringLiteral("CFG"));
        property.SetPropText(QStringLiteral("PropText"), QStringLiteral("Mic gain"));
        property.SetPropText(QStringLiteral("GroupName"), QStringLiteral("IN"));
        property.SetPropText(QStringLiteral("GroupText"), QStringLiteral("Inputs"));
        property.SetPropUInt32(QStringLiteral("FctBits"), 9);
        property.SetPropText(QStringLiteral("LinkCaName"), QStringLiteral("CA_GAIN"));
        THWProperty propertyCopy(nullptr);
        ReadEntry(&propertyCopy, WriteEntry(&property, format.xml, format.flags), format.xml, format.flags);
        // One comparison covers five fields: 3, 8 << 10, 4 << 15, 2 << 21 and 1 << 27 make up
        // 0x08422003.
        EXPECT_EQ(propertyCopy.GetLocationWord(), property.GetLocationWord());
        EXPECT_EQ(propertyCopy.GetPropUInt32(QStringLiteral("PropDefault")), 0xFFFFFFFFu);
        EXPECT_EQ(propertyCopy.GetPropUInt32(QStringLiteral("FctBits")), 9u);
        for (const char* name : {"DataSource", "PropText", "GroupName", "GroupText", "LinkCaName"})
            EXPECT_EQ(propertyCopy.GetPropertyText(QString::fromLatin1(name), nullptr, QString()),
                      property.GetPropertyText(QString::fromLatin1(name), nullptr, QString()))
                << name;

        THWRouting routing(nullptr);
        routing.SetPropUInt32(QStringLiteral("Offset"), 64);
        routing.SetPropUInt32(QStringLiteral("Count"), 16);
        THWRouting routingCopy(nullptr);
        ReadEntry(&routingCopy, WriteEntry(&routing, format.xml, format.flags), format.xml, format.flags);
        EXPECT_EQ(routingCopy.GetPropUInt32(QStringLiteral("Offset")), 64u);
        EXPECT_EQ(routingCopy.GetPropUInt32(QStringLiteral("Count")), 16u);
    }
}

TEST_F(HWEntries, BinaryBytesOfARoutingEntryArePinned)
{
    THWRouting routing(nullptr);
    routing.SetPropUInt32(QStringLiteral("Offset"), 0x40);
    routing.SetPropUInt32(QStringLiteral("Count"), 0x10);
    // Written by hand: block header (big-endian ID, options, content size),
    // then the one "Values" sub-block with Offset and Count.
    const QByteArray expected = Hex("00000000 00000000 00000014"
                                    "00000001 00000000 00000008"
                                    "00000040 00000010");
    // Without the stream header the bytes start at the block header. The content size 0x14 is 20:
    // 12 bytes of sub-block header and two values of 4 bytes. Both sides are compared as hex text
    // so that a failure prints readable bytes.
    EXPECT_EQ(WriteEntry(&routing, false, bffNoStreamHeader).toHex(' ').toStdString(),
              expected.toHex(' ').toStdString());
}
