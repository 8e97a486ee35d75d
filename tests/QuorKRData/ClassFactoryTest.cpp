// The class factory of the project data classes: the registered names in
// their order, creation by class ID, registering twice and again after an
// unregistration, and the shared type descriptors of texts and passwords.
#include "KRClasses.h"

#include "DevicesStandin.h"
#include "KRProject.h"
#include "LocationName.h"

#include "BVarString2.h"
#include "BlockObject.h"
#include "CharFilter.h"
#include "Password.h"
#include "QuorClassBroker.h"
#include "QuorData.h"
#include "ttyp.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Krd_ns;
using namespace Bo_ns;

namespace {

// The factory's registration order; the table registers a subsequence of it
// (the classes of subsystems not built yet join it later).
const char* const FullOrder[] = {
    "Krd_ns::TKRProject", "Krd_ns::TAudioID", "Krd_ns::TLogicID", "Krd_ns::TPotID", "Krd_ns::TLogicProviderID",
    "Krd_ns::TPotProviderID", "Krd_ns::TLogic", "Krd_ns::TAudio", "Krd_ns::TTFTScheme", "Krd_ns::TDSPFrame",
    "Krd_ns::TKRDataHWInfo", "Krd_ns::TTalkbackSystem", "Krd_ns::TKRIDProvider", "Krd_ns::TIOUnit",
    "Krd_ns::TInputPool", "Krd_ns::TClockLogic", "Krd_ns::TMuteLogic", "Krd_ns::TLogicFct", "Krd_ns::TLevelDetect",
    "Krd_ns::TLogicDelay", "Krd_ns::TScript", "Krd_ns::TScriptLUA", "Krd_ns::TLUAScriptTrigger",
    "Krd_ns::TSelectorLogic", "Krd_ns::TSelSource", "Krd_ns::TSelSourceList", "Krd_ns::TOFCondition",
    "Krd_ns::TOutputFct", "Krd_ns::TSwitchInsert", "Krd_ns::TFixedProc", "Krd_ns::TFixedProcFct",
    "Krd_ns::TSelector", "Krd_ns::TTFTView", "Krd_ns::TTFTControl", "Krd_ns::TKey", "Krd_ns::TFaderCh",
    "Krd_ns::TTalkbackMember", "Krd_ns::TPot", "Krd_ns::TSoftPot", "Krd_ns::TExtPotInfo", "Krd_ns::TBaseDevice",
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

class ClassFactory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitQuorData();
        RegisterKRClasses();
    }
    void TearDown() override
    {
        UnregisterKRClasses();
        DeinitQuorData();
    }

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
    ASSERT_FALSE(entries.empty());
    size_t next = 0;
    for (const TKRClassEntry& entry : entries) {
        SCOPED_TRACE(entry.Name);
        ASSERT_TRUE(broker->IsRegistered(entry.ClassID()));
        EXPECT_STREQ(broker->GetClassName(entry.ClassID()), entry.Name);
        while (next < std::size(FullOrder) && QLatin1String(FullOrder[next]) != QLatin1String(entry.Name))
            ++next;
        ASSERT_LT(next, std::size(FullOrder)) << "not in the factory's order";
        ++next;
    }
}

TEST_F(ClassFactory, CreatedObjectsCarryTheClassIDTheyWereCreatedUnder)
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    TKRProject parent(nullptr, 2, nullptr);
    struct Case
    {
        const TQuorClassID* id;
        const char* name;
    } const cases[] = {
        {TNetDevice::ClassID(), "net device, not its base device's ID"},
        {TCloneDevice::ClassID(), "clone device"},
        {TBaseDevice::ClassID(), "base device"},
        {&TLocationName::ClassID, "location name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQuorClassInfo* info = nullptr;
        std::unique_ptr<IQuorClass> object(broker->CreateObject(c.id, &parent, info));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(*object->GetClassInfo()->GetClassID(), *c.id);
        auto* block = dynamic_cast<IBlockObject*>(object.get());
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetParent(), static_cast<IBlockObject*>(&parent));
    }
    // The project root is made with the root ID 2.
    TQuorClassInfo* info = nullptr;
    std::unique_ptr<IQuorClass> project(broker->CreateObject(&TKRProject::ClassID, nullptr, info));
    EXPECT_EQ(dynamic_cast<IBlockObject*>(project.get())->GetID(), 2u);
}

TEST_F(ClassFactory, RegistersOnceAndAgainAfterUnregistering)
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    EXPECT_TRUE(FailureOf([] { RegisterKRClasses(); }).isEmpty()); // a second call does nothing

    TKRObject::GetTaggableClasses().insert(TKRProject::ClassID);
    UnregisterKRClasses();
    EXPECT_TRUE(TKRObject::GetTaggableClasses().empty()); // the taggable set goes with the classes
    UnregisterKRClasses(); // nothing registered: nothing happens
    for (const TKRClassEntry& entry : GetKRClassEntries())
        EXPECT_FALSE(broker->IsRegistered(entry.ClassID())) << entry.Name;
    const QString failure = FailureOf([&] {
        TQuorClassInfo* info = nullptr;
        delete broker->CreateObject(&TKRProject::ClassID, nullptr, info);
    });
    EXPECT_TRUE(failure.contains(QStringLiteral("was never registered!"))) << failure.toStdString();

    RegisterKRClasses();
    for (const TKRClassEntry& entry : GetKRClassEntries())
        EXPECT_TRUE(broker->IsRegistered(entry.ClassID())) << entry.Name;
}

TEST_F(ClassFactory, AClassIDTakenAlreadyEndsTheRegistration)
{
    UnregisterKRClasses();
    TQuorClassBroker* broker = GetQuorClassBroker();
    broker->RegisterClass(&TKRProject::ClassID, [](IBlockObject*, TQuorClassInfo*&) -> IQuorClass* { return nullptr; },
                          "krtest::Squatter");
    const QString failure = FailureOf([] { RegisterKRClasses(); });
    EXPECT_TRUE(failure.contains(QStringLiteral("'Krd_ns::TKRProject' (or class with same GUID) is already registered!")))
        << failure.toStdString();
    broker->UnregisterClass(&TKRProject::ClassID);
}

TEST_F(ClassFactory, SharedTextTypesCarryTheStringParameters)
{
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
        ASSERT_TRUE(c.type.IsObjectType());
        ASSERT_NE(c.type.ClassInfo, nullptr);
        EXPECT_EQ(*c.type.ClassInfo->GetClassID(), TBVarString2::ClassID);
        const TQuorVarParam& p = c.type.ClassInfo->GetParams();
        ASSERT_EQ(p.Count(), 4);
        EXPECT_EQ(p[0].AsText(), QString::fromLatin1(c.text));
        EXPECT_EQ(quint32(p[1]), c.maxLength);
        EXPECT_EQ(quint32(p[2]), c.options);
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
    EXPECT_EQ(text->GetTextRef(), QStringLiteral("Device"));
}
