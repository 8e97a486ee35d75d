// The logic container of a network device: its system-functions range and
// single sources, the providers it answers by index, its stream form with and
// without the values-only option, its project-tree children, and a device
// whose logic and logic references read back in every stream form.
#include "LogicDeviceFixture.h"
#include "StreamForms.h"

#include "Logic.h"

#include "BlockFilterBigBinary.h"
#include "BlockFilterBinary.h"
#include "BlockFilterBinary32.h"
#include "BlockFilterXML.h"
#include "IUndoManager.h"
#include "QuorMemoryStream.h"

#include <functional>
#include <set>

using namespace krtest;

namespace {

// Adds two helpers to the device fixture: one gives the XML text of a logic container, the other
// finds a device's own logic reference by its label.
class LogicContainerTest : public LogicDeviceTest
{
protected:
    static QString WriteXML(TLogic* object, quint32 options)
    {
        TQuorMemoryStream stream(16384);
        {
            // The writer lives in an inner block so that it is gone, with anything it still had to
            // write, before the bytes are taken from the stream.
            TXMLFilter writer(&stream, bffNoStreamHeader | options, nullptr);
            EXPECT_LT(writer.Write(u"LOGIC", object), iosError);
        }
        const QByteArray bytes = stream.ToByteArray();
        // The stream holds UTF-16 text, two bytes to a unit, hence half the byte count. fromUtf16
        // copies, so the result does not depend on the local byte array.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    }

    // The device's own logic reference of the label, found in its project's set of logic references.
    static TLogicID* DeviceReference(IKRProject& project, TNetDevice* owner, const QString& label)
    {
        // The label alone is not enough, since several devices have a "MasterA Logic"; the parent
        // must match too. The owner is cast to IBlockObject so that pointers of the same base are
        // compared. Without a match the result is null, which the callers check.
        for (IRegisteredValue* value : *project.GetRegisteredValues(1))
            if (auto* reference = dynamic_cast<TLogicID*>(value);
                reference && reference->GetParent() == static_cast<IBlockObject*>(owner) && reference->GetLabel() == label)
                return reference;
        return nullptr;
    }
};

} // namespace

TEST_F(LogicContainerTest, SystemFunctionsOccupyOneRangeOfThirtyAddresses)
{
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(device->GetLogic(), logic);
    EXPECT_EQ(logic->GetID(), TLogic::BlockID);
    TLogicProviderID* range = logic->GetSystemFctsRange();
    // With true the index counts address ranges, with false it counts single sources.
    ASSERT_EQ(logic->GetLogicProvider(0, true), range);
    EXPECT_EQ(logic->GetLogicProviderCount(true), 1u);
    // 28 system functions, indexes 0 to 27, and the fader-channel-off source at index 28.
    EXPECT_EQ(logic->GetLogicProviderCount(false), 29u);
    EXPECT_EQ(range->GetKind(), TLogicProviderID::KindSystemFct);
    // The range is wider than its use: the 28 functions take offsets 0 to 27, and offsets 28 and
    // 29 belong to no source.
    EXPECT_EQ(range->GetCount(), 30u);
    EXPECT_FALSE(range->IsRegistered());
    const quint16 base = range->GetBase();
    ASSERT_NE(base, 0u);
    IAllocProvider* domain = device;
    // The range as a whole is only allocated; the single sources in it are the ones registered, as
    // the loop below checks.
    EXPECT_TRUE(Holds(domain->GetAllocatedLogicRanges(), range));
    EXPECT_FALSE(Holds(domain->GetRegisteredLogicProviders(), range));

    // Row i of the system-function table at offset i, but for rows 19 ("48 kHz") and 20.
    std::set<quint16> addresses;
    for (quint32 row = 0; row < TLogic::SystemFctCount; ++row) {
        SCOPED_TRACE(row);
        ILogicProviderID* source = logic->GetLogicProvider(row, false);
        ASSERT_NE(source, nullptr);
        // The two clock rows are crossed: with a base of 0x40, row 19 is at 0x54 and row 20 at
        // 0x53. Stored references hold addresses, so uncrossing them would make a reference to 48
        // kHz mean 44.1 kHz.
        const quint16 offset = row == 19 ? 20 : row == 20 ? 19 : quint16(row);
        EXPECT_EQ(source->GetAddress(), base + offset);
        // Each source shares the range's base instead of holding a copy, so moving the range moves
        // its sources along.
        EXPECT_EQ(source->GetBasePtr(), range->GetBasePtr());
        EXPECT_EQ(source->GetKind(), TLogicProviderID::KindSystemFct);
        EXPECT_TRUE(Holds(domain->GetRegisteredLogicProviders(), source));
        addresses.insert(source->GetAddress());
    }
    // 28 different addresses for 28 rows: the crossed pair does not make two sources meet.
    EXPECT_EQ(addresses.size(), 28u);
    EXPECT_EQ(logic->GetLogicProvider(19, false)->GetAddress(), base + 20);

    // The fader-channel-off source has an address of its own, outside the range.
    ILogicProviderID* faderChOff = logic->GetLogicProvider(TLogic::FaderChOffIndex, false);
    ASSERT_NE(faderChOff, nullptr);
    EXPECT_EQ(faderChOff->GetKind(), TLogicProviderID::KindFaderChOff);
    EXPECT_EQ(faderChOff->GetCount(), 1u);
    // Moving the system-function range therefore does not by itself give this source's address;
    // tests that need it ask the provider.
    EXPECT_TRUE(faderChOff->GetAddress() < base || faderChOff->GetAddress() >= base + 30);
    EXPECT_EQ(device->GetDeviceLogicProvider(28), faderChOff);
    // Index 29 is the first one past the last source, and both ways of asking answer null there.
    EXPECT_EQ(logic->GetLogicProvider(29, false), nullptr);
    EXPECT_EQ(device->GetDeviceLogicProvider(29), nullptr);

    // A reference to a system function finds it.
    TLogicID reference(project.get(), 0x03000000u | (base + 20));
    // The address holds offset 20, and the provider found is that of row 19.
    EXPECT_EQ(reference.GetProvider(), logic->GetLogicProvider(19, false));
    // The object behind the source is the logic container, not the provider.
    EXPECT_EQ(reference.GetSourceObject(), logic);

    // A device of another kind has no logic.
    auto* plain = AddDevice<TBaseDevice>(4);
    // Callers must expect null here: a base device answers without a container, also when asked
    // for a provider by index.
    EXPECT_EQ(plain->GetLogic(), nullptr);
    EXPECT_EQ(plain->GetDeviceLogicProvider(28), nullptr);
}

// Uses three holders on one device: one names a system function, one the fader-channel-off source,
// and one an address that belongs to neither.
TEST_F(LogicContainerTest, RemovingTheSystemFunctionReferencesClearsEachOnce)
{
    const quint16 base = logic->GetSystemFctsRange()->GetBase();
    TLogicRefHolder* clock = AddHolder(device, 0x03000000u | (base + 20));
    TLogicRefHolder* off = AddHolder(device, 0x03000000u | logic->GetLogicProvider(28, false)->GetAddress());
    // Same device number, 3, but address 0x0300. It shows that the clearing goes by address and
    // not by device.
    TLogicRefHolder* elsewhere = AddHolder(device, 0x03000000u | 0x0300);
    IUndoManager* undo = project->GetUndoManager();
    undo->BeginEditOperation();
    // The result counts the sources gone through, 28 functions and the fader-channel-off one, and
    // not the references cleared: only two of the holders made here name such a source.
    EXPECT_EQ(logic->RemoveSystemFctReferences(), 29u);
    undo->EndEditOperation(QStringLiteral("Remove"));
    EXPECT_EQ(clock->source.GetValue(), 0u);
    EXPECT_EQ(off->source.GetValue(), 0u);
    EXPECT_EQ(elsewhere->source.GetValue(), 0x03000300u);
}

TEST_F(LogicContainerTest, TheStreamHoldsTheContainersUnlessValuesOnly)
{
    // The XML form leaves empty containers out: a control link makes its container show.
    ASSERT_NE(dynamic_cast<TKRObjectVec*>(logic->GetControlLinks())->InsertNewKRObject(quint32(-1)), nullptr);
    // The same container is written twice, differing only in the values-only option, so any
    // difference between the texts comes from that option.
    const QString full = WriteXML(logic, 0);
    const QString values = WriteXML(logic, bffValuesOnly);
    // The base is written as four hexadecimal digits with leading zeros, so 0x40 would read
    // 0x0040.
    const QString base = QStringLiteral("<SystemFctsProviderID>0x%1</SystemFctsProviderID>")
                             .arg(logic->GetSystemFctsRange()->GetBase(), 4, 16, QLatin1Char('0'));
    EXPECT_TRUE(values.contains(base)) << values.toStdString();
    EXPECT_TRUE(full.contains(base));
    // The containers, then the Lua script; values only, neither.
    EXPECT_TRUE(values.contains(QStringLiteral("<Values>")));
    const char* const names[] = {"<ControlLinks>", "<ScriptLUA>"};
    // The position moves on with each name found, so the loop checks the order as well as the
    // presence. A missing name gives -1 and fails the comparison.
    qsizetype at = full.indexOf(QStringLiteral("<Values>"));
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const qsizetype found = full.indexOf(QLatin1String(name), at);
        EXPECT_GT(found, at) << full.toStdString();
        at = found;
        EXPECT_FALSE(values.contains(QLatin1String(name)));
    }
}

TEST_F(LogicContainerTest, TheTreeShowsEightChildrenWithoutTheLuaScript)
{
    ASSERT_EQ(logic->GetTreeChildCount(), 8);
    // The getters return different types, so each is cast to IBlockObject to compare with what the
    // tree answers. The order counts: it is the order of the tree's indexes.
    const std::vector<IBlockObject*> expected{
        dynamic_cast<IBlockObject*>(logic->GetLogicFcts()),    dynamic_cast<IBlockObject*>(logic->GetLevelDetects()),
        dynamic_cast<IBlockObject*>(logic->GetLogicDelays()),  dynamic_cast<IBlockObject*>(logic->GetClockLogics()),
        dynamic_cast<IBlockObject*>(logic->GetSelectorLogics()), dynamic_cast<IBlockObject*>(logic->GetScripts()),
        dynamic_cast<IBlockObject*>(logic->GetPotControls()),  dynamic_cast<IBlockObject*>(logic->GetControlLinks())};
    std::vector<IBlockObject*> children;
    // Asks for one index more than the count; index 8 must answer null rather than an object.
    for (int i = 0; i < 9; ++i)
        children.push_back(logic->GetTreeChild(i));
    EXPECT_EQ(std::vector<IBlockObject*>(children.begin(), children.begin() + 8), expected);
    EXPECT_EQ(children[8], nullptr);
    // The script is no tree child but can still be reached through its own getter.
    EXPECT_EQ(logic->GetLuaScript()->GetID(), TLogic::LuaScriptID);
    EXPECT_EQ(logic->GetDisplayName(), QStringLiteral("Logic"));
    EXPECT_FALSE(logic->IsTaggable());
}

// The device's logic range, a moved system-function range, a GPI-like source of the device and the
// references to them read back equal from every stream form.
TEST_F(LogicContainerTest, EveryStreamFormReadsTheLogicAndItsReferencesBack)
{
    TLogicProviderID* range = logic->GetSystemFctsRange();
    // Moved to a chosen base before writing, so that a read device which kept some other base
    // would show.
    ASSERT_TRUE(range->SetBase(0x40, false, true));
    // Device 3 in the top byte, 0x00800000 for "Raising", and address 0x54, together 0x03800054.
    // Offset 20 is row 19, "48 kHz".
    const quint32 clock = 0x03800000u | (0x40 + 20); // "Raising"
    const quint32 off = 0x03000000u | logic->GetLogicProvider(28, false)->GetAddress();
    // The device's own references are used because they are written and read together with it.
    TLogicID* masterA = DeviceReference(*project, device, QStringLiteral("MasterA Logic"));
    TLogicID* masterB = DeviceReference(*project, device, QStringLiteral("MasterB Logic"));
    ASSERT_TRUE(masterA && masterB);
    masterA->SetValue(clock);
    masterB->SetValue(off);

    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        // A new project for each form, so that nothing read by an earlier form can satisfy the
        // checks of a later one.
        TKRProject other(nullptr, 0, nullptr);
        // The number must be 3 again, as the references carry it in their top byte.
        auto* read = NewReadDevice(other, 3);
        ASSERT_NE(read, nullptr);
        WriteAndReadBack(c, device, read, u"DEV");
        // A fatal check inside a called function ends only that function, so the test has to stop
        // itself before using a device that was not read.
        if (HasFatalFailure())
            return;
        TLogic* back = read->GetLogicObject();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetSystemFctsRange()->GetBase(), 0x40u);
        for (quint32 row = 0; row < TLogic::SystemFctCount; ++row)
            EXPECT_EQ(back->GetLogicProvider(row, false)->GetAddress(),
                      logic->GetLogicProvider(row, false)->GetAddress())
                << row;
        TLogicID* readA = DeviceReference(other, read, QStringLiteral("MasterA Logic"));
        TLogicID* readB = DeviceReference(other, read, QStringLiteral("MasterB Logic"));
        ASSERT_TRUE(readA && readB);
        EXPECT_EQ(readA->GetValue(), clock);
        EXPECT_EQ(readB->GetValue(), off);
        // A reference made fresh in the read project finds the source as well, and the "Raising"
        // bit does not hinder the lookup.
        TLogicID named(&other, clock);
        EXPECT_EQ(named.GetProvider(), back->GetLogicProvider(19, false));
    }
}

TEST_F(LogicContainerTest, AProjectReadsItsDevicesLogicAndReferencesBackInEveryForm)
{
    // Device 3's system functions moved to 0x40; device 4 names device 3's "48 kHz" ("Raising")
    // and the project's global logic 2; device 3 names its own "Channel OFF".
    TNetDevice* second = AddDevice<TNetDevice>(4);
    ASSERT_TRUE(logic->GetSystemFctsRange()->SetBase(0x40, false, true));
    auto* global = dynamic_cast<ILogicIDProviding*>(project->GetGlobalData()->AddGlobalLogic(2));
    ASSERT_NE(global, nullptr);
    // The address is asked for and not assumed; the same number must come back from the stream.
    const quint16 globalAddress = global->GetLogicProvider(0, false)->GetAddress();
    ASSERT_NE(globalAddress, 0u);
    struct Reference
    {
        // The device that owns the reference, not the one it names: the second entry belongs to
        // device 4 and names device 3.
        quint32 device;
        const char* label;
        // A top byte of 0 names the project's global logic instead of a device, and 0x00400000
        // stands for "Off".
        quint32 value;
    } const references[] = {
        {3, "MasterB Logic", 0x03000000u | logic->GetLogicProvider(28, false)->GetAddress()},
        {4, "MasterA Logic", 0x03800000u | (0x40 + 20)},
        {4, "MasterB Logic", 0x00400000u | globalAddress}, // "Off"
    };
    for (const Reference& r : references) {
        auto* owner = dynamic_cast<TNetDevice*>(project->GetNetDevices()->GetByID(r.device));
        TLogicID* reference = DeviceReference(*project, owner, QString::fromLatin1(r.label));
        ASSERT_NE(reference, nullptr) << r.label;
        reference->SetValue(r.value);
        // Checked before writing, so that a value which was not taken is not mistaken for a fault
        // of a stream form.
        ASSERT_EQ(reference->GetValue(), r.value);
    }

    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        TKRProject other(nullptr, 0, nullptr);
        ASSERT_NO_FATAL_FAILURE(WriteAndReadBack(c, project.get(), &other));
        // Both devices are compared: one with the moved base, the other with the base it was
        // given.
        for (TNetDevice* original : {device, second}) {
            const quint32 id = original->GetID();
            SCOPED_TRACE(id);
            auto* read = dynamic_cast<TNetDevice*>(other.GetNetDevices()->GetByID(id));
            ASSERT_NE(read, nullptr);
            TLogic* back = read->GetLogicObject();
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->GetSystemFctsRange()->GetBase(), original->GetLogicObject()->GetSystemFctsRange()->GetBase());
            // Runs up to and including index 28, so the fader-channel-off source outside the range
            // is compared too.
            for (quint32 row = 0; row <= TLogic::SystemFctCount; ++row)
                EXPECT_EQ(back->GetLogicProvider(row, false)->GetAddress(),
                          original->GetLogicObject()->GetLogicProvider(row, false)->GetAddress())
                    << row;
        }
        auto* globalBack = dynamic_cast<ILogicIDProviding*>(other.GetGlobalData()->GetGlobalLogics()->GetByID(2));
        ASSERT_NE(globalBack, nullptr);
        EXPECT_EQ(globalBack->GetLogicProvider(0, false)->GetAddress(), globalAddress);
        for (const Reference& r : references) {
            SCOPED_TRACE(r.label);
            auto* owner = dynamic_cast<TNetDevice*>(other.GetNetDevices()->GetByID(r.device));
            TLogicID* reference = DeviceReference(other, owner, QString::fromLatin1(r.label));
            ASSERT_NE(reference, nullptr);
            EXPECT_EQ(reference->GetValue(), r.value);
            // An equal number is not enough: the source it names must also be found in the read
            // project, across devices and in the global data.
            EXPECT_TRUE(reference->HasProvider());
        }
    }
}
