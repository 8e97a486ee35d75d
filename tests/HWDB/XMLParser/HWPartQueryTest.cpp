// The unique elements of a part over the function blocks of a mask, the
// query cache keyed by kind, whole mask and keyword, and the keyword terms.
#include "../../QuorData/TraceRecorder.h"
#include "HWTestObjects.h"

#include "HWFctBlock.h"
#include "HWPartInfo.h"
#include "HWPartMode.h"
#include "HWRelation.h"
#include "HWRouting.h"
#include "HWValuesEntry.h"

#include "ListObject.h"

using namespace hwtest;

namespace {

// Fixture that builds parts block by block and compares query results as plain pairs. AddBlock and
// AddRouting set up the definitions, and Entries turns a result list into IDs and tags, so one
// comparison shows both what was found and which block it came from. CountTraces checks through
// recorded trace lines what the result does not reveal, such as a dropped duplicate or a query
// that missed the cache.
class HWPartQuery : public THWDBTest
{
protected:
    static THWFctBlock* AddBlock(THWPartInfo& part, quint32 id)
    {
        // The ID set below decides which mask bit selects the block, so tests choose it to suit
        // their masks.
        auto* block = dynamic_cast<THWFctBlock*>(part.FctBlocks().InsertNew(BO_END_POS));
        block->SetID(id, sidNormal);
        return block;
    }

    // A routing entry (kind 20) whose Count tells which block it came from.
    static THWRouting* AddRouting(THWFctBlock& block, quint32 id, quint32 tag)
    {
        auto* routing = dynamic_cast<THWRouting*>(block.Routings().InsertNew(BO_END_POS));
        routing->SetID(id, sidNormal);
        routing->SetPropUInt32(QStringLiteral("Count"), tag);
        return routing;
    }

    // {ID, tag} of every entry of a result list.
    static std::vector<std::pair<qint32, quint32>> Entries(const TObjectsList& list)
    {
        std::vector<std::pair<qint32, quint32>> entries;
        for (const TListObject& entry : list) {
            IHWInfo* element = entry.GetObject<IHWInfo>();
            // An entry without an object gets 0xDEAD, which no test uses as a tag, so the
            // comparison fails instead of a null pointer being followed.
            entries.emplace_back(
                entry.GetValue(),
                element ? element->GetPropertyManager()->GetPropUInt32(QStringLiteral("Count")) : 0xDEAD);
        }
        return entries;
    }

    // A line counts only if its ID matches and its text contains the given part in the same letter
    // case.
    static int CountTraces(const TraceRecorder& trace, quint32 id, const char* part)
    {
        int count = 0;
        for (const auto& [lineID, text] : trace.lines)
            if (lineID == id && text.contains(QString::fromLatin1(part)))
                ++count;
        return count;
    }
};

using TEntries = std::vector<std::pair<qint32, quint32>>;

// An interface as the type listing reads it: its "IFType" by name.
class TInterfaceStub : public THWValuesEntry
{
public:
    TInterfaceStub(quint32 id, const QString& type) : THWValuesEntry(nullptr)
    {
        TQuorPropertyInfoTypesEx set[] = {
            {QStringLiteral("IFType"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        };
        // The property has to be created before the type can be stored under its name.
        CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
        SetPropText(QStringLiteral("IFType"), type);
        SetID(id, sidNormal);
    }
};

} // namespace

TEST_F(HWPartQuery, EachElementIDCountsOnceAndTheFirstBlockWins)
{
    THWPartInfo part(nullptr);
    part.SetName(QStringLiteral("Stage box"));
    THWFctBlock* base = AddBlock(part, 0);
    THWFctBlock* second = AddBlock(part, 1);
    THWFctBlock* far = AddBlock(part, 35);
    // The second block is filled before the first, so the winner for ID 3 is settled by the order
    // of the blocks and not by which routing was created first.
    AddRouting(*second, 3, 13);
    AddRouting(*second, 4, 14);
    AddRouting(*base, 3, 3);
    AddRouting(*far, 7, 357);

    // Mask 0x3 meets three routings: ID 3 from block 0 with tag 3, ID 3 again from block 1 with
    // tag 13, which is dropped, and ID 4 with tag 14. Block 35 is reached through 35 - 32 = 3,
    // hence mask 0x8.
    struct
    {
        quint32 mask;
        TEntries entries;
    } rows[] = {
        {0x1, {{3, 3}}},   {0x2, {{3, 13}, {4, 14}}}, {0x3, {{3, 3}, {4, 14}}},
        {0x8, {{7, 357}}}, // block 35 is bit 3
        {0x0, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mask);
        // A new recorder for each row keeps the count to the traces of that row's query.
        TraceRecorder trace;
        TObjectsList list;
        EXPECT_EQ(part.GetUniqueElems(20, row.mask, &list), int(row.entries.size()));
        EXPECT_EQ(Entries(list), row.entries);
        // The left-out duplicate is reported once, only when a list is built.
        EXPECT_EQ(CountTraces(trace, 0x08000003, "not in result vector because ID is not unique!"),
                  row.mask == 0x3 ? 1 : 0);
    }
    // Without a list the count still leaves out the duplicate: 2, not 3.
    EXPECT_EQ(part.GetUniqueElems(20, 0x3, nullptr), 2);
    // Kinds the blocks have no container for give nothing.
    EXPECT_EQ(part.GetUniqueElems(8, 0x3, nullptr), 0);
    EXPECT_EQ(part.GetUniqueElems(13, 0x3, nullptr), 0);
}

TEST_F(HWPartQuery, ListsAreCachedByKindAndTheWholeMask)
{
    THWPartInfo part(nullptr);
    part.SetName(QStringLiteral("Core"));
    // Both blocks hold a routing with ID 1, so only the tags 100 and 124 tell their answers apart.
    // Block 24 is selected by bit 24, which is mask 0x01000000.
    AddRouting(*AddBlock(part, 0), 1, 100);
    AddRouting(*AddBlock(part, 24), 1, 124);

    // Counting alone never fills the cache.
    {
        TraceRecorder trace;
        // The query is made twice because the second call would find a cached answer if the first
        // had stored one; both must report a miss.
        EXPECT_EQ(part.GetUniqueElems(20, 0x1, nullptr), 1);
        EXPECT_EQ(part.GetUniqueElems(20, 0x1, nullptr), 1);
        EXPECT_EQ(CountTraces(trace, 0x2005, "NOT cached"), 2);
        EXPECT_EQ(part.CachedQueryCount(), 0u);
    }
    TObjectsList low;
    EXPECT_EQ(part.GetUniqueElems(20, 0x1, &low), 1);
    EXPECT_EQ(part.CachedQueryCount(), 1u);
    // Masks alike in their low 24 bits are separate queries.
    TObjectsList high;
    EXPECT_EQ(part.GetUniqueElems(20, 0x01000000, &high), 1);
    EXPECT_EQ(Entries(high), (TEntries{{1, 124}}));
    EXPECT_EQ(part.CachedQueryCount(), 2u);
    TObjectsList empty;
    // Mask 0 equals the previous mask in its low 24 bits, so a key cut to those bits would return
    // the routing of block 24 here. The empty result is cached as well, which raises the count to
    // 3.
    EXPECT_EQ(part.GetUniqueElems(20, 0, &empty), 0);
    EXPECT_EQ(part.CachedQueryCount(), 3u);

    // Definitions do not change once loaded: a cached answer stays.
    AddRouting(*part.FindFctBlock(0), 2, 102);
    TObjectsList again;
    EXPECT_EQ(part.GetUniqueElems(20, 0x1, &again), 1);
    EXPECT_EQ(Entries(again), (TEntries{{1, 100}}));
    // A count alone is also answered from the cached list: 1, although the block now holds two
    // routings.
    EXPECT_EQ(part.GetUniqueElems(20, 0x1, nullptr), 1);
}

TEST_F(HWPartQuery, SingleElementByID)
{
    THWPartInfo part(nullptr);
    AddRouting(*AddBlock(part, 0), 5, 50);
    TListObject found;
    ASSERT_TRUE(part.GetUniqueElement(20, 0x1, 5, found));
    EXPECT_EQ(found.GetValue(), 5);
    EXPECT_EQ(found.GetObject<IHWInfo>()->GetPropertyManager()->GetPropUInt32(QStringLiteral("Count")), 50u);
    // No block answers to bit 1, so this look-up fails on the mask; the next one fails on the ID
    // within a block that is there.
    EXPECT_FALSE(part.GetUniqueElement(20, 0x2, 5, found));
    // The element ID is not part of the key: IDs 5 and 6 share the list cached for mask 0x1, and
    // mask 0x2 adds another, so three look-ups leave two cached queries.
    EXPECT_FALSE(part.GetUniqueElement(20, 0x1, 6, found));
    // Each look-up cached its query.
    EXPECT_EQ(part.CachedQueryCount(), 2u);
}

TEST_F(HWPartQuery, KeywordTermsOverTheBlocksOfTheMask)
{
    THWPartInfo part(nullptr);
    THWFctBlock* base = AddBlock(part, 0);
    THWFctBlock* second = AddBlock(part, 1);
    // One key may occur several times, within a block and across blocks, and each occurrence
    // yields its own term, in block order.
    base->KeyValues().AddKeyValue(QStringLiteral("AUTOCONNECT"), QStringLiteral("1"));
    second->KeyValues().AddKeyValue(QStringLiteral("AUTOCONNECT"), QStringLiteral("2"));
    second->KeyValues().AddKeyValue(QStringLiteral("AUTOCONNECT"), QStringLiteral("$UNKNOWN_NAME"));
    // This entry sits in a different container, which kind 9 reads; it must not show up among the
    // terms of kind 18.
    second->AutoConnects().AddKeyValue(QStringLiteral("AUTOCONNECT"), QStringLiteral("9"));
    // Two keywords of one CRC-32: the term of the one must not answer the other.
    base->KeyValues().AddKeyValue(QStringLiteral("K3CBDDC"), QStringLiteral("7"));
    // Checked first because the collision test further down proves nothing unless the two keywords
    // really share a checksum.
    ASSERT_EQ(HWUtf16Crc32(QStringLiteral("K3CBDDC")), HWUtf16Crc32(QStringLiteral("K408808")));

    TObjectsList list;
    EXPECT_EQ(part.GetUniqueElems(18, QStringLiteral("autoconnect"), 0x3, list), 3);
    ASSERT_EQ(list.Size(), 3);
    EXPECT_EQ(list[0].Caption(), QStringLiteral("1"));
    EXPECT_EQ(list[0].GetValue(), 1);
    EXPECT_EQ(list[1].GetValue(), 2);
    // The text names something that cannot be resolved to a number, so the term stays in the list
    // with the not-set value instead of being dropped.
    EXPECT_EQ(list[2].GetValue(), HWNotSet);
    // The same key in any letter case; the cached copy is appended to nothing.
    TObjectsList again;
    // Differing only in letter case from the first query, this one must reuse its cache entry, so
    // the number of cached queries stays at 1.
    EXPECT_EQ(part.GetUniqueElems(18, QStringLiteral("AUTOCONNECT"), 0x3, again), 3);
    EXPECT_EQ(part.CachedQueryCount(), 1u);
    TObjectsList other;
    EXPECT_EQ(part.GetUniqueElems(9, QStringLiteral("AUTOCONNECT"), 0x3, other), 1);
    EXPECT_EQ(other[0].GetValue(), 9);

    TObjectsList collided;
    // The keyword without an entry is asked for first. If answers were kept by checksum alone, its
    // empty result would then be returned for the keyword that does have a term.
    EXPECT_EQ(part.GetUniqueElems(18, QStringLiteral("K408808"), 0x1, collided), 0);
    TObjectsList own;
    EXPECT_EQ(part.GetUniqueElems(18, QStringLiteral("K3CBDDC"), 0x1, own), 1);
    // Kinds that are no relation lists give nothing.
    TObjectsList none;
    EXPECT_EQ(part.GetUniqueElems(20, QStringLiteral("AUTOCONNECT"), 0x3, none), 0);
}

TEST_F(HWPartQuery, InterfacesOfATypeInTheDefaultMode)
{
    THWPartInfo part(nullptr);
    // Bits 0 and 1 make the first two blocks active; block 2 would need bit 2, so its MADI
    // interface with ID 4 must not appear in any result.
    part.EnsureDefaultMode()->SetPropUInt32(QStringLiteral("ActiveFctBlockBits"), 0x3);
    THWFctBlock* base = AddBlock(part, 0);
    THWFctBlock* second = AddBlock(part, 1);
    THWFctBlock* inactive = AddBlock(part, 2);
    base->Interfaces().InsertElem(BO_END_POS, new TInterfaceStub(1, QStringLiteral("MADI")), true);
    base->Interfaces().InsertElem(BO_END_POS, new TInterfaceStub(2, QStringLiteral("aes")), true);
    // ID 1 is already taken by the MADI interface of the first block, which hides this one. That
    // is why the type ADAT finds nothing: duplicates are removed before the type is compared.
    second->Interfaces().InsertElem(BO_END_POS, new TInterfaceStub(1, QStringLiteral("ADAT")), true);
    second->Interfaces().InsertElem(BO_END_POS, new TInterfaceStub(3, QStringLiteral("MADI_X")), true);
    inactive->Interfaces().InsertElem(BO_END_POS, new TInterfaceStub(4, QStringLiteral("MADI")), true);

    // Types are compared without regard to letter case, and a star ends the comparison: MA*DI
    // accepts whatever starts with MA, so MADI_X matches although it does not end in DI. A lone
    // star takes all three visible interfaces, and an empty type takes none.
    struct
    {
        const char* type;
        std::vector<qint32> ids;
    } rows[] = {
        {"MADI", {1}}, {"madi*", {1, 3}}, {"*", {1, 2, 3}}, {"AES", {2}},
        {"ADAT", {}},  {"MA*DI", {1, 3}}, {"", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        TObjectsList list;
        IUnitPortManager* unit = part.GetUnitPortManager();
        EXPECT_EQ(unit->ListInterfacesOfType(QString::fromLatin1(row.type), &list, 0), int(row.ids.size()));
        std::vector<qint32> ids;
        for (const TListObject& entry : list)
            ids.push_back(entry.GetValue());
        EXPECT_EQ(ids, row.ids);
        // Passing no list must give the same count as filling one.
        EXPECT_EQ(unit->ListInterfacesOfType(QString::fromLatin1(row.type), nullptr, 0), int(row.ids.size()));
    }
}
