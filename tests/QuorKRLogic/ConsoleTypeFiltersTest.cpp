// Which console frame types can take the place of a console unit's frame: the criteria a console
// with its mounted modules (and a part about to be mounted) demands, and the frame types of a
// candidate list that meet them, by mount position, port ID, free position and item status.
#include "ConsoleModulesFixture.h"

#include "ConsoleTypeFilters.h"
#include "IConsoleFilterOwner.h"
#include "TCECFilterIntchgCons.h"

#include "TQuorAsynchServiceBase.h"

#include "IHWInfoDB.h"
#include "IHWPartInfo.h"

#include <string>
#include <utility>
#include <vector>

using namespace krlogictest;

namespace {

class ConsoleTypeFiltersTest : public ConsoleModulesFixture
{
protected:
    // The candidates in the order every case offers them, with one type the database lacks.
    Bo_ns::TObjectsList Prefilter()
    {
        Bo_ns::TObjectsList list(nullptr, QStringLiteral("TEST_PRFLTR"));
        for (const char* type : {"PT_CONSOLE_DUMMY", "PT_SEED_CONSOLE", "PT_SEED_CONSOLE_WIDE",
                                 "PT_SEED_CONSOLE_EDGE", "PT_SEED_CONSOLE_RETIRED"})
            list.Add(Bo_ns::TListObject(qint32(PartType(type)), QString(), 0));
        list.Add(Bo_ns::TListObject(59999, QString(), 0));
        return list;
    }
    std::vector<quint32> Types(std::initializer_list<const char*> names)
    {
        std::vector<quint32> types;
        for (const char* name : names)
            types.push_back(PartType(name));
        return types;
    }
    static std::vector<quint32> Values(const Bo_ns::TObjectsList& list)
    {
        std::vector<quint32> values;
        for (const Bo_ns::TListObject& entry : list)
            values.push_back(quint32(entry.GetValue()));
        return values;
    }
    // A console of the type with single strips mounted at the places.
    Krd_ns::TIOUnit* Console(const char* type, std::initializer_list<quint32> places)
    {
        Krd_ns::TIOUnit* console = Unit(2, type, QStringLiteral("Desk"));
        quint32 number = 10;
        for (quint32 place : places)
            if (!Mount(number++, "PT_SEED_SINGLE_STRIP", QStringLiteral("Strip"), console, place))
                return nullptr;
        return console;
    }
};

constexpr quint32 kStatus3 = 1u << 3;

TEST_F(ConsoleTypeFiltersTest, TheCriteriaNameEveryMountedModuleByPortIDThenTheStatusThenTheNewPart)
{
    Krd_ns::TIOUnit* console = Console("PT_SEED_CONSOLE", {2, 1});
    ASSERT_NE(console, nullptr);
    Bo_ns::TObjectsList mounts;
    UpdateMountInterfaces(console, mounts);
    ASSERT_EQ(Values(mounts), (std::vector<quint32>{1, 2}));

    TConsoleCriterionList list;
    ASSERT_TRUE(BuildCriterionList(console, db->GetPartInfo(PartType("PT_SEED_SINGLE_STRIP")), list, mounts));
    std::vector<std::pair<quint32, qint32>> kinds;
    for (const TConsoleCriterion& criterion : list) {
        kinds.emplace_back(criterion.Kind, criterion.Kind == TConsoleCriterion::cctItemStatus ? 0 : criterion.Value);
        if (criterion.Kind != TConsoleCriterion::cctItemStatus) {
            EXPECT_NE(criterion.Interface, nullptr);
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::pair<quint32, qint32>>{{2, 1}, {2, 2}, {8, 0}, {1, 0}}));
    EXPECT_EQ(CountCriteria(list, 3), 3);
    EXPECT_EQ(CountCriteria(list, TConsoleCriterion::cctItemStatus), 1);
    EXPECT_EQ(CountCriteria(list, 4 | 16), 0);

    // Without a console only the new part demands anything; without either, nothing.
    TConsoleCriterionList partOnly;
    BuildCriterionList(nullptr, db->GetPartInfo(PartType("PT_SEED_SINGLE_STRIP")), partOnly, mounts);
    ASSERT_EQ(partOnly.size(), 1u);
    EXPECT_EQ(partOnly[0].Kind, quint32(TConsoleCriterion::cctHasPortType));
    TConsoleCriterionList none;
    BuildCriterionList(nullptr, nullptr, none, mounts);
    EXPECT_TRUE(none.empty());
}

TEST_F(ConsoleTypeFiltersTest, TheFrameTypesThatMeetTheCriteriaAreKeptInCandidateOrder)
{
    struct TCase
    {
        const char* name;
        const char* console;
        std::initializer_list<quint32> places;
        const char* newPart;
        quint32 mask;
        bool returnFirst;
        std::initializer_list<const char*> expected;
    };
    const TCase cases[] = {
        // Unset item statuses count as 3; the retired frame's 5 is not allowed; the unknown type is skipped.
        {"placeholder, nothing mounted", "PT_CONSOLE_DUMMY", {}, nullptr, kStatus3, false,
         {"PT_CONSOLE_DUMMY", "PT_SEED_CONSOLE", "PT_SEED_CONSOLE_WIDE", "PT_SEED_CONSOLE_EDGE"}},
        {"status 5 allowed", "PT_CONSOLE_DUMMY", {}, nullptr, kStatus3 | (1u << 5), false,
         {"PT_CONSOLE_DUMMY", "PT_SEED_CONSOLE", "PT_SEED_CONSOLE_WIDE", "PT_SEED_CONSOLE_EDGE",
          "PT_SEED_CONSOLE_RETIRED"}},
        // The present frame's status always passes, whatever the mask.
        {"retired frame keeps its status", "PT_SEED_CONSOLE_RETIRED", {}, nullptr, kStatus3, false,
         {"PT_CONSOLE_DUMMY", "PT_SEED_CONSOLE", "PT_SEED_CONSOLE_WIDE", "PT_SEED_CONSOLE_EDGE",
          "PT_SEED_CONSOLE_RETIRED"}},
        {"no status allowed but the present one", "PT_CONSOLE_DUMMY", {}, nullptr, 0, false,
         {"PT_CONSOLE_DUMMY", "PT_SEED_CONSOLE", "PT_SEED_CONSOLE_WIDE", "PT_SEED_CONSOLE_EDGE"}},
        // A module at port 3 needs a module place of port ID 3.
        {"module at port 3", "PT_CONSOLE_DUMMY", {3}, nullptr, kStatus3, false,
         {"PT_CONSOLE_DUMMY", "PT_SEED_CONSOLE_WIDE", "PT_SEED_CONSOLE_EDGE"}},
        // The edge desk's port 2 takes a panel, not the module.
        {"module at port 2", "PT_CONSOLE_DUMMY", {2}, nullptr, kStatus3, false,
         {"PT_CONSOLE_DUMMY", "PT_SEED_CONSOLE", "PT_SEED_CONSOLE_WIDE"}},
        {"first fit", "PT_CONSOLE_DUMMY", {3}, nullptr, kStatus3, true, {"PT_CONSOLE_DUMMY"}},
        // Places occupied on the present console are not free for the new part.
        {"new part, both places occupied", "PT_SEED_CONSOLE", {1, 2}, "PT_SEED_SINGLE_STRIP", kStatus3, false,
         {"PT_CONSOLE_DUMMY", "PT_SEED_CONSOLE_WIDE"}},
        {"new part, empty desk", "PT_SEED_CONSOLE", {}, "PT_SEED_SINGLE_STRIP", kStatus3, false,
         {"PT_CONSOLE_DUMMY", "PT_SEED_CONSOLE", "PT_SEED_CONSOLE_WIDE", "PT_SEED_CONSOLE_EDGE"}},
        {"new part, first fit", "PT_SEED_CONSOLE", {1, 2}, "PT_SEED_SINGLE_STRIP", kStatus3, true,
         {"PT_CONSOLE_DUMMY"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on a device of its own, so that unit numbers repeat.
        device = AddNetDevice(QString::fromLatin1(c.name));
        ASSERT_NE(device, nullptr);
        Krd_ns::TIOUnit* console = Console(c.console, c.places);
        ASSERT_NE(console, nullptr);
        Bo_ns::TObjectsList mounts;
        UpdateMountInterfaces(console, mounts);
        TConsoleCriterionList list;
        BuildCriterionList(console, c.newPart ? db->GetPartInfo(PartType(c.newPart)) : nullptr, list, mounts);

        Bo_ns::TObjectsList out(nullptr, QStringLiteral("TEST_OUT"));
        const bool found = FilterInterchangeTypes(console, list, out, Prefilter(), {}, c.returnFirst, c.mask);
        EXPECT_EQ(Values(out), Types(c.expected));
        EXPECT_EQ(found, out.Size() > 0);
        // Entries carry the part's definition and the candidate's mode ID.
        for (const Bo_ns::TListObject& entry : out) {
            ASSERT_TRUE(entry.IsType(typeid(Hwinfo_ns::IHWPartInfo)));
            EXPECT_EQ(entry.GetObject<Hwinfo_ns::IHWPartInfo>(), db->GetPartInfo(quint32(entry.GetValue())));
            EXPECT_EQ(entry.GetData(), 0u);
            EXPECT_TRUE(entry.Caption().isEmpty());
        }
    }
}

TEST_F(ConsoleTypeFiltersTest, TheCandidatesModeDecidesItsPlacesAndTravelsWithTheResult)
{
    // The wide desk's split mode keeps the four places; its mode ID is handed on.
    Krd_ns::TIOUnit* console = Console("PT_CONSOLE_DUMMY", {3});
    ASSERT_NE(console, nullptr);
    Bo_ns::TObjectsList mounts;
    UpdateMountInterfaces(console, mounts);
    TConsoleCriterionList list;
    BuildCriterionList(console, nullptr, list, mounts);
    Bo_ns::TObjectsList prefilter;
    prefilter.Add(Bo_ns::TListObject(qint32(PartType("PT_SEED_CONSOLE")), QString(), 0));
    prefilter.Add(Bo_ns::TListObject(qint32(PartType("PT_SEED_CONSOLE_WIDE")), QString(), 2));
    Bo_ns::TObjectsList out;
    ASSERT_TRUE(FilterInterchangeTypes(console, list, out, prefilter, {}, false, kStatus3));
    ASSERT_EQ(out.Size(), 1);
    EXPECT_EQ(quint32(out[0].GetValue()), PartType("PT_SEED_CONSOLE_WIDE"));
    EXPECT_EQ(out[0].GetData(), 2u);
}

TEST_F(ConsoleTypeFiltersTest, NoConsoleOrACancelledRunLeavesTheResultEmpty)
{
    Krd_ns::TIOUnit* console = Console("PT_CONSOLE_DUMMY", {});
    ASSERT_NE(console, nullptr);
    Bo_ns::TObjectsList mounts;
    UpdateMountInterfaces(console, mounts);
    TConsoleCriterionList list;
    BuildCriterionList(console, nullptr, list, mounts);

    // A result of an earlier run is emptied, not kept.
    Bo_ns::TObjectsList out;
    out.Add(Bo_ns::TListObject(7, QString(), 0));
    EXPECT_FALSE(FilterInterchangeTypes(nullptr, list, out, Prefilter(), {}, false, kStatus3));
    EXPECT_EQ(out.Size(), 0);

    EXPECT_FALSE(FilterInterchangeTypes(console, list, out, Prefilter(), [] { return true; }, false, kStatus3));
    EXPECT_EQ(out.Size(), 0);

    // Cancelled while the second candidate is tested: the first is kept, the second not taken.
    int polls = 0;
    const TConsoleCancelCheck late = [&polls] { return ++polls > 3; };
    EXPECT_TRUE(FilterInterchangeTypes(console, list, out, Prefilter(), late, false, kStatus3));
    EXPECT_EQ(Values(out), Types({"PT_CONSOLE_DUMMY"}));
}

TEST_F(ConsoleTypeFiltersTest, EachConsoleGroupOffersItsMembersThatFitAndGroupOneIsAlwaysThere)
{
    using TGroupRow = std::pair<quint32, std::vector<quint32>>;
    struct TCase
    {
        const char* name;
        const char* console;
        std::initializer_list<quint32> places;
        quint32 mask;
        std::vector<TGroupRow> expected;
        const char* currentName;
    };
    const quint32 dummy = PartType("PT_CONSOLE_DUMMY");
    const quint32 seed = PartType("PT_SEED_CONSOLE");
    const quint32 wide = PartType("PT_SEED_CONSOLE_WIDE");
    const quint32 edge = PartType("PT_SEED_CONSOLE_EDGE");
    const quint32 retired = PartType("PT_SEED_CONSOLE_RETIRED");
    const TCase cases[] = {
        {"empty placeholder", "PT_CONSOLE_DUMMY", {}, kStatus3, {{1, {dummy, edge}}, {3, {seed, wide}}},
         "CONSOLEGROUP.CG_NONE"},
        {"seed desk with two modules", "PT_SEED_CONSOLE", {1, 2}, kStatus3, {{1, {dummy}}, {3, {seed, wide}}},
         "CONSOLEGROUP.CG_SEED_DESKS"},
        // With modules mounted, group 1 does not name the placeholder's group.
        {"placeholder with a module", "PT_CONSOLE_DUMMY", {3}, kStatus3, {{1, {dummy, edge}}, {3, {wide}}}, ""},
        // Nothing fits a unit of status 1 with no other status allowed: group 1 comes unfiltered.
        {"nothing fits", "PT_SEED_CORE", {}, 0, {{1, {dummy, edge, retired}}}, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        device = AddNetDevice(QString::fromLatin1(c.name));
        ASSERT_NE(device, nullptr);
        Krd_ns::TIOUnit* console = Console(c.console, c.places);
        ASSERT_NE(console, nullptr);
        Bo_ns::TObjectsList mounts;
        UpdateMountInterfaces(console, mounts);
        TConsoleGroups groups(1);
        QString current = QStringLiteral("stale");
        FilterConsoleGroups(console, mounts, c.mask, {}, groups, current);
        std::vector<TGroupRow> rows;
        for (const TConsoleGroup& group : groups)
            rows.emplace_back(group.GroupID, Values(group.Consoles));
        EXPECT_EQ(rows, c.expected);
        EXPECT_EQ(current, QString::fromLatin1(c.currentName));
    }
}

TEST_F(ConsoleTypeFiltersTest, ACancelledOrConsolelessGroupRunDeliversNothing)
{
    Krd_ns::TIOUnit* console = Console("PT_SEED_CONSOLE", {});
    ASSERT_NE(console, nullptr);
    Bo_ns::TObjectsList mounts;
    UpdateMountInterfaces(console, mounts);
    TConsoleGroups groups;
    QString current;
    FilterConsoleGroups(console, mounts, kStatus3, [] { return true; }, groups, current);
    EXPECT_TRUE(groups.empty());
    EXPECT_TRUE(current.isEmpty());
    FilterConsoleGroups(nullptr, mounts, kStatus3, {}, groups, current);
    EXPECT_TRUE(groups.empty());
}

// The console editor as the interchangeable-console run sees it: what it copies, and every delivery
// with the busy flag as it stood then.
class RecordingOwner final : public IConsoleFilterOwner
{
public:
    struct TDelivery
    {
        QString Name;
        std::vector<quint32> GroupIDs;
        bool BusyThen = false;
    };

    Krd_ns::IIOUnit* GetConsoleUnit() const override { return console; }
    const Bo_ns::TObjectsList& GetConsoleMountInterfaces() const override { return mounts; }
    quint32 GetItemStatusFilter() const override { return mask; }
    void SetInterchangeFilterBusy(bool value) override { busy = value; }
    void UpdateAvailableConsolesEnd(const QString& name, const TConsoleGroups& groups) override
    {
        TDelivery delivery{name, {}, busy};
        for (const TConsoleGroup& group : groups)
            delivery.GroupIDs.push_back(group.GroupID);
        deliveries.push_back(delivery);
    }

    Krd_ns::IIOUnit* console = nullptr;
    Bo_ns::TObjectsList mounts;
    quint32 mask = kStatus3;
    bool busy = false;
    std::vector<TDelivery> deliveries;
};

TEST_F(ConsoleTypeFiltersTest, TheGroupRunEmptiesTheOwnersGroupsThenDeliversThemWhenItEnds)
{
    RecordingOwner owner;
    owner.console = Console("PT_SEED_CONSOLE", {1});
    ASSERT_NE(owner.console, nullptr);
    UpdateMountInterfaces(owner.console, owner.mounts);
    TCECFilterIntchgCons task(&owner, "AT_CEC_FIC");
    TQuorAsynchServiceBase service;
    for (bool synchronous : {true, false}) {
        SCOPED_TRACE(synchronous ? "synchronous" : "on the worker");
        owner.deliveries.clear();
        if (!synchronous)
            task.SetService(&service);
        task.Start(synchronous);
        if (!synchronous) {
            ASSERT_TRUE(task.WaitFor(10000));
        }
        ASSERT_EQ(owner.deliveries.size(), 2u);
        EXPECT_TRUE(owner.deliveries[0].Name.isEmpty());
        EXPECT_TRUE(owner.deliveries[0].GroupIDs.empty());
        EXPECT_TRUE(owner.deliveries[0].BusyThen);
        EXPECT_EQ(owner.deliveries[1].Name, QStringLiteral("CONSOLEGROUP.CG_SEED_DESKS"));
        EXPECT_EQ(owner.deliveries[1].GroupIDs, (std::vector<quint32>{1, 3}));
        EXPECT_FALSE(owner.deliveries[1].BusyThen);
        EXPECT_FALSE(owner.busy);
        EXPECT_EQ(task.GetGroups().size(), 2u);
    }
}

// The worker's step filters with the modules as they were when the run started on the main
// thread: a module removed in between is an edit the worker does not see half-done.
TEST_F(ConsoleTypeFiltersTest, TheGroupRunFiltersWithTheModulesAsTheyWereWhenItStarted)
{
    RecordingOwner owner;
    owner.console = Console("PT_CONSOLE_DUMMY", {3});
    ASSERT_NE(owner.console, nullptr);
    UpdateMountInterfaces(owner.console, owner.mounts);
    TCECFilterIntchgCons task(&owner, "AT_CEC_FIC");
    using TGroupRow = std::pair<quint32, std::vector<quint32>>;
    const auto rows = [&task] {
        std::vector<TGroupRow> made;
        for (const TConsoleGroup& group : task.GetGroups())
            made.emplace_back(group.GroupID, Values(group.Consoles));
        return made;
    };
    task.Start(true);
    const std::vector<TGroupRow> withModule = rows();

    // The steps as the executor runs them, with the module deleted on the main thread between the
    // start and the worker's step.
    task.Prepare();
    ASSERT_TRUE(device->DeleteIOUnit(10));
    task.Execute();
    task.ProcessResult();
    EXPECT_EQ(rows(), withModule);

    // A run started now sees the console without the module, which lets it change to more frames.
    task.Start(true);
    EXPECT_NE(rows(), withModule);
}

TEST_F(ConsoleTypeFiltersTest, ACancelledGroupRunClearsTheBusyFlagAndDeliversNothing)
{
    RecordingOwner owner;
    owner.console = Console("PT_SEED_CONSOLE", {});
    ASSERT_NE(owner.console, nullptr);
    TQuorAsynchServiceBase service;
    TCECFilterIntchgCons task(&owner, "AT_CEC_FIC");
    task.SetService(&service);
    ASSERT_TRUE(task.Start(false));
    // The result is queued for the main thread at the earliest; cancelling drops it.
    task.Cancel();
    task.WaitFor(1000);
    ASSERT_EQ(owner.deliveries.size(), 1u);
    EXPECT_TRUE(owner.deliveries[0].GroupIDs.empty());
    EXPECT_FALSE(owner.busy);

    // Without a console the run delivers empty groups.
    owner.console = nullptr;
    owner.deliveries.clear();
    task.Start(true);
    ASSERT_EQ(owner.deliveries.size(), 2u);
    EXPECT_TRUE(owner.deliveries[1].GroupIDs.empty());
    EXPECT_TRUE(owner.deliveries[1].Name.isEmpty());
}

} // namespace
