// The fitter's pieces: resource values, conditions, links and units, checked
// on devices of the seed database's units.
#include "FitTestObjects.h"

#include "HWFitCondition.h"
#include "HWStringList.h"

namespace {

using namespace hwtest;

TEST(FitResourceValue, AccumulateAddsOnlyWithinAKind)
{
    struct TCase
    {
        TResourceValue target;
        TResourceValue other;
        TResourceValue expected;
    };
    // Each pair is a value and its kind. A target of kind 0 takes over both, kind 1 adds, and
    // kinds 3 and 4 replace. In the overflow row the sum simply wraps to the lowest negative
    // number.
    const TCase cases[] = {
        {{3, 1}, {-5, 1}, {-2, 1}},                         // additive values add
        {{0x7FFFFFFF, 1}, {1, 1}, {qint32(0x80000000), 1}}, // in 32 bits, markers not special
        {{3, 1}, {9, 4}, {3, 1}},                           // another kind is dropped
        {{7, 0}, {9, 4}, {9, 4}},                           // no kind yet: takes the other
        {{7, 4}, {9, 4}, {9, 4}},                           // absolute values replace
        {{2, 3}, {5, 3}, {5, 3}},                           // link values replace: the last one wins
    };
    for (const TCase& c : cases) {
        // Accumulate changes its object in place, so it works on a copy and the table stays
        // constant.
        TResourceValue value = c.target;
        value.Accumulate(c.other);
        EXPECT_EQ(value, c.expected) << c.target.Value << "/" << c.target.Kind << " + " << c.other.Value;
    }
}

class FitPieces : public TSeedFitTest
{
protected:
    // A port number counts only together with its unit, so NetA of the core and CardEdge of a card
    // can both be 1.
    enum : qint32 { NetA = 1, NetB = 2, Slot1 = 3, Slot2 = 4, Slot4 = 7, CardEdge = 1 };
    TFitUnit* Core() { return Unit(1, "PT_SEED_CORE", QStringLiteral("Core")); }
    TFitUnit* Box(quint32 id) { return Unit(id, "PT_SEED_IO_BOX", QStringLiteral("IO Box"), 1); }
    // A core with an IO box (ID 5) on both network links, fitted once.
    THWFitter* FittedCoreWithBox()
    {
        // The links below pick the units by index, so the core has to be created first and the box
        // second.
        Core();
        Box(5);
        THWFitter* fitter = Fitter({{units[0].get(), NetA, units[1].get(), NetA},
                                    {units[0].get(), NetB, units[1].get(), NetB}});
        // A missing fitter and a failed fitting both come back as null, so callers assert on the
        // pointer before they use it.
        return fitter && fitter->DoFit(false) == IHWFitter::frSucceeded ? fitter : nullptr;
    }
    THWFitConnect* Link(THWFitter* fitter, quint32 id)
    {
        // Links are numbered from 1 in the order they were handed to the fitter. The result is
        // null if no link has the ID.
        return dynamic_cast<THWFitConnect*>(fitter->Connections().GetByID(id));
    }
};

TEST_F(FitPieces, AConditionIsDecidedOnceUntilItIsReset)
{
    Core();
    THWFitter* fitter = Fitter({});
    THWFitPart* core = fitter->PartByID(1);
    const quint32 dsp = ID(QStringLiteral("RESOURCE.DSP"));
    // An empty condition text holds without any lookup.
    THWFitCondition always(dsp, TResourceValue(2, 1), QString(), nullptr);
    EXPECT_EQ(always.Evaluate(core), 1);
    EXPECT_EQ(always.GetResult(), 1);
    // Evaluate returns 1 only on the call that reaches the decision. The second call returns 0
    // because nothing new was decided, not because the condition fails.
    EXPECT_EQ(always.Evaluate(core), 0);
    always.Reset();
    EXPECT_EQ(always.Evaluate(core), 1);

    // A name nobody knows yet stays undecided and is asked again.
    THWFitCondition later(dsp, TResourceValue(2, 1), QStringLiteral("$NOT_KNOWN_YET GT 0"), core);
    EXPECT_EQ(later.Evaluate(core), 0);
    // Evaluate returns 0 for an undecided condition as well as for one decided earlier, so
    // GetResult is what tells the two apart.
    EXPECT_EQ(later.GetResult(), HWUndefined);
    EXPECT_EQ(later.Evaluate(core), 0);
    EXPECT_TRUE(later.IsOwner(core));
    later.Reset();
    // Reset also drops the tie to the core, so ownership had to be asked before it.
    EXPECT_FALSE(later.IsOwner(core));

    // The core is at distance 0 from itself, so this name is known and the condition is decided at
    // the first call.
    THWFitCondition decided(dsp, TResourceValue(2, 1), QStringLiteral("$CORE_DISTANCE EQ 0"), nullptr);
    EXPECT_EQ(decided.Evaluate(core), 1);
    EXPECT_EQ(decided.GetResult(), 1);

    EXPECT_EQ(always.GetLabel(), QStringLiteral("Condition Res RESOURCE.DSP"));
    // No text is known for this ID, so the label falls back to the number as eight hex digits.
    THWFitCondition nameless(0xABCD, TResourceValue(), QString(), nullptr);
    EXPECT_EQ(nameless.GetLabel(), QStringLiteral("Condition Res Unknown String Hash: 0000ABCD"));
}

TEST_F(FitPieces, APartLosesItsFitterWhenTheFitterIsDeleted)
{
    Core();
    THWFitter* fitter = Fitter({});
    THWFitPart* part = fitter->PartByID(1);
    EXPECT_EQ(part->GetActiveFitter(), static_cast<IHWFitter*>(fitter));
    // Taken out of the fitter before it goes, as a caller holding a part might.
    fitter->Connections().ClearWithoutNotify();
    TBOBaseVector* parts = dynamic_cast<TBOBaseVector*>(part->GetParent());
    ASSERT_NE(parts, nullptr);
    // The part leaves its vector and loses its parent before the smart pointer takes it, so that
    // it has one owner when the fitter is deleted.
    parts->Remove(part);
    part->SetParent(nullptr);
    std::unique_ptr<THWFitPart> kept(part);
    // The ID is read before the call. Afterwards the fitter pointer must not be used, and only the
    // kept part is asked.
    ASSERT_TRUE(db->DeleteFitter(fitter->GetID()));
    EXPECT_EQ(kept->GetActiveFitter(), nullptr);
}

TEST_F(FitPieces, ComplexityOrdersNearUnitsWithFewLinksFirst)
{
    THWFitter* fitter = FittedCoreWithBox();
    ASSERT_NE(fitter, nullptr);
    THWFitPart* box = fitter->PartByID(5);
    // 2 links, core distance 1, 3 conditions (the network need and both demands), ID 5.
    EXPECT_EQ(box->Conditions().Size(), 3u);
    // The whole number is pinned, so a change to one of its ingredients or to the way they are
    // packed shows here.
    EXPECT_EQ(box->GetComplexity(), 0x1201752Au);
    EXPECT_EQ(fitter->PartOrder().size(), 2u);
}

TEST_F(FitPieces, AUnitAnswersItsResourcesByTheFlags)
{
    THWFitter* fitter = FittedCoreWithBox();
    ASSERT_NE(fitter, nullptr);
    THWFitPart* box = fitter->PartByID(5);
    THWFitPart* core = fitter->PartByID(1);
    struct TCase
    {
        const char* name;
        THWFitPart* part;
        const char* resource;
        // In these rows 0x02000000 adds what comes over the links, 0x04000000 lets only negative
        // values pass, 0x08000000 only positive ones, and 0x10000000 leaves out the data-set
        // defines. For the box's network need the first one gives -2 + 2 = 0. It also turns the
        // answer for an unknown resource from HWNotSet into HWUndefined.
        quint32 flags;
        TResourceValue expected;
    };
    const TCase cases[] = {
        // The box needs 2 links, the core's 2 come over the link in use.
        {"own need plus the link", box, "RESOURCE.NETLINK", 0x02000000, {0, 1}},
        {"negatives only", box, "RESOURCE.NETLINK", 0x04000000, {-2, 1}},
        {"positives only", box, "RESOURCE.NETLINK", 0x08000000, {2, 1}},
        {"the offer is not its own", core, "RESOURCE.NETLINK", 0, {2, 1}},
        {"unknown, undefined", box, "RESOURCE.NOTHING", 0x02000000, {HWUndefined, 0}},
        {"unknown, not set", box, "RESOURCE.NOTHING", 0, {HWNotSet, 0}},
        {"a data-set define wins", core, "RESOURCE.ITEMSTATUS", 0, {4, 4}},
        {"local only: the unit's own", core, "RESOURCE.ITEMSTATUS", 0x10000000, {1, 4}},
        {"the unit's object ID", box, "OBJECTID", 0, {5, 4}},
        {"a value of 0 passes without sign flags", core, "RESOURCE.DAIN", 0, {0, 1}},
        {"a value of 0 never passes with one", core, "RESOURCE.DAIN", 0x04000000, {HWNotSet, 0}},
    };
    for (const TCase& c : cases) {
        const TResourceValue value = c.part->GetValueByID(ID(QString::fromLatin1(c.resource)), c.flags);
        EXPECT_EQ(value, c.expected) << c.name << ": " << value.Value << "/" << value.Kind;
    }
}

TEST_F(FitPieces, AnUndecidedConditionHidesTheUnitsValue)
{
    Core();
    THWFitter* fitter = Fitter({});
    THWFitPart* core = fitter->PartByID(1);
    ASSERT_EQ(fitter->DoFit(false), IHWFitter::frSucceeded);
    const quint32 dsp = ID(QStringLiteral("RESOURCE.DSP"));
    EXPECT_EQ(core->GetValueByID(dsp, 0), TResourceValue(4, 1));
    // Only this one condition is put back to undecided. The 4 DSPs depend on it, so the unit then
    // answers with an empty value although the fitting itself is not undone.
    dynamic_cast<THWFitCondition*>(core->Conditions().GetByID(dsp))->Reset();
    EXPECT_EQ(core->GetValueByID(dsp, 0), TResourceValue());
}

TEST_F(FitPieces, AProvisionOnTheOnlyLinkIsCutToTheLinksCapacity)
{
    Core();
    TFitUnit* card = Unit(11, "PT_SEED_ANALOG_IO", QStringLiteral("Analogue IO"), 1);
    const THWConfigConnect slot(units[0].get(), Slot4, card, CardEdge);
    THWFitter* fitter = Fitter({slot});
    // The run has to come before the checks, as the claims and flows below are what it left on the
    // link. It fails because the card needs 2 DSPs and the link lets only 1 through.
    ASSERT_EQ(fitter->DoFit(false), IHWFitter::frFailed);
    THWFitConnect* link = Link(fitter, 1);
    THWFitPart* core = fitter->PartByID(1);
    THWFitPart* part = fitter->PartByID(11);
    const quint32 dsp = ID(QStringLiteral("RESOURCE.DSP"));
    // Slot 4 carries 1, the card edge 2: the smaller one is the capacity.
    EXPECT_EQ(link->GetCapacity(dsp), TResourceValue(1, 3));
    // The second argument is the end that asks. Without one the plain flow is returned, the card
    // sees the 1 it receives, and the core as the provider sees nothing coming in.
    EXPECT_EQ(link->GetFlowValue(dsp, nullptr), TResourceValue(1, 1));
    EXPECT_EQ(link->GetFlowValue(dsp, part), TResourceValue(1, 1));
    EXPECT_EQ(link->GetFlowValue(dsp, core), TResourceValue());
    // The claim belongs to the core, so the same claim is another unit's when seen from the card.
    EXPECT_TRUE(link->IsClaimedBy(dsp, core));
    EXPECT_TRUE(link->IsClaimedByOther(dsp, part));
    // The first offer holds until the next reset, from either end.
    EXPECT_FALSE(link->Offer(dsp, TResourceValue(-2, 1), part));
    EXPECT_FALSE(link->Offer(dsp, TResourceValue(2, 1), core));
    EXPECT_EQ(link->GetFlowValue(dsp, nullptr), TResourceValue(1, 1));
    // A wildcard capacity cuts nothing, and the core's absolute clock went onto the link.
    const quint32 clock = ID(QStringLiteral("RESOURCE.CLOCKSYNC"));
    EXPECT_EQ(link->GetCapacity(clock), TResourceValue(HWWildcard, 3));
    EXPECT_EQ(link->GetFlowValue(clock, part), TResourceValue(1, 4));
    EXPECT_EQ(part->GetValueByID(clock, 0x02000000), TResourceValue(1, 4));
    // A resource only one end declares gives the link no capacity for it.
    EXPECT_EQ(link->GetCapacity(ID(QStringLiteral("RESOURCE.NETLINK"))), TResourceValue());
    // The link's label uses the unit IDs, while the end texts use names: the port alone, or with
    // true the unit, a dot and the port.
    EXPECT_EQ(link->GetLabel(), QStringLiteral("1 -> 11"));
    EXPECT_EQ(link->GetEndText(0, false), QStringLiteral("Slot 4"));
    EXPECT_EQ(link->GetEndText(1, true), QStringLiteral("Analogue IO.Card edge"));
}

TEST_F(FitPieces, ALinkIsTheSameSeenFromEitherEnd)
{
    Core();
    TFitUnit* card = Unit(11, "PT_SEED_DIGITAL_IO", QStringLiteral("Digital IO"), 1);
    TFitUnit* core = units[0].get();
    const THWConfigConnect slot(core, Slot1, card, CardEdge);
    THWFitter* fitter = Fitter({slot});
    struct TCase
    {
        const char* name;
        THWConfigConnect record;
        bool same;
    };
    // A unit and its port belong together. Swapping both ends as pairs gives the same link, while
    // swapping only the units or only the ports describes a different one.
    const TCase cases[] = {
        {"as given", {core, Slot1, card, CardEdge}, true},
        {"from the other end", {card, CardEdge, core, Slot1}, true},
        {"ends swapped alone", {card, Slot1, core, CardEdge}, false},
        {"ports swapped alone", {core, CardEdge, card, Slot1}, false},
        {"another port", {core, Slot2, card, CardEdge}, false},
        {"an end missing", {core, Slot1, nullptr, CardEdge}, false},
    };
    THWFitConnect* link = Link(fitter, 1);
    for (const TCase& c : cases)
        EXPECT_EQ(link->Matches(&c.record), c.same) << c.name;
    // Added again from the card's port list: still one link, listed once by each unit.
    const THWConfigConnect back(card, CardEdge, core, Slot1);
    fitter->AddConnection(&back);
    EXPECT_EQ(fitter->Connections().Size(), 1u);
    EXPECT_EQ(fitter->PartByID(11)->Connections().Size(), 1u);
    EXPECT_EQ(fitter->PartByID(1)->Connections().Size(), 1u);
    // The core is at distance 0 and the card is further away, so the core is the nearer end
    // whichever end a record names first.
    EXPECT_EQ(link->GetNearerEnd(), static_cast<IHWFitPart*>(fitter->PartByID(1)));
    EXPECT_EQ(fitter->PartByID(11)->FindConnectionAtPort(CardEdge), link);
    // A unit is searched by its own port numbers. Slot1 is the core's end of this link, so the
    // card finds nothing there.
    EXPECT_EQ(fitter->PartByID(11)->FindConnectionAtPort(Slot1), nullptr);
}

TEST_F(FitPieces, ALinkToAPortWithoutInterfaceStaysEmpty)
{
    Core();
    TFitUnit* card = Unit(11, "PT_SEED_DIGITAL_IO", QStringLiteral("Digital IO"), 1);
    // The core has no port 99. The link is still created and counted, but it carries no resources,
    // and its end text stops after the dot.
    const THWConfigConnect nowhere(units[0].get(), 99, card, CardEdge);
    THWFitter* fitter = Fitter({nowhere});
    ASSERT_EQ(fitter->Connections().Size(), 1u);
    THWFitConnect* link = Link(fitter, 1);
    EXPECT_EQ(link->ResourceConditions().Size(), 0u);
    EXPECT_EQ(link->GetEndText(0, true), QStringLiteral("Core."));
    // The card is not in a slot: its need of a slot is its own shortage.
    EXPECT_EQ(fitter->DoFit(false), IHWFitter::frFailed);
    EXPECT_EQ(fitter->GetFirstResultText(), QStringLiteral("Module Digital IO : shortage in Card slot (1 slots)"));
}

TEST_F(FitPieces, AHostedUnitReportsItsShortageUnderTheHost)
{
    TFitUnit* card = Unit(11, "PT_SEED_ANALOG_IO", QStringLiteral("Analogue IO"), 1);
    // The host is given by unit ID, so it can be set before the core is created. There is no link
    // here, and the host alone ties the card to the core.
    card->host = 1;
    Core();
    THWFitter* fitter = Fitter({});
    ASSERT_EQ(fitter->DoFit(false), IHWFitter::frFailed);
    ASSERT_FALSE(fitter->Results().empty());
    const TIOUnitFitResult& shortage = fitter->Results().back();
    EXPECT_EQ(shortage.Kind, TIOUnitFitResult::frkShortage);
    // The reference is the core's ID 1, not the card's 11, although the shortage is the card's.
    EXPECT_EQ(shortage.FirstRef, 1u);
    // Only the lowest resource ID of the card's shortages: the slot before the DSPs.
    EXPECT_EQ(shortage.ResourceID, ID(QStringLiteral("RESOURCE.SLOT")));
    // A shortage is kept as a negative amount: one slot is missing.
    EXPECT_EQ(shortage.Value, -1);
}

} // namespace
