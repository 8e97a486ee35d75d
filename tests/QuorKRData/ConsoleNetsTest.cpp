// The consoles of a device: one per IO unit of part class 5, made on the
// first walk or when a unit becomes a console unit, following the unit's
// number, label and mixer, and answering which units are mounted on it.
// The units are those of the seed database under xml/.
#include "ChannelTestHelpers.h"
#include "ConsoleNet.h"
#include "ConsoleNets.h"
#include "IOUnitFixture.h"
#include "IVirtualMixer.h"
#include "KRRedirector.h"

#include "BlockFilter.h"
#include "BOBaseVector.h"
#include "BlockFilterBinary32.h"
#include "ListObject.h"
#include "QuorMemoryStream.h"

#include <new>
#include <tuple>

namespace krtest {
namespace {

class ConsoleNets : public IOUnitTest
{
protected:
    void SetUp() override
    {
        IOUnitTest::SetUp();
        consoles = device->GetConsoles();
        ASSERT_NE(consoles, nullptr);
    }

    // A unit that has the part type as a read left it: the console list has not heard of it.
    TIOUnit* ReadUnit(quint32 number, const char* type, const QString& label, quint8 mixer)
    {
        TIOUnit* unit = device->AddUnit(number);
        if (!unit)
            return nullptr;
        unit->GetLabelValue()->SetText(label);
        unit->SetPropUInt8(QStringLiteral("MixerID"), mixer);
        unit->SetTypeAndMode(PartType(type), 0);
        return unit;
    }
    // A console of the list, bound to the unit (none for null), under the sibling ID.
    TConsoleNet* LooseConsole(IIOUnit* unit, quint32 id)
    {
        auto* console = dynamic_cast<TConsoleNet*>(consoles->TBOBaseVector::InsertNew(Bo_ns::BO_END_POS));
        if (console) {
            console->BindUnit(unit);
            console->SetID(id, Bo_ns::sidQuiet);
        }
        return console;
    }
    TConsoleNet* ConsoleOf(IIOUnit* unit) { return dynamic_cast<TConsoleNet*>(consoles->FindConsoleByUnit(unit)); }
    // The entries of a mount listing as (unit number, port) pairs, in list order.
    static std::vector<std::pair<qint32, quint32>> Entries(const Bo_ns::TObjectsList& list)
    {
        std::vector<std::pair<qint32, quint32>> entries;
        for (const Bo_ns::TListObject& entry : list)
            entries.emplace_back(entry.GetValue(), entry.GetData());
        return entries;
    }

    TConsoleNets* consoles = nullptr;
};

// A unit that stands for a unit without any display text of its own.
class TBareUnit final : public IIOUnit
{
public:
    bool IsVirtual() override { return true; }
    quint32 GetHWPartID() override { return 0; }
    quint32 GetPartType() override { return 0; }
    quint32 GetPartMode() override { return 0; }
    QString GetUnitName() override { return QString(); }
    bool SetPartType(quint32, const quint32*, void*, void*) override { return false; }
};

// ---- creation ---------------------------------------------------------------------------------

TEST_F(ConsoleNets, FirstWalkCreatesOneConsolePerConsoleUnit)
{
    TIOUnit* deskA = ReadUnit(2, "PT_SEED_CONSOLE", QStringLiteral("Desk A"), 3);
    TIOUnit* module = ReadUnit(3, "PT_SEED_FADER_MODULE", QStringLiteral("Faders"), 3);
    TIOUnit* deskB = ReadUnit(5, "PT_SEED_CONSOLE", QStringLiteral("Desk B"), 255);
    ASSERT_TRUE(deskA && module && deskB);
    EXPECT_EQ(consoles->Size(), 0u);
    EXPECT_FALSE(consoles->AreConsolesCreated());

    using TSeen = std::tuple<quint32, QString, quint8, IIOUnit*>;
    const auto walk = [this] {
        std::vector<TSeen> seen;
        for (Bo_ns::IBlockObject* element : consoles->Walk()) {
            auto* console = dynamic_cast<TConsoleNet*>(element);
            if (console)
                seen.emplace_back(console->GetID(), console->GetLabel(), console->GetMixerKey(),
                                  console->GetConsoleUnit());
        }
        return seen;
    };
    const std::vector<TSeen> expected{{2, QStringLiteral("Desk A"), 3, deskA}, {5, QStringLiteral("Desk B"), 255, deskB}};
    EXPECT_EQ(walk(), expected);
    EXPECT_TRUE(consoles->AreConsolesCreated());
    // A later walk finds the same consoles and makes no more.
    EXPECT_EQ(walk(), expected);
    EXPECT_EQ(ConsoleOf(deskA)->GetPropUInt8(QStringLiteral("MixerID")), 3u);
    EXPECT_EQ(ConsoleOf(module), nullptr);
    EXPECT_EQ(consoles->FindConsoleByUnit(nullptr), nullptr);
}

TEST_F(ConsoleNets, LookingUpAConsoleIsAWalkAndCreatesTheMissingOnes)
{
    TIOUnit* deskA = ReadUnit(2, "PT_SEED_CONSOLE", QStringLiteral("Desk A"), 1);
    TIOUnit* deskB = ReadUnit(4, "PT_SEED_CONSOLE", QStringLiteral("Desk B"), 2);
    ASSERT_TRUE(deskA && deskB);
    ASSERT_NE(ConsoleOf(deskB), nullptr);
    EXPECT_EQ(consoles->Size(), 2u);
    // Telling the list of a unit it knows already adds nothing.
    consoles->CreateDeviceConsoles(deskA);
    consoles->OnUnitClassChanged(deskA, TConsoleNet::ConsoleUnitClass, 0);
    EXPECT_EQ(consoles->Size(), 2u);
    // The editors' list of the consoles is a walk as well.
    ReadUnit(6, "PT_SEED_CONSOLE", QStringLiteral("Desk C"), 1);
    consoles->CreateDeviceConsoles(nullptr);
    Bo_ns::TObjectsList listed;
    consoles->FillList(&listed);
    EXPECT_EQ(listed.Size(), 3);
}

TEST_F(ConsoleNets, AReadDeviceMakesTheConsolesOfItsUnits)
{
    TIOUnit* desk = ReadUnit(2, "PT_SEED_CONSOLE", QStringLiteral("Desk"), 4);
    ASSERT_NE(desk, nullptr);
    // Mixer 4 is there: a console unit of no mixer would be reassigned by the read.
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(device->AddVirtualMixer(), nullptr);
    TQuorMemoryStream stream(1 << 16);
    {
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression), &ProjectFileVersion());
        ASSERT_LT(filter.Write(u"DEVICE", device), iosError);
    }
    stream.seek(0);
    {
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression), &ProjectFileVersion());
        ASSERT_LT(filter.Read(u"DEVICE", device), iosError);
    }
    // No walk has run: the read made them.
    EXPECT_TRUE(consoles->AreConsolesCreated());
    ASSERT_EQ(consoles->Size(), 1u);
    auto* console = dynamic_cast<TConsoleNet*>(consoles->GetByIndex(0));
    ASSERT_NE(console, nullptr);
    // The device reads its units too: the console's unit is the desk as read.
    ASSERT_NE(device->GetUnit(2), nullptr);
    EXPECT_EQ(console->GetConsoleUnit(), device->GetUnit(2));
    EXPECT_EQ(console->GetMixerKey(), 4u);
}

TEST_F(ConsoleNets, AddingAConsoleInsertsAPlaceholderConsoleUnit)
{
    TIOUnit* desk = ReadUnit(2, "PT_SEED_CONSOLE", QStringLiteral("Desk"), 255);
    ASSERT_NE(desk, nullptr);
    Bo_ns::IBlockObject* added = consoles->InsertNew(0);
    auto* console = dynamic_cast<TConsoleNet*>(added);
    ASSERT_NE(console, nullptr);
    // The existing console unit got its console first; the new one follows.
    ASSERT_EQ(consoles->Size(), 2u);
    EXPECT_EQ(consoles->GetIndexOf(added), 1);
    auto* unit = dynamic_cast<TIOUnit*>(console->GetConsoleUnit());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetTypeIDValue(), PartType("PT_CONSOLE_DUMMY"));
    EXPECT_EQ(device->GetUnit(unit->GetID()), static_cast<IIOUnit*>(unit));
    EXPECT_EQ(console->GetID(), unit->GetID());
}

// ---- what a console shows -----------------------------------------------------------------------

TEST_F(ConsoleNets, ConsoleTextsFollowTheUnitOrNameTheNumber)
{
    TIOUnit* desk = Unit(2, "PT_SEED_CONSOLE", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    TBareUnit bare;
    const struct {
        const char* what;
        IIOUnit* unit;
        quint32 id;
        QString text;
    } cases[] = {
        {"no unit", nullptr, 3, QStringLiteral("Console 3")},
        {"a unit without a display text", &bare, 4, QStringLiteral("Console 4")},
        {"a labelled unit", desk, 9, QStringLiteral("Desk")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TConsoleNet* console = LooseConsole(c.unit, c.id);
        ASSERT_NE(console, nullptr);
        EXPECT_EQ(console->GetDisplayText(), c.text);
        EXPECT_EQ(console->GetLabel(), c.text);
        EXPECT_EQ(console->GetTypeName(), QStringLiteral("Console"));
    }
    TConsoleNet* console = ConsoleOf(desk);
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->GetName(), QStringLiteral("Desk"));
    EXPECT_EQ(console->GetID(), 2u);
}

// A console kept from before its unit went (an undo writes the device's units back as objects of
// their own) answers no unit and names its number, instead of reaching the unit that is gone.
TEST_F(ConsoleNets, AConsoleWhoseUnitWentAnswersNoUnit)
{
    TIOUnit* desk = Unit(2, "PT_SEED_CONSOLE", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    TConsoleNet* console = LooseConsole(desk, 9);
    ASSERT_NE(console, nullptr);
    ASSERT_EQ(console->GetConsoleUnit(), static_cast<IIOUnit*>(desk));
    delete desk;
    EXPECT_EQ(console->GetConsoleUnit(), nullptr);
    EXPECT_EQ(console->GetDisplayText(), QStringLiteral("Console 9"));
    EXPECT_FALSE(console->SetLabel(QStringLiteral("Studio")));
}

// The units an undo builds anew may take the memory of those it dropped: a unit built where the
// console's unit stood is another unit, which the console neither answers nor renames.
TEST_F(ConsoleNets, AConsoleWhoseUnitWentIgnoresAUnitBuiltInItsPlace)
{
    TIOUnit* desk = Unit(2, "PT_SEED_CONSOLE", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    TConsoleNet* console = LooseConsole(desk, 9);
    ASSERT_NE(console, nullptr);
    ASSERT_EQ(console->GetConsoleUnit(), static_cast<IIOUnit*>(desk));
    Bo_ns::IBlockObject* list = desk->GetParent();
    auto* units = dynamic_cast<Bo_ns::IBOBaseVector*>(list);
    ASSERT_NE(units, nullptr);
    // The next unit in the memory of the one that went, as the allocator may place it.
    void* place = desk;
    desk->~TIOUnit();
    auto* other = new (place) TIOUnit(list, 3);
    units->InsertElem(quint32(-1), other, false);
    other->GetLabelValue()->SetText(QStringLiteral("Other"));
    ASSERT_EQ(static_cast<void*>(other), place);

    EXPECT_EQ(console->GetConsoleUnit(), nullptr);
    EXPECT_EQ(console->GetDisplayText(), QStringLiteral("Console 9"));
    EXPECT_FALSE(console->SetLabel(QStringLiteral("Studio")));
    EXPECT_EQ(other->GetLabelValue()->GetText(), QStringLiteral("Other"));
}

TEST_F(ConsoleNets, RenamingAConsoleRenamesItsUnit)
{
    TIOUnit* desk = Unit(2, "PT_SEED_CONSOLE", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    TConsoleNet* console = ConsoleOf(desk);
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(console->SetLabel(QStringLiteral("Studio")));
    EXPECT_EQ(desk->GetLabelValue()->GetText(), QStringLiteral("Studio"));
    EXPECT_EQ(console->GetLabel(), QStringLiteral("Studio"));
    // Without a unit there is nothing to rename, and the console keeps no label of its own.
    TConsoleNet* loose = LooseConsole(nullptr, 7);
    ASSERT_NE(loose, nullptr);
    EXPECT_FALSE(loose->SetLabel(QStringLiteral("Other")));
    EXPECT_EQ(loose->GetLabel(), QStringLiteral("Console 7"));
}

TEST_F(ConsoleNets, ConsoleFollowsTheMixerOfItsUnit)
{
    TIOUnit* desk = Unit(2, "PT_SEED_CONSOLE", QStringLiteral("Desk"));
    TIOUnit* module = Unit(3, "PT_SEED_FADER_MODULE", QStringLiteral("Faders"));
    ASSERT_TRUE(desk && module);
    TConsoleNet* console = ConsoleOf(desk);
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->GetMixerKey(), 255u);
    desk->SetMixerKey(4);
    EXPECT_EQ(console->GetPropUInt8(QStringLiteral("MixerID")), 4u);
    // Only a console unit's mixer is its console's.
    consoles->SetConsoleMixer(module, 6);
    consoles->SetConsoleMixer(nullptr, 6);
    EXPECT_EQ(console->GetMixerKey(), 4u);
    // Setting the console's mixer leaves the unit alone.
    EXPECT_TRUE(console->AsVirtualMixerChild()->SetMixerKey(5));
    EXPECT_EQ(console->GetMixerKey(), 5u);
    EXPECT_EQ(desk->GetMixerKey(), 4u);
}

// ---- class changes --------------------------------------------------------------------------------

TEST_F(ConsoleNets, ClassChangeAddsOrDropsOneConsole)
{
    const struct {
        const char* from;
        const char* to;
        bool before;
        bool after;
    } cases[] = {
        {"PT_SEED_CONSOLE", "PT_SEED_FADER_MODULE", true, false},
        {"PT_SEED_FADER_MODULE", "PT_SEED_CONSOLE", false, true},
        {"PT_SEED_CONSOLE", "PT_CONSOLE_DUMMY", true, true},
        {"PT_SEED_FADER_MODULE", "PT_SEED_SINGLE_STRIP", false, false},
    };
    quint32 number = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        // Apart enough for the sub-units a console part makes.
        number += 10;
        TIOUnit* unit = Unit(number, c.from, QStringLiteral("Unit"));
        ASSERT_NE(unit, nullptr);
        TConsoleNet* first = ConsoleOf(unit);
        ASSERT_EQ(first != nullptr, c.before);
        const quint32 others = consoles->Size() - (c.before ? 1 : 0);
        ASSERT_TRUE(unit->SetType(PartType(c.to)));
        TConsoleNet* now = ConsoleOf(unit);
        EXPECT_EQ(now != nullptr, c.after);
        EXPECT_EQ(consoles->Size(), others + (c.after ? 1 : 0));
        if (now) {
            EXPECT_EQ(now->GetID(), number);
        }
        if (c.before && c.after) {
            EXPECT_EQ(now, first) << "a console unit that stays one keeps its console";
        }
    }
}

// ---- mounted units --------------------------------------------------------------------------------

TEST_F(ConsoleNets, SubMountedUnitsFollowTheMountsOnce)
{
    // A placeholder console carrying a twin module on both its first mounting places, a fader
    // module on the twin's carrier place and a sub-part on its third place.
    TIOUnit* placeholder = Unit(2, "PT_CONSOLE_DUMMY", QStringLiteral("Desk"));
    TIOUnit* twin = Unit(10, "PT_SEED_TWIN_MOUNT", QStringLiteral("Twin"));
    TIOUnit* onTwin = Unit(11, "PT_SEED_FADER_MODULE", QStringLiteral("OnTwin"));
    TIOUnit* subPart = Unit(12, "PT_SEED_MOUNT_PART", QStringLiteral("Part"));
    ASSERT_TRUE(placeholder && twin && onTwin && subPart);
    ASSERT_TRUE(twin->ConnectPart(1, placeholder, 1, false));
    ASSERT_TRUE(twin->ConnectPart(2, placeholder, 2, false));
    ASSERT_TRUE(onTwin->ConnectPart(2, twin, 3, false));
    ASSERT_TRUE(subPart->ConnectPart(1, placeholder, 3, false));
    // A console frame whose own sub-unit (a configurable sub-part) and a plain module are mounted.
    TIOUnit* frame = Built(30, "PT_SEED_CONSOLE", QStringLiteral("Frame"));
    ASSERT_NE(frame, nullptr);
    auto* left = dynamic_cast<TIOUnit*>(frame->FindChildUnit(1));
    TIOUnit* plain = Unit(40, "PT_SEED_FADER_MODULE", QStringLiteral("Plain"));
    ASSERT_TRUE(left && plain);
    ASSERT_EQ(left->GetParentUnitId(), 30u);
    ASSERT_TRUE(left->ConnectPart(2, frame, 1, false));
    ASSERT_TRUE(plain->ConnectPart(2, frame, 2, false));
    const qint32 leftNumber = qint32(left->GetID());

    using TEntries = std::vector<std::pair<qint32, quint32>>;
    const struct {
        const char* what;
        TIOUnit* console;
        bool withSubParts;
        TEntries entries;
    } cases[] = {
        // The twin once although two ports reach it; the module on it through the twin's port 3.
        {"placeholder", placeholder, false, {{10, 1}, {11, 2}}},
        {"placeholder with sub-parts", placeholder, true, {{10, 1}, {11, 2}, {12, 1}}},
        {"frame", frame, false, {{40, 2}}},
        {"frame with sub-parts", frame, true, {{leftNumber, 2}, {40, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TConsoleNet* console = ConsoleOf(c.console);
        ASSERT_NE(console, nullptr);
        Bo_ns::TObjectsList list;
        EXPECT_EQ(console->GetSubMountedUnits(c.console, &list, c.withSubParts), quint32(c.entries.size()));
        EXPECT_EQ(Entries(list), c.entries);
    }
    // Asked for a mounted unit, the console never lists its own console unit.
    Bo_ns::TObjectsList fromTwin;
    EXPECT_EQ(ConsoleOf(placeholder)->GetSubMountedUnits(twin, &fromTwin, false), 2u);
    EXPECT_EQ(Entries(fromTwin), (TEntries{{11, 2}, {10, 3}}));
}

TEST_F(ConsoleNets, DeviceListsTheMountPortsOfAUnitWithTheirRemoteEnds)
{
    TIOUnit* placeholder = Unit(2, "PT_CONSOLE_DUMMY", QStringLiteral("Desk"));
    TIOUnit* twin = Unit(10, "PT_SEED_TWIN_MOUNT", QStringLiteral("Twin"));
    ASSERT_TRUE(placeholder && twin);
    ASSERT_TRUE(twin->ConnectPart(2, placeholder, 3, false));
    using TEntries = std::vector<std::pair<qint32, quint32>>;
    const quint32 twinPort2 = TUnitItemIdent(10, 2).GetUnitItem();
    const struct {
        const char* what;
        quint32 filter;
        QString name;
        TEntries entries;
    } cases[] = {
        {"every port, no remote ends", 0, QString(), {{1, 0}, {2, 0}, {3, 0}}},
        {"connected ports", 1, QString(), {{3, twinPort2}}},
        {"free ports", 2, QString(), {{1, 0}, {2, 0}}},
        {"both", 3, QString(), {{1, 0}, {2, 0}, {3, twinPort2}}},
        {"by name", 0, QStringLiteral("Mount 2"), {{2, 0}}},
        {"by a name no port has", 0, QStringLiteral("Mount"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bo_ns::TObjectsList list;
        EXPECT_EQ(device->GetUnitPorts(placeholder, c.filter, c.name, QStringLiteral("RESOURCE.MOUNT"), &list),
                  int(c.entries.size()));
        EXPECT_EQ(Entries(list), c.entries);
    }
    // Counting needs no list; a resource no interface carries gives none.
    EXPECT_EQ(device->GetUnitPorts(placeholder, 0, QString(), QStringLiteral("RESOURCE.MOUNT"), nullptr), 3);
    Bo_ns::TObjectsList none;
    EXPECT_EQ(device->GetUnitPorts(placeholder, QString(), QStringLiteral("RESOURCE.NETLINK"), &none), 0);
    EXPECT_EQ(device->GetUnitPorts(nullptr, QString(), QStringLiteral("RESOURCE.MOUNT"), &none), 0);
}

TEST_F(ConsoleNets, RemovingAConsoleDeletesItsMountedUnits)
{
    TIOUnit* placeholder = Unit(2, "PT_CONSOLE_DUMMY", QStringLiteral("Desk"));
    TIOUnit* twin = Unit(10, "PT_SEED_TWIN_MOUNT", QStringLiteral("Twin"));
    TIOUnit* onTwin = Unit(11, "PT_SEED_FADER_MODULE", QStringLiteral("OnTwin"));
    TIOUnit* subPart = Unit(12, "PT_SEED_MOUNT_PART", QStringLiteral("Part"));
    TIOUnit* other = Unit(20, "PT_SEED_CONSOLE", QStringLiteral("Other"));
    ASSERT_TRUE(placeholder && twin && onTwin && subPart && other);
    ASSERT_TRUE(twin->ConnectPart(1, placeholder, 1, false));
    ASSERT_TRUE(onTwin->ConnectPart(2, twin, 3, false));
    ASSERT_TRUE(subPart->ConnectPart(1, placeholder, 3, false));
    ASSERT_EQ(consoles->Size(), 2u);

    // Neither a unit that is no console unit nor a null unit changes anything.
    consoles->RemoveConsoleOfUnit(twin);
    consoles->RemoveConsoleOfUnit(nullptr);
    EXPECT_EQ(consoles->Size(), 2u);
    EXPECT_NE(device->GetUnit(10), nullptr);

    consoles->RemoveConsoleOfUnit(placeholder);
    EXPECT_EQ(ConsoleOf(placeholder), nullptr);
    EXPECT_EQ(device->GetUnit(10), nullptr);
    EXPECT_EQ(device->GetUnit(11), nullptr);
    // The sub-part is not listed without sub-parts, so it stays; the console unit itself stays.
    EXPECT_NE(device->GetUnit(12), nullptr);
    EXPECT_NE(device->GetUnit(2), nullptr);
    EXPECT_NE(ConsoleOf(other), nullptr);
    EXPECT_TRUE(Mirrored(device));
}

TEST_F(ConsoleNets, DeletingAConsoleUnitTakesItsConsoleAndModulesAlong)
{
    TIOUnit* desk = Unit(2, "PT_SEED_CONSOLE", QStringLiteral("Desk"));
    TIOUnit* module = Unit(3, "PT_SEED_FADER_MODULE", QStringLiteral("Faders"));
    TIOUnit* strip = Unit(4, "PT_SEED_SINGLE_STRIP", QStringLiteral("Strip"));
    ASSERT_TRUE(desk && module && strip);
    ASSERT_TRUE(module->ConnectPart(2, desk, 1, false));
    ASSERT_TRUE(strip->ConnectPart(1, desk, 2, false));
    ASSERT_NE(ConsoleOf(desk), nullptr);
    ASSERT_TRUE(device->DeleteIOUnit(2));
    EXPECT_EQ(consoles->Size(), 0u);
    EXPECT_EQ(device->GetUnit(3), nullptr);
    EXPECT_EQ(device->GetUnit(4), nullptr);
    EXPECT_TRUE(Mirrored(device, 0));
}

TEST_F(ConsoleNets, DeletingOnlyTheConsoleLeavesTheUnits)
{
    TIOUnit* desk = Unit(2, "PT_SEED_CONSOLE", QStringLiteral("Desk"));
    TIOUnit* module = Unit(3, "PT_SEED_FADER_MODULE", QStringLiteral("Faders"));
    ASSERT_TRUE(desk && module);
    ASSERT_TRUE(module->ConnectPart(2, desk, 1, false));
    consoles->DeleteConsoleOfUnit(module);
    EXPECT_NE(ConsoleOf(desk), nullptr);
    consoles->DeleteConsoleOfUnit(desk);
    EXPECT_EQ(consoles->Size(), 0u);
    EXPECT_NE(device->GetUnit(2), nullptr);
    EXPECT_NE(device->GetUnit(3), nullptr);
}

TEST_F(ConsoleNets, DeletingAConsoleThroughTheDeviceDeletesItsUnitAsOneUndoStep)
{
    TIOUnit* desk = Unit(2, "PT_SEED_CONSOLE", QStringLiteral("Desk"));
    TIOUnit* module = Unit(3, "PT_SEED_FADER_MODULE", QStringLiteral("Faders"));
    TIOUnit* other = Unit(5, "PT_SEED_CONSOLE", QStringLiteral("Other"));
    ASSERT_TRUE(desk && module && other);
    ASSERT_TRUE(module->ConnectPart(2, desk, 1, false));
    TBareUnit bare;
    TConsoleNet* unbound = LooseConsole(nullptr, 9);
    TConsoleNet* foreign = LooseConsole(&bare, 8);
    ASSERT_EQ(consoles->Size(), 4u);
    const struct
    {
        const char* what;
        Bo_ns::IBlockObject* object;
    } refused[] = {
        {"nothing", nullptr},
        {"a unit, not its console", desk->AsBO()},
        {"a console without a unit", unbound},
        {"a console of a unit the device does not hold", foreign},
    };
    {
        TUndoWatch undo(project->GetUndoManager());
        for (const auto& c : refused) {
            SCOPED_TRACE(c.what);
            EXPECT_FALSE(device->DeleteConsoleNet(c.object));
        }
        EXPECT_TRUE(undo.Saved().isEmpty()) << undo.Saved().join(u'|').toStdString();
    }
    EXPECT_EQ(device->GetIOUnits().size(), 3u);
    consoles->Delete(foreign);
    consoles->Delete(unbound);

    TConsoleNet* console = ConsoleOf(desk);
    ASSERT_NE(console, nullptr);
    TUndoWatch undo(project->GetUndoManager());
    EXPECT_TRUE(device->DeleteConsoleNet(console));
    ASSERT_FALSE(undo.Saved().isEmpty());
    EXPECT_TRUE(undo.Saved().first().startsWith(QStringLiteral("Delete ConsoleNet")))
        << undo.Saved().join(u'|').toStdString();
    // The unit goes, with the console it had and the module mounted on it; the other console stays.
    EXPECT_EQ(device->GetUnit(2), nullptr);
    EXPECT_EQ(device->GetUnit(3), nullptr);
    ASSERT_EQ(consoles->Size(), 1u);
    EXPECT_NE(ConsoleOf(other), nullptr);
    EXPECT_TRUE(Mirrored(device, 0));
}

TEST_F(ConsoleNets, UndoingADeletionOfConnectedUnitsBringsTheUnitsAndConsolesBack)
{
    TIOUnit* desk = Unit(2, "PT_SEED_CONSOLE", QStringLiteral("Desk"));
    TIOUnit* module = Unit(3, "PT_SEED_FADER_MODULE", QStringLiteral("Faders"));
    TIOUnit* other = Unit(5, "PT_SEED_CONSOLE", QStringLiteral("Other"));
    ASSERT_TRUE(desk && module && other);
    ASSERT_TRUE(module->ConnectPart(2, desk, 1, false));
    ASSERT_EQ(consoles->Size(), 2u);
    // Each deletion clears the cables of a unit already out of the list; the undo runs on the
    // units as the previous undo made them again.
    const struct
    {
        const char* what;
        bool console; // else the module by its number
        quint32 gone;
    } cases[] = {{"a console through the device", true, 2}, {"a mounted module", false, 3}};
    Bo_ns::IUndoManager* undo = project->GetUndoManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            TUndoWatch watch(undo);
            if (c.console)
                ASSERT_TRUE(device->DeleteConsoleNet(ConsoleOf(device->GetUnit(2))));
            else
                ASSERT_TRUE(device->DeleteIOUnit(3));
        }
        ASSERT_EQ(device->GetUnit(c.gone), nullptr);
        undo->Undo();
        EXPECT_EQ(undo->GetLastError().toStdString(), "no undo error");
        auto* back = dynamic_cast<TIOUnit*>(device->GetUnit(2));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetLabelValue()->GetText(), QStringLiteral("Desk"));
        EXPECT_EQ(back->GetPartType(), PartType("PT_SEED_CONSOLE"));
        auto* mounted = dynamic_cast<TIOUnit*>(device->GetUnit(3));
        ASSERT_NE(mounted, nullptr);
        EXPECT_EQ(mounted->GetConnectedUnit(2), static_cast<IIOUnit*>(back));
        EXPECT_EQ(device->GetIOUnits().size(), 3u);
        EXPECT_TRUE(Mirrored(device, 1));
        // The units are made again by the undo: each console is bound to the unit now in the list.
        EXPECT_EQ(consoles->Size(), 2u);
        EXPECT_NE(ConsoleOf(back), nullptr);
        EXPECT_NE(ConsoleOf(device->GetUnit(5)), nullptr);
    }
}

// ---- storage --------------------------------------------------------------------------------------

TEST_F(ConsoleNets, ValuesOnlyFilterNeitherWritesNorReadsTheList)
{
    TIOUnit* desk = Unit(2, "PT_SEED_CONSOLE", QStringLiteral("Desk"));
    ASSERT_NE(desk, nullptr);
    ASSERT_EQ(consoles->Size(), 1u);
    const auto written = [this](quint16 flags) {
        TQuorMemoryStream stream(8192);
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | flags), &ProjectFileVersion());
        filter.Write(u"CONSOLES", consoles);
        return stream.size();
    };
    const qint64 full = written(0);
    const qint64 valuesOnly = written(bffValuesOnly);
    EXPECT_GT(full, valuesOnly) << "one console block less";

    // Reading with values only leaves the consoles as they are; a full read replaces them.
    TQuorMemoryStream stored(8192);
    {
        TBinaryFilter32 filter(&stored, quint16(bffNoStreamHeader | bffNoCompression), &ProjectFileVersion());
        ASSERT_LT(filter.Write(u"CONSOLES", consoles), iosError);
    }
    ASSERT_NE(Unit(6, "PT_SEED_CONSOLE", QStringLiteral("Second")), nullptr);
    ASSERT_EQ(consoles->Size(), 2u);
    const auto read = [&](quint16 flags) {
        stored.seek(0);
        TBinaryFilter32 filter(&stored, quint16(bffNoStreamHeader | bffNoCompression | flags), &ProjectFileVersion());
        filter.Read(u"CONSOLES", consoles);
        return consoles->Size();
    };
    EXPECT_EQ(read(bffValuesOnly), 2u);
    EXPECT_EQ(read(0), 1u);
}

// A console that the device refuses to delete (it has no unit) ends the deletion of its mixer's
// consoles instead of hanging it; what the mixer holds otherwise still goes.
TEST_F(ConsoleNets, AMixerWhoseConsoleCannotBeDeletedIsStillDeleted)
{
    IVirtualMixer* mixer = device->AddVirtualMixer();
    ASSERT_NE(mixer, nullptr);
    const quint8 key = quint8(mixer->AsKRO()->AsBO()->GetID());
    TConsoleNet* unbound = LooseConsole(nullptr, 9);
    ASSERT_NE(unbound, nullptr);
    ASSERT_TRUE(unbound->SetMixerID(key));
    ASSERT_EQ(mixer->GetConsoles()->GetCount(), 1u);
    ASSERT_FALSE(device->DeleteConsoleNet(unbound));

    dynamic_cast<Bo_ns::IBlockObject*>(mixer->AsKRO())->BeforeDelete();
    EXPECT_EQ(mixer->GetConsoles()->GetCount(), 1u);
}

} // namespace
} // namespace krtest
