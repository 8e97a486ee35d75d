// Fitting devices made of the seed database's units: cards in the core's
// slots, an IO box on two grouped network links, rules of the parts, and the
// resources the device leaves out.
#include "FitTestObjects.h"

#include "IOPMProgressMonitor.h"
#include "OPMHub.h"

namespace {

using namespace hwtest;

// The progress lines a fitting shows.
class TProgressLines : public Quorinfo_ns::IOPMProgressMonitor
{
public:
    // Lines in the order of the calls, so a test can compare a whole run as one text. Only begin,
    // end and the info, warning and error messages are recorded, and the other calls leave no
    // trace.
    QStringList lines;
    void BeginTask(const QString& t, uint32_t c) override { lines << QStringLiteral("Begin %1 %2").arg(t).arg(c); }
    void SetTaskCount(uint32_t) override {}
    void SetPosition(uint32_t) override {}
    void SetTaskDetail(const QString&) override {}
    void SetTaskHint(const QString&) override {}
    // The flag is written as a number, so a successful task ends with "End 1".
    void EndTask(bool s) override { lines << QStringLiteral("End %1").arg(s); }
    void Deactivate() override {}
    void Activate() override {}
    bool SetAbortHandler(Quorinfo_ns::TOPMStateHandler) override { return true; }
    void StepDetail(const QString&, uint32_t) override {}
    void AddInfo(const QString& t) override { lines << "Info " + t; }
    void AddWarning(const QString& t) override { lines << "Warning " + t; }
    void AddError(const QString& t) override { lines << "Error " + t; }
    void Suspend() override {}
    void Resume() override {}
};

class SeedFitting : public TSeedFitTest
{
protected:
    static constexpr quint32 CoreID = 1;
    static constexpr quint32 BoxID = 20;
    enum : qint32 { NetA = 1, NetB = 2, Slot1 = 3, Slot2 = 4, Slot3 = 6, Slot4 = 7, CardEdge = 1 };

    TFitUnit* Core()
    {
        TFitUnit* core = Unit(CoreID, "PT_SEED_CORE", QStringLiteral("Core"));
        // These names appear in the connection messages, as in "Core.Slot 4". The card's port is
        // named "Edge" below for the same reason.
        core->ports = {{NetA, QStringLiteral("Net A")}, {NetB, QStringLiteral("Net B")},
                       {Slot1, QStringLiteral("Slot 1")}, {Slot2, QStringLiteral("Slot 2")},
                       {Slot3, QStringLiteral("Slot 3")}, {Slot4, QStringLiteral("Slot 4")}};
        return core;
    }
    // A card of the type with the text, in the core's slot (0: not in a slot).
    void Card(quint32 id, const char* type, const char* text, qint32 slot)
    {
        TFitUnit* card = Unit(id, type, QString::fromLatin1(text), 1);
        card->ports = {{CardEdge, QStringLiteral("Edge")}};
        // The link starts at the first unit, so Core() has to run before a card is put in a slot.
        // With slot 0 the card is created without a link, which also works without a core.
        if (slot)
            links.emplace_back(units.front().get(), slot, card, CardEdge);
    }
    void IOBox()
    {
        TFitUnit* box = Unit(BoxID, "PT_SEED_IO_BOX", QStringLiteral("IO Box"), 1);
        // The order matters: network A becomes link 1 and network B link 2, and the tests look
        // them up by these IDs.
        links.emplace_back(units.front().get(), NetA, box, NetA);
        links.emplace_back(units.front().get(), NetB, box, NetB);
    }

    // Fits with the redundancy scenarios and keeps the progress lines shown.
    qint32 FitShowingProgress(THWFitter& fitter)
    {
        // The monitor is a member of the fixture, so it is taken out again before returning and
        // later output cannot reach it after the test has ended.
        Quorinfo_ns::OPMSetMonitor(&progress);
        Quorinfo_ns::OPMActivate();
        const qint32 result = fitter.DoFit(true);
        Quorinfo_ns::OPMSetMonitor(nullptr);
        return result;
    }

    // The records point to units owned elsewhere in the fixture, so the two lists have to be
    // emptied together.
    std::vector<THWConfigConnect> links;
    TProgressLines progress;
};

TEST_F(SeedFitting, CardsInTheCoreGiveTheirResultsAndTexts)
{
    struct TCard
    {
        const char* type;
        const char* text;
        qint32 slot;
    };
    struct TCase
    {
        const char* name;
        bool withCore;
        std::vector<TCard> cards;
        qint32 result;
        QStringList texts;
    };
    const TCard analogue1{"PT_SEED_ANALOG_IO", "Analogue IO", Slot1};
    const TCard digital2{"PT_SEED_DIGITAL_IO", "Digital IO 2", Slot2};
    const TCard digital3{"PT_SEED_DIGITAL_IO", "Digital IO 3", Slot3};
    // The amounts behind the texts: the core offers 3 slots and 4 DSPs, and an analogue card needs
    // 1 slot and 2 DSPs. Four cards are therefore 1 slot short, and three analogue cards need 6
    // DSPs and are 2 short. Slot 4 carries only 1 DSP. Beside another card the link is blamed for
    // that, but as the core's only link it passes on its 1 and the card reports the missing one.
    const TCase cases[] = {
        {"three cards fit", true, {analogue1, digital2, digital3}, IHWFitter::frSucceeded, {}},
        {"a fourth card is one slot too many",
         true,
         {analogue1, digital2, digital3, {"PT_SEED_DIGITAL_IO", "Digital IO 4", Slot4}},
         IHWFitter::frFailed,
         {QStringLiteral("Module Core : shortage in Card slot (1 slots)")}},
        {"a card needs more than its slot carries",
         true,
         {analogue1, {"PT_SEED_ANALOG_IO", "Analogue IO 4", Slot4}},
         IHWFitter::frFailed,
         {QStringLiteral("Connection Core.Slot 4 <-> Analogue IO 4.Edge does not provide enough DSP")}},
        {"the core's only link takes its whole amount",
         true,
         {{"PT_SEED_ANALOG_IO", "Analogue IO 4", Slot4}},
         IHWFitter::frFailed,
         {QStringLiteral("Module Analogue IO 4 : shortage in DSP (1 DSPs)")}},
        {"a rule of the core holds",
         true,
         {analogue1, {"PT_SEED_ANALOG_IO", "Analogue IO 2", Slot2}, {"PT_SEED_ANALOG_IO", "Analogue IO 3", Slot3}},
         IHWFitter::frFailed,
         {QStringLiteral("Module Core : DSP_OVERLOAD"), QStringLiteral("Module Core : shortage in DSP (2 DSPs)")}},
        {"a card without a core cannot decide its clock rule",
         false,
         {{"PT_SEED_DIGITAL_IO", "Digital IO", 0}},
         IHWFitter::frFailed,
         {QStringLiteral("Module Digital IO : Bedingung konnte nicht ausgewertet werden: $CLOCKSYNC LT 1"),
          QStringLiteral("Module Digital IO : shortage in Card slot (1 slots)")}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fitter of the previous case was deleted at the end of its pass, so no fitter is left
        // that was built on the units cleared here.
        units.clear();
        links.clear();
        if (c.withCore)
            Core();
        // Cards are numbered from 11, apart from the core's ID 1.
        quint32 id = 11;
        for (const TCard& card : c.cards)
            Card(id++, card.type, card.text, card.slot);
        THWFitter* fitter = Fitter(links);
        ASSERT_NE(fitter, nullptr);
        EXPECT_EQ(fitter->DoFit(true), c.result);
        // The texts come without their codes here. Joining them into one string checks number,
        // order and wording at once and prints both sides in full on a failure.
        EXPECT_EQ(Texts(*fitter, false).join(u'\n').toStdString(), c.texts.join(u'\n').toStdString());
        EXPECT_TRUE(db->DeleteFitter(fitter->GetID()));
    }
}

TEST_F(SeedFitting, ResultCodesAndListsOrderByRankThenKind)
{
    Core();
    Card(11, "PT_SEED_ANALOG_IO", "Analogue IO 1", Slot1);
    Card(12, "PT_SEED_ANALOG_IO", "Analogue IO 2", Slot2);
    Card(13, "PT_SEED_ANALOG_IO", "Analogue IO 3", Slot3);
    Card(14, "PT_SEED_ANALOG_IO", "Analogue IO 4", Slot4);
    THWFitter* fitter = Fitter(links);
    ASSERT_EQ(fitter->DoFit(false), IHWFitter::frFailed);
    // The queue in the order of the checks: the core, the cards, then the links.
    EXPECT_EQ(Texts(*fitter, true).join(u'\n').toStdString(),
              "E000D Module Core : DSP_OVERLOAD\n"
              "E000C Module Core : shortage in Card slot (1 slots)\n"
              "E000F Connection Core.Slot 4 <-> Analogue IO 4.Edge does not provide enough DSP");
    // All of rank 0 (the link's nearer end is the core): the highest kind comes first.
    EXPECT_EQ(fitter->GetFirstResultText(),
              QStringLiteral("Connection Core.Slot 4 <-> Analogue IO 4.Edge does not provide enough DSP"));
    TObjectsList list;
    fitter->FillResultList(&list);
    // One entry per unit, its best record; the link's record names no unit and has an entry of its own.
    ASSERT_EQ(list.Size(), 2);
    // The link entry has no object behind it, so a caller has to expect null here and can rely on
    // the kind and the caption.
    EXPECT_EQ(list[0].GetObjectPointer(), nullptr);
    EXPECT_EQ(list[0].GetValue(), TIOUnitFitResult::frkLinkShortage);
    EXPECT_EQ(qint32(list[0].GetData()), -2);
    EXPECT_EQ(list[0].Caption(),
              QStringLiteral("E000F Connection Core.Slot 4 <-> Analogue IO 4.Edge does not provide enough DSP"));
    // Both sides are brought to the same interface type before the pointers are compared.
    EXPECT_EQ(list[1].GetObject<IHWInfo>(), static_cast<IHWInfo*>(fitter->PartByID(CoreID)));
    // The core has two records in the queue, the rule and the slot shortage. The list keeps the
    // rule, which ranks higher, and drops the other.
    EXPECT_EQ(list[1].GetValue(), TIOUnitFitResult::frkRuleHolds);
}

TEST_F(SeedFitting, GroupedNetworkLinksAreFittedInEveryScenario)
{
    Core();
    IOBox();
    Card(11, "PT_SEED_DIGITAL_IO", "Digital IO 1", Slot1);
    const qint32 result = FitShowingProgress(*Fitter(links));
    EXPECT_EQ(result, IHWFitter::frSucceeded);
    // The helper returns only the result code, so the fitter is fetched again as the first one in
    // the database.
    THWFitter* fitter = dynamic_cast<THWFitter*>(db->Fitters().At(0));
    // Both links carry the key of the box's group, so runs 1 and 2 leave link A out, 3 and 4 link B.
    EXPECT_EQ(progress.lines.join(u'\n').toStdString(),
              "Begin Checking hardware definition 0\n"
              "Begin Redundancy scenario 1/4 1\nEnd 1\n"
              "Begin Redundancy scenario 2/4 1\nEnd 1\n"
              "Begin Redundancy scenario 3/4 1\nEnd 1\n"
              "Begin Redundancy scenario 4/4 1\nEnd 1\n"
              "End 1");
    auto* linkA = dynamic_cast<THWFitConnect*>(fitter->Connections().GetByID(1));
    auto* linkB = dynamic_cast<THWFitConnect*>(fitter->Connections().GetByID(2));
    ASSERT_TRUE(linkA && linkB);
    // The key is the box's ID in the upper 16 bits plus 1: (20 << 16) + 1 = 0x140001. It is built
    // from the box and not from the core, though the links touch both.
    EXPECT_EQ(linkA->GetGroup(), (BoxID << 16) + 1);
    EXPECT_FALSE(linkA->IsOnStandby());
    // The standby flags show the state after the last run, which left link B out.
    EXPECT_TRUE(linkB->IsOnStandby());
    // The box's need is met over the link in use.
    EXPECT_EQ(fitter->GetPartResource(BoxID, QStringLiteral("RESOURCE.NETLINK"), 0),
              TResourceValue(0, TResourceValue::rvkAdditive));
    EXPECT_EQ(fitter->GetConnectionResource(BoxID, NetA, QStringLiteral("RESOURCE.NETLINK")),
              TResourceValue(2, TResourceValue::rvkLink));
    EXPECT_EQ(fitter->GetConnectionResource(BoxID, NetB, QStringLiteral("RESOURCE.NETLINK")), TResourceValue());
}

TEST_F(SeedFitting, AFailingScenarioTellsWhichLinksItUsed)
{
    Core();
    IOBox();
    Card(11, "PT_SEED_DIGITAL_IO", "Digital IO 1", Slot1);
    Card(12, "PT_SEED_DIGITAL_IO", "Digital IO 2", Slot2);
    Card(13, "PT_SEED_DIGITAL_IO", "Digital IO 3", Slot3);
    // The fourth card is one more than the core's 3 slots, so the shortage does not depend on
    // which network link is in use and each scenario fails.
    Card(14, "PT_SEED_DIGITAL_IO", "Digital IO 4", Slot4);
    const qint32 result = FitShowingProgress(*Fitter(links));
    EXPECT_EQ(result, IHWFitter::frFailed);
    THWFitter* fitter = dynamic_cast<THWFitter*>(db->Fitters().At(0));
    // The scenario lines call the ports "Network A" and "Network B" although the core's ports are
    // named "Net A" and "Net B" above, so these texts do not come from the unit's port list.
    const QString usedB = QStringLiteral("Connection Core.Network B<->IO Box.Network B used instead "
                                         "Core.Network A<->IO Box.Network A");
    const QString usedA = QStringLiteral("Connection Core.Network A<->IO Box.Network A used instead "
                                         "Core.Network B<->IO Box.Network B");
    // Scenario 2 (index 1): bit 0 set for the core's group, clear for the box's.
    QStringList second;
    const qsizetype begin = progress.lines.indexOf(QStringLiteral("Begin Redundancy scenario 2/4 1"));
    // Without this check a missing line would give -1, and the loop would start at the top and
    // collect the wrong lines.
    ASSERT_GE(begin, 0);
    // Takes what lies between the begin line of the second scenario and its end line, leaving out
    // both.
    for (qsizetype i = begin + 1; i < progress.lines.size() && !progress.lines.at(i).startsWith(u"End"); ++i)
        second << progress.lines.at(i);
    // The core's group is reported before the box's. With index 1 the core's bit is set and gives
    // the line for A, and the box's bit is clear and gives the line for B.
    EXPECT_EQ(second.join(u'\n').toStdString(),
              QStringList({QStringLiteral("Error E000C Module Core : shortage in Card slot (1 slots)"),
                           QStringLiteral("Info W0001 The redundancy scenario was computed as the following:"),
                           "Info W0001 " + usedA, "Info W0001 " + usedB})
                  .join(u'\n')
                  .toStdString());
    // The queue keeps the last run's findings.
    EXPECT_EQ(Texts(*fitter, false).join(u'\n').toStdString(),
              QStringList({QStringLiteral("Module Core : shortage in Card slot (1 slots)"),
                           QStringLiteral("The redundancy scenario was computed as the following:"), usedA, usedA})
                  .join(u'\n')
                  .toStdString());
}

TEST_F(SeedFitting, WithoutRedundancyCheckOneRunLeavesEachGroupsSecondLinkOut)
{
    Core();
    IOBox();
    THWFitter* fitter = Fitter(links);
    // With false there is a single run, and it ends with the same standby state as the last
    // scenario: link A in use and link B left out.
    EXPECT_EQ(fitter->DoFit(false), IHWFitter::frSucceeded);
    // A successful run adds no lines about the links used. They come with a failing scenario.
    EXPECT_TRUE(fitter->Results().empty());
    EXPECT_FALSE(dynamic_cast<THWFitConnect*>(fitter->Connections().GetByID(1))->IsOnStandby());
    EXPECT_TRUE(dynamic_cast<THWFitConnect*>(fitter->Connections().GetByID(2))->IsOnStandby());
}

TEST_F(SeedFitting, IgnoredResourcesAreLeftOut)
{
    Core();
    TObjectsList ignored(nullptr, QStringLiteral("BDDoUpdtHWFtIgnRes"));
    // The list is filled from the database. If it came back empty, the second pass would ignore
    // nothing and prove nothing, so the test stops here.
    ASSERT_GT(root->Relations().GetTerms(QStringLiteral("IGNORE_RESOURCES"), &ignored), 0);
    const quint32 weight = ID(QStringLiteral("RESOURCE.WEIGHT"));
    // The pass without the list comes first and shows that the core does have the resource, so its
    // absence in the second pass is due to the list.
    for (const bool ignoring : {false, true}) {
        SCOPED_TRACE(ignoring);
        THWFitter* fitter = Fitter(links, ignoring ? &ignored : nullptr);
        EXPECT_EQ(fitter->IsResourceIgnored(weight), ignoring);
        ASSERT_EQ(fitter->DoFit(false), IHWFitter::frSucceeded);
        // An ignored resource gets no condition at all, rather than one that fails or has an empty
        // value.
        EXPECT_EQ(fitter->PartByID(CoreID)->Conditions().GetByID(weight) != nullptr, !ignoring);
        TResourceMap resources;
        fitter->PartByID(CoreID)->CollectResources(resources);
        // The count also shows that the resource is missing from the map, which looking it up with
        // the index operator would hide by adding an entry.
        EXPECT_EQ(resources.count(weight), ignoring ? 0u : 1u);
        // Both passes use the same core, so the fitter of the first is removed before the second
        // builds its own.
        db->DeleteFitter(fitter->GetID());
    }
}

} // namespace
