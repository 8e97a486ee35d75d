// The logic address provider: first-fit allocation in the device's domain,
// registration where logic references find the first source and the notices
// of it, the moves of the base that carry the references along, the removal
// and move of references, the kind names, the read shift of loaded bases, the
// construction from a type definition and the domain that goes first.
#include "FakeLogicRange.h"
#include "LogicFixture.h"
#include "RangeScript.h"

#include "ClassParamDefiners.h"
#include "Clipboard.h"
#include "ExtraData.h"
#include "FirstFitRange.h"
#include "IDSchemes.h"

#include "IUndoManager.h"
#include "QuorClassBroker.h"
#include "QuorClassInfo.h"

using namespace krtest;

namespace {

class LogicProviderTest : public LogicTest
{
protected:
    void SetUp() override
    {
        LogicTest::SetUp();
        device = AddDevice<TBaseDevice>(3);
        other = AddDevice<TBaseDevice>(4);
    }
    void TearDown() override
    {
        device = other = nullptr;
        LogicTest::TearDown();
    }
    IAllocProvider* Domain(TBaseDevice* d) { return d; }

    TBaseDevice* device = nullptr;
    TBaseDevice* other = nullptr;
};

} // namespace

TEST(LogicAddressSearch, FirstFitPassesRangesAndStopsBelowTheLimit)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<quint16, quint16>> ranges; // base, count
        quint32 size, limit;
        std::set<quint32> excluded;
        bool fits;
        quint16 candidate;
    } const cases[] = {
        {"gap of four between the ranges", {{1, 4}, {9, 2}}, 4, 100, {}, true, 5},
        {"five do not fit the gap", {{1, 4}, {9, 2}}, 5, 100, {}, true, 11},
        {"ranges from 0x2000 up are passed over", {{0x2000, 8}, {0x2100, 1}}, 3, 100, {}, true, 1},
        {"the limit itself is never reached", {}, 9, 10, {}, false, 1},
        {"one below the limit fits", {}, 8, 10, {}, true, 1},
        {"excluded addresses are stepped over", {}, 2, 100, {1, 2}, true, 3},
        {"a missing limit acts as 65535", {{1, 10}}, 0xFFF3, 0x7FFFFFFF, {}, true, 11},
        {"and past it nothing fits", {{1, 10}}, 0xFFF4, 0x7FFFFFFF, {}, false, 0},
        // Without 32-bit sums the candidate would wrap from 0x10800 to 0x0800, inside the first range.
        {"a range ending past 0xFFFF never wraps", {{1, 0x0FFF}, {0x1000, 0xF800}}, 4, 0x7FFFFFFF, {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<TFakeLogicRange>> fakes;
        TLogicProviderList list;
        for (const auto& [base, count] : c.ranges) {
            fakes.push_back(std::make_unique<TFakeLogicRange>(base, count));
            list.push_back(fakes.back().get());
        }
        quint16 candidate = 1;
        EXPECT_EQ(FindFreeAddressRange(candidate, c.size, c.limit, list, c.excluded.empty() ? nullptr : &c.excluded),
                  c.fits);
        if (c.fits) {
            EXPECT_EQ(candidate, c.candidate);
        }
    }
}

TEST(LogicAddressSearch, SortPutsUnregisteredFirstAmongEqualAddresses)
{
    TFakeLogicRange high(9, 1, true), lowRegistered(2, 1, true), lowPlain(2, 1, false), first(1, 3, true);
    TLogicProviderList list{&high, &lowRegistered, &lowPlain, &first};
    SortLogicRanges(list);
    const TLogicProviderList expected{&first, &lowPlain, &lowRegistered, &high};
    EXPECT_EQ(list, expected);
}

// Ranges of one address and flag keep the order they had, whether they were in order already, came
// after the ranges in order (one or a few, as each allocation appends one) or the list was mostly
// out of order. Expected orders worked out by hand.
TEST(LogicAddressSearch, SortKeepsTheOrderOfEqualRanges)
{
    struct Range
    {
        quint16 base;
        bool registered;
    };
    struct Case
    {
        const char* what;
        std::vector<Range> ranges;
        std::vector<int> expected; // indices into ranges
    };
    std::vector<Case> cases = {
        {"in order, with equal ranges", {{1, true}, {3, false}, {3, true}, {3, true}, {7, true}}, {0, 1, 2, 3, 4}},
        {"one appended among equals", {{1, true}, {3, true}, {3, true}, {7, true}, {3, true}}, {0, 1, 2, 4, 3}},
        {"one appended before registered equals", {{1, true}, {3, true}, {3, true}, {7, true}, {3, false}},
         {0, 4, 1, 2, 3}},
        {"a few appended, out of order among themselves",
         {{2, true}, {5, true}, {8, true}, {5, true}, {1, false}, {5, false}, {5, true}},
         {4, 0, 5, 1, 3, 6, 2}},
        {"appended before everything", {{4, true}, {6, true}, {1, true}}, {2, 0, 1}},
    };
    // Twenty ranges in falling order with pairs of equal addresses: more out of place than go in one by one.
    Case reversed{"mostly out of order", {}, {}};
    for (int i = 0; i < 20; ++i)
        reversed.ranges.push_back({quint16(100 - i / 2), true});
    for (int pair = 9; pair >= 0; --pair) {
        reversed.expected.push_back(2 * pair);
        reversed.expected.push_back(2 * pair + 1);
    }
    cases.push_back(reversed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<TFakeLogicRange>> fakes;
        TLogicProviderList list;
        for (const Range& r : c.ranges) {
            fakes.push_back(std::make_unique<TFakeLogicRange>(r.base, 1, r.registered));
            list.push_back(fakes.back().get());
        }
        SortLogicRanges(list);
        TLogicProviderList expected;
        for (int index : c.expected)
            expected.push_back(fakes[size_t(index)].get());
        EXPECT_EQ(list, expected);
    }
}

// A provider leaves its list wherever it stands in it; the others keep their order, and one the
// list does not hold leaves it as it was.
TEST(LogicAddressSearch, RemovalTakesOnlyTheProviderAndKeepsTheOrder)
{
    TFakeLogicRange a(1, 1, true), b(2, 1, true), c(3, 1, true), d(4, 1, true), stranger(5, 1, true);
    struct Case
    {
        const char* what;
        TFakeLogicRange* removed;
        bool held;
        TLogicProviderList expected;
    };
    const Case cases[] = {
        {"the first", &a, true, {&b, &c, &d}},
        {"one in the middle", &c, true, {&a, &b, &d}},
        {"the last", &d, true, {&a, &b, &c}},
        {"one not held", &stranger, false, {&a, &b, &c, &d}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TLogicProviderList list{&a, &b, &c, &d};
        EXPECT_EQ(ListRemove(list, k.removed), k.held);
        EXPECT_EQ(list, k.expected);
    }
    TLogicProviderList empty;
    EXPECT_FALSE(ListRemove(empty, &a));
}

TEST(LogicProviderKinds, NamesOfTheThirtyTwoKinds)
{
    struct Case
    {
        quint32 kind;
        const char* name;
    } const cases[] = {{0, "Unassigned"},   {1, "Key"},           {2, "Card GPI"},    {3, "FaderStart (Ch)"},
                       {9, "SystemFct"},    {19, "FaderStart (Fader)"}, {22, "GlobalResourceSubscriber"},
                       {24, "GlobalLogic"}, {25, "FaderChOff"},   {28, "Clock Logic"}, {30, "Logic Port"},
                       {31, "(unknown)"},   {32, "(unknown)"},    {255, "(unknown)"}};
    for (const Case& c : cases)
        EXPECT_EQ(TLogicProviderID::KindName(c.kind), QString::fromLatin1(c.name)) << c.kind;
}

TEST_F(LogicProviderTest, RangesTakeTheFirstGapOfTheirDevice)
{
    TLogicProviderID* a = AddRange(device, 4, false);
    TLogicProviderID* b = AddRange(device, 2, false);
    ASSERT_EQ(a->GetBase(), 1u);
    ASSERT_EQ(b->GetBase(), 5u);
    b->SetBase(9, false, false);
    // Ranges at 1 (4) and 9 (2): a range of 4 fits between them, one of 5 goes after both.
    EXPECT_EQ(AddRange(device, 4, false)->GetBase(), 5u);
    EXPECT_EQ(AddRange(device, 5, false)->GetBase(), 11u);
    // Another device is a domain of its own.
    EXPECT_EQ(AddRange(other, 4, false)->GetBase(), 1u);
    // A range placed from 0x2000 up is passed over.
    a->SetBase(0x2000, false, false);
    EXPECT_EQ(AddRange(device, 4, false)->GetBase(), 1u);
    // Without a device there is no domain: the sources stay not assigned.
    TLogicProviderID* loose = AddRange(project.get(), 4);
    EXPECT_EQ(loose->GetBase(), 0u);
    EXPECT_EQ(loose->GetAllocProvider(), nullptr);
}

TEST_F(LogicProviderTest, RegistrationFindsTheFirstSourceAndSendsNotices)
{
    TLogicProviderID* range = AddRange(device, 2);
    IAllocProvider* domain = Domain(device);
    ASSERT_TRUE(Holds(domain->GetRegisteredLogicProviders(), range));
    EXPECT_TRUE(Holds(domain->GetAllocatedLogicRanges(), range));
    EXPECT_EQ(NoticesOf(range), (std::vector<quintptr>{TLogicProviderID::NoticeRegistered}));
    TLogicID reference(project.get(), 0x03000000u | range->GetAddress());
    EXPECT_EQ(reference.GetProvider(), range);
    EXPECT_EQ(reference.GetSourceKind(), 2u);

    // A single source bound to the range's base word: without an offset it is never registered.
    TLogicProviderID bound(AddOwner(device), 9, range->GetBasePtr(), TLogicProviderID::NoOffset);
    EXPECT_FALSE(Holds(domain->GetRegisteredLogicProviders(), &bound));
    EXPECT_TRUE(NoticesOf(&bound).empty());
    TLogicRefHolder* holder = AddHolder(device, 0x03000000u | range->GetBase());
    bound.RemoveReferences();
    EXPECT_EQ(holder->source.GetValue(), 0x03000000u | range->GetBase());
    // Its offset selects an address of the range and enters it.
    ASSERT_TRUE(bound.SetOffset(1, false));
    EXPECT_EQ(bound.GetAddress(), range->GetBase() + 1);
    EXPECT_TRUE(Holds(domain->GetRegisteredLogicProviders(), &bound));
    EXPECT_EQ(NoticesOf(&bound), (std::vector<quintptr>{TLogicProviderID::NoticeRegistered}));
    EXPECT_FALSE(bound.SetOffset(1, false));

    const ILogicProviderID* gone = range;
    providers.clear();
    EXPECT_FALSE(Holds(domain->GetRegisteredLogicProviders(), gone));
    EXPECT_FALSE(Holds(domain->GetAllocatedLogicRanges(), gone));
    EXPECT_EQ(NoticesOf(gone), (std::vector<quintptr>{TLogicProviderID::NoticeRegistered,
                                                      TLogicProviderID::NoticeUnregistered}));
}

TEST_F(LogicProviderTest, ADyingReferenceTellsTheProjectUnlessItIsTemporary)
{
    // Each reference's own notices: the value of a notice is the dying reference.
    auto noticesOf = [&](const ILogicID* reference) {
        std::vector<quintptr> codes;
        for (const auto& [code, value] : project->notices)
            if (value == intptr_t(reference))
                codes.push_back(code);
        return codes;
    };
    const ILogicID* member = nullptr;
    const ILogicID* temporary = nullptr;
    const ILogicID* loose = nullptr;
    {
        TLogicRefHolder holder(device, 7);
        member = &holder.source;
        // A provider's temporary reference to its first source carries flag 0x10.
        TLogicProviderID* range = AddRange(device, 1);
        TLogicID handed = range->GetLogicID();
        EXPECT_TRUE(handed.HasFlags(TLogicID::FlagTemporary));
        temporary = &handed;
        TLogicID free(0x03000001u, 0);
        loose = &free;
    }
    EXPECT_EQ(noticesOf(member), (std::vector<quintptr>{TLogicID::NoticeDestroyed}));
    EXPECT_TRUE(noticesOf(temporary).empty());
    EXPECT_TRUE(noticesOf(loose).empty()); // no project to tell
}

TEST_F(LogicProviderTest, SetBaseCarriesTheReferencesOfTheDeviceOnce)
{
    struct Case
    {
        const char* name;
        quint16 from, to;
        std::vector<quint16> before, after;
    } const cases[] = {
        {"apart", 5, 9, {5, 6, 7, 8}, {9, 10, 11, 8}},
        {"overlapping", 5, 6, {5, 6, 7, 8}, {6, 7, 8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        holders.clear();
        providers.clear();
        TLogicProviderID* range = AddRange(device, 3);
        range->SetBase(c.from, false, false);
        std::vector<TLogicRefHolder*> mine;
        for (quint16 address : c.before)
            mine.push_back(AddHolder(device, 0x03800000u | address)); // flank "Raising"
        TLogicRefHolder* elsewhere = AddHolder(other, 0x04000000u | c.from);
        range->SetBase(c.to, false, true);
        EXPECT_EQ(range->GetBase(), c.to);
        for (size_t i = 0; i < mine.size(); ++i)
            EXPECT_EQ(mine[i]->source.GetValue(), 0x03800000u | c.after[i]) << i;
        EXPECT_EQ(elsewhere->source.GetValue(), 0x04000000u | c.from);
    }
}

TEST_F(LogicProviderTest, RemovedReferencesAreClearedWithAnUndoStepEach)
{
    TLogicProviderID* range = AddRange(device, 1);
    const quint32 first = 0x03000000u | range->GetAddress();
    TLogicRefHolder* a = AddHolder(device, first | 0x00C00000u);
    TLogicRefHolder* b = AddHolder(other, first);
    TLogicRefHolder* kept = AddHolder(device, 0x04000000u | range->GetAddress());
    std::vector<TLogicID*> found;
    range->CollectReferences(found);
    std::sort(found.begin(), found.end());
    std::vector<TLogicID*> expected{&a->source, &b->source};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(range->IsReferenced());
    IUndoManager* undo = project->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    undo->BeginEditOperation();
    range->RemoveReferences();
    undo->EndEditOperation(QStringLiteral("Remove"));
    EXPECT_EQ(a->source.GetValue(), 0u);
    EXPECT_EQ(b->source.GetValue(), 0u);
    EXPECT_EQ(kept->source.GetValue(), 0x04000000u | range->GetAddress());
    ASSERT_NE(undo->GetLastStep(), nullptr);
    EXPECT_GT(undo->GetLastStep()->CountSaved(a), 0);
    EXPECT_GT(undo->GetLastStep()->CountSaved(b), 0);
    EXPECT_EQ(undo->GetLastStep()->CountSaved(kept), 0);
    EXPECT_FALSE(range->IsReferenced());

    // A range given up with reallocation drops its references; moved with it, they follow.
    TLogicRefHolder* dropped = AddHolder(device, 0x03000000u | range->GetAddress());
    ASSERT_TRUE(range->SetCount(2, true, false));
    EXPECT_EQ(dropped->source.GetValue(), 0u);
    TLogicRefHolder* moved = AddHolder(device, 0x03000000u | range->GetAddress());
    AddRange(device, 1);
    ASSERT_TRUE(range->SetCount(4, true, true));
    EXPECT_EQ(moved->source.GetValue(), 0x03000000u | range->GetAddress());
}

// A logic source the user put on the project's ID clipboard is a reference like any other: it follows
// its source's move and is cleared when the source's references are removed, so that the clipboard
// drops it instead of keeping a number that names another logic by then.
TEST_F(LogicProviderTest, ClipboardReferencesFollowTheirSourceAndGoWithIt)
{
    TLogicProviderID* range = AddRange(device, 3);
    IClipboard* clipboard = project->GetExtraData()->GetClipboard();
    ASSERT_NE(clipboard, nullptr);
    IClipboard::TLogicIDs& logic = *clipboard->GetLogicIDs();
    logic.Insert(BO_END_POS, logic.NewValue())->SetValue(0x03000000u | range->GetAddress());
    range->SetBase(quint16(range->GetBase() + 0x20), false, true);
    ASSERT_EQ(logic.Size(), 1u);
    EXPECT_EQ(logic[0].GetValue(), 0x03000000u | range->GetAddress());
    EXPECT_TRUE(range->IsReferenced());
    range->RemoveReferences();
    EXPECT_EQ(logic[0].GetValue(), 0u);
    clipboard->RemoveUnassigned();
    EXPECT_EQ(logic.Size(), 0u);
}

TEST_F(LogicProviderTest, MovingToAnotherDomainPointsTheReferencesThere)
{
    TLogicProviderID* range = AddRange(device, 1);
    AddRange(other, 6);
    TLogicRefHolder* holder = AddHolder(device, 0x03400000u | range->GetAddress()); // flank "Off"
    ASSERT_TRUE(range->SetAllocProvider(other));
    EXPECT_EQ(range->GetDevice(), other);
    EXPECT_EQ(range->GetBase(), 7u);
    EXPECT_TRUE(Holds(Domain(other)->GetRegisteredLogicProviders(), range));
    EXPECT_FALSE(Holds(Domain(device)->GetRegisteredLogicProviders(), range));
    EXPECT_EQ(holder->source.GetValue(), 0x04400007u);
    EXPECT_EQ(range->GetLogicID().GetValue(), 0x04000007u);
    EXPECT_TRUE(range->GetLogicID().HasFlags(TLogicID::FlagTemporary));
}

TEST_F(LogicProviderTest, ARangeWhoseOwnerMovedLeavesTheOldDeviceWhenEnteredAgain)
{
    TLogicProviderID* range = AddRange(device, 2);
    const quint16 base = range->GetBase();
    TLogicOwner* owner = owners.back().get();
    ASSERT_TRUE(Holds(Domain(device)->GetAllocatedLogicRanges(), range));
    ASSERT_TRUE(Holds(Domain(device)->GetRegisteredLogicProviders(), range));
    // Without a domain of its own the range follows its owner's device.
    owner->SetParent(other);
    ASSERT_EQ(range->GetAllocProvider(), Domain(other));
    range->RegisterAll();
    EXPECT_FALSE(Holds(Domain(device)->GetAllocatedLogicRanges(), range));
    EXPECT_FALSE(Holds(Domain(device)->GetRegisteredLogicProviders(), range));
    EXPECT_TRUE(Holds(Domain(other)->GetAllocatedLogicRanges(), range));
    EXPECT_TRUE(Holds(Domain(other)->GetRegisteredLogicProviders(), range));
    // Entered again, not placed again: the base stays.
    EXPECT_EQ(range->GetBase(), base);
    const std::vector<quintptr> moved{TLogicProviderID::NoticeRegistered,
                                      TLogicProviderID::NoticeUnregistered,
                                      TLogicProviderID::NoticeRegistered};
    EXPECT_EQ(NoticesOf(range), moved);
    // Entering the same domain again changes nothing.
    range->RegisterAll();
    EXPECT_EQ(std::count(Domain(other)->GetAllocatedLogicRanges().begin(),
                         Domain(other)->GetAllocatedLogicRanges().end(), range),
              1);
    EXPECT_EQ(std::count(Domain(other)->GetRegisteredLogicProviders().begin(),
                         Domain(other)->GetRegisteredLogicProviders().end(), range),
              1);
    EXPECT_EQ(NoticesOf(range), moved);
    // Leaving takes it out of the lists it entered last.
    range->UnregisterAll();
    EXPECT_FALSE(Holds(Domain(other)->GetAllocatedLogicRanges(), range));
    EXPECT_FALSE(Holds(Domain(other)->GetRegisteredLogicProviders(), range));
    EXPECT_EQ(NoticesOf(range).back(), TLogicProviderID::NoticeUnregistered);
}

TEST_F(LogicProviderTest, DeduplicateTakesAFreshRange)
{
    TLogicProviderID* a = AddRange(device, 2);
    TLogicProviderID* b = AddRange(device, 2);
    b->SetBase(a->GetBase(), false, false);
    ASSERT_TRUE(b->Deduplicate());
    EXPECT_EQ(b->GetBase(), 3u);
    TLogicProviderID bound(AddOwner(device), 9, a->GetBasePtr(), 1);
    EXPECT_FALSE(bound.Deduplicate());
}

TEST_F(LogicProviderTest, ReadBaseMovesOutOfTheRegionWhileTheShiftIsSet)
{
    struct Case
    {
        bool shift;
        quint16 read;
    } const cases[] = {{false, 0x0012}, {true, 0x2012}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        TLogicProviderID* range = AddRange(device, 1);
        Domain(device)->SetLogicReadShift(c.shift);
        quint8 stored[] = {0x00, 0x12};
        range->EndIO(nullptr, false, false, true, stored);
        EXPECT_EQ(range->GetBase(), c.read);
    }
    Domain(device)->SetLogicReadShift(false);
}

TEST_F(LogicProviderTest, TheKeyDefinitionMakesAnUnregisteredSingleAddress)
{
    auto* definition = dynamic_cast<TQuorLogicProviderIDDef*>(
        GetQuorClassBroker()->GetDataTypeDef(QStringLiteral("KR5_LOGICIDPROVIDER_KEY")));
    ASSERT_NE(definition, nullptr);
    AddRange(device, 3);
    TQuorClassInfo* info = new TQuorClassInfo(&TLogicProviderID::ClassID);
    ASSERT_TRUE(DefineLogicProviderReference(definition, 0, nullptr, info));
    TLogicProviderID made(AddOwner(device), info);
    EXPECT_EQ(made.GetKind(), 1u);
    EXPECT_EQ(made.GetCount(), 1u);
    EXPECT_FALSE(made.IsRegistered());
    EXPECT_EQ(made.GetBase(), 4u);
    EXPECT_TRUE(made.HasOwnBase());
    EXPECT_FALSE(Holds(Domain(device)->GetRegisteredLogicProviders(), &made));
    EXPECT_FALSE(made.Assign(&made));
    EXPECT_FALSE(made.CanClone());
}

TEST_F(LogicProviderTest, ADomainThatGoesFirstDetachesItsProviders)
{
    auto* doomed = AddDevice<TBaseDevice>(7);
    TLogicProviderID* range = AddRange(doomed, 2);
    ASSERT_TRUE(Holds(Domain(doomed)->GetRegisteredLogicProviders(), range));
    project->GetAllDevices()->Delete(doomed);
    // The provider's lists are gone with the domain: leaving them again touches nothing.
    range->UnregisterAll();
    providers.clear();
    SUCCEED();
}

// The bases each allocation gives, pinned over scripts that change the domain's list between the
// allocations in every way a range can: dropped, moved (also to 0x2000 and up), written as a read
// writes it, re-allocated, resized or offset in place, with equal addresses of registered and
// unregistered ranges, more ranges out of place than go in one by one, and a domain with no room.
// Steps: a<n>/u<n> a registered/unregistered range of n, x<i> drop, b<i>=<base> move, v<i>=<base>
// write, c<i>=<n> re-allocate with n, n<i>=<n> resize in place, o<i>=<n> offset, d<i> fresh range.
// Each result lists the bases in the order made ("-" dropped), then the domain's list by index.
TEST_F(LogicProviderTest, AllocationsGiveTheSameBasesWhateverChangedBetweenThem)
{
    struct Case
    {
        const char* what;
        const char* script;
        const char* expected;
    } const cases[] = {
        {"packed", "a4 a2 a1 a3", "1 5 7 8 | 0 1 2 3"},
        {"holes left by dropped ranges", "a4 a2 a4 a1 x1 a2 a1 x0 a3 a1 a2", "- - 7 b 5 c 1 4 d | 6 7 4 2 3 5 8"},
        {"moved down into a hole and up out of the region", "a4 a4 a4 b1=30 a4 b0=2000 a8 a2 b3=2010 a1", "2000 30 9 2010 d 1 3 | 5 2 4 1 0 3 6"},
        {"bases written as a read writes them", "a4 a4 v1=20 a2 v0=2000 a4 v3=2 a1 a1", "2000 20 5 2 1 7 | 4 3 2 1 0 5"},
        {"a written base in the middle of the list", "a2 a2 a2 a2 a2 v1=40 a2 v2=3 a1 v0=40 a4", "40 40 3 7 9 3 5 b | 2 5 6 3 4 0 1 7"},
        {"equal addresses, unregistered first", "a2 u2 a2 u2 b1=1 b2=1 v3=1 a1 u1 b4=1 a1", "1 1 1 1 1 4 3 | 3 1 0 2 4 5 6"},
        {"re-allocated, resized and offset in place", "a4 a4 a4 c0=2 a2 c1=8 n2=1 a2 o3=2 a3 d4 a1", "1 d 9 3 5 a 7 | 0 3 4 2 5 1 6"},
        {"no room left", "a8000 a7ff0 a10 a8 x0 a4 a8000", "- 0 1 b 13 0 | 2 3 4"},
        {"ranges ending past the last address", "a1 b0=fff0 a20 a1 b2=ffff a4", "fff0 1 ffff 15 | 1 0 2 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        providers.clear();
        for (const TRangeStep& step : ParseRangeScript(QString::fromLatin1(c.script))) {
            TLogicProviderID* at = step.op == 'a' || step.op == 'u' ? nullptr : providers.at(size_t(step.index)).get();
            switch (step.op) {
            case 'a': AddRange(device, quint16(step.index), true); break;
            case 'u': AddRange(device, quint16(step.index), false); break;
            case 'x': providers.at(size_t(step.index)).reset(); break;
            case 'b': at->SetBase(quint16(step.value), false, false); break;
            case 'v': at->SetValue(quint16(step.value)); break;
            case 'c': at->SetCount(quint16(step.value), true, false); break;
            case 'n': at->SetCount(quint16(step.value), false, false); break;
            case 'o': at->SetOffset(quint16(step.value), true); break;
            case 'd': at->Deduplicate(); break;
            default: FAIL() << step.op;
            }
        }
        QStringList bases;
        for (const auto& provider : providers)
            bases << (provider ? QString::number(provider->GetBase(), 16) : QStringLiteral("-"));
        QStringList order;
        for (ILogicProviderID* range : std::as_const(Domain(device)->GetAllocatedLogicRanges())) {
            const auto made = std::find_if(providers.begin(), providers.end(),
                                           [range](const auto& p) { return p.get() == range; });
            order << QString::number(made - providers.begin());
        }
        EXPECT_EQ((bases.join(u' ') + QStringLiteral(" | ") + order.join(u' ')).toStdString(), c.expected);
    }
}
