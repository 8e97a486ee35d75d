// The routing tables of a network device on the seed database's audio
// network: the master reaches the end unit through three relays whose links
// carry 16, 8 and 32 signals; the signal takes the path with the least room
// that still carries it, and each unit on the way gets its entry.
#include "ProgressLines.h"
#include "SeedDeviceFixture.h"

#include "TraceRecorder.h"

#include "IAudioIDProvider.h"
#include "IOUnitNetwork.h"
#include "KRObjectVec.h"

namespace {

using namespace krtest;

// Builds small unit networks around the fixture's master, runs the path search, the resource
// filter or the whole table update on them, and compares the results as text. Diamond and Link lay
// out units and ports, PathsTo yields the candidate paths, and Routings and Addresses turn the
// written entries into strings that a test can compare whole. The tests share the fixture's device
// and core; the expected strings depend on the unit numbers, port numbers and labels chosen here.
class DeviceRouting : public SeedDeviceTest
{
protected:
    // Ports on the master (Route...) and on a relay (Up, Down, Side). The values show up in the
    // expected strings: "P2" in a master entry is RouteB, "P1 A0 -> P2 A0" in a relay is Up to
    // Down.
    enum : qint32 { RouteA = 1, RouteB = 2, RouteC = 3, RouteD = 4, RouteE = 5, Up = 1, Down = 2, Side = 3 };

    void SetUp() override
    {
        // Must come first: core, used on the next lines, belongs to the base fixture.
        SeedDeviceTest::SetUp();
        SetType(core, "PT_SEED_ROUTE_MASTER");
        // The error texts name units by label, as in "No route from Master to A Lonely".
        core->SetLabel(QStringLiteral("Master"));
    }
    TIOUnit* Relay(quint32 id)
    {
        TIOUnit* unit = device->AddUnit(id);
        unit->SetLabel(QStringLiteral("Relay %1").arg(id));
        SetType(unit, "PT_SEED_ROUTE_RELAY");
        return unit;
    }
    // An end unit keeps the eight outputs of its part.
    TIOUnit* End(quint32 id, const QString& label)
    {
        TIOUnit* unit = device->AddUnit(id);
        unit->SetLabel(label);
        const quint32 mode = 0;
        unit->SetPartType(quint32(db->GetConstByName(QStringLiteral("PARTTYPE.PT_SEED_ROUTE_END")).Value), &mode,
                          nullptr, nullptr);
        return unit;
    }
    // Enters the link in both units, each side naming the other's ID and port, so either end can
    // be asked for its neighbour.
    static void Link(TIOUnit* a, qint32 portA, TIOUnit* b, qint32 portB)
    {
        a->AddPortLink(portA, b->GetID(), portB);
        b->AddPortLink(portB, a->GetID(), portA);
    }
    // Master -> relays 2, 3, 4 (links of 16, 8 and 32) -> end unit 5.
    void Diamond()
    {
        end = End(5, QStringLiteral("End"));
        // Indexed in step with the relay numbers: relay 2 hangs on RouteA (16), relay 3 on RouteB
        // (8), relay 4 on RouteC (32).
        const qint32 masterPorts[] = {RouteA, RouteB, RouteC};
        for (quint32 i = 0; i < 3; ++i) {
            TIOUnit* relay = Relay(2 + i);
            Link(core, masterPorts[i], relay, Up);
            // The relays take the end unit's ports 1 to 3, so a test that adds a further relay has
            // to use port 4.
            Link(relay, Down, end, qint32(1 + i));
        }
    }
    // Gives the unfiltered paths from the master, which is unit 1, in the order the search finds
    // them. Room on the links plays no part yet; that is left to FilterResourceRoutes.
    std::vector<TNodePath> PathsTo(quint32 target)
    {
        TIOUnitNwCalc::TNeighbourMap network;
        const std::set<QString> carrying{QStringLiteral("RESOURCE.AUDIO_CONTROLLER")};
        TIOUnitNwCalc::GetUnitNeighbors(device, network, &carrying);
        std::vector<TNodePath> paths;
        TIOUnitNwCalc::SearchPaths(1, target, network, &paths);
        return paths;
    }
    static QStringList Texts(const std::vector<TNodePath>& paths)
    {
        QStringList texts;
        for (const TNodePath& path : paths)
            texts << path.GetText();
        return texts;
    }
    // The match is case-sensitive. The filter is asked for "RESOURCE.DAout" but traces
    // "RESOURCE.DAOUT", so callers search for the upper-case form.
    static QStringList TracesWith(const TraceRecorder& trace, const QString& part)
    {
        QStringList found;
        for (const auto& [id, text] : trace.lines)
            if (text.contains(part))
                found << text;
        return found;
    }
    // Every routing entry of the unit as "PortIn AddrIn -> PortOut AddrOut xCount".
    static QStringList Routings(TIOUnit* unit)
    {
        QStringList entries;
        TKRObjectVec* list = unit->GetRoutings();
        for (quint32 i = 0; i < list->Size(); ++i) {
            auto* entry = dynamic_cast<TKRObject*>(list->GetKRObject(i));
            entries << QStringLiteral("P%1 A%2 -> P%3 A%4 x%5")
                           .arg(entry->GetPropUInt32(QStringLiteral("PortIn")))
                           .arg(entry->GetPropUInt32(QStringLiteral("AddrIn")))
                           .arg(entry->GetPropUInt32(QStringLiteral("PortOut")))
                           .arg(entry->GetPropUInt32(QStringLiteral("AddrOut")))
                           .arg(entry->GetPropUInt32(QStringLiteral("Count")));
        }
        return entries;
    }
    // The master's routing address entries as "Port Addr xCount AudioID".
    static QStringList Addresses(TIOUnit* unit)
    {
        QStringList entries;
        TKRObjectVec* list = unit->GetRoutingAddrs();
        for (quint32 i = 0; i < list->Size(); ++i) {
            auto* entry = dynamic_cast<TKRObject*>(list->GetKRObject(i));
            entries << QStringLiteral("P%1 A%2 x%3 %4")
                           .arg(entry->GetPropUInt32(QStringLiteral("Port")))
                           .arg(entry->GetPropUInt32(QStringLiteral("Addr")))
                           .arg(entry->GetPropUInt32(QStringLiteral("Count")))
                           .arg(entry->GetPropUInt32(QStringLiteral("AudioID")), 8, 16, QLatin1Char('0'));
        }
        return entries;
    }
    // Formatted exactly like the AudioID in Addresses, eight hex digits padded with zeros, so that
    // it can be appended to an expected entry.
    QString FirstWord(TIOUnit* unit)
    {
        return QStringLiteral("%1").arg(unit->GetProvider(0)->GetFirstAudioIDWord(), 8, 16, QLatin1Char('0'));
    }
    std::vector<quint32> UnitOrder()
    {
        std::vector<quint32> order;
        for (IIOUnit* unit : device->GetIOUnits())
            order.push_back(dynamic_cast<TIOUnit*>(unit)->GetID());
        return order;
    }

    // Null until a test assigns it, directly or through Diamond. Calling End alone does not set
    // it.
    TIOUnit* end = nullptr;
};

TEST_F(DeviceRouting, TheSeedNetworkIsFittedAndTheEndUnitProvidesEightOutputs)
{
    Diamond();
    ASSERT_EQ(device->UpdateHWFitting(true), 4);
    ASSERT_EQ(end->GetProviderCount(), 1u);
    EXPECT_TRUE(end->GetProvider(0)->IsOutput());
    EXPECT_EQ(end->GetProvider(0)->GetChannelCount(), 8u);
    // Here the paths still stand in the order of the relay numbers, not of their room.
    EXPECT_EQ(Texts(PathsTo(5)), QStringList({"1 - 2 - 5 - ", "1 - 3 - 5 - ", "1 - 4 - 5 - "}));
}

TEST_F(DeviceRouting, PathsAreKeptByTheirBottleneckSmallestFirst)
{
    Diamond();
    ASSERT_EQ(device->UpdateHWFitting(true), 4);
    // Relay 3 has room for 8, so it passes at 8 and drops out at 9; relay 4 still passes at
    // exactly 32 and fails at 33, which leaves no path at all.
    const struct
    {
        qint32 required;
        QStringList kept;
        int dropped;
    } cases[] = {
        {8, {"1 - 3 - 5 - ", "1 - 2 - 5 - ", "1 - 4 - 5 - "}, 0},
        {9, {"1 - 2 - 5 - ", "1 - 4 - 5 - "}, 1},
        {32, {"1 - 4 - 5 - "}, 2},
        {33, {}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.required);
        // A recorder for each case, so the counts below hold only that case's lines.
        TraceRecorder trace;
        std::vector<TNodePath> paths = PathsTo(5);
        // The filter shortens and reorders the vector it is given and returns how many paths are
        // left.
        EXPECT_EQ(TBaseDevice::FilterResourceRoutes(device, paths, QStringLiteral("RESOURCE.DAout"), c.required),
                  int(c.kept.size()));
        EXPECT_EQ(Texts(paths), c.kept);
        EXPECT_EQ(TracesWith(trace, QStringLiteral("not enough resource RESOURCE.DAOUT")).size(), c.dropped);
        QStringList remaining;
        for (const QString& text : c.kept)
            remaining << QStringLiteral("Remaining path: ") + text;
        EXPECT_EQ(TracesWith(trace, QStringLiteral("Remaining path: ")), remaining);
    }
    // The ports face the neighbours on the path; the target's own link is not measured.
    std::vector<TNodePath> paths = PathsTo(5);
    TBaseDevice::FilterResourceRoutes(device, paths, QStringLiteral("RESOURCE.DAin"), 8);
    ASSERT_EQ(paths.size(), 3u);
    const std::vector<TPathNode>& nodes = paths.front().Nodes();
    ASSERT_EQ(nodes.size(), 3u);
    // The front path is the one through relay 3: it leaves the master by RouteB, enters the relay
    // by Up and leaves it by Down.
    EXPECT_EQ(nodes[0].OutPort, RouteB);
    EXPECT_EQ(nodes[1].InPort, Up);
    EXPECT_EQ(nodes[1].OutPort, Down);
}

TEST_F(DeviceRouting, TheSignalTakesTheNarrowestSufficientPath)
{
    Diamond();
    TraceRecorder trace;
    TProgressLines progress;
    TObjectsList messages(nullptr, QStringLiteral("Messages"));
    // No separate fitting call is needed before this: the update runs the fitting itself.
    EXPECT_TRUE(device->UpdateRoutingTables(&messages));
    EXPECT_EQ(progress.Of(QStringLiteral("Error ")), QStringList());
    // The fitting's own task, then the routing's over the five units.
    EXPECT_EQ(progress.Of(QStringLiteral("Begin Updating ")), QStringList({"routing tables 5"}));
    // The last progress line carries the result: 1 here, 0 after a failed update.
    EXPECT_EQ(progress.lines.last(), QStringLiteral("End 1"));
    // Relay 3 on the link of 8 passes the eight outputs from its up link on to its down link.
    EXPECT_EQ(Addresses(core), QStringList({QStringLiteral("P2 A0 x8 ") + FirstWord(end)}));
    EXPECT_EQ(Routings(dynamic_cast<TIOUnit*>(device->GetUnit(3))), QStringList({"P1 A0 -> P2 A0 x8"}));
    for (quint32 other : {2u, 4u, 5u})
        EXPECT_EQ(Routings(dynamic_cast<TIOUnit*>(device->GetUnit(other))), QStringList()) << other;
    // The trace tells the route from the end unit back to the master, so relay 3 reads port 2 ->
    // port 1 here while its table entry reads port 1 -> port 2.
    const QStringList route = TracesWith(trace, QStringLiteral("ROUTE "));
    ASSERT_EQ(route.size(), 1);
    EXPECT_TRUE(route[0].endsWith(QStringLiteral(" : Unit3 P02.A0000 -> P01.A0000, Unit1 P02.A0000, ")))
        << route[0].toStdString();

    // A second build starts from cleared entries: nothing is doubled.
    EXPECT_TRUE(device->UpdateRoutingTables(&messages));
    EXPECT_EQ(Addresses(core).size(), 1);
    EXPECT_EQ(Routings(dynamic_cast<TIOUnit*>(device->GetUnit(3))).size(), 1);
}

TEST_F(DeviceRouting, APathWhoseFirstLinkCarriesNothingWillNotTransport)
{
    Diamond();
    TIOUnit* dead = Relay(6);
    Link(core, RouteD, dead, Side);
    Link(dead, Down, end, 4);
    ASSERT_EQ(device->UpdateHWFitting(true), 4);
    TraceRecorder trace;
    std::vector<TNodePath> paths = PathsTo(5);
    // The search does return the path over relay 6; it is the filter that removes it.
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(TBaseDevice::FilterResourceRoutes(device, paths, QStringLiteral("RESOURCE.DAout"), 1), 3);
    EXPECT_EQ(Texts(paths), QStringList({"1 - 3 - 5 - ", "1 - 2 - 5 - ", "1 - 4 - 5 - "}));
    // A link with no room at all gets its own message, apart from the "not enough resource" of a
    // link that is merely too small.
    EXPECT_EQ(TracesWith(trace, QStringLiteral("will not transport")),
              QStringList({"TBaseDevice::FilterResourceRoutes Leaving path 1 - 6 - 5 - : will not transport "
                           "RESOURCE.DAOUT"}));
}

// A path exists here but cannot carry the signal, which gives "No link carries ..."; a unit that
// no path reaches gives "No route from ..." instead.
TEST_F(DeviceRouting, ASignalThatNoLinkCarriesIsNotRouted)
{
    end = End(5, QStringLiteral("End"));
    TIOUnit* dead = Relay(6);
    Link(core, RouteD, dead, Side);
    Link(dead, Down, end, 1);
    TProgressLines progress;
    TObjectsList messages(nullptr, QStringLiteral("Messages"));
    EXPECT_FALSE(device->UpdateRoutingTables(&messages));
    const QStringList errors = progress.Of(QStringLiteral("Error "));
    ASSERT_EQ(errors.size(), 1);
    // The provider's name, then the master's and the unit's names.
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("No link carries ")));
    EXPECT_TRUE(errors[0].endsWith(QStringLiteral(" from Master to End"))) << errors[0].toStdString();
    EXPECT_EQ(Addresses(core), QStringList());
}

TEST_F(DeviceRouting, APathOfTwoUnitsIsNeverDropped)
{
    // The link into the path's last unit is never measured, even one that carries no signals.
    TIOUnit* near = End(7, QStringLiteral("Near"));
    Link(core, RouteE, near, 1);
    ASSERT_EQ(device->UpdateHWFitting(true), 4);
    std::vector<TNodePath> paths = PathsTo(7);
    // Even a demand of 1000 keeps the path, since its only link is the one into the target.
    EXPECT_EQ(TBaseDevice::FilterResourceRoutes(device, paths, QStringLiteral("RESOURCE.DAout"), 1000), 1);
    EXPECT_EQ(Texts(paths), QStringList({"1 - 7 - "}));
    EXPECT_TRUE(device->UpdateRoutingTables(nullptr));
    // With no relay in between, the master's address entry on port 5 (RouteE) is all that gets
    // written.
    EXPECT_EQ(Addresses(core), QStringList({QStringLiteral("P5 A0 x8 ") + FirstWord(near)}));
    EXPECT_EQ(Routings(near), QStringList());
}

// Units 8, 9 and 10 are left without links. The update goes on after the first failure, so that
// one run reports both end units.
TEST_F(DeviceRouting, AfterAFailureEveryUnitWithoutPathIsReportedAndTheOrderStays)
{
    Diamond();
    End(8, QStringLiteral("A Lonely"));
    End(9, QStringLiteral("Z Lonely"));
    Relay(10)->SetLabel(QStringLiteral("B Lonely relay")); // provides nothing: never searched
    // Taken after the last unit is added. The update visits units by label, "A Lonely" (8) before
    // "End" (5), and this list shows that the device's own order is not changed by it.
    const std::vector<quint32> before = UnitOrder();
    TProgressLines progress;
    TraceRecorder trace;
    EXPECT_FALSE(device->UpdateRoutingTables(nullptr));
    EXPECT_EQ(progress.Of(QStringLiteral("Error ")),
              QStringList({"No route from Master to A Lonely", "No route from Master to Z Lonely"}));
    EXPECT_EQ(TracesWith(trace, QStringLiteral("No route from")).size(), 2);
    EXPECT_EQ(progress.lines.last(), QStringLiteral("End 0"));
    // "End" comes after "A Lonely": once the flag is down no signal is routed.
    EXPECT_EQ(Addresses(core), QStringList());
    EXPECT_EQ(UnitOrder(), before);
}

TEST_F(DeviceRouting, AFailedFittingLeavesNoEntryAndReportsTheFitter)
{
    Diamond();
    TIOUnit* relay = dynamic_cast<TIOUnit*>(device->GetUnit(3));
    // An entry placed by hand beforehand: the check for an empty list at the end proves that old
    // entries are cleared even when the fitting fails.
    relay->AddRouting(4, false, 0, Up, Down);
    Card(11, "PT_SEED_ANALOG_IO", RouteE); // a card needs a slot that nothing here offers
    TProgressLines progress;
    TraceRecorder trace;
    TObjectsList messages(nullptr, QStringLiteral("Messages"));
    EXPECT_FALSE(device->UpdateRoutingTables(&messages));
    EXPECT_EQ(device->GetHWFittingState(), 3);
    EXPECT_GT(messages.Size(), 0);
    // After the fitter's own findings.
    const QStringList errors = progress.Of(QStringLiteral("Error "));
    // At least two: one or more from the fitter, then the closing message of the update, which has
    // to be the last.
    ASSERT_GE(errors.size(), 2);
    EXPECT_EQ(errors.last(), QStringLiteral("Hardware definition check failed. Cannot update routing tables!"));
    EXPECT_EQ(TracesWith(trace, QStringLiteral("HW Fitting failed, will not update routing tables!")).size(), 1);
    EXPECT_EQ(Routings(relay), QStringList());
    // The routing task is not even begun, unlike in the successful run, which reports "routing
    // tables 5".
    EXPECT_EQ(progress.Of(QStringLiteral("Begin Updating ")), QStringList());
}

// The device holds no other unit to reach, so the update succeeds without tracing a path search.
TEST_F(DeviceRouting, AMasterAloneIsRoutedWithoutSearch)
{
    TraceRecorder trace;
    EXPECT_TRUE(device->UpdateRoutingTables(nullptr));
    EXPECT_EQ(TracesWith(trace, QStringLiteral("Search Path Search")), QStringList());
}

} // namespace
