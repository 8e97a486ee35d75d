// Part definitions, function blocks, modes and sub-part combinations: the
// defaults, the mask queries, block consts and change messages, and the
// stored form with its container IDs and block names.
#include "../../QuorData/HexBytes.h"
#include "HWStreamFormats.h"
#include "HWTestObjects.h"

#include "HWChangeMessage.h"
#include "HWDefine.h"
#include "HWFctBlock.h"
#include "HWInfoDefs.h"
#include "HWInfoRoot.h"
#include "HWPartCombi.h"
#include "HWPartInfo.h"
#include "HWPartMode.h"
#include "HWProperty.h"
#include "HWRelation.h"
#include "HWResource.h"
#include "HWRouting.h"

#include "ListObject.h"
#include "QuorClassBroker.h"

#include <memory>

using namespace hwtest;

namespace {

// Gives each test a fresh data set root. Parts from NewPart live in that root and can reach it,
// while tests that need no data set make bare objects without a parent.
class HWPartInfo : public THWDBTest
{
protected:
    void SetUp() override
    {
        THWDBTest::SetUp();
        // The root is made after the base class has finished its set-up and is released before the
        // base class tears down, in mirrored order.
        rootObject = std::make_unique<THWInfoRoot>(nullptr);
    }
    // The data core checks at its end that every object is gone.
    void TearDown() override
    {
        // Leaving this to the member's destructor would be too late, because the fixture is
        // destroyed after TearDown has run.
        rootObject.reset();
        THWDBTest::TearDown();
    }

    // A part made the way a data set's container makes one.
    THWPartInfo* NewPart() { return dynamic_cast<THWPartInfo*>(root().Parts().InsertNew(BO_END_POS)); }

    // The ID is set after the insertion and selects the block's bit in the masks used by the
    // tests: block 2 belongs to mask 0x4. The returned pointer is for use in the test and must not
    // be deleted there.
    static THWFctBlock* AddBlock(THWPartInfo& part, quint32 id, const QString& name = QString())
    {
        auto* block = dynamic_cast<THWFctBlock*>(part.FctBlocks().InsertNew(BO_END_POS));
        block->SetID(id, sidNormal);
        block->SetName(name);
        return block;
    }

    static THWPartMode* AddMode(THWPartInfo& part, quint32 id, quint32 active, quint32 filter = 0xFFFFFFFF)
    {
        // An existing mode with this ID is changed instead of getting a twin. Tests rely on that
        // to alter the mode 0 that NewPart brings along, or to reuse one mode with a new mask in
        // each row.
        THWPartMode* mode = part.FindPartMode(id);
        if (!mode) {
            mode = dynamic_cast<THWPartMode*>(part.PartModes().InsertNew(BO_END_POS));
            mode->SetID(id, sidNormal);
        }
        mode->SetPropUInt32(QStringLiteral("ActiveFctBlockBits"), active);
        mode->SetPropUInt32(QStringLiteral("BitFilter"), filter);
        return mode;
    }

    static THWResource* AddConst(THWFctBlock& block, const QString& name, qint32 value)
    {
        auto* constant = dynamic_cast<THWResource*>(block.Consts().InsertNew(BO_END_POS));
        // The size is read after the insertion, so the constants of a block are numbered 1, 2, 3
        // in the order they were added.
        constant->SetID(block.Consts().Size(), sidNormal);
        constant->SetPropText(QStringLiteral("Name"), name);
        constant->SetPropInt32(QStringLiteral("Value"), value);
        return constant;
    }

    static THWChangeMessage* AddMessage(THWFctBlock& block, quint32 version, quint32 action,
                                        const QString& text, quint32 severity = 0)
    {
        auto* message = dynamic_cast<THWChangeMessage*>(block.Messages().InsertNew(BO_END_POS));
        // A message's ID is its version; the range query and the stored order both work on it.
        message->SetID(version, sidNormal);
        message->SetPropUInt32(QStringLiteral("Action"), action);
        message->SetPropText(QStringLiteral("Message"), text);
        message->SetPropUInt32(QStringLiteral("Severity"), severity);
        return message;
    }

    std::unique_ptr<THWInfoRoot> rootObject;
    THWInfoRoot& root() { return *rootObject; }
};

} // namespace

TEST_F(HWPartInfo, ClassRegistryCreatesEachClassByItsPinnedID)
{
    // The IDs are written out as text, so a changed ClassID constant is noticed here and not first
    // when stored data no longer finds its class.
    ExpectPinnedEntries({
        {"{246F2689-6AA2-45B8-A351-DCC4A54B02A9}", THWPartInfo::ClassID},
        {"{8A1D3F3E-40B2-431F-80DA-47D9035921C2}", THWFctBlock::ClassID},
        {"{EC424E44-1800-4C54-9D52-56B9B9352E03}", THWPartMode::ClassID},
        {"{9F4480DD-3655-4EDF-8F35-20BAAC948752}", THWPartCombi::ClassID},
    });
}

TEST_F(HWPartInfo, NewPartOfADataSetHasItsDefaultsAndOneDefaultMode)
{
    THWPartInfo* part = NewPart();
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetStripCount(), 1u);
    EXPECT_EQ(part->GetStripWidth(), 400u);
    EXPECT_EQ(part->GetTypeID(), 0);
    EXPECT_EQ(part->GetDefaultMode(), 0);
    EXPECT_EQ(part->GetDefaultFctBlockBits(), 1u);
    // The mode comes from making the part in a container. A part built directly has none until
    // EnsureDefaultMode is called, which the tests with bare parts do where they need it.
    ASSERT_EQ(part->PartModes().Size(), 1u);
    auto* mode = dynamic_cast<THWPartMode*>(part->PartModes().At(0));
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->GetID(), 0u);
    EXPECT_EQ(mode->GetLabel(), QStringLiteral("(default)"));
    // Bit 0 stands for block 0, so the default mode activates just that block, and the full filter
    // makes every bit of a mask count. GetDefaultFctBlockBits above answers the same 1.
    EXPECT_EQ(mode->GetActiveFctBlockBits(), 1u);
    EXPECT_EQ(mode->GetBitFilter(), 0xFFFFFFFFu);
    // A second call finds the mode instead of adding one.
    EXPECT_EQ(part->EnsureDefaultMode(), mode);
    EXPECT_EQ(part->PartModes().Size(), 1u);
    // A bare part answers as a unit without ports.
    IUnitPortManager* unit = part->GetUnitPortManager();
    EXPECT_EQ(unit->GetInterfaceText(1), QString());
    EXPECT_FALSE(unit->HasGaps());
    EXPECT_EQ(unit->GetConnectedPortManager(1), nullptr);
    // The unit manager reports the part itself as its block object, not some separate one.
    EXPECT_EQ(unit->GetBlockObject(), static_cast<IBlockObject*>(part));

    // A mode made directly has the same defaults.
    THWPartMode fresh(nullptr);
    EXPECT_EQ(fresh.GetActiveFctBlockBits(), 1u);
    EXPECT_EQ(fresh.GetBitFilter(), 0xFFFFFFFFu);
}

TEST_F(HWPartInfo, LabelsFallBackToTheNameAndCountsScaleByStrips)
{
    THWPartInfo part(nullptr);
    part.SetName(QStringLiteral("Fader module"));
    EXPECT_EQ(part.GetLabel(), QStringLiteral("Fader module"));
    // With no default or wizard label set, both fall back to the name.
    EXPECT_EQ(part.GetDefaultLabel(), QStringLiteral("Fader module"));
    EXPECT_EQ(part.GetWizardLabel(), QStringLiteral("Fader module"));
    // Setting the default label also gives a still empty wizard label this text.
    part.SetDefaultLabel(QStringLiteral("FM8"));
    EXPECT_EQ(part.GetDefaultLabel(), QStringLiteral("FM8"));
    EXPECT_EQ(part.GetWizardLabel(), QStringLiteral("FM8"));
    // Cleared by hand, the wizard label falls back to the name and not to "FM8", although that is
    // still the default label. The two labels are therefore linked when the default is set, not
    // when the wizard label is read.
    part.SetWizardLabel(QString());
    EXPECT_EQ(part.GetWizardLabel(), QStringLiteral("Fader module"));
    // A wizard label of its own is not replaced by a later default label.
    part.SetWizardLabel(QStringLiteral("Faders"));
    part.SetDefaultLabel(QStringLiteral("FM9"));
    EXPECT_EQ(part.GetWizardLabel(), QStringLiteral("Faders"));

    // The counts are given per strip, in the order keys, displays, encoders. They are multiplied
    // when read: with 8 strips, 3, 2 and 1 become 24, 16 and 8, while the meta count stays 3. The
    // strip count may thus be set after them.
    part.SetMetaCounts(3, 2, 1);
    part.SetStripCount(8);
    EXPECT_EQ(part.GetKeyCount(), 24u);
    EXPECT_EQ(part.GetDisplayCount(), 16u);
    EXPECT_EQ(part.GetEncoderCount(), 8u);
    EXPECT_EQ(part.GetMetaKeyCount(), 3u);
}

TEST_F(HWPartInfo, FunctionBlockBitsAndModesByMask)
{
    // A block's bit is its ID modulo 32: block 33 gives bit 1, so 2, and block 63 gives bit 31.
    // Blocks 63 and 4 together make 0x80000010, whatever order they were added in.
    struct
    {
        std::vector<quint32> blocks;
        quint32 bits;
    } rows[] = {
        {{}, 0}, {{0}, 1}, {{33}, 2}, {{0, 31}, 0x80000001u}, {{63, 4}, 0x80000010u},
    };
    for (const auto& row : rows) {
        THWPartInfo part(nullptr);
        for (quint32 id : row.blocks)
            AddBlock(part, id);
        EXPECT_EQ(part.GetFctBlockBits(), row.bits);
    }

    THWPartInfo part(nullptr);
    // This part is built directly, so mode 0 has to be asked for before the table below can look
    // it up.
    part.EnsureDefaultMode();
    THWPartMode* stereo = AddMode(part, 1, 0x5);
    // Active bits 0 and 1 lie outside this mode's filter, which leaves bit 31 as the one that
    // counts.
    THWPartMode* filtered = AddMode(part, 2, 0x80000003u, 0x80000000u);
    // A mode matches when the mask and its active bits agree within its filter. 0x80000000 finds
    // the filtered mode although bits 0 and 1 are missing. 0x105 has one bit more than stereo's 5
    // under a full filter and lacks bit 31, so nothing matches; an empty mask finds nothing
    // either.
    struct
    {
        quint32 mask;
        IHWPartMode* mode;
    } modes[] = {
        {1, part.FindPartMode(0)}, {5, stereo},  {0x80000000u, filtered}, {0xFFFFFFFFu, filtered},
        {0x5 | 0x100, nullptr},    {0, nullptr},
    };
    for (const auto& row : modes) {
        SCOPED_TRACE(row.mask);
        EXPECT_EQ(part.FindModeByFctBlockBits(row.mask), row.mode);
    }

    part.SetDefaultMode(1);
    EXPECT_EQ(part.GetDefaultFctBlockBits(), 5u);
    // Mode 9 does not exist. The answer falls back to 1, the mask of block 0, instead of 0 or the
    // bits of the earlier default.
    part.SetDefaultMode(9);
    EXPECT_EQ(part.GetDefaultFctBlockBits(), 1u);
}

// The count of words only grows, to index + count when that is more than before: index 3 with 1
// word gives 4, and index 1 afterwards leaves it at 4. A refused request changes nothing.
TEST_F(HWPartInfo, PropertyWordsPastTheLimitAreRefused)
{
    // The steps run on one part, so each expected count builds on the rows before it. The two huge
    // indexes would wrap in 32 bits: 0xFFFFFFFF + 1 is 0 and 0xFFFFFFFE + 3 is 1, both of which
    // look small, so the limit check must not trust a wrapped sum. The last row shows that
    // refusals do not block later valid requests.
    struct
    {
        quint32 index;
        quint32 count;
        bool accepted;
        quint32 words;
    } steps[] = {
        {0, 1, true, 1},
        {3, 1, true, 4},
        {1, 1, true, 4},
        {15, 1, true, 16},
        {16, 1, false, 16},
        {17, 1, false, 16},
        {0xFFFFFFFF, 1, false, 16},
        {0xFFFFFFFE, 3, false, 16},
        {2, 1, true, 16},
    };
    THWPartInfo part(nullptr);
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.index << " " << step.count);
        EXPECT_EQ(part.ReserveDataWords(step.index, step.count), step.accepted);
        EXPECT_EQ(part.GetMaxDataDWords(), step.words);
    }
    // A stored count above the limit is brought back to it.
    THWPartInfo stored(nullptr);
    stored.SetMaxDataDWords(40);
    EXPECT_TRUE(stored.ReserveDataWords(0, 1));
    EXPECT_EQ(stored.GetMaxDataDWords(), 16u);
}

TEST_F(HWPartInfo, BlockConstsAreTheBlocksOwnAndMergedInBlockOrder)
{
    // The part is made inside the root because the test needs blocks that can reach the data set.
    THWPartInfo& part = *NewPart();
    THWFctBlock* base = AddBlock(part, 0, QStringLiteral("(default)"));
    THWFctBlock* second = AddBlock(part, 1);
    THWFctBlock* third = AddBlock(part, 2);
    AddConst(*base, QStringLiteral("RESOURCE.MAX_X"), 10);
    AddConst(*second, QStringLiteral("RESOURCE.MAX_X"), 20);
    AddConst(*second, QStringLiteral("RESOURCE.ONLY_B"), 21);
    // A constant that holds HWUndefined is still a constant, and the table below expects it to be
    // found.
    AddConst(*third, QStringLiteral("RESOURCE.UNDEF"), HWUndefined);
    AddConst(*third, QStringLiteral("RESOURCE.ONLY_B"), 31);
    auto* define = dynamic_cast<THWDefine*>(root().Defines().InsertNew(BO_END_POS));
    define->SetName(QStringLiteral("RESOURCE.FROM_SET"));
    define->SetValue(5);
    // The define's ID is derived from its name, so both must be given the same text.
    define->SetID(HWStrToID(QStringLiteral("RESOURCE.FROM_SET")), sidNormal);
    // This proves that the block can reach the data set and that the define is there. The empty
    // answer for the same name below then means that the block does not ask the set, not that it
    // has no way to it.
    ASSERT_EQ(base->GetDSRoot(), static_cast<IHWInfoRoot*>(&root()));
    EXPECT_EQ(root().GetConstByName(QStringLiteral("RESOURCE.FROM_SET")), TResourceValue(5, 4));

    // Exact names within one block; the data set is not asked.
    EXPECT_EQ(base->GetConstByName(QStringLiteral("RESOURCE.MAX_X")), TResourceValue(10, 4));
    // Within one block the case of the name matters. The part's merged lookup further down accepts
    // the same lower-case name.
    EXPECT_EQ(base->GetConstByName(QStringLiteral("resource.max_x")), TResourceValue());
    EXPECT_EQ(base->GetConstByName(QStringLiteral("RESOURCE.FROM_SET")), TResourceValue());
    EXPECT_EQ(base->FindConst(QStringLiteral("RESOURCE.MAX_X"))->GetPropInt32(QStringLiteral("Value")), 10);
    EXPECT_EQ(base->FindConst(QStringLiteral("RESOURCE.NONE")), nullptr);

    // Among the blocks in the mask, the lowest one holding the name wins: MAX_X gives 10 with mask
    // 0x7 but 20 with 0x6, where block 0 is left out. ONLY_B gives 31 with 0x5, as block 1 is not
    // active, and 21 with 0x7. A name that no active block has gives an empty TResourceValue,
    // which differs from a found constant whose value is HWUndefined.
    struct
    {
        const char* name;
        quint32 mask;
        TResourceValue value;
    } rows[] = {
        {"resource.max_x", 0x7, {10, 4}},  {"RESOURCE.MAX_X", 0x6, {20, 4}},
        {"RESOURCE.ONLY_B", 0x5, {31, 4}}, {"RESOURCE.ONLY_B", 0x7, {21, 4}},
        {"RESOURCE.ONLY_B", 0x1, {}},      {"RESOURCE.UNDEF", 0x4, {HWUndefined, 4}},
        {"RESOURCE.NONE", 0xFFFFFFFF, {}}, {"RESOURCE.MAX_X", 0x0, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.name << " " << row.mask);
        EXPECT_EQ(part.GetBlockConst(QString::fromLatin1(row.name), row.mask), row.value);
    }
    // GetConstant takes its mask from the default mode. Changing mode 0 from block 0 to blocks 1
    // and 2 moves the answer from 10 to 20.
    AddMode(part, 0, 0x6);
    EXPECT_EQ(part.GetConstant(QStringLiteral("RESOURCE.MAX_X")), 20);
    EXPECT_EQ(part.GetConstant(QStringLiteral("RESOURCE.NONE")), HWUndefined);
}

TEST_F(HWPartInfo, ChangeMessagesOfABlockByVersionRangeAndAction)
{
    THWFctBlock block(nullptr);
    // The versions are added out of order on purpose, so the query cannot rely on the order of
    // insertion.
    AddMessage(block, 9, 1, QStringLiteral("nine"), 2);
    AddMessage(block, 5, 1, QStringLiteral("five"));
    AddMessage(block, 6, 1, QStringLiteral("six"), 1);
    AddMessage(block, 7, 2, QStringLiteral("seven"));

    TObjectsList list;
    // The upper version is included and the lower one is not: from 9 down to 5, action 1 finds 9
    // and 6 but leaves out 5. Version 7 lies in the range but has another action.
    EXPECT_EQ(block.ListChangeMessages(9, 5, 1, &list), 2);
    ASSERT_EQ(list.Size(), 2u);
    // An item carries the version as its value, the text as its caption and the severity as its
    // data, with the newer version first.
    EXPECT_EQ(list[0].GetValue(), 9);
    EXPECT_EQ(list[0].GetCaption(), QStringLiteral("nine"));
    EXPECT_EQ(list[0].GetData(), 2u);
    EXPECT_EQ(list[1].GetValue(), 6);
    // Without a list the matches are just counted; here it is version 7 alone. In the next call
    // the range ends at 6, so 7 drops out.
    EXPECT_EQ(block.ListChangeMessages(9, 5, 2, nullptr), 1);
    EXPECT_EQ(block.ListChangeMessages(6, 5, 2, nullptr), 0);
    // The widest range takes in versions 9, 6 and 5, the three messages with action 1.
    EXPECT_EQ(block.ListChangeMessages(0xFFFFFFFF, 0, 1, nullptr), 3);
    EXPECT_EQ(block.GetMessageProvider(), static_cast<IHWDBMessageProvider*>(&block));
}

TEST_F(HWPartInfo, SubPartsAndComponentsAreFoundInTheirOwnContainer)
{
    THWFctBlock block(nullptr);
    // Sub-parts and components are the same class, told apart by their container. The different
    // IDs 2 and 3 make a lookup in the wrong container visible.
    auto* sub = dynamic_cast<THWPartCombi*>(block.SubParts().InsertNew(BO_END_POS));
    sub->SetID(2, sidNormal);
    sub->SetPropUInt32(QStringLiteral("TypeID"), 12);
    auto* component = dynamic_cast<THWPartCombi*>(block.Components().InsertNew(BO_END_POS));
    component->SetID(3, sidNormal);
    // The label shows the type first and the entry's own ID in brackets.
    EXPECT_EQ(sub->GetLabel(), QStringLiteral("SubPart 12 (ID=2)"));
    EXPECT_EQ(block.GetSubPart(2), sub);
    EXPECT_EQ(block.GetSubPart(3), nullptr);
    EXPECT_EQ(block.GetComponent(3), component);
    EXPECT_EQ(block.GetComponent(2), nullptr);
    EXPECT_EQ(block.GetContainer(19), &block.RelatedParts());
    EXPECT_EQ(block.GetContainer(18), &block.KeyValues());
    // The container IDs have gaps; one that is not assigned gives null.
    EXPECT_EQ(block.GetContainer(8), nullptr);
}

TEST_F(HWPartInfo, ModeDescriptionComesFromItsLowestActiveBlockWithOne)
{
    THWPartInfo* part = NewPart();
    part->SetPropText(QStringLiteral("Description"), QStringLiteral("Part text"));
    THWFctBlock* base = AddBlock(*part, 0);
    base->SetPropText(QStringLiteral("altdescription"), QStringLiteral("Base"));
    // This block gets no text on purpose, so the search has to pass over it.
    AddBlock(*part, 1);
    THWFctBlock* mono = AddBlock(*part, 2);
    mono->SetPropText(QStringLiteral("altdescription"), QStringLiteral("Mono"));
    THWFctBlock* dual = AddBlock(*part, 3);
    dual->SetPropText(QStringLiteral("altdescription"), QStringLiteral("Dual"));

    // With 0x6 block 1 is active but has no text, so block 2 answers; with 0x9 block 0 comes
    // before block 3. The failures differ: with 0x2 an existing block was asked and the caller's
    // text is emptied, while 0x30 names blocks 4 and 5, which do not exist, and the text is left
    // alone. The return value therefore decides, not the text.
    struct
    {
        quint32 active;
        bool found;
        const char* text;
    } rows[] = {
        {0x6, true, "Mono"}, {0xC, true, "Mono"},     {0x9, true, "Base"},
        {0x2, false, ""},    {0x30, false, "caller"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.active);
        // The same mode 4 gets a new mask in each row, since AddMode finds it again after the
        // first pass.
        THWPartMode* mode = AddMode(*part, 4, row.active);
        QString text = QStringLiteral("caller");
        EXPECT_EQ(mode->GetAltDescription(text), row.found);
        EXPECT_EQ(text, QString::fromLatin1(row.text));
        const quint32 id = 4;
        // The part uses the mode's text when there is one and its own description otherwise, so an
        // emptied text never reaches the caller here.
        EXPECT_EQ(part->GetDescription(&id),
                  row.found ? QString::fromLatin1(row.text) : QStringLiteral("Part text"));
    }
    // An unknown mode ID and no ID at all both lead to the part's own description.
    const quint32 missing = 7;
    EXPECT_EQ(part->GetDescription(&missing), QStringLiteral("Part text"));
    EXPECT_EQ(part->GetDescription(nullptr), QStringLiteral("Part text"));
    // A mode outside a part has no blocks to ask.
    THWPartMode alone(nullptr);
    QString text = QStringLiteral("kept");
    EXPECT_FALSE(alone.GetAltDescription(text));
    EXPECT_EQ(text, QStringLiteral("kept"));
}

TEST_F(HWPartInfo, PartRoundTripsInEachFormat)
{
    // Messages and relations are keyed by 32-bit IDs: the formats that hold them.
    for (const TStreamFormat& format : WideIDStreamFormats) {
        SCOPED_TRACE(testing::Message() << format);
        // The source is made in the root and brings mode 0 with it. The sources of earlier formats
        // stay in the root until TearDown.
        THWPartInfo* source = NewPart();
        source->SetTypeID(0x1234);
        source->SetClass(7);
        source->SetName(QStringLiteral("Core"));
        source->SetDefaultLabel(QStringLiteral("CORE"));
        source->SetWizardLabel(QStringLiteral("Core unit"));
        source->SetStripCount(2);
        // The width is set as a signed number but read back as unsigned, which is why the check
        // below casts it to qint32 before comparing.
        source->SetStripWidth(-5);
        source->SetMetaCounts(11, 12, 13);
        source->SetMaxDataDWords(16);
        source->SetDefaultMode(3);
        // 3000 characters are more than a length byte can count, so this fails if the description
        // is stored like the short names. The 20000 characters of the block's text below go
        // further still.
        source->SetPropText(QStringLiteral("Description"), QString(3000, QLatin1Char('d')));
        AddMode(*source, 3, 0x80000005u, 0x7);
        // Block 31 uses the highest bit of the mask, where a signed shift or comparison would go
        // wrong.
        THWFctBlock* block = AddBlock(*source, 31, QStringLiteral("Extra"));
        block->SetExcludes(0xFFFFFFFF);
        block->SetFctOptions(0x80000000u);
        block->SetPropText(QStringLiteral("altdescription"), QString(20000, QLatin1Char('a')));
        AddConst(*block, QStringLiteral("RESOURCE.GAIN"), -1);
        // The later version is added first, so the order checked after reading cannot come from
        // the order of insertion.
        AddMessage(*block, 0x08000000, 1, QStringLiteral("later"));
        AddMessage(*block, 0x07000000, 1, QStringLiteral("earlier"));
        auto* combi = dynamic_cast<THWPartCombi*>(block->RelatedParts().InsertNew(BO_END_POS));
        combi->SetID(4, sidNormal);
        combi->SetPropUInt32(QStringLiteral("Options"), 0x7FFFFFFA);
        combi->SetPropText(QStringLiteral("Label"), QStringLiteral("Rel"));
        block->KeyValues().AddKeyValue(QStringLiteral("COLOR"), QStringLiteral("RED"));
        auto* routing = dynamic_cast<THWRouting*>(block->Routings().InsertNew(BO_END_POS));
        routing->SetID(1, sidNormal);
        routing->SetPropUInt32(QStringLiteral("Count"), 8);
        auto* property = dynamic_cast<THWProperty*>(source->Properties().InsertNew(BO_END_POS));
        property->SetPropUInt32(QStringLiteral("DWIndex"), 2);

        // The copy is built directly and starts without modes, blocks or properties; what it holds
        // later was read from the stored form.
        THWPartInfo copy(nullptr);
        RoundTrip(source, &copy, format);
        EXPECT_EQ(copy.GetTypeID(), 0x1234);
        EXPECT_EQ(copy.GetClass(), 7);
        EXPECT_EQ(copy.GetName(), QStringLiteral("Core"));
        EXPECT_EQ(copy.GetDefaultLabel(), QStringLiteral("CORE"));
        EXPECT_EQ(copy.GetWizardLabel(), QStringLiteral("Core unit"));
        EXPECT_EQ(copy.GetStripCount(), 2u);
        EXPECT_EQ(qint32(copy.GetStripWidth()), -5);
        EXPECT_EQ(copy.GetMetaKeyCount(), 11u);
        EXPECT_EQ(copy.GetMetaDisplayCount(), 12u);
        EXPECT_EQ(copy.GetMetaEncCount(), 13u);
        EXPECT_EQ(copy.GetMaxDataDWords(), 16u);
        EXPECT_EQ(copy.GetDefaultMode(), 3);
        EXPECT_EQ(copy.GetDescription(nullptr).size(), 3000);
        // Values-only formats leave out the containers. The part's own values above are still
        // checked for them, and the sum is 0 only when all three containers are empty.
        if (format.flags & bffValuesOnly) {
            EXPECT_EQ(copy.FctBlocks().Size() + copy.PartModes().Size() + copy.Properties().Size(), 0u);
            continue;
        }
        // These are mode 0, which came with the part, and the added mode 3.
        ASSERT_EQ(copy.PartModes().Size(), 2u);
        // The default mode 3 has to be found among the modes that were read: if it were missing,
        // the answer would be the fallback 1.
        EXPECT_EQ(copy.GetDefaultFctBlockBits(), 0x80000005u);
        EXPECT_EQ(copy.FindPartMode(3)->GetBitFilter(), 0x7u);
        ASSERT_EQ(copy.Properties().Size(), 1u);
        // The property's DWIndex was set to 2 and is read back here through the location word.
        EXPECT_EQ(dynamic_cast<THWProperty*>(copy.Properties().At(0))->GetLocationWord(), 2u);
        THWFctBlock* read = copy.FindFctBlock(31);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetName(), QStringLiteral("Extra"));
        EXPECT_EQ(read->GetExcludes(), 0xFFFFFFFFu);
        EXPECT_EQ(read->GetFctOptions(), 0x80000000u);
        EXPECT_EQ(read->GetAltDescription().size(), 20000);
        // The mask is the bit of block 31. The value must come back as -1, so its sign has
        // survived the stored form.
        EXPECT_EQ(copy.GetBlockConst(QStringLiteral("resource.gain"), 0x80000000u), TResourceValue(-1, 4));
        // Messages come back in version order.
        ASSERT_EQ(read->Messages().Size(), 2u);
        EXPECT_EQ(read->Messages().At(0)->AsBlockObject()->GetID(), 0x07000000u);
        auto* readCombi = dynamic_cast<THWPartCombi*>(read->RelatedParts().GetByID(4));
        ASSERT_TRUE(readCombi);
        EXPECT_EQ(readCombi->GetPropUInt32(QStringLiteral("Options")), 0x7FFFFFFAu);
        EXPECT_EQ(readCombi->GetPropertyText(QStringLiteral("Label"), nullptr, QString()),
                  QStringLiteral("Rel"));
        EXPECT_TRUE(read->KeyValues().HasTerm(QStringLiteral("COLOR"), QStringLiteral("RED")));
        ASSERT_EQ(read->Routings().Size(), 1u);
        EXPECT_EQ(read->Routings().At(0)->GetPropertyManager()->GetPropUInt32(QStringLiteral("Count")), 8u);
    }
}

TEST_F(HWPartInfo, ModeAndSubPartRoundTripInEachFormat)
{
    const char* combiNames[] = {"TypeID",    "PortID",        "Unit2ID",       "Port2ID",
                                "KeyOffset", "EncoderOffset", "DisplayOffset", "ModeID",
                                "PortIDB",   "Unit2IDB",      "Port2IDB",      "Options"};
    for (const TStreamFormat& format : AllStreamFormats) {
        SCOPED_TRACE(testing::Message() << format);
        THWPartMode mode(nullptr);
        mode.SetPropText(QStringLiteral("Name"), QStringLiteral("Stereo"));
        mode.SetPropText(QStringLiteral("Description"), QStringLiteral("Two channels"));
        mode.SetPropText(QStringLiteral("Condition"), QStringLiteral("$A == 1"));
        // Both masks are set far from their defaults of 1 and 0xFFFFFFFF, so a value that was not
        // read would show up in the copy as its default.
        mode.SetPropUInt32(QStringLiteral("ActiveFctBlockBits"), 0xFFFFFFFF);
        mode.SetPropUInt32(QStringLiteral("BitFilter"), 0);
        THWPartMode modeCopy(nullptr);
        RoundTrip(&mode, &modeCopy, format);
        EXPECT_EQ(modeCopy.GetLabel(), QStringLiteral("Stereo"));
        EXPECT_EQ(modeCopy.GetPropertyText(QStringLiteral("Description"), nullptr, QString()),
                  QStringLiteral("Two channels"));
        EXPECT_EQ(modeCopy.GetPropertyText(QStringLiteral("Condition"), nullptr, QString()),
                  QStringLiteral("$A == 1"));
        EXPECT_EQ(modeCopy.GetActiveFctBlockBits(), 0xFFFFFFFFu);
        EXPECT_EQ(modeCopy.GetBitFilter(), 0u);

        THWPartCombi combi(nullptr);
        // The twelve properties get consecutive values from 0x7FFFFFF0 to 0x7FFFFFFB, so two
        // swapped ones would be noticed and a value cut to fewer bits would not match.
        quint32 v = 0x7FFFFFF0;
        for (const char* name : combiNames)
            combi.SetPropUInt32(QString::fromLatin1(name), v++);
        combi.SetPropText(QStringLiteral("Label"), QStringLiteral("Sub"));
        THWPartCombi combiCopy(nullptr);
        RoundTrip(&combi, &combiCopy, format);
        // The count restarts and the names are walked in the same order as when they were set.
        v = 0x7FFFFFF0;
        for (const char* name : combiNames)
            EXPECT_EQ(combiCopy.GetPropUInt32(QString::fromLatin1(name)), v++) << name;
        EXPECT_EQ(combiCopy.GetPropertyText(QStringLiteral("Label"), nullptr, QString()),
                  QStringLiteral("Sub"));
    }
}

namespace {

// The XML text of an object, decoded from the filter's UTF-16.
QString XMLText(IBlockObject* object)
{
    // The second argument selects XML instead of binary. The size is halved because fromUtf16
    // counts 16-bit units and not bytes; the returned string is a copy, so it outlives the byte
    // array.
    const QByteArray bytes = WriteEntry(object, true, bffNoStreamHeader);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

// One expected container: its tag, its stored ID and the tag of the entries in it. The two tags
// often differ by a plural, but for "Rules" and "Consts" they are the same.
struct TContainerRow
{
    const char* name;
    quint32 id;
    const char* element;
};

// Puts one routing entry into every container (the containers write any
// element) and checks that the containers are written in the table's order,
// each under its name and ID with its element name.
void ExpectContainers(THWInfo& owner, const std::vector<std::pair<TBOBaseVector*, TContainerRow>>& rows)
{
    // Empty containers are left out of the stored form, so each one needs an entry before its name
    // and position can be checked.
    for (const auto& [container, row] : rows)
        container->InsertElem(BO_END_POS, new THWRouting(nullptr), true);
    const QString text = XMLText(&owner);
    // The first closing tag belongs to the owner's own values, which come before its containers;
    // the routings have "Values" too, but further down. It serves as the lower bound for the first
    // container.
    qsizetype last = text.indexOf(QStringLiteral("</Values>"));
    ASSERT_GE(last, 0);
    for (const auto& [container, row] : rows) {
        SCOPED_TRACE(row.name);
        // The ID has eight hex digits, so 23 is looked for as 0x00000017. The indentation is part
        // of the pattern and ties the match to containers directly below the owner.
        const QString expected = QStringLiteral("<%1>\n%2<BlockInfo>\n%2    <ID>0x%3</ID>")
                                     .arg(QString::fromLatin1(row.name))
                                     .arg(QString(12, QLatin1Char(' ')))
                                     .arg(row.id, 8, 16, QLatin1Char('0'));
        // The search starts at the beginning of the text, not at the last hit. A container written
        // too early is then found at a smaller position and fails the comparison, and a missing
        // one fails with -1.
        const qsizetype at = text.indexOf(expected);
        ASSERT_GT(at, last) << text.toStdString();
        // Adding 1 steps over the '<' of the closing tag, so the next '<' opens the first entry of
        // the container.
        const qsizetype element =
            text.indexOf(QLatin1Char('<'), text.indexOf(QStringLiteral("</BlockInfo>"), at) + 1);
        EXPECT_TRUE(
            text.mid(element).startsWith(QStringLiteral("<%1>").arg(QString::fromLatin1(row.element))));
        last = at;
    }
}

} // namespace

TEST_F(HWPartInfo, ContainersAreStoredUnderTheirNamesAndIDsInOrder)
{
    THWPartInfo part(nullptr);
    // The order is that of writing, not of the IDs: FctBlocks with 5 comes before Properties with
    // 4. Sorting this table by ID would make the check fail.
    ExpectContainers(part, {
                               {&part.Views(), {"Views", 3, "PartView"}},
                               {&part.FctBlocks(), {"FctBlocks", 5, "FctBlock"}},
                               {&part.Properties(), {"Properties", 4, "Property"}},
                               {&part.PartModes(), {"PartModes", 6, "PartMode"}},
                               {&part.Patches(), {"Patches", 7, "Patch"}},
                           });
    THWFctBlock block(nullptr);
    ExpectContainers(block, {
                                {&block.SubParts(), {"SubParts", 4, "SubPart"}},
                                {&block.KeyInfos(), {"KeyInfos", 5, "KeyInfo"}},
                                {&block.DisplayInfos(), {"DisplayInfos", 6, "DisplayInfo"}},
                                {&block.EncoderInfos(), {"EncoderInfos", 7, "EncoderInfo"}},
                                {&block.AutoConnects(), {"AutoConnects", 9, "AutoConnect"}},
                                {&block.Components(), {"Components", 10, "Component"}},
                                {&block.Interfaces(), {"Interfaces", 12, "Interface"}},
                                {&block.Resources(), {"Resources", 13, "Resource"}},
                                {&block.Rules(), {"Rules", 14, "Rules"}},
                                {&block.Consts(), {"Consts", 15, "Consts"}},
                                {&block.Signals(), {"Signals", 16, "Signal"}},
                                {&block.Logics(), {"Logics", 17, "Logic"}},
                                {&block.KeyValues(), {"KeyValues", 18, "KeyValue"}},
                                {&block.RelatedParts(), {"RelatedParts", 19, "RelatedPart"}},
                                {&block.Routings(), {"Routings", 20, "RoutingTable"}},
                                {&block.Messages(), {"Messages", 23, "Message"}},
                            });
    // The same IDs must lead to the containers at run time, so the stored ID and the lookup by ID
    // cannot drift apart.
    for (quint32 id : {4u, 5u, 6u, 7u, 9u, 10u, 12u, 13u, 14u, 15u, 16u, 17u, 18u, 19u, 20u, 23u})
        EXPECT_EQ(block.GetContainer(id)->GetID(), id);
}

TEST_F(HWPartInfo, AFunctionBlocksOptionsAreNotItsBlockObjectOptionByte)
{
    // Bit 0x40 of the block object's option byte keeps an object's ID on read.
    THWFctBlock block(nullptr);
    // 0x40 is chosen because it has a meaning in the other option set: if both shared storage,
    // setting a function option would also change how the object is read.
    block.SetFctOptions(0x40);
    EXPECT_EQ(block.GetFctOptions(), 0x40u);
    EXPECT_EQ(block.GetOptions() & boKeepIDOnRead, 0u);
}

TEST_F(HWPartInfo, BinaryBytesOfAPartAndABlockArePinned)
{
    // Excludes and options get different values, so swapping them would change the bytes. The
    // sizes nest: 12 + 8 makes the routing's 20, 12 + 20 the container's 32, and 12 + 15 + 12 + 32
    // the block's 71.
    THWFctBlock block(nullptr);
    block.SetName(QStringLiteral("Base"));
    block.SetExcludes(1);
    block.SetFctOptions(2);
    auto* routing = dynamic_cast<THWRouting*>(block.Routings().InsertNew(BO_END_POS));
    routing->SetID(1, sidNormal);
    routing->SetPropUInt32(QStringLiteral("Count"), 8);
    // Written by hand: a block is its header (big-endian ID, options, content
    // size) and its content; a text value is a length byte and 8-bit
    // characters, a text property a 16-bit length and its characters; empty
    // containers are left out.
    EXPECT_EQ(WriteEntry(&block, false, bffNoStreamHeader).toHex(' ').toStdString(),
              Hex("00000000 00000000 00000047"         // the block, 71 bytes
                  "00000001 00000000 0000000F"         // "Values", 15 bytes
                  "04 42617365 00000001 00000002 0000" // "Base", Excludes, Options, altdescription ""
                  "00000014 00000000 00000020"         // "&Routings" (20), 32 bytes
                  "00000001 00000000 00000014"         // routing 1
                  "00000001 00000000 00000008"         // its "Values"
                  "00000000 00000008")                 // Offset 0, Count 8
                  .toHex(' ')
                  .toStdString());

    THWPartInfo part(nullptr);
    part.SetTypeID(0x21);
    part.SetName(QStringLiteral("P"));
    // Without this call the bare part would have no mode, and the container "PartModes" would be
    // missing from the bytes.
    part.EnsureDefaultMode();
    // The part's 113 bytes are 12 + 42 for its values and 12 + 47 for the modes. Its name has a
    // length byte, whereas the mode's name "(default)" has a 16-bit length of 9. Changing the type
    // or order of a stored value shows up here even if writing and reading still agree with each
    // other.
    EXPECT_EQ(WriteEntry(&part, false, bffNoStreamHeader).toHex(' ').toStdString(),
              Hex("00000000 00000000 00000071"   // the part, 113 bytes
                  "00000001 00000000 0000002A"   // "Values", 42 bytes
                  "00000021 01 50 0000"          // TypeID, Name "P", Description ""
                  "00000000 00000001 00000190"   // Class, StripCount 1, StripWidth 400
                  "00000000 00000000 00000000"   // key, display and encoder counts
                  "00000000 00000000 00 00"      // MaxDataDWords, DefaultMode, two labels
                  "00000006 00000000 0000002F"   // "&PartModes" (6), 47 bytes
                  "00000000 00000000 00000023"   // mode 0
                  "00000001 00000000 00000017"   // its "Values", 23 bytes
                  "0009 2864656661756C7429 0000" // "(default)", Description ""
                  "00000001 0000 FFFFFFFF")      // active blocks, Condition "", BitFilter
                  .toHex(' ')
                  .toStdString());
}
