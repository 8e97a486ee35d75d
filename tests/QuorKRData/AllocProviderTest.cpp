// The allocation domain: whether more ranges fit, and the repair of
// overlapping pot ranges.
#include "ProjectFixture.h"
#include "FakeLogicRange.h"
#include "FakePotRange.h"

#include "Consts.h"
#include "GlobalData.h"
#include "LogicProviderID.h"
#include "PotProviderID.h"

using namespace krtest;

namespace {

class TDomain : public TAllocProvider
{
public:
    TDomain() : TAllocProvider(nullptr, 0, false, 2) {}
};

using TRange = TFakeLogicRange;

class TOwner final : public IFixEncoders
{
public:
    void FixEncoders() override { calls.push_back("clear"); }
    void FixEncoderLinks() override { calls.push_back("rebuild"); }
    std::vector<std::string> calls;
};

// A pot range that only knows its addresses, its kind and its owner's repair hooks.
class TPotRange : public TFakePotRange
{
public:
    using TFakePotRange::TFakePotRange;
    bool SetAddrRange(quint16 c) override
    {
        // Giving the range up frees its addresses.
        if (c == 0)
            base = 0;
        count = c;
        dropped = true;
        return true;
    }
    IFixEncoders* AsFixEncoders() override { return &owner; }
    bool dropped = false;
    TOwner owner;
};

// An owner of several pot ranges: clearing its ranges takes them away, so a
// cleared range no longer leads back to it.
class TSharedOwner;
class TOwnedRange : public TFakePotRange
{
public:
    TOwnedRange(quint16 base, quint16 count, TSharedOwner* owner);
    IFixEncoders* AsFixEncoders() override;
    TSharedOwner* owner;
};

class TSharedOwner final : public IFixEncoders
{
public:
    void FixEncoders() override
    {
        calls.push_back("clear");
        for (TOwnedRange* range : ranges)
            range->owner = nullptr;
    }
    void FixEncoderLinks() override { calls.push_back("rebuild"); }
    std::vector<TOwnedRange*> ranges;
    std::vector<std::string> calls;
};

TOwnedRange::TOwnedRange(quint16 base, quint16 count, TSharedOwner* owner)
    : TFakePotRange(base, count, 1), owner(owner)
{
    owner->ranges.push_back(this);
}

IFixEncoders* TOwnedRange::AsFixEncoders()
{
    return owner;
}

} // namespace

TEST_F(ProjectTest, LogicRangesFitBelowTheLimit)
{
    TConstants::SetValue(QStringLiteral("Default"), QStringLiteral("MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"), 8192);
    TDomain domain;
    TConstants::Reload();
    EXPECT_EQ(domain.GetLogicAddressLimit(), 8192u);
    EXPECT_EQ(domain.GetPotAddressLimit(), 512u);
    struct Case
    {
        quint32 size, count;
        bool fits;
    } empty[] = {{100, 3, true}, {8190, 1, true}, {8191, 1, false}, {1, 0, true}, {4000, 2, true}, {4096, 2, false}};
    for (const Case& c : empty)
        EXPECT_EQ(domain.CanAllocateLogicRanges(c.size, c.count), c.fits) << c.size << " x " << c.count;

    // Ranges in use are skipped: 1..99 and 200..299 leave 100 addresses free between them.
    TRange a(1, 99), b(200, 100), outside(0x2000, 5000);
    domain.GetAllocatedLogicRanges() = {&a, &b, &outside};
    EXPECT_TRUE(domain.CanAllocateLogicRanges(100, 1));
    EXPECT_TRUE(domain.CanAllocateLogicRanges(100, 2));
    EXPECT_TRUE(domain.CanAllocateLogicRanges(7891, 1));
    EXPECT_FALSE(domain.CanAllocateLogicRanges(7892, 1));
}

TEST_F(ProjectTest, MissingLimitActsAsSixteenBits)
{
    TConstants::Clear();
    TDomain domain;
    TConstants::Reload();
    // Without a constant the limit is the lookup's undefined value, whose low 16 bits bound the
    // ranges: a range must end below 65535.
    EXPECT_EQ(domain.GetLogicAddressLimit(), 0x7FFFFFFFu);
    EXPECT_TRUE(domain.CanAllocateLogicRanges(1, 1));
    EXPECT_TRUE(domain.CanAllocateLogicRanges(65533, 1));
    EXPECT_FALSE(domain.CanAllocateLogicRanges(65534, 1));
    EXPECT_TRUE(domain.CanAllocateLogicRanges(30000, 2));
    EXPECT_FALSE(domain.CanAllocateLogicRanges(40000, 2));
}

// A constant set under its "RESOURCE." name is the one the lookup finds.
TEST_F(ProjectTest, AConstantSetByItsResourceNameIsFound)
{
    TConstants::SetValue(QStringLiteral("Default"), QStringLiteral("RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"), 300);
    TDomain domain;
    EXPECT_EQ(domain.GetLogicAddressLimit(), 300u);
    EXPECT_EQ(TConstants::Lookup(QStringLiteral("MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"), nullptr), 300u);
    TConstants::Reload();
    EXPECT_EQ(TConstants::Lookup(QStringLiteral("RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"), nullptr), 4000u);
}

TEST_F(ProjectTest, PotRangesEndBelow512)
{
    TDomain domain;
    EXPECT_TRUE(domain.CanAllocatePotRanges(510, 1));
    EXPECT_FALSE(domain.CanAllocatePotRanges(511, 1));
    EXPECT_TRUE(domain.CanAllocatePotRanges(255, 2));
    EXPECT_FALSE(domain.CanAllocatePotRanges(256, 2));
}

TEST_F(ProjectTest, RepairOfOverlappingPotRanges)
{
    TDomain domain;
    {
        TPotRange a(1, 10, 1), b(20, 10, 1);
        domain.GetAllocatedPotRanges() = {&b, &a};
        domain.RepairPotRanges();
        EXPECT_TRUE(a.owner.calls.empty());
        EXPECT_TRUE(b.owner.calls.empty());
        EXPECT_EQ(domain.GetAllocatedPotRanges().front(), &a);
    }
    {
        // The up/down TFT element's range goes and is made again; the other keeps its addresses.
        TPotRange key(5, 4, 1), tft(5, 2, IPotProviderID::KindTFTUpDown);
        domain.GetAllocatedPotRanges() = {&key, &tft};
        domain.RepairPotRanges();
        EXPECT_TRUE(tft.dropped);
        EXPECT_EQ(tft.owner.calls, (std::vector<std::string>{"rebuild"}));
        EXPECT_FALSE(key.dropped);
        EXPECT_TRUE(key.owner.calls.empty());
    }
    {
        // A later range covers an earlier one when it starts at its address.
        TPotRange a(5, 4, 1), b(5, 6, 2);
        domain.GetAllocatedPotRanges() = {&b, &a};
        domain.RepairPotRanges();
        EXPECT_EQ(a.owner.calls, (std::vector<std::string>{"clear", "rebuild"}));
        EXPECT_EQ(b.owner.calls, (std::vector<std::string>{"clear", "rebuild"}));
    }
    {
        // Two colliding ranges of one owner: the owner is told once a range, even though
        // clearing its ranges leaves the second range without its owner.
        TSharedOwner owner;
        TOwnedRange a(7, 4, &owner), b(7, 6, &owner);
        domain.GetAllocatedPotRanges() = {&a, &b};
        domain.RepairPotRanges();
        EXPECT_EQ(owner.calls, (std::vector<std::string>{"clear", "clear", "rebuild", "rebuild"}));
    }
    domain.GetAllocatedPotRanges().clear();
}
