// The class factory of the project data classes: the registered names in
// their order, creation by class ID, registering twice and again after an
// unregistration, and the shared type descriptors of texts and passwords.
#include "PotID.h"
#include "KRClasses.h"

#include "AudioID.h"
#include "AudioIDProvider.h"
#include "ControlLinkCondition.h"
#include "DSPPlugin.h"
#include "DSPPluginID.h"
#include "BaseDevice.h"
#include "CloneDevice.h"
#include "KRObjectVec.h"
#include "NetDevice.h"
#include "UnsupportedDevice.h"
#include <vector>
#include "KRProject.h"
#include "KRProjectFile.h"
#include "LocationName.h"
#include "LogicProviderID.h"

#include "BVarString2.h"
#include "BlockObject.h"
#include "BlockFilterBinary32.h"
#include "CharFilter.h"
#include "Password.h"
#include "QuorClassBroker.h"
#include "QuorData.h"
#include "QuorMemoryStream.h"
#include "ttyp.h"

#include <gtest/gtest.h>

#include <QUuid>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <memory>

using namespace Krd_ns;
using namespace Bo_ns;

namespace {

// The factory's registration order (the classes of subsystems not built yet
// through their stand-ins).
const char* const FullOrder[] = {
    "Krd_ns::TKRProject", "Krd_ns::TAudioID", "Krd_ns::TLogicID", "Krd_ns::TPotID", "Krd_ns::TLogicProviderID",
    "Krd_ns::TPotProviderID", "Krd_ns::TLogic", "Krd_ns::TAudio", "Krd_ns::TTFTScheme", "Krd_ns::TDSPFrame",
    "Krd_ns::TKRDataHWInfo", "Krd_ns::TTalkbackSystem", "Krd_ns::TKRIDProvider", "Krd_ns::TIOUnit",
    "Krd_ns::TInputPool", "Krd_ns::TClockLogic", "Krd_ns::TMuteLogic", "Krd_ns::TLogicFct", "Krd_ns::TLevelDetect",
    "Krd_ns::TLogicDelay", "Krd_ns::TScript", "Krd_ns::TScriptLUA", "Krd_ns::TLUAScriptTrigger",
    "Krd_ns::TSelectorLogic", "Krd_ns::TSelSource", "Krd_ns::TSelSourceList", "Krd_ns::TOFCondition",
    "Krd_ns::TOutputFct", "Krd_ns::TSwitchInsert", "Krd_ns::TFixedProc", "Krd_ns::TFixedProcFct",
    "Krd_ns::TSelector", "Krd_ns::TTFTView", "Krd_ns::TTFTControl", "Krd_ns::TKey", "Krd_ns::TFaderCh",
    "Krd_ns::TTalkbackMember", "Krd_ns::TTalkbackMatrix", "Krd_ns::TPot", "Krd_ns::TSoftPot",
    "Krd_ns::TExtPotInfo", "Krd_ns::TBaseDevice",
    "Krd_ns::TNetDevice", "Krd_ns::TUnsupportedDevice", "Krd_ns::TCloneDevice", "Krd_ns::TThirdPartyDevice",
    "Krd_ns::TThirdPartyUnit", "Krd_ns::TPGMRoutingRule", "Krd_ns::TVirtualMixer", "Krd_ns::TVirtualKeysCarrier",
    "Krd_ns::TDeviceUser", "Krd_ns::TAuthGroup", "Krd_ns::TMixerTimer", "Krd_ns::TKRLogicMonitorSet",
    "Krd_ns::TIOChannel", "Krd_ns::TInputLogic", "Krd_ns::TOutputLogic", "Krd_ns::TSumBus", "Krd_ns::TFader",
    "Krd_ns::TCleanFeedBus", "Krd_ns::TOutputRouting", "Krd_ns::TSuperOutputFct", "Krd_ns::THistoryItem",
    "Krd_ns::TGlobalLogic", "Krd_ns::TGlobalLogicBase", "Krd_ns::TSnapshotLogic", "Krd_ns::TMixerSnapshotChannel",
    "Krd_ns::TMixerSnapshot", "Krd_ns::TLayer", "Krd_ns::TDisplay", "Krd_ns::TDisplayLine",
    "Krd_ns::TGlobalResource", "Krd_ns::TSubscriber", "Krd_ns::TSnapshotType", "Krd_ns::TGlobalPot",
    "Krd_ns::TIOUnitPortConnect", "Krd_ns::TDSP", "Krd_ns::TFaderEncoder", "Krd_ns::TKeyCarrier",
    "Krd_ns::TIOUnitRoutingAddr", "Krd_ns::TIOUnitRouting", "Krd_ns::TDSPProcessBlock", "Krd_ns::TSnapshotPosition",
    "Krd_ns::TCombinedLogic", "Krd_ns::TAudioIDProvider", "Krd_ns::TSOFSource", "Krd_ns::TSOFSources",
    "Krd_ns::TSOFInputs", "Krd_ns::TGlobalPotBase", "Krd_ns::TDSPPlugin", "Krd_ns::TDSPPluginID",
    "Krd_ns::TBUnitItemIdent", "Krd_ns::TPotControl", "Krd_ns::TConsoleNet", "Krd_ns::TDeviceLink",
    "Krd_ns::TKRObjectVec", "Krd_ns::TIOConfig", "Krd_ns::TKRObjRedir", "Krd_ns::TDSPPluginIDs", "Krd_ns::TDownmix",
    "Krd_ns::TItemID", "Krd_ns::TItemIDBits", "Krd_ns::TColorCode", "Krd_ns::TColorRef", "Krd_ns::TKRXMLObject",
    "Krd_ns::TStreamNameID", "Krd_ns::TLocationName", "Krd_ns::TFontInfo", "Krd_ns::TColorPalette",
    "Krd_ns::TColorPalettes", "Krd_ns::TAutomixGroup", "Krd_ns::TGlobalLabel", "Krd_ns::TGlobalLabelBase",
    "Krd_ns::TKRFileSet", "Krd_ns::TKRFileManager", "Krd_ns::TKRFileRessourceInfo",
    "Krd_ns::TKRFileRessourceStream", "Krd_ns::TCategory", "Krd_ns::TControlLink", "Krd_ns::TControlLinkCondition",
    "Krd_ns::TAES67StreamConfig", "Krd_ns::TWebConfig", "Krd_ns::TWebUnitConfig"};

// Brackets each test with a full registration, so a test body starts with the project classes
// registered and must leave a state that TearDown can undo. Unregistering in a test is allowed,
// because a second UnregisterKRClasses finds nothing to do.
class ClassFactory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The broker library comes up before the project classes register with it, and TearDown
        // runs the two steps in reverse, so the classes leave while the broker still exists.
        InitQuorData();
        RegisterKRClasses();
    }
    void TearDown() override
    {
        UnregisterKRClasses();
        DeinitQuorData();
    }

    // Turns the outcome of an action into a text that can be compared: an empty string means it
    // ran through, anything else is the broker's message. Just EQuorClassBroker is caught, so
    // another exception leaves the helper and fails the test under its own type.
    static QString FailureOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const EQuorClassBroker& e) {
            return e.Message();
        }
        return QString();
    }
};

} // namespace

TEST_F(ClassFactory, RegistersEveryClassUnderItsNameInTheFactoryOrder)
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    const std::vector<TKRClassEntry> entries = GetKRClassEntries();
    // The size check has to stop the test when it fails, since the loop below indexes FullOrder
    // with positions taken from entries. Because both lists are compared position by position, a
    // class inserted in the middle of the factory's list must go into the same place in FullOrder.
    ASSERT_EQ(entries.size(), std::size(FullOrder));
    std::set<TQuorClassID> distinct;
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(FullOrder[i]);
        EXPECT_STREQ(entries[i].Name, FullOrder[i]);
        // Ends the test at an unregistered class, so that GetClassName is asked just for IDs the
        // broker knows. The name is then checked twice: in the factory's list and as the broker
        // gives it back for the ID.
        ASSERT_TRUE(broker->IsRegistered(entries[i].ClassID()));
        EXPECT_STREQ(broker->GetClassName(entries[i].ClassID()), entries[i].Name);
        // The set stores the IDs themselves and not their addresses. Two classes with equal GUIDs
        // in separate variables would therefore collapse into one element and make the set smaller
        // than the list.
        distinct.insert(*entries[i].ClassID());
    }
    EXPECT_EQ(distinct.size(), entries.size()); // every class has an ID of its own
}

// The class IDs the factory gives: those of the classes and values that the
// stored files and the editors name.
TEST_F(ClassFactory, GivenClassIDsAreRegisteredUnderTheirNames)
{
    struct Case
    {
        const char* id;
        const char* name;
    } const cases[] = {
        {"{B2E58762-4108-49E0-BB60-C6EAA69A5F53}", "Krd_ns::TKRProject"},
        {"{79344FFD-4B82-4E16-BF72-FF0FA00CC3FA}", "Krd_ns::TAudioID"},
        {"{78672BFA-9C5B-412D-8A58-59A10153527D}", "Krd_ns::TLogicID"},
        {"{4138F25F-7C80-4321-87EA-F801CCA59C0C}", "Krd_ns::TPotID"},
        {"{4A0B62E4-DCCE-4799-B44F-6D92B62800F6}", "Krd_ns::TLogicProviderID"},
        {"{453C25B1-D049-4AC5-B4BD-DAB3273467F4}", "Krd_ns::TPotProviderID"},
        {"{87111385-3019-4573-935D-583707606B50}", "Krd_ns::TKey"},
        {"{872AEC88-12D4-4228-9A3A-F6CAABA1C708}", "Krd_ns::TFaderCh"},
        {"{78325C0D-FC14-4D13-BDC2-21913838C203}", "Krd_ns::TKeyCarrier"},
        {"{0DF80249-9904-484B-8E3D-9E4E3ED01F2A}", "Krd_ns::TKRObjectVec"},
        {"{A871E7E5-1F30-45D4-89D4-B65113023D8F}", "Krd_ns::TIOConfig"},
        {"{3A6C33EC-286E-4E87-A280-5A8A2022A7E0}", "Krd_ns::TKRObjRedir"},
        {"{8FCBFB3A-36E9-49C2-B3D7-B493876C2C24}", "Krd_ns::TDSPPluginIDs"},
        {"{FEA1D340-09B7-44AC-9E39-FCA28534AE28}", "Krd_ns::TItemID"},
        {"{F4A6E3FD-2444-469A-A6DB-F2BD3D13ECA3}", "Krd_ns::TItemIDBits"},
        {"{7A560B0D-9471-4AAA-A627-1940B7E4D7FA}", "Krd_ns::TColorRef"},
        {"{91B66FCB-5448-4EC0-A67A-CDDDC76CC9CD}", "Krd_ns::TColorCode"},
        {"{09CAE005-24F4-4BF1-914B-BA561AD3537F}", "Krd_ns::TColorPalette"},
        {"{1659E6FE-EDB7-489F-B65B-ED68936CFBF1}", "Krd_ns::TColorPalettes"},
        {"{9C8CE8F0-97F6-4BE5-A260-7BE5BDDA19B9}", "Krd_ns::TFontInfo"},
        {"{9F31D6EC-D784-4F2B-B152-8D1F76158584}", "Krd_ns::TKRXMLObject"},
        {"{1D49838E-0AE3-4D6F-AAB6-1C4D081E3F5C}", "Krd_ns::TStreamNameID"},
        {"{C3E556BA-06F5-49B8-85BD-89FF20684E65}", "Krd_ns::TIOChannel"},
        {"{02F9F583-FF05-439C-994C-BED191F6E521}", "Krd_ns::TAES67StreamConfig"},
        {"{25E1711C-710F-4342-8DC5-FF9CCCF31FA3}", "Krd_ns::TOutputRouting"},
        {"{83695422-9D38-4CAD-A2F1-060E6615E9C1}", "Krd_ns::TSelSourceList"},
        {"{E2C3EAA6-BFA9-4A72-9E37-6856C7FE5BD4}", "Krd_ns::TAutomixGroup"},
        {"{05C1BE61-77C8-49D3-8524-950C3182B956}", "Krd_ns::TDSPPlugin"},
        {"{391E3859-69D6-4231-B1DD-393E42F7F1A6}", "Krd_ns::TDSPPluginID"},
        {"{BE6FD6C4-3EB1-4EEE-829F-16B93654DBAB}", "Krd_ns::TBaseDevice"},
        {"{AFD1B87D-31A0-4E6D-86D3-60AF5B749D39}", "Krd_ns::TNetDevice"},
        {"{B7975316-CB69-48EF-9242-7C4DFA6119EC}", "Krd_ns::TCloneDevice"},
        {"{02A3B7EE-17CC-4667-9C2A-112B1C4FE293}", "Krd_ns::TUnsupportedDevice"},
        {"{F5754B59-661A-4F9B-ABB7-00DDDEE196D3}", "Krd_ns::TDSPFrame"},
        {"{20C29230-BBCE-4198-AADD-33C35133C34D}", "Krd_ns::TDSPProcessBlock"},
        {"{BE1BAF25-3C19-4C44-B0F3-39EBB95EB6DA}", "Krd_ns::TDSP"},
    };
    // Held in one local vector so that the begin and end iterators of the search, and the iterator
    // it returns, belong to the same container.
    const std::vector<TKRClassEntry> entries = GetKRClassEntries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QUuid wanted(QLatin1String(c.id));
        // The entry is searched by name and its ID compared afterwards. A changed GUID thus shows
        // up as a wrong ID under a known name, and the place of the class in the registration
        // order plays no part here.
        auto entry = std::find_if(entries.begin(), entries.end(),
                                  [&](const TKRClassEntry& e) { return QLatin1String(e.Name) == QLatin1String(c.name); });
        // Must stop the test, because the next line dereferences the iterator and the end iterator
        // may not be dereferenced.
        ASSERT_NE(entry, entries.end());
        EXPECT_EQ(*entry->ClassID(), wanted);
    }
}

// A class that is not built yet is made by its stand-in: created by its class
// ID, it carries that ID and reports the registered name; the parameterised
// ones read their ID from the class info.
TEST_F(ClassFactory, StandInsAreCreatedUnderTheirClassIDsAndNames)
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    // Declared outside the loop so that it outlives the objects created with it as parent; each of
    // them is destroyed at the end of its own iteration.
    TKRProject parent(nullptr, 2, nullptr);
    for (const TKRClassEntry& entry : GetKRClassEntries()) {
        const QLatin1String name(entry.Name);
        // Picks three classes out of the factory's full list; the others are skipped. Going
        // through the list rather than naming IDs keeps this test independent of the GUID values.
        if (name != QLatin1String("Krd_ns::TLogic") && name != QLatin1String("Krd_ns::TWebConfig") &&
            name != QLatin1String("Krd_ns::TIOUnit"))
            continue;
        SCOPED_TRACE(entry.Name);
        // A null info means that the caller brings no class info of its own. CreateObject takes
        // the pointer by reference, so it needs a variable and cannot be given a literal nullptr.
        TQuorClassInfo* info = nullptr;
        std::unique_ptr<IQuorClass> object(broker->CreateObject(entry.ClassID(), &parent, info));
        ASSERT_NE(object, nullptr);
        // Compares the IDs by value, so it does not matter whether the object refers to the same
        // ID variable as the factory entry or to a copy.
        EXPECT_EQ(*object->GetClassInfo()->GetClassID(), *entry.ClassID());
        auto* block = dynamic_cast<TBlockObject*>(object.get());
        ASSERT_NE(block, nullptr);
        // The parent is cast to the interface type first, so both sides are IBlockObject pointers.
        // With several base classes the address of the interface part can differ from that of the
        // whole project object.
        EXPECT_EQ(block->GetParent(), static_cast<IBlockObject*>(&parent));
        if (name != QLatin1String("Krd_ns::TIOUnit")) { // the IO unit stand-in is a class of its own
            // GetClassName of the block gives the name without its namespace, while the registered
            // one has it. For the first class, "Krd_ns::" plus "TLogic" must give
            // "Krd_ns::TLogic".
            EXPECT_EQ(QStringLiteral("Krd_ns::") + block->GetClassName(), name);
        }
    }
}

// Each device class names its elements in a stream by its own element name.
TEST_F(ClassFactory, DevicesCarryTheirElementNames)
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    TKRProject parent(nullptr, 2, nullptr);
    const struct
    {
        const char* id;
        const char* element;
    } cases[] = {
        {"{BE6FD6C4-3EB1-4EEE-829F-16B93654DBAB}", "BaseDev"},
        {"{AFD1B87D-31A0-4E6D-86D3-60AF5B749D39}", "NetDevice"},
        {"{B7975316-CB69-48EF-9242-7C4DFA6119EC}", "CloneDev"},
        {"{02A3B7EE-17CC-4667-9C2A-112B1C4FE293}", "DummyDev"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        // The broker is given the address of this local copy and not that of the class's own ID.
        // The creation can succeed just because the broker looks classes up by the value of the
        // ID.
        const TQuorClassID id(QLatin1String(c.id));
        TQuorClassInfo* info = nullptr;
        std::unique_ptr<IQuorClass> object(broker->CreateObject(&id, &parent, info));
        auto* block = dynamic_cast<TBlockObject*>(object.get());
        // Also covers a failed creation: a dynamic_cast of a null pointer gives null again, so no
        // separate check of object is needed before block is used.
        ASSERT_NE(block, nullptr);
        // The element name is a UTF-16 string and is converted for the comparison. It differs from
        // the class name, as with "DummyDev" for TUnsupportedDevice, so renaming a class must not
        // change it.
        EXPECT_EQ(QString::fromUtf16(block->GetElemName()), QLatin1String(c.element));
        EXPECT_EQ(*object->GetClassInfo()->GetClassID(), id);
    }
}

TEST_F(ClassFactory, CreatedObjectsCarryTheClassIDTheyWereCreatedUnder)
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    TKRProject parent(nullptr, 2, nullptr);
    // Pairs the ID used for the creation with a trace text. The device classes hand out their ID
    // through a static function, the others through a static member, hence the two notations in
    // the table.
    struct Case
    {
        const TQuorClassID* id;
        const char* name;
    } const cases[] = {
        {TNetDevice::ClassID(), "net device, not its base device's ID"},
        {TCloneDevice::ClassID(), "clone device"},
        {TBaseDevice::ClassID(), "base device"},
        {&TLocationName::ClassID, "location name"},
        {&Quordspinfo_ns::TDSPPlugin::ClassID, "DSP plug-in"},
        {&TAudioIDProvider::ClassID, "audio-ID provider, not the empty ID of a free-standing one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQuorClassInfo* info = nullptr;
        std::unique_ptr<IQuorClass> object(broker->CreateObject(c.id, &parent, info));
        ASSERT_NE(object, nullptr);
        // Guards classes that derive from another registered class or can also be built without
        // the factory. Such an object could easily report the ID of its base or an empty one, and
        // would then be taken for the wrong class.
        EXPECT_EQ(*object->GetClassInfo()->GetClassID(), *c.id);
        auto* block = dynamic_cast<IBlockObject*>(object.get());
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetParent(), static_cast<IBlockObject*>(&parent));
    }
    // The plug-in classes are the real ones; a plug-in ID is made without a parent.
    TQuorClassInfo* pluginInfo = nullptr;
    std::unique_ptr<IQuorClass> plugin(
        broker->CreateObject(&Quordspinfo_ns::TDSPPlugin::ClassID, &parent, pluginInfo));
    // Asks for the plug-in interface, which a plain placeholder block would not offer; the ID and
    // parent checks in the loop above could be met by such a block too.
    EXPECT_NE(dynamic_cast<Quordspinfo_ns::IDSPPlugin*>(plugin.get()), nullptr);
    TQuorClassInfo* idInfo = nullptr;
    std::unique_ptr<IQuorClass> id(
        broker->CreateObject(&Quordspinfo_ns::TDSPPluginID::ClassID, &parent, idInfo));
    EXPECT_NE(dynamic_cast<Quordspinfo_ns::TDSPPluginID*>(id.get()), nullptr);

    // The project root is made with the root ID 2.
    TQuorClassInfo* info = nullptr;
    // Unlike the objects above, the project is created with a null parent. The other tests pass
    // the 2 to the constructor themselves; here the creation function registered for the class has
    // to supply it.
    std::unique_ptr<IQuorClass> project(broker->CreateObject(&TKRProject::ClassID, nullptr, info));
    EXPECT_EQ(dynamic_cast<IBlockObject*>(project.get())->GetID(), 2u);
}

TEST_F(ClassFactory, RegistersOnceAndAgainAfterUnregistering)
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    // SetUp has made the first call. If the second one went on to the broker, the first class ID
    // would be found taken and the message would not be empty.
    EXPECT_TRUE(FailureOf([] { RegisterKRClasses(); }).isEmpty()); // a second call does nothing

    // Plants a marker: the project class does not belong to the taggable classes, so its ID can be
    // in the set just because of this line. If it is still found after the unregistration, the old
    // set has survived.
    TKRObject::GetTaggableClasses().insert(TKRProject::ClassID);
    UnregisterKRClasses();
    // The taggable set goes with the classes; the next use builds it again.
    EXPECT_EQ(TKRObject::GetTaggableClasses().count(TKRProject::ClassID), 0u);
    UnregisterKRClasses(); // nothing registered: nothing happens
    for (const TKRClassEntry& entry : GetKRClassEntries())
        EXPECT_FALSE(broker->IsRegistered(entry.ClassID())) << entry.Name;
    // The creation is expected to throw before delete gets a pointer. Should it return an object
    // after all, delete frees it, and the empty failure text then fails the check below.
    const QString failure = FailureOf([&] {
        TQuorClassInfo* info = nullptr;
        delete broker->CreateObject(&TKRProject::ClassID, nullptr, info);
    });
    // Looks for a part of the message, so the text that the broker puts around it may vary.
    EXPECT_TRUE(failure.contains(QStringLiteral("was never registered!"))) << failure.toStdString();

    // Shows that unregistering leaves nothing behind that blocks a new start: no leftover entry
    // makes the broker refuse an ID, and no flag makes this call return early.
    RegisterKRClasses();
    for (const TKRClassEntry& entry : GetKRClassEntries())
        EXPECT_TRUE(broker->IsRegistered(entry.ClassID())) << entry.Name;
}

TEST_F(ClassFactory, AClassIDTakenAlreadyEndsTheRegistration)
{
    // The fixture has registered everything already. Without this step the squatter below could
    // not take the ID, and RegisterKRClasses would return without doing anything.
    UnregisterKRClasses();
    TQuorClassBroker* broker = GetQuorClassBroker();
    // Takes the ID of the first class in the factory's order under an unrelated name, so the clash
    // comes from the GUID and not from the name. The creation function returns null because no
    // object is created through it.
    broker->RegisterClass(&TKRProject::ClassID, [](IBlockObject*, TQuorClassInfo*&) -> IQuorClass* { return nullptr; },
                          "krtest::Squatter");
    const QString failure = FailureOf([] { RegisterKRClasses(); });
    // The message names the class that was refused, "Krd_ns::TKRProject", and not the squatter
    // that holds the ID.
    EXPECT_TRUE(failure.contains(QStringLiteral("'Krd_ns::TKRProject' (or class with same GUID) is already registered!")))
        << failure.toStdString();
    // The squatter was entered by the test itself and not by RegisterKRClasses, so the test also
    // takes it out again before TearDown runs.
    broker->UnregisterClass(&TKRProject::ClassID);
}

TEST_F(ClassFactory, SharedTextTypesCarryTheStringParameters)
{
    // The expected values stand in the order of the class parameters that a TBVarString2
    // descriptor carries: start text, maximum length, options and character filter. The type is
    // held by reference, so the shared descriptor itself is examined.
    struct Case
    {
        const char* name;
        const ttyp_u& type;
        const char* text;
        quint32 maxLength;
        quint32 options;
        const ICharFilter* filter;
    } const cases[] = {
        {"label", GetLabelTextType(), "", 16, 36, CharsFWCompliant},
        {"short text", GetShortTextType(), "", 16, 0, CharsFWCompliant},
        {"device name", GetDeviceNameType(), "Device", 16, 44, CharsHostName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This and the next check must end the test on failure: the class info is read right after
        // them, and a type that is no object type or has no info gives nothing to read.
        ASSERT_TRUE(c.type.IsObjectType());
        ASSERT_NE(c.type.ClassInfo, nullptr);
        EXPECT_EQ(*c.type.ClassInfo->GetClassID(), TBVarString2::ClassID);
        const TQuorVarParam& p = c.type.ClassInfo->GetParams();
        // The number of parameters is secured before they are indexed from 0 to 3 below.
        ASSERT_EQ(p.Count(), 4);
        EXPECT_EQ(p[0].AsText(), QString::fromLatin1(c.text));
        EXPECT_EQ(quint32(p[1]), c.maxLength);
        EXPECT_EQ(quint32(p[2]), c.options);
        // Compares addresses: the descriptor has to point to the very filter object named in the
        // table, and another filter accepting the same characters would not do.
        EXPECT_EQ(p[3].GetPointer(), static_cast<const void*>(c.filter));
    }
    ASSERT_NE(GetPasswordType().ClassInfo, nullptr);
    EXPECT_EQ(*GetPasswordType().ClassInfo->GetClassID(), TPassword::ClassID);
    EXPECT_EQ(GetPasswordType().ClassInfo->GetParamCount(), 0);
    // A device name made from the descriptor takes the host-name characters only.
    TQuorClassInfo* info = new TQuorClassInfo(*GetDeviceNameType().ClassInfo);
    std::unique_ptr<IQuorClass> name(GetQuorClassBroker()->CreateObject(&TBVarString2::ClassID, nullptr, info));
    auto* text = dynamic_cast<TBVarString2*>(name.get());
    ASSERT_NE(text, nullptr);
    // No text was set, so what is read here is the start text from the first parameter of the
    // copied info.
    EXPECT_EQ(text->GetTextRef(), QStringLiteral("Device"));
}

// The taggable set: 35 distinct classes from a list of 38 (two listed twice,
// and an ID no class registers, left out), each by the ID it is registered
// under; the project root is not among them.
TEST_F(ClassFactory, TaggableSetHoldsTheListedClasses)
{
    const std::vector<TQuorClassID> listed = GetTaggableClassIDs();
    EXPECT_EQ(listed.size(), 37u); // the list's unregistered ninth ID is left out
    const std::set<TQuorClassID>& set = TKRObject::GetTaggableClasses();
    // The 37 listed IDs include two that occur a second time. The set keeps one of each, which
    // gives 37 - 2 = 35.
    EXPECT_EQ(set.size(), 35u);
    // Leads from the registered name to the ID, so the checks below need no GUIDs. Looking a name
    // up with at() throws if the factory does not know it, and a misspelt name cannot pass as "not
    // taggable".
    std::map<QByteArray, const TQuorClassID*> byName;
    for (const TKRClassEntry& entry : GetKRClassEntries())
        byName[entry.Name] = entry.ClassID();
    for (const char* name : {"Krd_ns::TGlobalLabel", "Krd_ns::TKey", "Krd_ns::TDeviceUser", "Krd_ns::TGlobalPot"})
        EXPECT_EQ(set.count(*byName.at(name)), 1u) << name;
    for (const char* name : {"Krd_ns::TKRProject", "Krd_ns::TLogic", "Krd_ns::TNetDevice"})
        EXPECT_EQ(set.count(*byName.at(name)), 0u) << name;
}

TEST_F(ClassFactory, SharedDefaultReferencesLiveWhileTheClassesAreRegistered)
{
    // The flags expected for the indices 0 to 3; index 2, for example, must give a reference with
    // flags 3. The values in the references are all 0, so the flags are what tells the four apart.
    const quint32 logicFlags[] = {1, 7, 3, 9};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ILogicID* logic = GetDefaultLogicReference(i);
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(logic->GetValue(), 0u);
        EXPECT_EQ(logic->GetFlags(), logicFlags[i]);
        // The shared references belong to no block, hence the null parent. Their lifetime hangs on
        // the registration instead, as the checks after UnregisterKRClasses show.
        EXPECT_EQ(logic->AsLogicID()->GetParent(), nullptr);
        EXPECT_EQ(*logic->AsLogicID()->GetClassInfo()->GetClassID(), TLogicID::ClassID);
    }
    // One past the last index gives null and not an error, so a caller with an index from
    // elsewhere has to check the result.
    EXPECT_EQ(GetDefaultLogicReference(4), nullptr);
    ASSERT_NE(GetDefaultPotReference(), nullptr);
    EXPECT_EQ(GetDefaultPotReference()->GetValue(), 0u);
    EXPECT_EQ(GetDefaultPotReference()->AsPotID()->GetParent(), nullptr);
    ASSERT_NE(GetDefaultAudioReference(), nullptr);
    EXPECT_EQ(GetDefaultAudioReference()->GetOptions(), 2u);

    ILogicID* first = GetDefaultLogicReference(0);
    RegisterKRClasses(); // registered already: the same values stay
    // Compares the pointers and not the values: had the second call built new references, a
    // pointer fetched earlier would no longer be the current one.
    EXPECT_EQ(GetDefaultLogicReference(0), first);

    UnregisterKRClasses();
    // After the unregistration the getters return null. A pointer kept from before, such as first,
    // must not be used from here on.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(GetDefaultLogicReference(i), nullptr) << i;
    EXPECT_EQ(GetDefaultPotReference(), nullptr);
    EXPECT_EQ(GetDefaultAudioReference(), nullptr);
    RegisterKRClasses();
    // The references come back with the next registration, so they have to be fetched again after
    // it.
    EXPECT_NE(GetDefaultLogicReference(3), nullptr);
    EXPECT_NE(GetDefaultPotReference(), nullptr);
}

// Logic and pot references made by the factory from a class info read the
// parameters the definers fill in, and are stored as a plain 32-bit number.
TEST_F(ClassFactory, ReferenceValuesReadTheirClassParameters)
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    // Declared before the references that enter themselves in its registers, so it is destroyed
    // after them and they can still sign off.
    TKRProject project(nullptr, 2, nullptr);
    // The pot's third parameter is the address of this variable and not its value. It therefore
    // stands outside the block in which the pot lives.
    const quint32 kinds = 0x21;
    // The project's own members hold references already.
    const std::size_t logics = project.GetRegisteredValues(1)->size();
    const std::size_t pots = project.GetRegisteredValues(3)->size();
    {
        // The three parameters are, in this order, the register to enter, the label and the flags.
        // The info is allocated with new, handed to CreateObject and not deleted here.
        auto* info = new TQuorClassInfo(&TLogicID::ClassID,
                                        TQuorVarParam(TQuorPropertyData(static_cast<void*>(project.GetRegisteredValues(1))),
                                                      TQuorPropertyData(QStringLiteral("Trigger")),
                                                      TQuorPropertyData(7u)));
        std::unique_ptr<IQuorClass> object(broker->CreateObject(&TLogicID::ClassID, &project, info));
        auto* logic = dynamic_cast<TLogicID*>(object.get());
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(logic->GetLabel(), QStringLiteral("Trigger"));
        EXPECT_EQ(logic->GetFlags(), 7u);
        EXPECT_EQ(logic->GetProject(), &project);
        EXPECT_EQ(project.GetRegisteredValues(1)->size(), logics + 1);
        EXPECT_EQ(project.GetRegisteredValues(1)->count(logic), 1u);
        // A reference is a value and not a block: it offers IBlockValue but not IBlockObject, so
        // code that looks for child blocks by a cast does not find it.
        EXPECT_NE(dynamic_cast<IBlockValue*>(object.get()), nullptr);
        EXPECT_EQ(dynamic_cast<IBlockObject*>(object.get()), nullptr);
        // A clone keeps class info and value.
        logic->SetValue(0x05000020);
        std::unique_ptr<IQuorClass> clone(logic->Clone());
        EXPECT_EQ(dynamic_cast<TLogicID*>(clone.get())->GetValue(), 0x05000020u);
        EXPECT_EQ(*clone->GetClassInfo()->GetClassID(), TLogicID::ClassID);
    }
    // With the end of the block the reference and its clone are gone, and the register is back at
    // its starting size. A reference that failed to sign off would leave a dangling pointer in it.
    EXPECT_EQ(project.GetRegisteredValues(1)->size(), logics);
    {
        auto* info = new TQuorClassInfo(&TPotID::ClassID,
                                        TQuorVarParam(TQuorPropertyData(static_cast<void*>(project.GetRegisteredValues(3))),
                                                      TQuorPropertyData(QStringLiteral("Pot")),
                                                      TQuorPropertyData(const_cast<quint32*>(&kinds))));
        std::unique_ptr<IQuorClass> object(broker->CreateObject(&TPotID::ClassID, &project, info));
        auto* pot = dynamic_cast<TPotID*>(object.get());
        ASSERT_NE(pot, nullptr);
        EXPECT_EQ(pot->GetLabel(), QStringLiteral("Pot"));
        EXPECT_EQ(pot->GetAcceptedKinds(), kinds);
        EXPECT_EQ(project.GetRegisteredValues(3)->size(), pots + 1);
    }
    // Without parameters: registered nowhere, no label, no flags.
    TQuorClassInfo* none = nullptr;
    std::unique_ptr<IQuorClass> bare(broker->CreateObject(&TLogicID::ClassID, nullptr, none));
    auto* logic = dynamic_cast<TLogicID*>(bare.get());
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->GetFlags(), 0u);
    EXPECT_TRUE(logic->GetLabel().isEmpty());
}

// A reference pointed at another source keeps its flank type; one pointed at
// the same source takes the new flank type; 0 clears all bits.
TEST(LogicReference, FlankTypeFollowsTheSource)
{
    // The rows can be read with the flank type in the bits 0x00C00000. In the first row 0x01C00012
    // brings a new source with 0x00C00000, but the old 0x00800000 is kept, which gives 0x01800012.
    // In the third row nothing is left besides the flank bits, so the value becomes 0.
    const struct
    {
        quint32 before, set, after;
        bool changed;
    } cases[] = {
        {0x03800005, 0x01C00012, 0x01800012, true}, // new source: old flank type "Raising"
        {0x03800005, 0x03C00005, 0x03C00005, true}, // same source: new flank type "Falling"
        {0x03800005, 0x00C00000, 0, true},          // no address, no device: cleared
        {0, 0x01C00012, 0x01C00012, true},          // an empty reference takes the value as it is
        {0x03800005, 0x03800005, 0x03800005, false},
    };
    for (const auto& c : cases) {
        // Built directly and not through the broker, which is why this test manages without the
        // fixture and its registration.
        TLogicID logic(c.before, 0);
        // The return value says whether the stored number has changed, not whether the argument
        // was taken over as it is: the first row returns true although the result differs from
        // what was passed.
        EXPECT_EQ(logic.SetValue(c.set), c.changed) << std::hex << c.set;
        EXPECT_EQ(logic.GetValue(), c.after) << std::hex << c.set;
    }
}

// A logic reference property is written as its plain 32-bit number (most
// significant byte first) and read back into the reference.
TEST_F(ClassFactory, LogicReferencePropertiesAreStoredAsNumbers)
{
    TKRProject project(nullptr, 2, nullptr);
    // The condition is the owner under test; its "Trigger" property holds the logic reference that
    // is written and read back. The project is declared first and so outlives it.
    TControlLinkCondition condition(&project);
    auto* trigger = dynamic_cast<TLogicID*>(condition.GetPropObject(QStringLiteral("Trigger")));
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->GetLabel(), QString()); // the descriptor names no relation
    // The reference was empty before, so it takes the number whole, flank bits included.
    trigger->SetValue(0x05C00020);
    TQuorMemoryStream stream(4096);
    {
        // The filter lives in a block of its own and is finished with the stream before the bytes
        // are taken from it.
        TBinaryFilter32 filter(&stream, bffNoStreamHeader | bffValuesOnly, &ProjectFileVersion());
        ASSERT_LT(filter.Write(u"BO", &condition), iosError);
    }
    const QByteArray bytes = stream.ToByteArray();
    // The sequence 05 c0 00 20 proves the byte order; a number stored least significant byte first
    // would read 20 00 c0 05. Exactly one hit also rules out that the value is written a second
    // time.
    EXPECT_EQ(bytes.count(QByteArray::fromHex("05c00020")), 1) << bytes.toHex().toStdString();
    // Writing has left the position at the end, so the stream is rewound before it is read.
    stream.seek(0);
    TControlLinkCondition copy(&project);
    {
        // Must use the same flags and the same version as the writing filter: no header was
        // written, so the stream itself does not tell the reader how it was made.
        TBinaryFilter32 filter(&stream, bffNoStreamHeader | bffValuesOnly, &ProjectFileVersion());
        ASSERT_LT(filter.Read(u"BO", &copy), iosError);
    }
    auto* read = dynamic_cast<TLogicID*>(copy.GetPropObject(QStringLiteral("Trigger")));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetValue(), 0x05C00020u);
}
