// The check of a read device's IO units (console units take a mixer and hand it to what is
// mounted on them, user-interface modules of a mixer that are mounted nowhere go, units without
// mixer go unless the database lets their part type stand alone) and the deletion of every IO
// unit before a device goes, owners first. The units are those of the seed database under xml/.
#include "IOUnitFixture.h"
#include "TraceLevel.h"
#include "TraceRecorder.h"

#include "KRObjectVec.h"
#include "NetDevice.h"
#include "VirtualMixer.h"

#include "BBaseContainer.h"

namespace krtest {
namespace {

class ValidationTest : public IOUnitTest
{
protected:
    // A unit of the part type as a read leaves it, in the mixer.
    TIOUnit* ReadUnit(quint32 number, const char* type, quint8 mixer, quint16 childId = 0)
    {
        TIOUnit* unit = device->AddUnit(number);
        if (!unit)
            return nullptr;
        unit->SetPropUInt8(QStringLiteral("MixerID"), mixer);
        unit->SetPropUInt16(QStringLiteral("ChildId"), childId);
        unit->SetTypeAndMode(PartType(type), 0);
        return unit;
    }
    std::vector<quint32> Numbers()
    {
        std::vector<quint32> numbers;
        for (IIOUnit* unit : device->GetIOUnits())
            numbers.push_back(unit->AsKRO()->AsBO()->GetID());
        return numbers;
    }
    QString Report() { return project->GetPendingMessage(); }
    // The units whose clean-up began, in order, as their deletion traces them.
    static std::vector<quint32> Deleted(const TraceRecorder& trace)
    {
        std::vector<quint32> numbers;
        const QString mark = QStringLiteral("IOUnit::BefDelete  - unit-id(");
        for (const auto& [id, text] : trace.lines)
            if (text.startsWith(mark))
                numbers.push_back(text.mid(mark.size()).section(u')', 0, 0).toUInt());
        return numbers;
    }
    quint32 Type(const char* name) { return PartType(name); }

    TraceLevel level;
};

// ---- console units ---------------------------------------------------------------------------

TEST_F(ValidationTest, AConsoleUnitWithoutMixerTakesMixerZeroOr255)
{
    struct Case
    {
        const char* name;
        int mixers;
        quint8 stored;
        quint8 expected;
    } const cases[] = {
        {"no mixers in the device", 0, 255, 255},
        {"a mixer key no mixer has", 2, 7, 0},
        {"no mixer key", 2, 255, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project->GetPendingMessage().clear();
        for (int i = 0; i < c.mixers; ++i)
            ASSERT_NE(device->AddVirtualMixer(), nullptr);
        TIOUnit* desk = ReadUnit(2, "PT_SEED_CONSOLE", c.stored);
        TraceRecorder trace;
        device->ValidateUnits();
        EXPECT_TRUE(Report().startsWith(
            QStringLiteral("Found unassigned console unit(2) parttype(%1). Reassigned to virtualmixer(%2).\r\n")
                .arg(Type("PT_SEED_CONSOLE"))
                .arg(c.expected)))
            << Report().toStdString();
        if (c.mixers > 0) {
            ASSERT_EQ(device->GetUnit(2), desk);
            EXPECT_EQ(desk->GetMixerKey(), c.expected);
        } else {
            // Still without mixer, and its part type may not stand alone: it goes in the last steps.
            EXPECT_EQ(device->GetUnit(2), nullptr);
            EXPECT_TRUE(Report().endsWith(QStringLiteral("Found unassigned unit(2) parttype(%1) virtualmixer(255), "
                                                         "Autodelete unit.\r\n")
                                              .arg(Type("PT_SEED_CONSOLE"))));
        }
        device->DeleteAllIOUnits();
        device->GetMixerList()->Clear();
    }
}

TEST_F(ValidationTest, ModulesMountedOnAConsoleTakeItsMixer)
{
    device->AddVirtualMixer();
    device->AddVirtualMixer();
    TIOUnit* desk = ReadUnit(2, "PT_SEED_CONSOLE", 1);
    TIOUnit* module = ReadUnit(3, "PT_SEED_FADER_MODULE", 255);
    ASSERT_TRUE(module->ConnectPart(2, desk, 1, false));
    TIOUnit* loose = ReadUnit(4, "PT_SEED_FADER_MODULE", 0);
    ASSERT_TRUE(loose->ConnectPart(2, desk, 2, false));
    // The mixers as a read leaves them: cabling joins mixers, a read does not.
    desk->SetPropUInt8(QStringLiteral("MixerID"), 1);
    module->SetPropUInt8(QStringLiteral("MixerID"), 255);
    loose->SetPropUInt8(QStringLiteral("MixerID"), 0);
    device->ValidateUnits();
    EXPECT_EQ(desk->GetMixerKey(), 1u);
    EXPECT_EQ(module->GetMixerKey(), 1u);
    EXPECT_EQ(loose->GetMixerKey(), 1u);
    // Joining the mixer brings the mixer's default unit of the strips along; nothing goes.
    for (quint32 number : {2u, 3u, 4u})
        EXPECT_NE(device->GetUnit(number), nullptr) << number;
    EXPECT_TRUE(Report().isEmpty()) << Report().toStdString();
}

// ---- modules and units without mixer -----------------------------------------------------------

TEST_F(ValidationTest, AModuleMountedNowhereGoesWithItsOwnLine)
{
    device->AddVirtualMixer();
    TIOUnit* desk = Unit(2, "PT_SEED_CONSOLE");
    desk->SetMixerKey(0);
    TIOUnit* mounted = ReadUnit(3, "PT_SEED_FADER_MODULE", 0);
    ASSERT_TRUE(mounted->ConnectPart(2, desk, 1, false));
    ReadUnit(4, "PT_SEED_FADER_MODULE", 0);    // a mixer, no mount: the second line
    ReadUnit(5, "PT_SEED_FADER_MODULE", 255);  // neither: the third line
    ReadUnit(0xFF10, "PT_SEED_FADER_MODULE", 0); // a placeholder needs no mount
    device->ValidateUnits();
    EXPECT_EQ(Numbers(), (std::vector<quint32>{2, 3, 0xFF10}));
    const quint32 fader = Type("PT_SEED_FADER_MODULE");
    EXPECT_EQ(Report(), QStringLiteral("Found none mounted UI-unit unit(4) parttype(%1) virtualmixer(0), Autodelete "
                                       "unit.\r\n\n"
                                       "Found unassigned unit(5) parttype(%1) virtualmixer(255), Autodelete unit.\r\n")
                            .arg(fader));
}

// A desk's own modules stand on its places as its sub-units, without a cable: a read keeps them,
// and a loose module beside them still goes.
TEST_F(ValidationTest, TheModulesADeskHoldsAsItsOwnStayWithoutAMount)
{
    device->AddVirtualMixer();
    TIOUnit* desk = Built(2, "PT_SEED_CONSOLE");
    ASSERT_NE(desk, nullptr);
    desk->SetMixerKey(0);
    std::vector<quint32> own;
    for (quint32 i = 0; i < desk->GetSubUnits()->Size(); ++i)
        own.push_back((*desk->GetSubUnits())[i]);
    ASSERT_EQ(own.size(), 2u);
    ReadUnit(9, "PT_SEED_FADER_MODULE", 0);
    device->ValidateUnits();
    for (quint32 number : own) {
        ASSERT_NE(device->GetUnit(number), nullptr) << number;
        EXPECT_EQ(device->GetUnit(number)->GetOwnerUnit(), desk) << number;
    }
    EXPECT_EQ(device->GetUnit(9), nullptr);
    EXPECT_EQ(Report(), QStringLiteral("Found none mounted UI-unit unit(9) parttype(%1) virtualmixer(0), Autodelete "
                                       "unit.\r\n\n")
                            .arg(Type("PT_SEED_FADER_MODULE")));
}

TEST_F(ValidationTest, PartTypesTheDatabaseLetsStandAloneStayWithoutMixer)
{
    struct Case
    {
        const char* type;
        bool stays;
    } const cases[] = {
        {"PT_SEED_CORE_CONTROLLER", true}, // "CORE_UNITS_VISIBLE", although no core class
        {"PT_SEED_IO_BOX", true},          // "IO_UNITS"
        {"PT_SEED_SUPPLY", true},          // "IGNORE_ON_VALIDATE"
        {"PT_WIZ_CORE_2935", true},        // listed nowhere, but of the class that is never removed
        {"PT_SEED_FOLLOW_MODULE", false},
        {"PT_SEED_STRIP_MODULE", false},
    };
    quint32 number = 10;
    for (const Case& c : cases)
        ReadUnit(number++, c.type, 255);
    // A part type the database lists by number (a second list of the same key).
    TIOUnit* numbered = device->AddUnit(40);
    numbered->SetPropUInt8(QStringLiteral("MixerID"), 255);
    numbered->SetTypeAndMode(8346, 0);
    device->ValidateUnits();
    number = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(device->GetUnit(number++) != nullptr, c.stays);
    }
    EXPECT_NE(device->GetUnit(40), nullptr);
}

TEST_F(ValidationTest, ChildUnitsGoAfterTheUnitsOfTheirOwnAndOnlyWhenStillThere)
{
    // The module's sub-units go with it in the first pass; a child whose parent stays goes in the
    // second, reported on its own.
    TIOUnit* module = Built(10, "PT_SEED_STRIP_MODULE");
    ASSERT_EQ(module->GetSubUnits()->Size(), 2u);
    const quint32 firstChild = (*module->GetSubUnits())[0];
    ReadUnit(30, "PT_SEED_FOLLOW_MODULE", 255, 1);
    TraceRecorder trace;
    device->ValidateUnits();
    EXPECT_EQ(device->GetUnit(10), nullptr);
    EXPECT_EQ(device->GetUnit(firstChild), nullptr);
    EXPECT_EQ(device->GetUnit(30), nullptr);
    EXPECT_EQ(Report(), QStringLiteral("Found unassigned unit(10) parttype(%1) virtualmixer(255), Autodelete unit.\r\n"
                                       "Found unassigned unit(30) parttype(%2) virtualmixer(255), Autodelete unit.\r\n")
                            .arg(Type("PT_SEED_STRIP_MODULE"))
                            .arg(Type("PT_SEED_FOLLOW_MODULE")));
}

TEST_F(ValidationTest, AReadNetworkDeviceChecksItsUnits)
{
    ReadUnit(5, "PT_SEED_FOLLOW_MODULE", 255);
    ReadUnit(6, "PT_SEED_IO_BOX", 255);
    device->OnAfterIO(nullptr);
    EXPECT_EQ(Numbers(), (std::vector<quint32>{6}));
    EXPECT_TRUE(Report().contains(QStringLiteral("Found unassigned unit(5)")));
}

// ---- deleting every unit ----------------------------------------------------------------------

TEST_F(ValidationTest, AllUnitsGoOwnersFirst)
{
    // 3 and 4 come first in the list, but 5 holds 3 as a sub-unit and 4 as a component.
    ReadUnit(3, "PT_SEED_XCHG_OLD", 255);
    ReadUnit(4, "PT_SEED_XCHG_OLD", 255);
    TIOUnit* owner = ReadUnit(5, "PT_SEED_XCHG_OLD", 255);
    owner->GetSubUnits()->Insert(Bo_ns::BO_END_POS, 3);
    owner->GetComponents()->Insert(Bo_ns::BO_END_POS, 4);
    ReadUnit(6, "PT_SEED_XCHG_OLD", 255);
    TraceRecorder trace;
    device->DeleteAllIOUnits();
    EXPECT_TRUE(Numbers().empty());
    EXPECT_EQ(Deleted(trace), (std::vector<quint32>{5, 3, 4, 6}));
}

TEST_F(ValidationTest, UnitsHoldingEachOtherStayAndGoneEntriesLeaveTheList)
{
    TIOUnit* a = ReadUnit(3, "PT_SEED_XCHG_OLD", 255);
    TIOUnit* b = ReadUnit(4, "PT_SEED_XCHG_OLD", 255);
    a->GetSubUnits()->Insert(Bo_ns::BO_END_POS, 4);
    b->GetSubUnits()->Insert(Bo_ns::BO_END_POS, 3);
    // Destroyed behind the list's back: its entry names no live object any more.
    TIOUnit* gone = ReadUnit(5, "PT_SEED_XCHG_OLD", 255);
    Bo_ns::DestroyBlockObject(gone);
    ReadUnit(6, "PT_SEED_XCHG_OLD", 255);
    device->DeleteAllIOUnits();
    EXPECT_EQ(Numbers(), (std::vector<quint32>{3, 4}));
    EXPECT_EQ(device->GetIOUnitList()->Size(), 2u);
    // The list's index no longer finds the gone entry.
    EXPECT_EQ(device->GetUnit(5), nullptr);
}

TEST_F(ValidationTest, DeletingTheDeviceDeletesItsUnits)
{
    ReadUnit(3, "PT_SEED_XCHG_OLD", 255);
    TIOUnit* owner = ReadUnit(4, "PT_SEED_XCHG_OLD", 255);
    owner->GetSubUnits()->Insert(Bo_ns::BO_END_POS, 3);
    TraceRecorder trace;
    project->GetNetDevices()->Delete(device->AsKRO()->AsBO());
    device = nullptr;
    EXPECT_EQ(Deleted(trace), (std::vector<quint32>{4, 3}));
}

} // namespace
} // namespace krtest
