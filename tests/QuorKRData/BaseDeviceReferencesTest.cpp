// What a device answers about its part in the project, over a project made on the seed database
// with two network devices: talkback, global resources and logics, references that cross from one
// device to the other (the clipboard's never count), the logic sources it hides, the TFT key
// logics it allows and the logic IDs of its GPIs.
#include "WizardSeedFixture.h"
#include "FakeProjectObjects.h"
#include "TFTControlDouble.h"
#include "TFTViewDouble.h"

#include "Audio.h"
#include "AudioID.h"
#include "Clipboard.h"
#include "ExtraData.h"
#include "FaderCh.h"
#include "GlobalData.h"
#include "GlobalLabel.h"
#include "GlobalLogic.h"
#include "GlobalResource.h"
#include "IDSchemes.h"
#include "IOUnit.h"
#include "InputLogic.h"
#include "KRProjectManager.h"
#include "LogicID.h"
#include "LogicSourcePattern.h"
#include "NetDevice.h"
#include "PotID.h"
#include "TalkbackMatrix.h"
#include "TalkbackMember.h"
#include "LogicProviderID.h"
#include "TalkbackSystem.h"
#include "WizardData.h"

#include "BVIVector.h"

using namespace krtest;

namespace {

class DeviceReferences : public WizardSeedTest
{
protected:
    void SetUp() override
    {
        WizardSeedTest::SetUp();
        project = manager->GetActive();
        for (const char* name : {"Studio", "Remote"}) {
            auto* device = dynamic_cast<TNetDevice*>(manager->AddDevice(7, nullptr));
            ASSERT_NE(device, nullptr);
            device->GetLabelValue()->SetText(QString::fromLatin1(name));
            // Device numbers start at 64; the references carry them.
            device->SetID(TBaseDevice::FirstDeviceNumber + quint32(devices.size()), sidNormal);
            devices.push_back(device);
        }
        studio = devices[0];
        remote = devices[1];
        // A fader channel in each device: its sources are the references' targets and its
        // object holds the references under test.
        for (TNetDevice* device : devices) {
            TFaderCh* channel = device->GetAudioSystem()->InsertFaderCh(0);
            ASSERT_NE(channel, nullptr);
            channels.push_back(channel);
        }
    }
    void TearDown() override
    {
        channels.clear();
        devices.clear();
        WizardSeedTest::TearDown();
        // The set-up fixture turns the message dialogs off; later tests count what they show.
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(true);
    }
    TGlobalData* Global() { return dynamic_cast<TGlobalData*>(project->GetGlobalData()); }
    // The value of a logic ID of a source of the device: its channel's fader start.
    quint32 LogicSourceOf(TNetDevice* device)
    {
        return channels[device == studio ? 0 : 1]->GetLogicProvider(0, false)->GetLogicID().GetValue();
    }
    // Where a reference under test is held.
    IBlockObject* HolderIn(TNetDevice* device) { return channels[device == studio ? 0 : 1]; }
    IBlockObject* Clipboard()
    {
        return project->GetExtraData()->GetClipboard()->AsKRO()->AsBO();
    }

    TKRProject* project = nullptr;
    std::vector<TNetDevice*> devices;
    TNetDevice* studio = nullptr;
    TNetDevice* remote = nullptr;
    std::vector<TFaderCh*> channels;
};

// A key whose function is the keyword it was given.
class TKeywordKey : public TFakeKey
{
public:
    TKeywordKey(IBlockObject* parent, const QString& keyword) : TFakeKey(parent), keyword(keyword) {}
    bool IsFunction(const QString& name) override { return name == keyword; }
    QString keyword;
};

class TKeyControl : public TTFTControlDouble
{
public:
    explicit TKeyControl(IKey* key) : key(key) {}
    IKey* GetKey() override { return key; }
    IKRObject* AsKRO() override { return nullptr; }
    IKey* key;
};

// A TFT view of controls, each with the key of its keyword (none for an empty one).
class TKeyView : public TFakeObject, public TTFTViewDouble
{
public:
    TKeyView(IBlockObject* parent, const QStringList& keywords)
        : TFakeObject(parent, 1), elements(XMLObjectClassID(), this, 1, u"Control", 0)
    {
        for (const QString& keyword : keywords) {
            elements.InsertElem(BO_END_POS, new TFakeObject(&elements, elements.Size() + 1), false);
            keys.push_back(keyword.isEmpty() ? nullptr : std::make_unique<TKeywordKey>(this, keyword));
            controls.push_back(std::make_unique<TKeyControl>(keys.back().get()));
        }
    }
    IKRObject* AsKRO() override { return this; }
    TKRObjectVec* GetControls() override { return &elements; }
    ITFTControl* GetControl(quint32 index) override { return index < controls.size() ? controls[index].get() : nullptr; }

    TKRObjectVec elements;
    std::vector<std::unique_ptr<TKeywordKey>> keys;
    std::vector<std::unique_ptr<TKeyControl>> controls;
};

// A device of the project whose TFT views are the test's.
class TViewsDevice : public TBaseDevice
{
public:
    TViewsDevice(IBlockObject* parent, quint32 id) : TBaseDevice(parent) { SetID(id, 0); }
    quint32 GetTFTViewCount() override { return quint32(views.size()); }
    IBlockObject* GetTFTView(quint32 index) override { return index < views.size() ? views[index].get() : nullptr; }
    std::vector<std::unique_ptr<TKeyView>> views;
};

} // namespace

TEST_F(DeviceReferences, TalkbackAndResourceKeysOnATFTView)
{
    struct Case
    {
        QStringList first, second;
        bool talkback, resources;
    } const cases[] = {
        {{}, {}, false, false},
        {{"", "TStart"}, {"NoFct"}, false, false},
        {{"TStart"}, {"", "TB"}, true, false},
        {{"ResReq"}, {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.join(',').toStdString() + "|" + c.second.join(',').toStdString());
        auto device = std::make_unique<TViewsDevice>(project->GetNetDevices()->GetBlockObject(), 70);
        device->views.push_back(std::make_unique<TKeyView>(device.get(), c.first));
        device->views.push_back(std::make_unique<TKeyView>(device.get(), c.second));
        EXPECT_EQ(device->UsesTalkback(), c.talkback);
        EXPECT_EQ(device->UsesGlobalResources(), c.resources);
        device->views.clear();
    }
}

TEST_F(DeviceReferences, ADeviceNamedOnlyInTheTalkbackMatrixUsesTalkback)
{
    for (TNetDevice* device : devices) {
        EXPECT_FALSE(device->IsMatrixDevice());
        EXPECT_FALSE(device->UsesTalkback());
    }
    auto* system = dynamic_cast<TTalkbackSystem*>(Global()->GetTalkbackSystem());
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->SetPropUInt32(QStringLiteral("MatrixDeviceID"), remote->GetID()), 1);
    EXPECT_TRUE(remote->IsMatrixDevice());
    EXPECT_TRUE(remote->UsesTalkback());
    EXPECT_FALSE(studio->IsMatrixDevice());
    EXPECT_FALSE(studio->UsesTalkback());

    // A mixer of the other device that talks as a member.
    IVirtualMixer* mixer = studio->AddVirtualMixer();
    ASSERT_NE(mixer, nullptr);
    EXPECT_FALSE(studio->UsesTalkback());
    ASSERT_NE(system->GetTalkbackMatrix()->AddMember(), nullptr);
    ASSERT_EQ(mixer->AsKRO()->AsPropertyManager()->SetPropUInt32(QStringLiteral("TalkbackMemberID"), 1), 1);
    EXPECT_TRUE(studio->UsesTalkback());
    EXPECT_FALSE(studio->IsMatrixDevice());
}

TEST_F(DeviceReferences, ADeviceHoldingATalkbackSourceOrDestinationUsesTalkback)
{
    auto* system = dynamic_cast<TTalkbackSystem*>(Global()->GetTalkbackSystem());
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->SetPropUInt32(QStringLiteral("MatrixDeviceID"), remote->GetID()), 1);
    TTalkbackMember* member = system->GetTalkbackMatrix()->AddMember();
    ASSERT_NE(member, nullptr);
    for (TLogicProviderID* provider : {member->GetSourceProvider(), member->GetDestProvider()}) {
        ASSERT_NE(provider, nullptr);
        TLogicID reference(HolderIn(studio), project->GetRegisteredValues(1));
        EXPECT_FALSE(studio->UsesTalkback());
        reference.SetValue(provider->GetLogicID().GetValue());
        ASSERT_TRUE(reference.GetSourceKind() == 20 || reference.GetSourceKind() == 21);
        EXPECT_TRUE(studio->UsesTalkback());
    }
    EXPECT_FALSE(studio->UsesTalkback()) << "the references are gone";
}

// One reference at a time, held by a device (or the clipboard) and naming a source of a device:
// what each device answers for each direction.
TEST_F(DeviceReferences, CrossDeviceReferencesByKindHolderAndDirection)
{
    enum Kind { Logic, Audio };
    enum Place { InStudio, InRemote, InClipboard };
    struct Case
    {
        const char* what;
        Kind kind;
        Place holder;
        bool toStudio; // the referenced device, else the remote
        // studio direction 0, studio direction 1, remote direction 0, remote direction 1
        bool expected[4];
    } const cases[] = {
        {"logic from the remote to the studio", Logic, InRemote, true, {false, true, true, false}},
        {"logic from the studio to the remote", Logic, InStudio, false, {true, false, false, true}},
        {"logic within the studio", Logic, InStudio, true, {false, false, false, false}},
        {"logic in the clipboard", Logic, InClipboard, true, {false, false, false, false}},
        {"audio from the remote to the studio", Audio, InRemote, true, {true, true, true, true}},
        {"audio from the studio to the remote", Audio, InStudio, false, {true, true, true, true}},
        {"audio within the remote", Audio, InRemote, false, {false, false, false, false}},
        {"audio in the clipboard", Audio, InClipboard, true, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IBlockObject* holder = c.holder == InClipboard ? Clipboard() : HolderIn(c.holder == InStudio ? studio : remote);
        TNetDevice* target = c.toStudio ? studio : remote;
        std::unique_ptr<TLogicID> logic;
        std::unique_ptr<TAudioID> audio;
        if (c.kind == Logic) {
            logic = std::make_unique<TLogicID>(holder, project->GetRegisteredValues(1));
            logic->SetValue(LogicSourceOf(target));
            ASSERT_EQ(logic->GetDevice(), target);
        } else {
            audio = std::make_unique<TAudioID>(holder, project->GetRegisteredValues(2));
            audio->SetValue((target->GetID() << TAudioID::DeviceShift) | 0x21);
            ASSERT_EQ(audio->GetDevice(), target);
        }
        const bool answers[4] = {studio->HasCrossDeviceReferences(0), studio->HasCrossDeviceReferences(1),
                                 remote->HasCrossDeviceReferences(0), remote->HasCrossDeviceReferences(1)};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(answers[i], c.expected[i]) << "answer " << i;
    }
}

TEST_F(DeviceReferences, PotReferencesCountFromOtherHoldersAndAsGlobalPots)
{
    // A pot reference of the remote to the studio's channel pot.
    TPotID pot(HolderIn(remote), project->GetRegisteredValues(3), QString());
    pot.SetValue(channels[0]->GetChannelPotProvider()->GetPotID().GetValue());
    ASSERT_EQ(pot.GetDevice(), studio);
    EXPECT_TRUE(studio->HasCrossDeviceReferences(1));
    EXPECT_FALSE(remote->HasCrossDeviceReferences(1));
    EXPECT_FALSE(studio->HasCrossDeviceReferences(0));
    pot.SetValue(0);
    EXPECT_FALSE(studio->HasCrossDeviceReferences(1));
    // Held by the clipboard, which belongs to no device, the same reference does not count.
    TPotID kept(Clipboard(), project->GetRegisteredValues(3), QString());
    kept.SetValue(channels[0]->GetChannelPotProvider()->GetPotID().GetValue());
    ASSERT_EQ(kept.GetDevice(), studio);
    ASSERT_EQ(kept.GetOwnerDevice(), nullptr);
    EXPECT_FALSE(studio->HasCrossDeviceReferences(1));
}

TEST_F(DeviceReferences, GlobalLogicsSentAndUsed)
{
    for (TNetDevice* device : devices)
        for (bool sending : {true, false})
            EXPECT_EQ(device->GetHighestGlobalLogicNumber(sending), 0u);
    // The studio drives global logics 3 and 7, the remote 5.
    const std::pair<quint32, TNetDevice*> driven[] = {{3, studio}, {7, studio}, {5, remote}};
    for (const auto& [number, device] : driven) {
        auto* logic = dynamic_cast<TGlobalLogic*>(Global()->AddGlobalLogic(number));
        ASSERT_NE(logic, nullptr);
        logic->SetSource(LogicSourceOf(device));
    }
    EXPECT_EQ(studio->GetHighestGlobalLogicNumber(true), 7u);
    EXPECT_EQ(remote->GetHighestGlobalLogicNumber(true), 5u);

    // The remote uses global logics 3 and 5; the highest address of those it holds answers.
    std::vector<std::unique_ptr<TLogicID>> uses;
    quint32 highest = 0;
    for (quint32 number : {3u, 5u}) {
        auto* logic = dynamic_cast<TGlobalLogic*>(Global()->GetGlobalLogics()->GetByID(number));
        ASSERT_NE(logic, nullptr);
        uses.push_back(std::make_unique<TLogicID>(HolderIn(remote), project->GetRegisteredValues(1)));
        uses.back()->SetValue(logic->GetLogicProviderID()->GetLogicID().GetValue());
        ASSERT_EQ(uses.back()->GetSourceKind(), 24u);
        highest = std::max<quint32>(highest, uses.back()->GetAddress());
    }
    EXPECT_NE(highest, 0u);
    EXPECT_EQ(remote->GetHighestGlobalLogicNumber(false), highest);
    EXPECT_EQ(studio->GetHighestGlobalLogicNumber(false), 0u);
}

TEST_F(DeviceReferences, GlobalResourcesAndLabelsOfTheDevice)
{
    EXPECT_FALSE(studio->UsesGlobalResources());
    auto* resource = dynamic_cast<TGlobalResource*>(Global()->GetGlobalResources()->InsertNew(BO_END_POS));
    ASSERT_NE(resource, nullptr);
    resource->SetPropUInt32(QStringLiteral("Master"), studio->GetID());
    EXPECT_TRUE(studio->UsesGlobalResources());
    EXPECT_FALSE(remote->UsesGlobalResources());

    for (quint32 number : {1u, 2u, 3u}) {
        IKRObject* label = Global()->AddGlobalLabel(number);
        ASSERT_NE(label, nullptr);
        label->AsPropertyManager()->SetPropUInt32(QStringLiteral("MasterDevice"),
                                                  number == 2 ? remote->GetID() : studio->GetID());
    }
    EXPECT_EQ(studio->CountGlobalLabelsOfDevice(), 2u);
    EXPECT_EQ(remote->CountGlobalLabelsOfDevice(), 1u);
}

TEST_F(DeviceReferences, TheAllowedTFTKeyLogicsRestrictOnlyWhenListed)
{
    // No list: every control of every view.
    for (const auto& [view, control] : {std::pair{0u, 0u}, {3u, 17u}, {255u, 1u}})
        EXPECT_TRUE(studio->IsTFTKeyLogicAllowed(view, control));
    // A device of a guided type takes the seed's list, which allows control 0 of view 0 alone.
    studio->SetWizType(1);
    studio->RebuildWizardLists();
    ASSERT_EQ(studio->GetAllowedTFTKeyLogics().Size(), 1);
    EXPECT_TRUE(studio->IsTFTKeyLogicAllowed(0, 0));
    EXPECT_FALSE(studio->IsTFTKeyLogicAllowed(0, 1));
    EXPECT_FALSE(studio->IsTFTKeyLogicAllowed(1, 0));
}

TEST_F(DeviceReferences, HiddenLogicIDsAndTheGuidedSetUpsHiddenSources)
{
    TWizardDeviceUnits units = MakeWizardDevice(3);
    auto* device = dynamic_cast<TNetDevice*>(units.device);
    ASSERT_NE(device, nullptr);
    // The seed hides 0 for guided devices, and mode 3 of the set-up two sources of its own.
    device->RebuildWizardLists();
    device->RefreshWizardData();
    ASSERT_NE(device->GetWizardDataObject(), nullptr);
    device->GetWizardDataObject()->UpdateHiddenSets();
    struct Case
    {
        quint32 logicID;
        bool visible;
    } const cases[] = {{0, false}, {0x40000010, false}, {0x40000011, false}, {0x40000012, true},
                       {0x41000010, true}, {0x10, true}};
    // The seed names the sources of the first device of a project, 64, as the guided set-up's base
    // configuration numbers its device.
    ASSERT_TRUE(studio->SetID(70, sidNormal));
    ASSERT_TRUE(device->SetID(TBaseDevice::FirstDeviceNumber, sidNormal));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logicID);
        EXPECT_EQ(device->IsLogicIDVisible(c.logicID), c.visible);
    }
    // The source picker marks a hidden source as not usable: the guided device's system function
    // at address 0x10 is the one mode 3 hides, the one at 0x12 is not.
    for (const Case& c : {Case{0x40000010, false}, Case{0x40000012, true}}) {
        SCOPED_TRACE(c.logicID);
        TLogicID source(project, c.logicID);
        ASSERT_EQ(source.GetDevice(), device);
        ASSERT_EQ(source.GetSourceKind(), 9u);
        TLogicSourcePattern pattern;
        MakeSourcePattern(pattern, source);
        EXPECT_EQ((pattern.Flags & TLogicSourcePattern::NotUsable) == 0, c.visible);
        EXPECT_EQ(!pattern.Key.contains(QLatin1Char('!')), c.visible);
    }
    // Outside the guided mode only the device's own list hides.
    device->SetWizMode(0);
    EXPECT_TRUE(device->IsLogicIDVisible(0x40000010));
    EXPECT_FALSE(device->IsLogicIDVisible(0));
    // A device of no guided type hides nothing.
    EXPECT_TRUE(studio->IsLogicIDVisible(0));
}

TEST_F(DeviceReferences, TheInputLogicIDsAreTheGPIsOfEveryUnitCollectedAnew)
{
    const quint32 mode = 0;
    const quint32 type = TypeOf("PT_SEED_XCHG_OLD");
    std::vector<quint32> expected;
    for (quint32 number : {30u, 31u}) {
        auto* unit = dynamic_cast<TIOUnit*>(studio->InsertIOUnit(type, number, &mode));
        ASSERT_NE(unit, nullptr);
        for (quint32 i = 0; i < unit->GetGPIs()->Size(); ++i)
            expected.push_back(dynamic_cast<TInputLogic*>(unit->GetGPIs()->GetByIndex(i))
                                   ->GetLogicProviderID()
                                   ->GetLogicID()
                                   .GetValue());
    }
    ASSERT_GE(expected.size(), 2u);
    std::vector<quint32> before;
    for (quint32 i = 0; i < 3; ++i)
        before.push_back(studio->GetInputLogicID(i));
    EXPECT_EQ(before, (std::vector<quint32>{0, 0, 0})) << "nothing before the collection";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // A GPI-less unit of the device adds nothing; a second round does not add up.
        ASSERT_EQ(studio->CollectInputLogicIDs(), expected.size());
        std::vector<quint32> collected;
        for (quint32 i = 0; i < expected.size(); ++i)
            collected.push_back(studio->GetInputLogicID(i));
        EXPECT_EQ(collected, expected);
        EXPECT_EQ(studio->GetInputLogicID(quint32(expected.size())), 0u);
    }
    EXPECT_EQ(remote->CollectInputLogicIDs(), 0u);
}
