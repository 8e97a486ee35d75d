// The remembered cast answers as dynamic_cast does: across multiple and
// virtual bases, for side casts, for failing casts, and while an object is
// being made and destroyed (when its virtual table is a part's).
#include "CachedCast.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using Bo_ns::CachedCast;

namespace {

struct TBase
{
    virtual ~TBase() = default;
    int base = 1;
};
struct TLeft : virtual TBase
{
    int left = 2;
};
struct TRight : virtual TBase
{
    int right = 3;
};
struct TOther
{
    virtual ~TOther() = default;
    int other = 4;
};

// Each phase of making and destroying checks its casts through the hook.
using THook = std::function<void(TBase *, const char *)>;
THook hook;

struct TBoth : TLeft, TRight, TOther
{
    TBoth()
    {
        if (hook)
            hook(this, "made");
    }
    ~TBoth() override
    {
        if (hook)
            hook(this, "destroyed");
    }
    int both = 5;
};

struct TPartial : TOther, TRight
{
    TPartial()
    {
        if (hook)
            hook(static_cast<TRight *>(this), "partial made");
    }
};

struct TLeftWatch : TLeft
{
    TLeftWatch()
    {
        if (hook)
            hook(this, "left part made");
    }
};
struct TLater : TLeftWatch, TOther
{
};

void ExpectSameAsDynamicCast(TBase *object, const char *phase)
{
    SCOPED_TRACE(phase);
    for (int round = 0; round < 2; ++round) { // the first asks dynamic_cast, the second the cache
        EXPECT_EQ(CachedCast<TLeft>(object), dynamic_cast<TLeft *>(object));
        EXPECT_EQ(CachedCast<TRight>(object), dynamic_cast<TRight *>(object));
        EXPECT_EQ(CachedCast<TOther>(object), dynamic_cast<TOther *>(object));
        EXPECT_EQ(CachedCast<TBoth>(object), dynamic_cast<TBoth *>(object));
        EXPECT_EQ(CachedCast<const TOther>(static_cast<const TBase *>(object)),
                  dynamic_cast<const TOther *>(static_cast<const TBase *>(object)));
    }
}

} // namespace

TEST(CachedCast, AnswersAsDynamicCastForEveryKindOfObject)
{
    hook = nullptr;
    TBase plain;
    TLeft left;
    TBoth both;
    TPartial partial;
    TLater later;
    const std::vector<std::pair<TBase *, const char *>> objects = {
        {&plain, "plain"}, {&left, "left"}, {&both, "both"}, {&partial, "partial"}, {&later, "later"}};
    for (int pass = 0; pass < 2; ++pass)
        for (const auto &[object, name] : objects)
            ExpectSameAsDynamicCast(object, name);
    EXPECT_EQ(CachedCast<TLeft>(static_cast<TBase *>(nullptr)), nullptr);
    // From a side base to the other side and down: the values are reached through the result.
    TOther *side = CachedCast<TOther>(static_cast<TRight *>(&both));
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->other, 4);
    EXPECT_EQ(CachedCast<TLeft>(side)->left, 2);
    EXPECT_EQ(CachedCast<TBoth>(side)->both, 5);
    EXPECT_EQ(CachedCast<TRight>(&later), nullptr);
}

TEST(CachedCast, AnswersAsDynamicCastWhileObjectsAreMadeAndDestroyed)
{
    // The same classes made again: the cache already holds the finished objects' tables.
    { TBoth warm; TLater later; ExpectSameAsDynamicCast(&warm, "warm"); ExpectSameAsDynamicCast(&later, "warm later"); }
    int calls = 0;
    hook = [&calls](TBase *object, const char *phase) {
        ++calls;
        ExpectSameAsDynamicCast(object, phase);
    };
    for (int round = 0; round < 2; ++round) {
        TBoth both;
        TPartial partial;
        TLater later; // its left part is made before it is a TLater: no TOther yet
    }
    hook = nullptr;
    EXPECT_EQ(calls, 8);
}
