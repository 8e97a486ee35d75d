// The units a part stands for besides the unit itself: package components,
// sub-units and the units it wants at its ports, built, re-typed, connected
// and deleted by the type change, with the cables the user made to them kept;
// and the unit's fader association with its sub-units, keys and displays.
#include "IOUnitDump.h"
#include "IOUnitExchangeHelpers.h"
#include "IOUnitFixture.h"
#include "ConsoleNet.h"
#include "MixerHelpers.h"
#include "TraceRecorder.h"

#include "IUndoManager.h"

namespace krtest {
namespace {

class IOUnitComponents : public IOUnitTest
{
protected:
    TIOUnit* Component(TIOUnit* package, quint32 number)
    {
        return dynamic_cast<TIOUnit*>(package->GetComponent(number));
    }
    TIOUnit* SubUnit(TIOUnit* parent, quint32 child)
    {
        return dynamic_cast<TIOUnit*>(parent->FindChildUnit(child));
    }
    static QString Peer(TIOUnit* unit, quint32 port)
    {
        quint32 peerPort = 0;
        auto* peer = dynamic_cast<TIOUnit*>(unit->GetConnectedUnitAndPort(port, peerPort));
        return peer ? QStringLiteral("%1.%2").arg(peer->GetLabelValue()->GetText()).arg(peerPort) : QString();
    }
};

// ---- components ---------------------------------------------------------------------------------

TEST_F(IOUnitComponents, PackageBuildsItsComponentsJoinedToItself)
{
    TIOUnit* package = Built(2, "PT_SEED_PACKAGE_OLD", QStringLiteral("Pack"));
    ASSERT_NE(package, nullptr);
    ASSERT_EQ(package->GetComponents()->Size(), 2u);
    TIOUnit* panel = Component(package, 1);
    TIOUnit* supply = Component(package, 3);
    ASSERT_TRUE(panel && supply);
    EXPECT_EQ(panel->GetID(), 3u);
    EXPECT_EQ(supply->GetID(), 4u);
    EXPECT_EQ(panel->GetTypeIDValue(), PartType("PT_SEED_COMP_PANEL"));
    EXPECT_EQ(panel->GetLabelValue()->GetText(), QStringLiteral("Panel"));
    EXPECT_EQ(supply->GetLabelValue()->GetText(), QStringLiteral("PSU"));
    EXPECT_EQ(panel->GetPropUInt16(QStringLiteral("PackageID")), 2u);
    EXPECT_EQ(panel->GetComponentID(), 1u);
    EXPECT_EQ(panel->GetOwnerUnit(), static_cast<IIOUnit*>(package));
    // The components are linked to their package; the package to nothing.
    EXPECT_EQ(panel->GetLinkMarker(), 2u);
    EXPECT_EQ(supply->GetLinkMarker(), 2u);
    EXPECT_EQ(package->GetLinkMarker(), 0u);
    // The part joins the panel's port 1 to the package's port 5, as a cable of the part's own.
    TIOUnitPortConnect* internal = panel->GetConnection(1);
    ASSERT_NE(internal, nullptr);
    EXPECT_EQ(internal->GetRemoteUnit(), 2u);
    EXPECT_EQ(internal->GetRemotePort(), 5u);
    EXPECT_TRUE(internal->IsAutoConnected());
    EXPECT_TRUE(Mirrored(device, 1));

    // Deleting the package takes its components along.
    ASSERT_TRUE(device->DeleteIOUnit(2));
    EXPECT_EQ(device->GetUnit(3), nullptr);
    EXPECT_EQ(device->GetUnit(4), nullptr);
    EXPECT_TRUE(Mirrored(device, 0));
}

TEST_F(IOUnitComponents, ExchangeKeepsAndRetypesComponentOneDeletesThreeAndCreatesTwo)
{
    TIOUnit* package = Built(2, "PT_SEED_PACKAGE_OLD", QStringLiteral("Pack"));
    ASSERT_NE(package, nullptr);
    TIOUnit* panel = Component(package, 1);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(package->SetType(PartType("PT_SEED_PACKAGE_NEW")));

    EXPECT_EQ(Component(package, 1), panel);
    EXPECT_EQ(panel->GetTypeIDValue(), PartType("PT_SEED_COMP_PANEL2"));
    EXPECT_EQ(panel->GetLabelValue()->GetText(), QStringLiteral("Panel B"));
    EXPECT_EQ(Component(package, 3), nullptr);
    TIOUnit* supply = Component(package, 2);
    ASSERT_NE(supply, nullptr);
    EXPECT_EQ(supply->GetTypeIDValue(), PartType("PT_SEED_COMP_PSU"));
    EXPECT_EQ(supply->GetLabelValue()->GetText(), QStringLiteral("PSU B"));
    // The old supply's number is free again and the new one takes it.
    EXPECT_EQ(supply->GetID(), 4u);
    EXPECT_EQ(package->GetComponents()->Size(), 2u);
    EXPECT_TRUE(Mirrored(device, 1));
    ASSERT_NE(panel->GetConnection(1), nullptr);
    EXPECT_TRUE(panel->GetConnection(1)->IsAutoConnected());
}

TEST_F(IOUnitComponents, UserConnectionsSurviveAnExchangeThatKeepsTheirComponent)
{
    TIOUnit* package = Built(2, "PT_SEED_PACKAGE_OLD", QStringLiteral("Pack"));
    ASSERT_NE(package, nullptr);
    TIOUnit* direct = Unit(10, "PT_SEED_IO_BOX", QStringLiteral("Direct"));
    TIOUnit* mapped = Unit(11, "PT_SEED_IO_BOX", QStringLiteral("Mapped"));
    TIOUnit* toSupply = Unit(12, "PT_SEED_IO_BOX", QStringLiteral("ToSupply"));
    TIOUnit* viaPackage = Unit(13, "PT_SEED_IO_BOX", QStringLiteral("ViaPack"));
    TIOUnit* panel = Component(package, 1);
    TIOUnit* supply = Component(package, 3);
    ASSERT_TRUE(direct && mapped && toSupply && viaPackage && panel && supply);
    // On the panel itself, through the package's port 7 (the panel's port 2), on the supply
    // itself and through the package's port 8 (the supply's port 2).
    ASSERT_TRUE(direct->ConnectPart(1, panel, 3, false));
    ASSERT_TRUE(mapped->ConnectPart(1, package, 7, false));
    ASSERT_TRUE(toSupply->ConnectPart(1, supply, 3, false));
    ASSERT_TRUE(viaPackage->ConnectPart(1, package, 8, false));
    ASSERT_TRUE(Mirrored(device, 5));
    ASSERT_EQ(panel->GetConnection(2)->GetMappedPort(), 7u);

    TraceRecorder trace;
    ASSERT_TRUE(package->SetType(PartType("PT_SEED_PACKAGE_NEW")));
    TIOUnit* newSupply = Component(package, 2);
    ASSERT_NE(newSupply, nullptr);
    EXPECT_TRUE(Mirrored(device, 5));
    EXPECT_EQ(Peer(direct, 1), QStringLiteral("Panel B.3"));
    EXPECT_EQ(Peer(mapped, 1), QStringLiteral("Pack.7"));
    // The old supply's cables go to component 2, as the new part's user-connection pair (0, 2) says.
    EXPECT_EQ(Peer(toSupply, 1), QStringLiteral("PSU B.3"));
    EXPECT_EQ(Peer(viaPackage, 1), QStringLiteral("Pack.8"));
    EXPECT_EQ(newSupply->GetConnectedUnit(2), static_cast<IIOUnit*>(viaPackage));
    // The cables through the package's mapped ports are told as restored.
    QStringList restored;
    for (const auto& line : trace.lines)
        if (line.second.startsWith(QStringLiteral("Restore Connect")))
            restored << line.second;
    EXPECT_EQ(restored, (QStringList{QStringLiteral("Restore Connect Pack Port 7 = 11.1"),
                                     QStringLiteral("Restore Connect Pack Port 8 = 13.1")}));
}

TEST_F(IOUnitComponents, CollectedConnectionsAreKeyedByMappedPortOrByUnitAndPort)
{
    TIOUnit* package = Built(2, "PT_SEED_PACKAGE_OLD", QStringLiteral("Pack"));
    TIOUnit* mapped = Unit(11, "PT_SEED_IO_BOX", QStringLiteral("Mapped"));
    TIOUnit* direct = Unit(10, "PT_SEED_IO_BOX", QStringLiteral("Direct"));
    TIOUnit* panel = Component(package, 1);
    ASSERT_TRUE(package && mapped && direct && panel);
    ASSERT_TRUE(mapped->ConnectPart(1, package, 7, false));
    ASSERT_TRUE(direct->ConnectPart(2, panel, 3, false));
    TIOUnit::TSaveMap throughOwner;
    TIOUnit::TSaveMap own;
    // The panel's cable to the package (port 1, automatic) is recreated by the part: never saved.
    EXPECT_EQ(TIOUnit::CollectMappedPorts(panel, throughOwner, true), 1);
    EXPECT_EQ(TIOUnit::CollectMappedPorts(panel, own, false), 1);
    EXPECT_EQ(throughOwner, (TIOUnit::TSaveMap{{TUnitItemIdent(0, 7), TUnitItemIdent(11, 1)}}));
    EXPECT_EQ(own, (TIOUnit::TSaveMap{{TUnitItemIdent(panel->GetID(), 3), TUnitItemIdent(10, 2)}}));
    EXPECT_EQ(TIOUnit::CollectMappedPorts(nullptr, own, false), 0);

    EXPECT_TRUE(panel->SetConnectionMappedPort(3, 9));
    EXPECT_EQ(panel->GetConnection(3)->GetMappedPort(), 9u);
    EXPECT_FALSE(panel->SetConnectionMappedPort(4, 9));
}

TEST_F(IOUnitComponents, MetaUnitBuildsItsComponentsInTheMetaRange)
{
    TIOUnit* meta = Built(0xFF10, "PT_SEED_PACKAGE_OLD");
    ASSERT_NE(meta, nullptr);
    ASSERT_EQ(meta->GetComponents()->Size(), 2u);
    for (quint32 number : {1u, 3u}) {
        SCOPED_TRACE(number);
        TIOUnit* component = Component(meta, number);
        ASSERT_NE(component, nullptr);
        EXPECT_GE(component->GetID(), 0xFF00u);
        EXPECT_LE(component->GetID(), 0xFFFFu);
        EXPECT_TRUE(component->IsMetaUnit());
    }
    EXPECT_EQ(Component(meta, 1)->GetID(), 0xFF00u);
    EXPECT_EQ(Component(meta, 3)->GetID(), 0xFF01u);
}

// ---- sub-units ------------------------------------------------------------------------------------

TEST_F(IOUnitComponents, SubUnitsTakeTheirChildNumberLabelAndTheModulesFader)
{
    TIOUnit* module = Built(2, "PT_SEED_STRIP_MODULE", QStringLiteral("Mod"));
    ASSERT_NE(module, nullptr);
    ASSERT_EQ(module->GetSubUnits()->Size(), 2u);
    TIOUnit* left = SubUnit(module, 1);
    TIOUnit* right = SubUnit(module, 2);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->GetLabelValue()->GetText(), QStringLiteral("Left"));
    EXPECT_EQ(right->GetLabelValue()->GetText(), QStringLiteral("Right"));
    EXPECT_EQ(left->GetChildId(), 1u);
    EXPECT_EQ(right->GetParentUnit(), static_cast<IIOUnit*>(module));
    EXPECT_EQ(right->GetFullLabel(true), QStringLiteral("Mod.Right"));

    ASSERT_EQ(module->SetPropUInt8(QStringLiteral("PFader"), 8), 1);
    EXPECT_EQ(left->GetPropUInt8(QStringLiteral("PFader")), 8);
    EXPECT_EQ(right->GetPropUInt8(QStringLiteral("PFader")), 9);
    ASSERT_EQ(module->SetPropUInt8(QStringLiteral("PFader"), TIOUnit::PFaderRequested), 1);
    EXPECT_EQ(right->GetPropUInt8(QStringLiteral("PFader")), TIOUnit::PFaderRequested);

    // The module joins a mixer with its sub-units.
    ASSERT_NE(AddMixer(device, 3), nullptr);
    ASSERT_TRUE(module->SetMixerKey(3));
    EXPECT_EQ(left->GetMixerKey(), 3);
    EXPECT_EQ(right->GetMixerKey(), 3);

    const quint32 leftNumber = left->GetID();
    module->RemoveSubUnits();
    EXPECT_EQ(module->GetSubUnits()->Size(), 0u);
    EXPECT_EQ(device->GetUnit(leftNumber), nullptr);
}

TEST_F(IOUnitComponents, SubUnitFaderFollowsTheStripsOfThePartOrOfTheMixer)
{
    TIOUnit* module = Built(2, "PT_SEED_STRIP_MODULE");
    TIOUnit* plain = Unit(30, "PT_SEED_IO_BOX");
    TIOUnit* control = Built(40, "PT_SEED_CONTROL_STRIP");
    ASSERT_TRUE(module && plain && control);
    ASSERT_EQ(control->GetSubUnits()->Size(), 3u);
    TVirtualMixer* mixer = AddMixer(device, 4);
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(mixer->InsertFaders(2), nullptr);
    struct Case
    {
        const char* name;
        TIOUnit* unit;
        bool inMixer;
        quint32 child;
        quint8 parent;
        quint8 expected;
    } const cases[] = {
        {"requested stays requested", module, false, 2, 254, 254},
        {"none stays none", module, false, 2, 255, 255},
        {"first child on the parent's fader", module, false, 1, 8, 8},
        {"second child on the next", module, false, 2, 8, 9},
        {"fifth child wraps over four strips", module, false, 5, 8, 8},
        {"child 0 counts as the last strip", module, false, 0, 8, 11},
        {"never past the last fader", module, false, 4, 252, 253},
        {"a part without strips keeps the parent's", plain, false, 3, 8, 8},
        {"control strip without mixer keeps the parent's", control, false, 3, 8, 8},
        {"control strip wraps over the mixer's two strips", control, true, 3, 8, 8},
        {"control strip second child", control, true, 2, 8, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.unit->SetMixerKey(c.inMixer ? 4 : TIOUnit::NoMixer);
        EXPECT_EQ(c.unit->SubUnitPFader(c.child, c.parent), c.expected);
    }
}

// ---- related parts --------------------------------------------------------------------------------

TEST_F(IOUnitComponents, RelatedSupplyIsMadeConnectedAndGoesWithTheType)
{
    TIOUnit* host = Built(2, "PT_SEED_RELATED_HOST", QStringLiteral("Host"));
    ASSERT_NE(host, nullptr);
    auto* supply = dynamic_cast<TIOUnit*>(host->GetConnectedUnit(3));
    ASSERT_NE(supply, nullptr);
    EXPECT_EQ(supply->GetTypeIDValue(), PartType("PT_SEED_SUPPLY"));
    EXPECT_EQ(supply->GetLabelValue()->GetText(), QStringLiteral("Supply"));
    ASSERT_NE(supply->GetConnection(1), nullptr);
    EXPECT_TRUE(supply->GetConnection(1)->IsAutoConnected());
    EXPECT_TRUE(Mirrored(device, 1));
    const quint32 number = supply->GetID();

    // A type that needs no supply takes it away; the first type again brings a new one.
    ASSERT_TRUE(host->SetType(PartType("PT_SEED_PLAIN_HOST")));
    EXPECT_EQ(device->GetUnit(number), nullptr);
    EXPECT_TRUE(Mirrored(device, 0));
    ASSERT_TRUE(host->SetType(PartType("PT_SEED_RELATED_HOST")));
    EXPECT_NE(host->GetConnectedUnit(3), nullptr);
    EXPECT_TRUE(Mirrored(device, 1));
}

TEST_F(IOUnitComponents, FreeSupplyOfTheDeviceIsTakenBeforeANewOne)
{
    TIOUnit* spare = Unit(30, "PT_SEED_SUPPLY", QStringLiteral("Spare"));
    TIOUnit* busy = Unit(31, "PT_SEED_SUPPLY", QStringLiteral("Busy"));
    TIOUnit* other = Unit(32, "PT_SEED_PLAIN_HOST", QStringLiteral("Other"));
    ASSERT_TRUE(spare && busy && other);
    ASSERT_TRUE(busy->ConnectPart(1, other, 3, false));
    const size_t units = device->GetIOUnits().size();
    TIOUnit* host = Built(2, "PT_SEED_RELATED_HOST", QStringLiteral("Host"));
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetConnectedUnit(3), static_cast<IIOUnit*>(spare));
    EXPECT_EQ(device->GetIOUnits().size(), units + 1);
    EXPECT_EQ(spare->GetLabelValue()->GetText(), QStringLiteral("Spare"));
    EXPECT_TRUE(Mirrored(device, 2));
}

// The power figures come from the parts' "RESOURCE.POWER48V": the host draws 18 W of its
// supply's 60 W; a second host on the same supply draws from it too.
TEST_F(IOUnitComponents, AUnitReportsItsDrawAndWhatItsSupplyHasLeft)
{
    TIOUnit* host = Built(2, "PT_SEED_RELATED_HOST", QStringLiteral("Host"));
    ASSERT_NE(host, nullptr);
    qint32 capacity = -1, consumption = -1, remaining = -1;
    ASSERT_TRUE(host->GetPower48VInfo(capacity, consumption, remaining));
    EXPECT_EQ(capacity, 60000);
    EXPECT_EQ(consumption, 18000);
    EXPECT_EQ(remaining, 42000);

    // The supply has no draw of its own; a plain host states none; a host without a supply
    // connected cannot say.
    auto* supply = dynamic_cast<TIOUnit*>(host->GetConnectedUnit(3));
    ASSERT_NE(supply, nullptr);
    EXPECT_FALSE(supply->GetPower48VInfo(capacity, consumption, remaining));
    TIOUnit* plain = Unit(32, "PT_SEED_PLAIN_HOST", QStringLiteral("Plain"));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->GetPower48VInfo(capacity, consumption, remaining));
    ASSERT_TRUE(host->DisconnectPort(3));
    EXPECT_FALSE(host->GetPower48VInfo(capacity, consumption, remaining));
}

// A type change builds and deletes the units the part stands for; undoing it must put the device's
// units back as they were: the made ones gone, the deleted ones back, the unit on its old type.
TEST_F(IOUnitComponents, UndoingATypeChangeRestoresTheUnitsItMadeAndDeleted)
{
    const struct
    {
        const char* from;
        const char* to;
    } cases[] = {
        {"PT_SEED_CONSOLE_WIDE", "PT_SEED_CONSOLE"}, // two sub-units made
        {"PT_SEED_CONSOLE", "PT_SEED_CONSOLE_WIDE"}, // two sub-units deleted
        {"PT_SEED_PACKAGE_OLD", "PT_SEED_PACKAGE_NEW"}, // components kept, deleted and made
    };
    const auto dumpDevice = [this] {
        QString text;
        for (IIOUnit* entry : device->GetIOUnits())
            text += DumpUnit(dynamic_cast<TIOUnit*>(entry));
        return text;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        // The last case's units go first; deleting a unit takes its sub-units along.
        while (!device->GetIOUnits().empty())
            ASSERT_TRUE(device->DeleteIOUnit(dynamic_cast<TIOUnit*>(device->GetIOUnits().front())->GetID()));
        ASSERT_NE(Built(2, c.from, QStringLiteral("Unit")), nullptr);
        const QString before = dumpDevice();
        const std::size_t units = device->GetIOUnits().size();

        IUndoManager* undo = device->GetUndoManager();
        ASSERT_NE(undo, nullptr);
        undo->BeginEditOperation();
        ASSERT_TRUE(dynamic_cast<TIOUnit*>(device->GetUnit(2))->SetType(PartType(c.to)));
        undo->EndEditOperation(QStringLiteral("Change type"));
        ASSERT_NE(dumpDevice(), before);

        undo->Undo();
        EXPECT_EQ(undo->GetLastError().toStdString(), "no undo error");
        auto* unit = dynamic_cast<TIOUnit*>(device->GetUnit(2));
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->GetTypeIDValue(), PartType(c.from));
        EXPECT_EQ(device->GetIOUnits().size(), units);
        EXPECT_EQ(dumpDevice().toStdString(), before.toStdString());
    }
}

// ---- fader association ------------------------------------------------------------------------

TEST_F(IOUnitComponents, MasterAndFaderChangeKeysAddressesAndDisplays)
{
    TIOUnit* strip = Unit(2, "PT_SEED_FADER_STRIP", QStringLiteral("Strip"));
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->SetPropUInt32(QStringLiteral("TFTGroup"), 7), 1);
    TraceRecorder trace;
    ASSERT_EQ(strip->SetPropUInt8(QStringLiteral("PFader"), TIOUnit::PFaderNone), 1);
    // A unit without fader: its keys have the part's 16 addresses and it has a strip's displays.
    EXPECT_EQ(strip->GetOwnKeysProvider()->GetCount(), 16);
    EXPECT_EQ(strip->GetDisplays()->Size(), 3u);
    EXPECT_EQ(strip->GetDisplays()->GetKRObject(2)->AsBO()->GetID(), 2u);
    EXPECT_EQ(strip->GetPropUInt16(QStringLiteral("DefaultUnitId")), 0u);
    // A type outside the database's "TFT_LIST" takes TFT group 0.
    EXPECT_EQ(strip->GetPropUInt32(QStringLiteral("TFTGroup")), 0u);
    EXPECT_TRUE(trace.lines.contains(qMakePair(
        quint32(TIOUnit::TraceDebug),
        QStringLiteral("Unit 2 (Type=%1) PFader is now 255").arg(PartType("PT_SEED_FADER_STRIP")))));

    // Back on a fader: the keys leave with their addresses and the displays go.
    ASSERT_NE(strip->GetKeys()->InsertNewKRObject(quint32(-1)), nullptr);
    IUndoManager* undo = strip->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    undo->BeginEditOperation();
    ASSERT_EQ(strip->SetPropUInt8(QStringLiteral("PFader"), 4), 1);
    undo->EndEditOperation(QStringLiteral("PFader"));
    EXPECT_EQ(strip->GetKeys()->Size(), 0u);
    EXPECT_EQ(strip->GetOwnKeysProvider()->GetCount(), 0);
    EXPECT_EQ(strip->GetDisplays()->Size(), 0u);
    EXPECT_EQ(strip->GetPropUInt32(QStringLiteral("TFTGroup")), 255u);
    QString steps;
    undo->DumpSteps(steps, 0);
    EXPECT_TRUE(steps.contains(QStringLiteral("PFader"))) << steps.toStdString();
    EXPECT_GT(undo->GetLastStep()->CountSavedBelow(strip->GetKeys()), 0);
}

TEST_F(IOUnitComponents, MasterWithoutLogicAddressesShowsTheMessageAndKeepsTheFader)
{
    TIOUnit* strip = Unit(2, "PT_SEED_FADER_STRIP", QStringLiteral("Strip"));
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->SetPropUInt8(QStringLiteral("PFader"), 4), 1);
    ShownMessages messages;
    {
        TAllAddresses taken(device);
        EXPECT_NE(strip->SetPropUInt8(QStringLiteral("PFader"), TIOUnit::PFaderNone), 1);
        EXPECT_EQ(strip->GetPropUInt8(QStringLiteral("PFader")), 4);
        EXPECT_EQ(strip->GetOwnKeysProvider()->GetCount(), 0);
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, TIOUnit::MsgNoLogicAddresses);
    EXPECT_EQ(messages.shown[0].letters, QStringLiteral("O"));
    // With addresses free again the unit becomes master.
    EXPECT_EQ(strip->SetPropUInt8(QStringLiteral("PFader"), TIOUnit::PFaderNone), 1);
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(IOUnitComponents, RemovingConnectsTakesDownBothEndsAsOneUndoStep)
{
    TIOUnit* a = Unit(2, "PT_SEED_MAPPED_UNIT", QStringLiteral("A"));
    TIOUnit* b = Unit(3, "PT_SEED_MAPPED_UNIT", QStringLiteral("B"));
    TIOUnit* box = Unit(5, "PT_SEED_IO_BOX", QStringLiteral("Box"));
    ASSERT_TRUE(a && b && box);
    ASSERT_TRUE(a->ConnectPart(3, b, 5, false));
    ASSERT_TRUE(a->ConnectPart(4, box, 1, false));
    ASSERT_TRUE(Mirrored(device, 3));
    IUndoManager* undo = a->GetUndoManager();
    undo->BeginEditOperation();
    a->RemoveConnects();
    undo->EndEditOperation(QStringLiteral("Remove"));
    EXPECT_TRUE(Mirrored(device, 0));
    EXPECT_EQ(undo->GetLastStep()->CountSaved(a->GetConnects()), 1);
}

TEST_F(IOUnitComponents, MountedPanelTakesTheFaderOfTheUnitInTheSlotBeforeIt)
{
    TIOUnit* frame = Unit(10, "PT_SEED_FRAME", QStringLiteral("Frame"));
    TIOUnit* panel = Unit(11, "PT_SEED_MOUNTED_PANEL", QStringLiteral("Panel"));
    TIOUnit* strip = Unit(12, "PT_SEED_FADER_STRIP", QStringLiteral("Strip"));
    ASSERT_TRUE(frame && panel && strip);
    ASSERT_EQ(strip->SetPropUInt8(QStringLiteral("PFader"), 6), 1);
    ASSERT_TRUE(strip->ConnectPart(2, frame, 2, false));
    ASSERT_TRUE(panel->ConnectPart(1, frame, 3, false));
    // Only a requested fader is looked for.
    ASSERT_EQ(panel->SetPropUInt8(QStringLiteral("PFader"), 4), 1);
    panel->UpdatePFaderFromMount();
    EXPECT_EQ(panel->GetPropUInt8(QStringLiteral("PFader")), 4);
    ASSERT_EQ(panel->SetPropUInt8(QStringLiteral("PFader"), TIOUnit::PFaderRequested), 1);
    panel->UpdatePFaderFromMount();
    EXPECT_EQ(panel->GetPropUInt8(QStringLiteral("PFader")), 6);
    // With the slot before it empty the panel has no fader.
    ASSERT_TRUE(strip->DisconnectPort(2));
    ASSERT_EQ(panel->SetPropUInt8(QStringLiteral("PFader"), TIOUnit::PFaderRequested), 1);
    panel->UpdatePFaderFromMount();
    EXPECT_EQ(panel->GetPropUInt8(QStringLiteral("PFader")), TIOUnit::PFaderNone);
    // A strip with a fader of its own is never moved.
    ASSERT_EQ(strip->SetPropUInt8(QStringLiteral("PFader"), TIOUnit::PFaderRequested), 1);
    strip->UpdatePFaderFromMount();
    EXPECT_EQ(strip->GetPropUInt8(QStringLiteral("PFader")), TIOUnit::PFaderRequested);
}

// ---- console nets ---------------------------------------------------------------------------------

TEST_F(IOUnitComponents, MountNetAndTheNoticesOfTheConsoleNets)
{
    TConsoleNets* consoles = device->GetConsoles();
    TIOUnit* strip = Unit(2, "PT_SEED_FADER_STRIP", QStringLiteral("Strip"));
    TIOUnit* box = Unit(3, "PT_SEED_IO_BOX", QStringLiteral("Box"));
    TIOUnit* desk = Unit(4, "PT_SEED_CONSOLE", QStringLiteral("Desk"));
    TIOUnit* module = Unit(5, "PT_SEED_FADER_MODULE", QStringLiteral("Faders"));
    ASSERT_TRUE(strip && box && desk && module);
    // Only the unit that became a console unit made the list create a console, before any walk.
    EXPECT_FALSE(consoles->AreConsolesCreated());
    ASSERT_EQ(consoles->Size(), 1u);
    IConsoleNet* console = consoles->FindConsoleByUnit(desk);
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(desk->GetMountNet(nullptr), console);
    // A module on the console's mounting place belongs to its console; the mount is listed.
    ASSERT_TRUE(module->ConnectPart(2, desk, 1, false));
    std::vector<IIOUnit::TPortLink> mounts;
    EXPECT_EQ(module->GetMountNet(&mounts), console);
    ASSERT_EQ(mounts.size(), 1u);
    EXPECT_EQ(mounts[0].Port, 2);
    EXPECT_EQ(mounts[0].RemoteUnit, 4u);
    EXPECT_EQ(mounts[0].RemotePort, 1);
    // The strip's mount is port 1; the box mounted there belongs to no console.
    ASSERT_TRUE(strip->ConnectPart(1, box, 1, false));
    mounts.clear();
    EXPECT_EQ(strip->GetMountNet(&mounts), nullptr);
    ASSERT_EQ(mounts.size(), 1u);
    EXPECT_EQ(mounts[0].Port, 1);
    EXPECT_EQ(mounts[0].RemoteUnit, 3u);
    EXPECT_EQ(mounts[0].RemotePort, 1);
    // The mixer a console unit joins is its console's.
    desk->SetMixerKey(3);
    EXPECT_EQ(console->AsVirtualMixerChild()->GetMixerKey(), 3u);
    // Deleting the console unit deletes its console and the module mounted on it.
    ASSERT_TRUE(device->DeleteIOUnit(4));
    EXPECT_EQ(consoles->Size(), 0u);
    EXPECT_EQ(device->GetUnit(5), nullptr);
    EXPECT_NE(device->GetUnit(3), nullptr);
}

} // namespace
} // namespace krtest
