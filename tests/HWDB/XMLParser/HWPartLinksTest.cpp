// Channels read into a signal from their XML elements, and a part's
// interfaces, views and insert-connect exclusion.
#include "HWTestObjects.h"

#include "HWChannel.h"
#include "HWFctBlock.h"
#include "HWInfoRoot.h"
#include "HWInterface.h"
#include "HWPartInfo.h"
#include "HWPartMode.h"
#include "HWPartView.h"
#include "HWSignal.h"
#include "IHWPartView.h"

#include <QDomDocument>

#include <memory>

using namespace hwtest;

namespace {

// Fixture for tests that build signals, parts and a root in code and compare their answers with
// expected values. The channel tests feed XML text through ReadChannels and then check the signal
// or the returned channels, the latter by property name through Value. The part tests use neither
// helper: they insert objects into the part's containers and set the IDs that look-ups and block
// masks go by.
class HWPartLinks : public THWDBTest
{
protected:
    // The <CHANNEL> children of a <SIGNAL> text, read in order into the signal.
    static std::vector<IHWInfo*> ReadChannels(THWSignal& signal, const char* xml)
    {
        // Text that does not parse is reported here but does not stop the helper: the document
        // then has no root element, the loop finds nothing and the vector comes back empty.
        QDomDocument document;
        EXPECT_TRUE(document.setContent(QString::fromLatin1(xml)));
        std::vector<IHWInfo*> channels;
        // Child elements are not filtered by tag name, so the text passed in should hold nothing
        // but channels.
        for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull();
             e = e.nextSiblingElement())
            channels.push_back(signal.ReadChannel(e));
        return channels;
    }
    static qint32 Value(IHWInfo* object, const char* name)
    {
        // The value is read as a signed 32-bit number, so a caller that expects a negative value
        // from a narrower field has to cast it down first.
        return object->GetPropertyManager()->GetPropInt32(QString::fromLatin1(name));
    }
};

} // namespace

TEST_F(HWPartLinks, ChannelsTakeTheirAttributesDefaultsAndTheSignalsDirection)
{
    THWSignal signal(nullptr);
    // Neither element below names a direction; the 1 expected for IOFlag on both channels comes
    // from the signal, so it is set before reading.
    signal.SetPropUInt32(QStringLiteral("IOFlag"), 1);
    // The first element gives only a name and an offset and so shows the defaults, the second sets
    // many more attributes and writes some names in lower case, and the third is empty yet must
    // still become a channel.
    const std::vector<IHWInfo*> channels =
        ReadChannels(signal, "<SIGNAL><CHANNEL Name='Left' Offset='0'/>"
                             "<CHANNEL name='Right' offset='1' Type='5' Assoc='300' Range='1' Headroom='-3'"
                             " MaxLevel='24' chgroup='2' Format='1' Options='Dither:2,AES:1'/>"
                             "<CHANNEL/></SIGNAL>");
    // The checks below index the vector and dereference its entries, so a wrong count or a null
    // channel ends the test here.
    ASSERT_EQ(channels.size(), 3u);
    for (IHWInfo* channel : channels)
        ASSERT_TRUE(channel);
    EXPECT_EQ(signal.Channels().Size(), 3u);
    struct
    {
        // This is the property name, which can differ from the attribute: Type is read back as
        // IOType, and the one Options text is split into Dither and AES.
        const char* name;
        qint32 left;
        qint32 right;
    } rows[] = {
        {"IOFlag", 1, 1},
        {"Offset", 0, 1},
        {"IOType", 0, 5},
        {"Assoc", 0, 300},
        {"Range", 2, 1},
        // A missing format is the not-set marker, of which the 2-bit field keeps the low bits.
        {"MaxLevel", 18, 24},
        {"ChGroup", 0, 2},
        {"Format", 2, 1},
        {"Dither", 0, 2},
        {"AES", 0, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Value(channels[0], row.name), row.left);
        EXPECT_EQ(Value(channels[1], row.name), row.right);
    }
    // Headroom is a signed byte.
    EXPECT_EQ(qint8(Value(channels[0], "Headroom")), -9);
    // The cast keeps the low eight bits, so the check holds whether the property yields 253 or -3.
    EXPECT_EQ(qint8(Value(channels[1], "Headroom")), -3);
    EXPECT_EQ(channels[0]->GetLabel(), QStringLiteral("Left"));
    EXPECT_EQ(channels[1]->GetLabel(), QStringLiteral("Right"));
    // Numbered 1, 2, 3 in reading order.
    for (quint32 i = 0; i < 3; ++i)
        EXPECT_EQ(channels[i]->AsBlockObject()->GetID(), i + 1);
}

TEST_F(HWPartLinks, TheLastChannelReadSetsTheSignalsRange)
{
    // A changed range is the end of the last channel, not the furthest end: offsets 0 then 2 give
    // 2 + 2 = 4 with the default range of 2, while 2 then 0 give 0 + 2 = 2. With these ranges an
    // odd offset counts from the even position below it, so offset 3 with range 2 gives 2 + 2 = 4
    // and offset 5 with range 4 gives 4 + 4 = 8.
    struct
    {
        const char* channels;
        quint32 staticRange;
        quint32 range;
    } rows[] = {
        {"<CHANNEL Offset='0'/><CHANNEL Offset='2'/>", 0, 4},
        {"<CHANNEL Offset='2'/><CHANNEL Offset='0'/>", 0, 2},
        {"<CHANNEL Offset='3' Range='2'/>", 0, 4},
        {"<CHANNEL Offset='5' Range='4'/>", 0, 8},
        {"<CHANNEL Offset='6' Range='0'/>", 0, 16},
        {"<CHANNEL Offset='0'/><CHANNEL Offset='40'/>", 1, 16},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.channels);
        THWSignal signal(nullptr);
        // The preset 16 is above the computed ends, so a row also shows that reading can lower the
        // range. It stays where the channel's range is 0 or StaticRange is 1; even offset 40 does
        // not raise it then.
        signal.SetPropUInt32(QStringLiteral("Range"), 16);
        signal.SetPropUInt32(QStringLiteral("StaticRange"), row.staticRange);
        // The joined string is a temporary that lives until the call returns, which is long enough
        // for the pointer from c_str().
        ReadChannels(signal, (std::string("<SIGNAL>") + row.channels + "</SIGNAL>").c_str());
        EXPECT_EQ(signal.GetPropUInt32(QStringLiteral("Range")), row.range);
    }
    // A channel at offset 5 of range 1 covers 4 (its even position), not 5.
    THWSignal signal(nullptr);
    ReadChannels(signal, "<SIGNAL><CHANNEL Offset='5' Range='1'/></SIGNAL>");
    // The range reaches 6, one past the written offset 5, although the covered position is 4.
    EXPECT_EQ(signal.GetPropUInt32(QStringLiteral("Range")), 6u);
    EXPECT_TRUE(signal.HasChannelAt(4));
    EXPECT_FALSE(signal.HasChannelAt(5));
}

TEST_F(HWPartLinks, InterfacesAndViewsOfAPart)
{
    THWPartInfo part(nullptr);
    // This block is given no ID and answers to bit 0 of the masks below; the next one, with ID 1,
    // answers to bit 1.
    THWFctBlock* base = dynamic_cast<THWFctBlock*>(part.FctBlocks().InsertNew(BO_END_POS));
    THWFctBlock* extra = dynamic_cast<THWFctBlock*>(part.FctBlocks().InsertNew(BO_END_POS));
    extra->SetID(1, sidNormal);
    auto* first = dynamic_cast<THWInterface*>(base->Interfaces().InsertNew(BO_END_POS));
    first->SetID(3, sidNormal);
    // It has the same ID as the interface in the first block, so mask 0x3 finds the other one and
    // only a mask without bit 0 reaches this one.
    auto* shadowed = dynamic_cast<THWInterface*>(extra->Interfaces().InsertNew(BO_END_POS));
    shadowed->SetID(3, sidNormal);
    auto* second = dynamic_cast<THWInterface*>(extra->Interfaces().InsertNew(BO_END_POS));
    second->SetID(4, sidNormal);
    auto* view = dynamic_cast<THWPartView*>(part.Views().InsertNew(BO_END_POS));
    ASSERT_TRUE(first && shadowed && second && view);
    view->SetID(2, sidNormal);

    EXPECT_EQ(part.GetInterface(3, 0x3), static_cast<IHWInterface*>(first));
    EXPECT_EQ(part.GetInterface(3, 0x2), static_cast<IHWInterface*>(shadowed));
    EXPECT_EQ(part.GetInterface(4, 0x3), static_cast<IHWInterface*>(second));
    // Interface 4 exists, but only in the block of bit 1, so mask 0x1 does not find it.
    EXPECT_EQ(part.GetInterface(4, 0x1), nullptr);
    EXPECT_EQ(part.GetInterface(5, 0xFFFFFFFF), nullptr);
    // Views are looked up by ID alone, without a block mask.
    EXPECT_EQ(part.GetView(2), static_cast<IHWPartView*>(view));
    EXPECT_EQ(part.GetView(3), nullptr);
}

TEST_F(HWPartLinks, InsertConnectIsExcludedByTheDefaultModesInterfaceTypes)
{
    // The part is inserted under a root because the excluded interface types are listed in the
    // root's relations.
    auto root = std::make_unique<THWInfoRoot>(nullptr);
    auto* part = dynamic_cast<THWPartInfo*>(root->Parts().InsertNew(BO_END_POS));
    THWFctBlock* base = dynamic_cast<THWFctBlock*>(part->FctBlocks().InsertNew(BO_END_POS));
    THWFctBlock* optional = dynamic_cast<THWFctBlock*>(part->FctBlocks().InsertNew(BO_END_POS));
    optional->SetID(1, sidNormal);
    auto* aes = dynamic_cast<THWInterface*>(base->Interfaces().InsertNew(BO_END_POS));
    aes->SetID(1, sidNormal);
    aes->SetPropText(QStringLiteral("IFType"), QStringLiteral("AES"));
    auto* madi = dynamic_cast<THWInterface*>(optional->Interfaces().InsertNew(BO_END_POS));
    madi->SetID(2, sidNormal);
    madi->SetPropText(QStringLiteral("IFType"), QStringLiteral("MADI"));

    EXPECT_FALSE(part->IsInsertConnectExcluded());
    // The listed type is in lower case while the interface says MADI, so the final check also
    // shows that letter case is ignored. The AES interface is not listed and must not cause an
    // exclusion.
    root->Relations().AddKeyValue(QStringLiteral("NO_INSERTCONNECT_INTFTYPES"), QStringLiteral("madi"));
    // The MADI interface lies in a block the default mode leaves out.
    EXPECT_FALSE(part->IsInsertConnectExcluded());
    // Bits 0 and 1 make both blocks active, which brings in the MADI interface. The same part
    // answered false just before, so the answer has to follow the mode and not be kept from an
    // earlier call.
    part->FindPartMode(0)->SetPropUInt32(QStringLiteral("ActiveFctBlockBits"), 0x3);
    EXPECT_TRUE(part->IsInsertConnectExcluded());
}
