/*
 * Checks how references to numbered items find the providers of those numbers. Both are built with
 * a TItemRegister, and a schema gives the ID range, the default and the stored width. The register
 * starts suspended: a test first builds its items, then SetNoIDCheck(false) rebuilds links and
 * cached providers in one go, and later changes are followed singly until the next rebuild. The
 * fixture owns tree, register and items and takes them down in a fixed order. Further tests cover
 * creation by the class broker, the server revision of the data core, repair and sorting.
 */
#include "ItemID.h"
#include "BVarString2.h"
#include "IQuorItemIDDef.h"
#include "IQuorProperty.h"
#include "ItemIDBits.h"
#include "ItemIDConverter.h"
#include "ItemIDProvider.h"
#include "ItemRegister.h"
#include "ListObject.h"
#include "NoticeProperty.h"
#include "ObjectIDFilter.h"
#include "ObjectIDSchema.h"
#include "QuorClassBroker.h"
#include "QuorData.h"
#include "QuorItemIDBitsDef.h"
#include "QuorItemIDDef.h"
#include "QuorPropertyData.h"
#include "QuorResultInfo.h"
#include "QuorVarParam.h"
#include "TreeFixture.h"
#include "UIDAuto.h"
#include "DataCoreRevision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace Bo_ns;
using identtest::TNode;

namespace {
// A definition tying references to a schema, as the project core registers them.
class TTestItemIDDef : public IQuorItemIDDef
{
public:
    // Keeps both pointers without owning them, so the schema and the filter must outlive the
    // definition.
    TTestItemIDDef(const TObjectIDSchema* schema, TObjectIDFilter* filter, int32_t flags = 0)
        : m_schema(schema), m_filter(filter), m_flags(flags)
    {
    }
    const TObjectIDSchema* GetSchema() const override { return m_schema; }
    TObjectIDFilter* GetFilter() const override { return m_filter; }
    int32_t GetFlags() const override { return m_flags; }
    TBaseQuorDataTypeDef* AsTypeDef() override { return nullptr; }

private:
    const TObjectIDSchema* m_schema;
    TObjectIDFilter* m_filter;
    int32_t m_flags;
};

// Keeps the events in the order they arrive, so a test can check both which came and what came
// before what.
class TRecordingHandler : public IItemRegisterChangeHandler
{
public:
    void OnItemRegisterChange(IItemRegister*, IItemIDProvider* provider, int event) override
    {
        events.push_back({provider, event});
    }
    std::vector<std::pair<IItemIDProvider*, int>> events;
};

class ItemIDTest : public ::testing::Test
{
protected:
    // The schema takes IDs from 1 to 250, with 0 as the default that stands for no item. The
    // members are built before this body runs, so schema, definition and register exist before the
    // data core is started; the tree's root comes after it.
    ItemIDTest()
        : schema(QStringLiteral("Fader Channel"), 10, 1, 250, 0, QStringLiteral("(None)"), 255, iatKeep,
                 nullptr, TItemIDConverter::Word()),
          def(&schema, TNoFilter::Instance())
    {
        InitQuorData();
        root = std::make_unique<TNode>(nullptr, 1);
    }
    ~ItemIDTest() override
    {
        // References go first, then the providers, then the tree whose nodes both are built on,
        // and the data core last. The register is a member and is destroyed only after this body,
        // so it is still there when the items leave it.
        references.clear();
        providers.clear();
        root.reset();
        DeinitQuorData();
    }

    // The provider takes its ID from the new node. Without Activate it would be registered but not
    // found by look-ups. The returned pointer stays good while the vector grows, since only the
    // owning pointers move, and ends when its entry is erased.
    TItemIDProvider* Provider(quint32 id)
    {
        TNode* owner = root->Add(id);
        providers.push_back(std::make_unique<TItemIDProvider>(owner, nullptr, &reg, &schema, nullptr));
        providers.back()->Activate();
        return providers.back().get();
    }
    // The reference starts at the schema's default and gets its value through SetID, so it passes
    // the same path as a later change.
    TItemID* Reference(quint32 value)
    {
        references.push_back(std::make_unique<TItemID>(root.get(), &reg, nullptr, &def));
        references.back()->SetID(value);
        return references.back().get();
    }

    // The order of these members matters: the definition takes the schema's address, and members
    // are destroyed from the last upwards, so the register outlives the providers and references
    // entered in it.
    TObjectIDSchema schema;
    TTestItemIDDef def;
    TItemRegister reg;
    std::unique_ptr<TNode> root;
    std::vector<std::unique_ptr<TItemIDProvider>> providers;
    std::vector<std::unique_ptr<TItemID>> references;
};
} // namespace

TEST_F(ItemIDTest, SuspendedRegisterOnlyMarksAndResolvesBySearch)
{
    TItemIDProvider* p3 = Provider(3);
    TItemID* ref = Reference(3);
    EXPECT_TRUE(reg.IsNoIDCheck());
    EXPECT_EQ(reg.GetCachedProvider(ref), nullptr);
    // While suspended there is no cached provider, but GetProvider falls back to a search and
    // still answers.
    EXPECT_EQ(ref->GetProvider(0), p3);
    TRegisteredValueSet found;
    // No links exist before the first rebuild, so no reference is reported although one holds ID
    // 3.
    EXPECT_EQ(reg.GetReferences(p3, found), 0u);

    reg.SetNoIDCheck(false); // the owner's data is complete: one rebuild
    EXPECT_EQ(reg.GetCachedProvider(ref), p3);
    EXPECT_FALSE(reg.NeedsRebuild(ref));
    EXPECT_EQ(reg.GetReferences(p3, found), 1u);
    EXPECT_TRUE(found.count(ref));
}

TEST_F(ItemIDTest, ChangesWhileLiveLinkAtOnceButKeepTheMark)
{
    TItemIDProvider* p3 = Provider(3);
    TItemIDProvider* p4 = Provider(4);
    TItemID* ref = Reference(3);
    reg.SetNoIDCheck(false);
    // On a live register the link moves from p3 to p4 at once. The cached provider is only
    // dropped, and the reference stays marked until the next rebuild fills it again; GetProvider
    // searches in the meantime.
    ref->SetID(4);
    EXPECT_TRUE(reg.NeedsRebuild(ref));
    EXPECT_EQ(reg.GetCachedProvider(ref), nullptr);
    EXPECT_EQ(ref->GetProvider(0), p4);
    TRegisteredValueSet found;
    EXPECT_EQ(reg.GetReferences(p4, found), 1u);
    found.clear();
    EXPECT_EQ(reg.GetReferences(p3, found), 0u);
}

// Many references to one provider, and the links after a rebuild follow every
// later change: references that go, that move to another provider, and a
// provider that goes; the schema's reference set holds the live ones by address.
TEST_F(ItemIDTest, LinksAfterARebuildFollowReferencesAndProvidersThatChange)
{
    struct Case
    {
        int toThree;
        int toFour;
    };
    // A handful, dozens and hundreds of references, so that both small and grown sets of links are
    // passed through.
    for (const Case c : {Case{3, 1}, Case{70, 40}, Case{300, 5}}) {
        SCOPED_TRACE(testing::Message() << c.toThree << " to 3, " << c.toFour << " to 4");
        references.clear();
        providers.clear();
        TItemIDProvider* p3 = Provider(3);
        TItemIDProvider* p4 = Provider(4);
        std::vector<TItemID*> three, four;
        for (int i = 0; i < c.toThree; ++i)
            three.push_back(Reference(3));
        for (int i = 0; i < c.toFour; ++i)
            four.push_back(Reference(4));
        reg.SetNoIDCheck(false);

        // The right count together with the presence of each expected reference shows that no
        // other one is linked.
        const auto expectLinks = [&](IItemIDProvider* provider, const std::vector<TItemID*>& expected) {
            TRegisteredValueSet found;
            EXPECT_EQ(reg.GetReferences(provider, found), expected.size());
            for (TItemID* reference : expected)
                EXPECT_EQ(found.count(reference->AsRegisteredValue()), 1u);
        };
        expectLinks(p3, three);
        expectLinks(p4, four);
        for (TItemID* reference : three)
            ASSERT_EQ(reg.GetCachedProvider(reference), p3);

        // Every second reference to 3 goes, every third of the rest moves to 4.
        std::vector<TItemID*> kept;
        // With 70 references the 35 at even indexes go, the 12 at odd multiples of three (3, 9 and
        // so on to 69) move and 23 stay, so provider 4 ends with 40 + 12 = 52. With 3 references
        // none moves: index 1 stays and the others go.
        for (std::size_t i = 0; i < three.size(); ++i) {
            if (i % 2 == 0) {
                auto at = std::find_if(references.begin(), references.end(),
                                       [&](const auto& owned) { return owned.get() == three[i]; });
                // This destroys the reference. Its entry in the list "three" is dead from here on
                // and is not followed again.
                references.erase(at);
            } else if (i % 3 == 0) {
                three[i]->SetID(4);
                four.push_back(three[i]);
            } else {
                kept.push_back(three[i]);
            }
        }
        expectLinks(p3, kept);
        expectLinks(p4, four);

        std::vector<IRegisteredValue*> live;
        for (const auto& owned : references)
            live.push_back(owned->AsRegisteredValue());
        // The snapshot is expected in address order. std::less orders unrelated pointers reliably,
        // which the plain operator does not promise.
        std::sort(live.begin(), live.end(), std::less<IRegisteredValue*>());
        ASSERT_NE(reg.GetReferenceSet(&schema), nullptr);
        EXPECT_EQ(reg.GetReferenceSet(&schema)->Snapshot(), live);

        // The provider of 3 goes: its references keep no cached provider, 4's keep theirs.
        providers.erase(providers.begin());
        // The provider of 3 was entered first, so it was the one at the front; p3 must not be used
        // from here on. Losing it empties the cache of its references without a rebuild.
        for (TItemID* reference : kept)
            EXPECT_EQ(reg.GetCachedProvider(reference), nullptr);
        expectLinks(p4, four);
        // Suspended again, so the next case can build its items first and have them linked by a
        // single rebuild.
        reg.SetNoIDCheck(true);
    }
}

// A bit set links to every provider of its bits; its cached provider is the lowest-addressed of
// them, and as providers go, one by one in any order, the links of the rest stay.
TEST_F(ItemIDTest, BitSetLinksFollowItsProvidersAsTheyGo)
{
    for (const std::vector<quint32>& order : std::vector<std::vector<quint32>>{{3, 5, 7}, {7, 5, 3}, {5, 3, 7}}) {
        SCOPED_TRACE(testing::Message() << order[0] << ", " << order[1] << ", " << order[2]);
        providers.clear();
        TTestItemIDDef bitsDef(&schema, TNoFilter::Instance());
        // Declared inside the loop and after its definition, so the bit set is gone before the
        // definition it points to, and before the next order starts.
        TItemIDBits bits(root.get(), &reg, nullptr, &bitsDef);
        for (quint32 id : {3u, 5u, 7u}) {
            Provider(id);
            bits.SetBit(id);
        }
        reg.SetNoIDCheck(false);

        // Every provider still there must list the bit set exactly once. The argument says what
        // the cache should hold: the lowest-addressed provider when it is up to date, nothing
        // after a change that has not been rebuilt yet.
        const auto expectLinked = [&](bool rebuilt) {
            IItemIDProvider* lowest = nullptr;
            for (const auto& provider : providers) {
                TRegisteredValueSet found;
                EXPECT_EQ(reg.GetReferences(provider.get(), found), 1u);
                EXPECT_EQ(found.count(bits.AsRegisteredValue()), 1u);
                if (!lowest || std::less<IItemIDProvider*>()(provider.get(), lowest))
                    lowest = provider.get();
            }
            EXPECT_EQ(reg.GetCachedProvider(&bits), rebuilt ? lowest : nullptr);
        };
        expectLinked(true);
        // No rebuild happens between these steps. When the cached provider itself goes, the lowest
        // of the remaining ones has to take its place at once.
        for (quint32 id : order) {
            auto at = std::find_if(providers.begin(), providers.end(),
                                   [&](const auto& provider) { return provider->GetID() == id; });
            ASSERT_NE(at, providers.end());
            providers.erase(at);
            expectLinked(true);
        }
        EXPECT_EQ(reg.GetCachedProvider(&bits), nullptr);

        // Back with the bits' providers, a change while live links them again, marked for the next
        // rebuild, which caches the lowest again.
        for (quint32 id : {3u, 5u})
            Provider(id);
        // This is the change made while live: the set now names 3 and 5 only and links to both,
        // but its cached provider stays empty.
        bits.ClearBit(7);
        expectLinked(false);
        // Suspending and resuming is how a test asks for a rebuild.
        reg.SetNoIDCheck(true);
        reg.SetNoIDCheck(false);
        expectLinked(true);
        reg.SetNoIDCheck(true);
    }
}

namespace {
// A filter whose checks make and drop references of the register they serve, as a look-up that
// builds objects may: the register's entries move under the rebuild that asks it.
class TChurningFilter : public TObjectIDFilter
{
public:
    // The register, definition and owner are borrowed for building new references, so they must
    // outlive this filter.
    TChurningFilter(TItemRegister* reg, IQuorItemIDDef* def, IBlockObject* owner)
        : m_reg(reg), m_def(def), m_owner(owner)
    {
    }
    bool Accept(IBlockObject*, IItemIDProvider*, const TObjectIDSchema*) override
    {
        // The calls leave 40, 80 and 120 references; the fourth finds 120, a multiple of three,
        // drops two and adds 40, leaving 158. A count that is not zero and divisible by three is
        // at least three, so there are always two to erase.
        if (!m_made.empty() && m_made.size() % 3 == 0)
            m_made.erase(m_made.begin(), m_made.begin() + 2);
        for (int i = 0; i < 40; ++i)
            m_made.push_back(std::make_unique<TItemID>(m_owner, m_reg, nullptr, m_def));
        // Accepts every provider: the filter is here for its side effects, not to narrow the
        // choice.
        return true;
    }
    QString GetDescription() const override { return QStringLiteral("churning"); }
    void Drop() { m_made.clear(); }

private:
    TItemRegister* m_reg;
    IQuorItemIDDef* m_def;
    IBlockObject* m_owner;
    std::vector<std::unique_ptr<TItemID>> m_made;
};
} // namespace

// References that a rebuild links while its look-ups make and drop others: each ends linked to its
// own provider, and the references made meanwhile wait for the next rebuild.
TEST_F(ItemIDTest, RebuildLinksEveryReferenceWhileLookUpsEnterAndDropOthers)
{
    // The references it makes use the plain definition, whose filter is another one, so their own
    // look-ups do not come back into this filter.
    TChurningFilter churning(&reg, &def, root.get());
    TTestItemIDDef churningDef(&schema, &churning);
    TItemIDProvider* p3 = Provider(3);
    TItemIDProvider* p4 = Provider(4);
    std::vector<std::unique_ptr<TItemID>> own;
    for (int i = 0; i < 60; ++i) {
        own.push_back(std::make_unique<TItemID>(root.get(), &reg, nullptr, &churningDef));
        // Odd indexes go to 3 and even ones to 4, which gives the 30 references each that are
        // expected below.
        own.back()->SetID(i % 2 ? 3 : 4);
    }
    reg.SetNoIDCheck(false);

    TRegisteredValueSet three, four;
    // An exact count also shows that none of the references made during the rebuild was linked
    // here by mistake.
    EXPECT_EQ(reg.GetReferences(p3, three), 30u);
    EXPECT_EQ(reg.GetReferences(p4, four), 30u);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        IItemIDProvider* expected = i % 2 ? p3 : p4;
        EXPECT_EQ(reg.GetCachedProvider(own[i].get()), expected);
        EXPECT_EQ((i % 2 ? three : four).count(own[i]->AsRegisteredValue()), 1u);
        EXPECT_FALSE(reg.NeedsRebuild(own[i].get()));
    }
    reg.SetNoIDCheck(true);
    own.clear();
    churning.Drop();
}

// A register whose data goes as a whole drops its cache at once: the links are gone, look-ups still
// find providers by search, and providers and references then go in any order without it.
TEST_F(ItemIDTest, ForgettingAllItemsDropsTheLinksButNotTheSearch)
{
    TItemIDProvider* p3 = Provider(3);
    TItemID* ref = Reference(3);
    TItemID* other = Reference(3);
    reg.SetNoIDCheck(false);
    TRegisteredValueSet found;
    ASSERT_EQ(reg.GetReferences(p3, found), 2u);
    ASSERT_EQ(reg.GetCachedProvider(ref), p3);

    reg.ForgetAllItems();
    found.clear();
    EXPECT_EQ(reg.GetReferences(p3, found), 0u);
    EXPECT_EQ(reg.GetCachedProvider(ref), nullptr);
    // The reference is not marked for a rebuild although its link is gone, and GetProvider still
    // reaches p3 by searching.
    EXPECT_FALSE(reg.NeedsRebuild(ref));
    EXPECT_EQ(ref->GetProvider(0), p3);
    // The provider goes before its references, as it may in a closing project's tree.
    providers.clear();
    // With the provider destroyed, the search must come back empty and not with an old pointer.
    EXPECT_EQ(other->GetProvider(0), nullptr);
    references.clear();
    found.clear();
    EXPECT_EQ(reg.GetReferences(p3, found), 0u);
}

TEST_F(ItemIDTest, NestedSuspensionRebuildsOnlyAtZero)
{
    Provider(3);
    TItemID* ref = Reference(3);
    reg.SetNoIDCheck(false);
    // Suspensions are counted. After these two, the first release leaves one standing and rebuilds
    // nothing; the second brings the count to zero and starts the rebuild.
    reg.SetNoIDCheck(true);
    reg.SetNoIDCheck(true);
    // Away and back again: the value ends as it was, but the change drops the cached provider. The
    // one found at the end can therefore only come from the rebuild.
    ref->SetID(0);
    ref->SetID(3);
    reg.SetNoIDCheck(false);
    EXPECT_TRUE(reg.IsNoIDCheck());
    EXPECT_EQ(reg.GetCachedProvider(ref), nullptr);
    reg.SetNoIDCheck(false);
    EXPECT_NE(reg.GetCachedProvider(ref), nullptr);
}

TEST_F(ItemIDTest, RegisterEventsAndLookups)
{
    TRecordingHandler handler;
    reg.SetChangeHandler(&handler);
    // Attaching the handler that is already attached raises no second event.
    reg.SetChangeHandler(&handler);
    ASSERT_EQ(handler.events.size(), 1u);
    EXPECT_EQ(handler.events[0].second, TItemRegister::ireHandlerAttached);

    // The constructor alone registers the provider, and look-ups pass over it until it is
    // activated.
    TItemIDProvider inactive(root->Add(7), nullptr, &reg, &schema, nullptr);
    EXPECT_EQ(handler.events.back().second, TItemRegister::ireRegistered);
    EXPECT_EQ(reg.FindProvider(&schema, nullptr, 7), nullptr);
    inactive.Activate();
    EXPECT_EQ(handler.events.back().second, TItemRegister::ireActivated);
    EXPECT_EQ(reg.FindProvider(&schema, nullptr, 7), &inactive);

    const std::size_t before = handler.events.size();
    // Under a key that does not hold this provider nothing is removed, and no event is sent.
    reg.UnregisterProvider(schema.SchemaKey + 1, &inactive);
    EXPECT_EQ(handler.events.size(), before);
    reg.UnregisterProvider(schema.SchemaKey, &inactive);
    // A real removal is announced twice, once before and once after the provider has left.
    ASSERT_EQ(handler.events.size(), before + 2);
    EXPECT_EQ(handler.events[before].second, TItemRegister::ireUnregistering);
    EXPECT_EQ(handler.events[before + 1].second, TItemRegister::ireUnregistered);
    // The handler is a local and the register outlives it, so it has to be detached here. It still
    // hears of its own detaching as the last event.
    reg.SetChangeHandler(nullptr);
    EXPECT_EQ(handler.events.back().second, TItemRegister::ireHandlerDetached);
}

TEST_F(ItemIDTest, RenumberingAProviderMovesItsReferencesThroughTheDefault)
{
    TItemIDProvider* p3 = Provider(3);
    Provider(5);
    TItemID* toThree = Reference(3);
    TItemID* toFive = Reference(5);
    reg.SetNoIDCheck(false);

    // While p3 moves to 5, p5 still holds 5: p3's reference goes through the
    // default, so p5's reference is never taken along.
    EXPECT_TRUE(p3->SetID(5));
    EXPECT_EQ(toThree->GetID(), 5u);
    EXPECT_EQ(toFive->GetID(), 5u);
}

TEST_F(ItemIDTest, ProviderAtTheDefaultMovesNothing)
{
    TItemIDProvider* p0 = Provider(0);
    TItemID* ref = Reference(0);
    reg.SetNoIDCheck(false);
    // The default stands for no item, so references at 0 do not belong to this provider and are
    // not taken along; SetID answers false.
    EXPECT_FALSE(p0->SetID(4));
    EXPECT_EQ(ref->GetID(), 0u);
}

TEST_F(ItemIDTest, ProviderTexts)
{
    TItemIDProvider* atDefault = Provider(0);
    EXPECT_EQ(atDefault->GetText(static_cast<IBlockObject*>(nullptr)), QStringLiteral("(None)"));
    // This provider is built from a bare ID without an owner object, so its text is put together
    // from the schema's name and the number.
    TItemIDProvider fixed(12, &reg, &schema);
    EXPECT_EQ(fixed.GetText(static_cast<IBlockObject*>(nullptr)),
              QStringLiteral("Fader Channel.12 (generic)"));
    EXPECT_EQ(fixed.GetID(), 12u);
}

TEST_F(ItemIDTest, AssignTakesIDsProvidersAndCheckedTexts)
{
    // A range of 1 to 10 with default 0, and 254 as one more ID that is valid although it lies
    // outside the range.
    TObjectIDSchema narrow(QStringLiteral("Narrow"), 11, 1, 10, 0, QStringLiteral("(Off)"), 254, iatKeep,
                           nullptr, TItemIDConverter::Byte());
    TTestItemIDDef narrowDef(&narrow, TNoFilter::Instance());
    TItemID ref(root.get(), &reg, nullptr, &narrowDef);
    // "10" is the last ID still inside the range, "12" is outside and falls to the default, and so
    // does "x", which is no number. "254" is kept because the schema names it as its extra ID.
    struct Case
    {
        const char* text;
        quint32 expected;
    } cases[] = {{"7", 7}, {"12", 0}, {"x", 0}, {"254", 254}, {"10", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TBVarString2 text(QString::fromLatin1(c.text), 255);
        // Starting from 3 tells a text that was turned into the default from one that was ignored.
        ref.SetID(3);
        ref.Assign(&text);
        EXPECT_EQ(ref.GetID(), c.expected);
    }
    TBVarString2 empty(QString(), 255);
    ref.SetID(3);
    // An empty text is no assignment at all: the answer is false and the ID stays at 3, unlike the
    // unusable texts above.
    EXPECT_FALSE(ref.Assign(&empty));
    EXPECT_EQ(ref.GetID(), 3u);
}

TEST_F(ItemIDTest, StoredWidthFollowsTheConverter)
{
    TObjectIDSchema byteSchema(QStringLiteral("Byte"), 12, 0, 255, 0, QStringLiteral(""), 255, iatKeep,
                               nullptr, TItemIDConverter::Byte());
    TTestItemIDDef byteDef(&byteSchema, TNoFilter::Instance());
    TItemID ref(root.get(), &reg, nullptr, &byteDef);
    // SetID does not cut the number to the schema's range or width; only the stored form does,
    // where the byte converter keeps the low byte 0x34 of 0x1234.
    ref.SetID(0x1234);
    EXPECT_EQ(ref.GetFixedSize(nullptr, false), 1);
    quint8 buffer[4] = {};
    bool allocated = false;
    // BeginIO hands out the bytes and says through the flag whether it allocated them, so the same
    // flag has to go back to EndIO.
    quint8* bytes = ref.BeginIO(nullptr, false, allocated, buffer, 4);
    EXPECT_EQ(bytes[0], 0x34);
    bytes[0] = 0x56;
    // The true before the bytes makes EndIO take them over. The whole ID becomes 0x56, not just
    // its low byte.
    ref.EndIO(nullptr, false, allocated, true, bytes);
    EXPECT_EQ(ref.GetID(), 0x56u);
}

TEST_F(ItemIDTest, BitSetOperations)
{
    // Eight groups, 0 to 7, fit one byte as bits, and the default 255 is the byte with all eight
    // of them set.
    TObjectIDSchema groups(QStringLiteral("Auth group"), 88, 0, 7, 255, QStringLiteral("Anyone"), 254,
                           iatRenumber, nullptr, TItemIDConverter::Byte());
    TTestItemIDDef groupsDef(&groups, TNoFilter::Instance());
    TItemIDBits bits(root.get(), &reg, nullptr, &groupsDef);
    EXPECT_EQ(bits.GetID(), 255u);

    // 0x08 is bit 3 alone; moved to position 5 it becomes 0x20.
    bits.SetID(0x08);
    bits.MoveBit(3, 5);
    EXPECT_EQ(bits.GetID(), 0x20u);
    // Here bit 3 is clear and bit 5 is set. Moving carries the clear state along as well, so bit 5
    // is cleared and nothing remains.
    bits.SetID(0x20);
    bits.MoveBit(3, 5);
    EXPECT_EQ(bits.GetID(), 0u);
    EXPECT_EQ(bits.GetItemText(true), QStringLiteral("(0x00) Anyone"));

    // Clearing goes back to the schema's default, which here means every group and not none.
    bits.Clear();
    EXPECT_EQ(bits.GetID(), 255u);
    for (quint32 n = 0; n < 8; ++n)
        EXPECT_TRUE(bits.IsBitSet(n));
}

TEST_F(ItemIDTest, ReleaseClearsReferencesAndRenumbersTheRest)
{
    // This schema has the assignment type that closes gaps in the numbering when a provider is
    // released.
    TObjectIDSchema renumbered(QStringLiteral("Renumbered"), 13, 1, 250, 0, QStringLiteral("(None)"), 255,
                               iatRenumber, nullptr, TItemIDConverter::Word());
    TTestItemIDDef renumberedDef(&renumbered, TNoFilter::Instance());
    std::vector<std::unique_ptr<TItemIDProvider>> own;
    for (quint32 id : {1u, 2u, 3u}) {
        own.push_back(
            std::make_unique<TItemIDProvider>(root->Add(100 + id), nullptr, &reg, &renumbered, nullptr));
        // The owners are numbered 101 to 103, so the IDs 1 to 3 have to be set by hand before the
        // providers go live.
        own.back()->SetID(id);
        own.back()->Activate();
    }
    TItemID toTwo(root.get(), &reg, nullptr, &renumberedDef);
    toTwo.SetID(2);
    TItemID toThree(root.get(), &reg, nullptr, &renumberedDef);
    toThree.SetID(3);
    reg.SetNoIDCheck(false);

    // Releasing provider 2 sends its reference to the default 0. Provider 3 then moves down to 2
    // and takes its reference along, while provider 1, below the gap, stays.
    own[1]->Release();
    EXPECT_EQ(toTwo.GetID(), 0u);
    EXPECT_EQ(own[0]->GetID(), 1u);
    EXPECT_EQ(own[2]->GetID(), 2u);
    EXPECT_EQ(toThree.GetID(), 2u);
    EXPECT_FALSE(own[1]->GetState() & IItemIDProvider::psActive);
}

TEST_F(ItemIDTest, ClassBrokerMakesAnActiveProviderOutsideTheRegister)
{
    TNode* owner = root->Add(6);
    // The parameters are read by position. The register is cast to its interface before it becomes
    // a void pointer, because a void pointer can only be turned back into the very type it was
    // made from.
    auto* info = new TQuorClassInfo(
        &TItemIDProvider::ClassID,
        TQuorVarParam(TQuorPropertyData(static_cast<void*>(static_cast<IItemRegister*>(&reg))),
                      TQuorPropertyData(static_cast<void*>(nullptr)),
                      TQuorPropertyData(static_cast<void*>(const_cast<TObjectIDSchema*>(&schema))),
                      TQuorPropertyData(static_cast<void*>(nullptr))));
    std::unique_ptr<IQuorClass> created(
        GetQuorClassBroker()->CreateObject(&TItemIDProvider::ClassID, owner, info));
    auto* provider = dynamic_cast<TItemIDProvider*>(created.get());
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->GetID(), 6u);
    EXPECT_EQ(provider->GetSchema(), &schema);
    EXPECT_TRUE(provider->GetState() & IItemIDProvider::psActive);
    // Active, yet not found by a look-up: with the shared revision of the data core, a provider
    // made by the broker is not entered in the register. The server tests further down expect the
    // opposite.
    EXPECT_EQ(reg.FindProvider(&schema, nullptr, 6), nullptr);
}

TEST_F(ItemIDTest, ClassBrokerBuildsReferencesFromTheirParameters)
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    broker->RegisterClass(&TItemID::ClassID, &TItemID::Create, "Bo_ns::TItemID");
    broker->RegisterClass(&TItemIDBits::ClassID, &TItemIDBits::Create, "Bo_ns::TItemIDBits");
    TItemIDProvider* p7 = Provider(7);
    // By position: the register, the definition, the scope (null at first) and the initial value.
    auto params = [&](IQuorItemIDDef* definition, const TQuorPropertyData& initial) {
        return TQuorVarParam(TQuorPropertyData(static_cast<void*>(static_cast<IItemRegister*>(&reg))),
                             TQuorPropertyData(static_cast<void*>(definition)),
                             TQuorPropertyData(static_cast<void*>(nullptr)), initial);
    };
    // A number is taken as it is and a provider gives its ID, but a text is not converted, so "7"
    // leaves the reference at the default 0.
    struct Case
    {
        const char* name;
        TQuorPropertyData initial;
        quint32 expected;
    } cases[] = {
        {"number", TQuorPropertyData(7), 7},
        {"provider", TQuorPropertyData(static_cast<IQuorClass*>(p7)), 7},
        {"text", TQuorPropertyData(QStringLiteral("7")), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* info = new TQuorClassInfo(&TItemID::ClassID, params(&def, c.initial));
        std::unique_ptr<IQuorClass> created(broker->CreateObject(&TItemID::ClassID, root.get(), info));
        auto* ref = dynamic_cast<TItemID*>(created.get());
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->GetID(), c.expected);
        EXPECT_EQ(ref->GetRegister(), &reg);
        EXPECT_EQ(ref->GetParent(), root.get());
        // The first call changes the scope and answers true; the same scope again answers false.
        EXPECT_TRUE(ref->SetScope(p7));
        EXPECT_FALSE(ref->SetScope(p7));
        // SetScope also writes the new scope into the parameter at index 2, so the class info
        // keeps matching the object.
        EXPECT_EQ(ref->GetClassInfo()->GetParams().Get(2).GetPointer(), static_cast<IItemIDProvider*>(p7));
    }

    TQuorItemIDBitsDef bitsDef(&schema, TNoFilter::Instance(), 0, 0);
    auto* info = new TQuorClassInfo(&TItemIDBits::ClassID, params(&bitsDef, TQuorPropertyData()));
    std::unique_ptr<IQuorClass> created(broker->CreateObject(&TItemIDBits::ClassID, root.get(), info));
    auto* bits = dynamic_cast<TItemIDBits*>(created.get());
    ASSERT_NE(bits, nullptr);
    // An empty initial value leaves the bit set at the schema's default.
    EXPECT_EQ(bits->GetID(), schema.DefaultID);
    bits->SetBit(7);
    EXPECT_EQ(bits->GetProvider(7), p7);
}

TEST_F(ItemIDTest, EachSchemaKeyKeepsItsOwnProvidersAsKeysAccrue)
{
    // Key 0 and the highest key among many others, all entered before any is looked up and each
    // holding a provider of the same ID: a look-up must reach its own key's set only.
    std::vector<quint32> keys = {0, 0xFFFFFFFFu};
    // Together with the two extremes this makes 42 keys.
    for (quint32 key = 1; key <= 40; ++key)
        keys.push_back(key);
    // Declared before the providers that point to them, so the schemas are destroyed after them.
    std::vector<std::unique_ptr<TObjectIDSchema>> schemas;
    std::vector<std::unique_ptr<TItemIDProvider>> fixed;
    for (quint32 key : keys) {
        // The schemas differ in nothing but the key, so only the key can keep their providers
        // apart.
        schemas.push_back(std::make_unique<TObjectIDSchema>(QStringLiteral("Keyed"), key, 1, 250, 0,
                                                            QStringLiteral("(None)"), 255, iatKeep, nullptr,
                                                            TItemIDConverter::Word()));
        fixed.push_back(std::make_unique<TItemIDProvider>(5, &reg, schemas.back().get()));
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(reg.FindProvider(schemas[i].get(), nullptr, 5), fixed[i].get());
        TObjectsList entries;
        EXPECT_EQ(reg.GetProviderEntries(schemas[i].get(), entries), 1u);
    }

    // A key whose last provider went keeps its (empty) set, which takes the next one again.
    fixed[0].reset();
    // Key 0 is now without a provider, and the look-up must not stray to another key's provider of
    // the same ID.
    EXPECT_EQ(reg.FindProvider(schemas[0].get(), nullptr, 5), nullptr);
    EXPECT_EQ(reg.FindProvider(schemas[1].get(), nullptr, 5), fixed[1].get());
    TItemIDProvider again(5, &reg, schemas[0].get());
    EXPECT_EQ(reg.FindProvider(schemas[0].get(), nullptr, 5), &again);
    TObjectsList entries;
    EXPECT_EQ(reg.GetProviderEntries(schemas[0].get(), entries), 1u);
    fixed.clear();
}

TEST_F(ItemIDTest, ListsProvidersForPickListsAndSchemas)
{
    Provider(3);
    Provider(0);
    TItemIDProvider inactive(root->Add(8), nullptr, &reg, &schema, nullptr);

    TObjectsList entries;
    // The answer and the list differ on purpose: three providers are registered under the key, but
    // only the two active ones are listed.
    EXPECT_EQ(reg.GetProviderEntries(&schema, entries), 3u); // the key's set, inactive included
    EXPECT_EQ(entries.Size(), 2);

    // This filter leaves out the provider at the default ID 0. The inactive 8 is left out as well,
    // so 3 is the only choice.
    TTestItemIDDef noDefault(&schema, TFilterNoDefault::Instance());
    TObjectsList pick;
    reg.GetProviderList(root.get(), &noDefault, pick);
    ASSERT_EQ(pick.Size(), 1);
    EXPECT_EQ(pick[0].GetValue(), 3);
    EXPECT_EQ(pick[0].Caption(), QStringLiteral("Fader Channel.3 (generic)"));

    auto* registered = new TQuorItemIDDef(&schema, TNoFilter::Instance(), 0);
    GetQuorClassBroker()->RegisterDataTypeDef(QStringLiteral("FaderChannelID"), registered);
    TObjectsList schemas;
    reg.GetSchemaList(schemas, true);
    ASSERT_EQ(schemas.Size(), 1);
    EXPECT_EQ(schemas[0].Caption(), QStringLiteral("FADERCHANNELID")); // the registry keeps names upper-case
    EXPECT_EQ(schemas[0].GetValue(), 3);
    // The name is found in mixed case although it is stored in upper case; a name that was never
    // registered gives null.
    EXPECT_EQ(reg.FindProviderByType(QStringLiteral("FaderChannelID"), 3)->GetID(), 3u);
    EXPECT_EQ(reg.FindProviderByType(QStringLiteral("Unknown"), 3), nullptr);
}

TEST_F(ItemIDTest, NewIDsFollowTheAssignmentType)
{
    // A list whose elements hold 1, 2 and 4. This leaves 3 as the lowest free ID and 5 as the one
    // after the highest.
    identtest::TOwner owner(root.get(), 40);
    for (quint32 id : {1u, 2u, 4u})
        owner.Items.InsertNew(BO_END_POS)->SetID(id, sidNormal);
    // A draw is added to the first ID of the range. In the first case 0 gives 1 and 3 gives 4,
    // both taken, and 248 gives 249, which is free. Where the draws have run out, the source
    // answers 0, which is ID 1 again and again.
    struct Case
    {
        const char* name;
        qint32 assignType;
        std::vector<quint32> draws; // what the random source answers, in turn
        quint32 expected;
    } cases[] = {
        {"random, redrawn while in use", iatRandom, {0, 3, 248}, 249},
        // Every draw hits ID 1, which is taken: after as many draws as the range has, the lowest free.
        {"random, never a free draw", iatRandom, {}, 3},
        {"lowest free", iatLowestFree, {}, 3},
        {"next after the highest", iatNextFree, {}, 5},
        {"keep", iatKeep, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TObjectIDSchema typed(QStringLiteral("Typed"), 20, 1, 250, 0, QStringLiteral("(None)"), 255,
                              c.assignType, nullptr, TItemIDConverter::Word());
        std::size_t next = 0;
        std::vector<quint32> bounds;
        // The source is shared by all providers and this one refers to locals of the current
        // round, so each round sets its own before an ID is assigned.
        TItemIDProvider::SetRandom([&](quint32 bound) {
            bounds.push_back(bound);
            return next < c.draws.size() ? c.draws[next++] : 0u;
        });
        IBlockObject* element = owner.Items.InsertNew(BO_END_POS);
        {
            // A provider never outlives the object it names.
            TItemIDProvider provider(element, nullptr, &reg, &typed, &owner.Items);
            provider.AssignNewID();
            EXPECT_EQ(provider.GetID(), c.expected);
            EXPECT_TRUE(provider.GetState() & IItemIDProvider::psActive);
            // For IDs 1 to 250 the bound is 249, so draws run from 0 to 248 and reach ID 249 at
            // most. The cases that draw nothing have no bounds to check.
            for (quint32 bound : bounds)
                EXPECT_EQ(bound, 249u); // LastID itself is never drawn
        }
        // The extra element goes again, so the next case meets the same taken IDs 1, 2 and 4.
        owner.Items.Delete(element);
    }
    // The last source refers to locals that are gone by now, so it is taken out before another
    // test can draw from it.
    TItemIDProvider::SetRandom({});
}

TEST_F(ItemIDTest, AttachedPropertyHearsEveryChangeButTheQuietOnes)
{
    TItemIDProvider* p3 = Provider(3);
    TItemID* ref = Reference(0);
    reg.SetNoIDCheck(false);
    TNoticeProperty property;
    // Attaching sends one "changed" at once, so the property starts out with the current value.
    ref->AttachProperty(&property);
    EXPECT_EQ(property.notices, (std::vector<std::string>{"changed"}));

    property.notices.clear();
    EXPECT_TRUE(ref->SetID(3));
    // Setting the value it already has sends nothing, so the notices below are the single pair
    // from the first call.
    EXPECT_FALSE(ref->SetID(3));
    EXPECT_EQ(property.notices, (std::vector<std::string>{"changing", "changed"}));
    EXPECT_EQ(ref->GetProvider(0), p3);

    property.notices.clear();
    // The quiet setter changes the ID, as its answer shows, without telling the property.
    EXPECT_TRUE(ref->SetIDQuiet(0));
    EXPECT_TRUE(property.notices.empty());
    // The reference belongs to the fixture and outlives the local property, so the property is
    // detached before it goes.
    ref->AttachProperty(nullptr);
    ref->SetID(3);
    EXPECT_TRUE(property.notices.empty());
}

namespace {

// One part of a split number, answering a fixed value.
class TPart : public TItemIDProviderDef
{
public:
    explicit TPart(quint32 value) : m_value(value) {}
    quint32 GetPartValue() const override { return m_value; }

private:
    quint32 m_value;
};

class ServerItemIDTest : public ItemIDTest
{
protected:
    // The revision is global state. The base constructor has already started the data core by now,
    // and the destructor below puts the shared revision back before the base class takes the core
    // down, so later tests are not affected.
    ServerItemIDTest() { SetDataCoreRevision(TDataCoreRevision::Server); }
    ~ServerItemIDTest() override { SetDataCoreRevision(TDataCoreRevision::Shared); }

    // A provider made by the class broker with the server's longer parameter list.
    std::unique_ptr<IQuorClass> Brokered(TNode* owner, qint32 mode, std::vector<const TPart*> parts = {})
    {
        std::vector<TQuorPropertyData> params = {
            TQuorPropertyData(static_cast<void*>(static_cast<IItemRegister*>(&reg))),
            TQuorPropertyData(static_cast<void*>(nullptr)),
            TQuorPropertyData(static_cast<void*>(const_cast<TObjectIDSchema*>(&schema))),
            TQuorPropertyData(static_cast<void*>(nullptr)),
            TQuorPropertyData(mode),
            TQuorPropertyData(qint32(parts.size())),
        };
        for (const TPart* part : parts)
            params.push_back(TQuorPropertyData(static_cast<void*>(const_cast<TPart*>(part))));
        TQuorVarParam list;
        // The list is written out for six or eight parameters, so a caller must pass either no
        // parts or exactly two: the default branch reads the entries at 6 and 7.
        switch (params.size()) {
        case 6: list = TQuorVarParam{params[0], params[1], params[2], params[3], params[4], params[5]}; break;
        default:
            list = TQuorVarParam{params[0], params[1], params[2], params[3], params[4], params[5], params[6], params[7]};
        }
        auto* info = new TQuorClassInfo(&TItemIDProvider::ClassID, list);
        return std::unique_ptr<IQuorClass>(GetQuorClassBroker()->CreateObject(&TItemIDProvider::ClassID, owner, info));
    }
};

} // namespace

TEST_F(ServerItemIDTest, SplitNumbersAreBuiltFromTheirPartsAndShownInHalves)
{
    // The low half is passed first. The ID is the high part shifted up by 16 bits plus the low
    // part: 0x12 and 0x34 give 0x00120034.
    const TPart low(0x34), high(0x12);
    auto created = Brokered(nullptr, TItemIDProvider::isOwnValueHalves, {&low, &high});
    auto* split = dynamic_cast<TItemIDProvider*>(created.get());
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->GetID(), 0x00120034u);
    EXPECT_TRUE(split->GetIDText().startsWith(QStringLiteral("H(0x0012) L(0x0034) "))) << split->GetIDText().toStdString();
    EXPECT_NE(reg.FindProvider(&schema, nullptr, 0x00120034), nullptr) << "the server enters it into the register";

    // The ID is made of its parts, so forcing another number has no effect.
    split->ForceID(7);
    EXPECT_EQ(split->GetID(), 0x00120034u) << "a split number is not forced";

    auto plain = Brokered(nullptr, TItemIDProvider::isOwnValue);
    auto* own = dynamic_cast<TItemIDProvider*>(plain.get());
    // The same number given as one value is shown whole, not in halves.
    own->SetIDFromValue(0x00120034, false);
    EXPECT_TRUE(own->GetIDText().startsWith(QStringLiteral("(0x00120034) "))) << own->GetIDText().toStdString();

    // The text depends on the revision at the moment of the call, so the object made under the
    // server revision changes its text as well.
    SetDataCoreRevision(TDataCoreRevision::Shared);
    EXPECT_EQ(own->GetIDText(), own->GetText(static_cast<IBlockObject*>(nullptr))) << "the shared core shows the name";
}

TEST_F(ServerItemIDTest, AnIDChangeCanBeSeenWhileItRuns)
{
    TItemIDProvider* p = Provider(3);
    TItemID* ref = Reference(3);
    reg.SetNoIDCheck(false);
    EXPECT_FALSE(p->IsIDChanging());
    EXPECT_EQ(p->GetPreviousID(), 0u);
    EXPECT_TRUE(p->SetID(9));
    EXPECT_EQ(ref->GetID(), 9u);
    // Once SetID has returned, the change is over: the flag is down and the previous ID is back at
    // 0. It does not serve as a record of the last change.
    EXPECT_FALSE(p->IsIDChanging());
    EXPECT_EQ(p->GetPreviousID(), 0u);
    EXPECT_EQ(p->GetCurrentID(), 9u);

    // Answers how many references were moved. They may go to an ID such as 11 for which no
    // provider exists.
    EXPECT_EQ(p->MoveReferences(11), 1);
    EXPECT_EQ(ref->GetID(), 11u);
    EXPECT_EQ(p->GetID(), 9u) << "moving references leaves the provider's own ID";
}

TEST_F(ServerItemIDTest, BitSetReferencesMatchByTheBitOfTheID)
{
    TTestItemIDDef bitsDef(&schema, TNoFilter::Instance());
    TItemIDBits bits(root.get(), &reg, nullptr, &bitsDef);
    bits.SetID(1u << 5);
    // The ID is taken modulo 32 to find its bit: 37 is 32 + 5 and 69 is 64 + 5, so both match bit
    // 5 as 5 does, while 6 asks for a bit that is clear.
    for (const auto& [id, matches] : std::vector<std::pair<quint32, bool>>{{5, true}, {37, true}, {69, true}, {6, false}}) {
        SCOPED_TRACE(id);
        TItemIDProvider fixed(id, &reg, &schema);
        EXPECT_EQ(fixed.IsReferencedBy(&bits), matches);
    }
}

TEST_F(ServerItemIDTest, OverrideFallsBackToTheOwnersValue)
{
    TItemIDProvider fixed(12, &reg, &schema);
    // As long as no override is set, the provider's own ID is the answer.
    EXPECT_EQ(fixed.GetOverride(), 12u);
    fixed.SetOverride(7);
    EXPECT_EQ(fixed.GetOverride(), 7u);
}

namespace {
// The data pointer is the one given to SetOnChange, so it has to be a vector of int that lives as
// long as the reference can call back.
void Record(TUIDAuto*, void* data, int what)
{
    static_cast<std::vector<int>*>(data)->push_back(what);
}
} // namespace

TEST_F(ServerItemIDTest, UIDReferenceReportsClearAndNewObject)
{
    std::vector<int> seen;
    TUIDAuto reference(nullptr);
    reference.SetOnChange(&Record, &seen);
    // Even an empty reference reports the reset, as 0; the new object then reports 1.
    reference.Reset();
    TNode* target = root->Add(4);
    reference.SetObject(target);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

// A repair reports a change only when it made one: a reference without a provider is cleared
// (1); one already cleared, asked with the same code, changes nothing (0); a valid one is left.
TEST_F(ItemIDTest, FixReportsAChangeOnlyWhenItClearedSomething)
{
    Provider(5);
    // This test never resumes the register, so no cached links exist and providers have to be
    // found by search.
    TItemID* good = Reference(5);
    TItemID* dangling = Reference(9);
    EXPECT_EQ(good->Fix(nullptr, 0), 0);
    EXPECT_EQ(good->GetID(), 5u);
    // ID 9 has no provider. The finding is asserted first, so that the repair below is known to
    // have something to repair.
    ASSERT_EQ(dangling->Validate(), IValidateData::vdProviderMissing);
    TQuorResultInfo record(nullptr);
    EXPECT_EQ(dangling->Fix(&record, 0), 1);
    EXPECT_EQ(dangling->GetID(), 0u);
    // The code of the earlier finding is passed in, but Fix goes by the present state: the ID is
    // already 0, so nothing is changed or reported.
    EXPECT_EQ(dangling->Fix(&record, IValidateData::vdProviderMissing), 0);
    EXPECT_EQ(dangling->GetID(), 0u);
}

namespace {
// A provider whose definition answers an order number.
class TOrderedProvider : public TItemIDProvider
{
public:
    TOrderedProvider(quint32 id, IItemRegister* reg, const TObjectIDSchema* schema, int32_t order)
        : TItemIDProvider(id, reg, schema), m_order(order)
    {
    }
    // The answer true says that the order number counts; where it is false, the sorting goes by
    // value.
    bool GetDefinitionOrder(int32_t& order) const override
    {
        order = m_order;
        return true;
    }

private:
    int32_t m_order;
};
} // namespace

// By item-ID order: two providers with definition order numbers compare by them (signed); any
// other pair compares by value (unsigned), and this program's providers answer no number.
TEST_F(ItemIDTest, ListsSortByTheProvidersDefinitionOrderElseByValue)
{
    // Orders and values point in opposite ways: 20 has order -3 and 10 has order 7, so a sort by
    // the wrong rule shows. The negative number also checks the sign, since read as unsigned it
    // would come last.
    TOrderedProvider first(20, &reg, &schema, -3), second(10, &reg, &schema, 7);
    TItemIDProvider plain(5, &reg, &schema);
    int32_t order = 0;
    EXPECT_FALSE(plain.GetDefinitionOrder(order));

    const auto entry = [](IItemIDProvider* p, qint32 value) { return TListObject(p, value, QString()); };
    const struct
    {
        const char* name;
        TListObject a, b;
        bool before;
    } cases[] = {
        {"both ordered: by order, not by value", entry(&first, 20), entry(&second, 10), true},
        {"both ordered, other way", entry(&second, 10), entry(&first, 20), false},
        {"one without order: by value", entry(&first, 20), entry(&plain, 5), false},
        {"unordered providers: by value", entry(&plain, 5), entry(&plain, 6), true},
        {"no objects: value unsigned", TListObject(-1, QString()), TListObject(3, QString()), false},
        {"no objects: smaller value first", TListObject(3, QString()), TListObject(-1, QString()), true},
    };
    // Where no provider decides, -1 counts as unsigned 4294967295 and so sorts behind 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ListObject_ByItemIDOrder()(c.a, c.b), c.before);
    }

    // The plain provider's 5 is below both other values, so it comes first by value. The ordered
    // two then swap, -3 before 7, and 5, 10, 20 becomes 5, 20, 10.
    TObjectsList list;
    list.Add(entry(&plain, 5));
    list.Add(entry(&second, 10));
    list.Add(entry(&first, 20));
    std::stable_sort(list.begin(), list.end(), ListObject_ByItemIDOrder());
    EXPECT_EQ(list[0].GetValue(), 5);
    EXPECT_EQ(list[1].GetValue(), 20);
    EXPECT_EQ(list[2].GetValue(), 10);
}
