// The wizard project upgrade: which steps run for a stored version, what the steps take from the
// base configuration (a small project the test writes and hands to the project manager), the
// "RECORD" source's right channel, the global labels, and the removal of the TFT mount kit.
#include "WizardHelperFixture.h"
#include "WizardSeedFixture.h"

#include "Audio.h"
#include "AudioID.h"
#include "GlobalData.h"
#include "KRObjectVec.h"
#include "KRProjectManager.h"
#include "OutputFct.h"
#include "SelSource.h"
#include "SelSourceList.h"

#include "BOBaseVector.h"
#include "QuorPropertyManager.h"
#include "TQuorInfoFormatter.h"

namespace krtest {
namespace {

constexpr quint32 BaseFunctionID = 12;

// A manager whose guided set-up base configuration the test gives.
class TBaseConfigManager : public TKRProjectManager
{
public:
    QByteArray GetWizardBaseConfig() const override { return baseConfig; }
    QByteArray baseConfig;
};

class WizardUpgrade : public WizardHelperTest
{
public:
    void SetUp() override
    {
        WizardHelperTest::SetUp();
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(false);
        manager = std::make_unique<TBaseConfigManager>();
        manager->baseConfig = BaseConfig();
        // The device lives in a project of the manager, so that the steps find the base image.
        project = std::make_unique<TKRProject>(nullptr, 0, manager.get());
        device = AddDevice<TNetDevice>(9);
        db->terms[QStringLiteral("WizMode_PTCoreTypeWizModes")] = {{2962, QStringLiteral("2"), 2},
                                                                   {2935, QStringLiteral("5"), 5}};
        db->SetLabel(3, QStringLiteral("DSPCtrl"), "_ID", 1);
        device->SetPropUInt8(QStringLiteral("WizMode"), 3);
        MakeHelper();
    }
    void TearDown() override
    {
        helper.reset();
        data.reset();
        project.reset();
        manager.reset();
        WizardHelperTest::TearDown();
    }

    // A base project with its device 64: unit 7 with two setting words and output function 12
    // with two conditions that name audio sources.
    static QByteArray BaseConfig()
    {
        TKRProject base(nullptr, 2, nullptr);
        IBOBaseVector* devices = base.GetNetDevices();
        Bo_ns::IBlockObject* element = devices->NewElement();
        element->SetID(TKRProjectManager::WizardBaseConfigID, sidNormal);
        devices->InsertElem(BO_END_POS, element, true);
        auto* baseDevice = dynamic_cast<TNetDevice*>(element);
        // A unit needs a type the database knows to be read back.
        TIOUnit* unit = baseDevice->AddUnit(7);
        const quint32 mode = 0;
        unit->SetPartType(quint32(Hwinfo_ns::GetHWInfoDB()->GetConstByName(QStringLiteral("PARTTYPE.PT_SEED_IO_BOX")).Value),
                          &mode, nullptr, nullptr);
        unit->GetPropertyDataList()->Resize(2);
        (*unit->GetPropertyDataList())[0] = 5;
        (*unit->GetPropertyDataList())[1] = 6;
        auto* audio = dynamic_cast<TAudio*>(baseDevice->GetAudio());
        auto* function = dynamic_cast<TOutputFct*>(audio->GetVector(TAudio::OutputFcts)->InsertNew(BO_END_POS));
        function->SetID(BaseFunctionID, sidNormal);
        function->GetLabelValue()->SetText(QStringLiteral("Base OF"));
        auto* conditions = dynamic_cast<TKRObjectVec*>(function->GetConditions());
        for (quint32 id : {3u, 4u}) {
            IKRObject* condition = conditions->InsertNewKRObject(BO_END_POS);
            condition->AsBO()->SetID(id, sidNormal);
            if (auto* source = dynamic_cast<TAudioID*>(condition->AsPropertyManager()->GetPropObject(
                    QStringLiteral("Source1"))))
                source->SetValue(0x40000102);
        }
        QByteArray bytes;
        TKRProjectFile::Write(base, TKRProjectFile::KindDVB, bytes);
        return bytes;
    }

    // Core unit 1 of the type with the slot module at its slot port: mode 3 for 2962, 7 otherwise.
    void MakeCore(quint32 type)
    {
        Cable(Unit(1, type), type == 2962 ? 17 : 25, Unit(2, 58744), 1);
    }
    // Selector source list 1 with a source of the label whose left channel is the address.
    TSelSource* AddSource(const QString& label, quint32 address)
    {
        TKRObjectVec* lists = dynamic_cast<TAudio*>(device->GetAudio())->GetVector(TAudio::SelSourceLists);
        auto* list = dynamic_cast<TSelSourceList*>(lists->GetKRObjectByID(1));
        if (!list) {
            list = dynamic_cast<TSelSourceList*>(lists->InsertNew(BO_END_POS));
            if (list)
                list->SetID(1, sidNormal);
        }
        if (!list)
            return nullptr;
        auto* source = dynamic_cast<TSelSource*>(list->GetSources()->InsertNew(BO_END_POS));
        source->GetLabelValue()->SetText(label);
        source->GetSourceLeft().SetValue(address);
        return source;
    }
    quint32 StoredVersion() { return device->GetPropUInt32(QStringLiteral("WizardsConfigVersion")); }
    TKRObjectVec* GlobalLabels() { return project->GetGlobalData()->GetGlobalLabels(); }
    TKRObjectVec* OutputFunctions()
    {
        return dynamic_cast<TAudio*>(device->GetAudio())->GetVector(TAudio::OutputFcts);
    }

    std::unique_ptr<TBaseConfigManager> manager;
};

TEST_F(WizardUpgrade, TheStepsThatRunFollowTheStoredVersion)
{
    struct Case
    {
        const char* name;
        int version;
        bool withRecord;
        int result;
        quint32 stored;
        bool labels;
    } cases[] = {
        {"16 runs every step", 16, true, 1, 23, true},
        {"20 without RECORD stops at step 21", 20, false, 0, 20, true},
        {"21 needs no RECORD", 21, false, 1, 23, true},
        {"23 is current", 23, false, 1, 23, true},
        {"24 is current", 24, false, 1, 24, true},
        {"25 is refused", 25, true, 0, 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wizard data holds references registered in its project: it goes first.
        helper.reset();
        data.reset();
        project = std::make_unique<TKRProject>(nullptr, 0, manager.get());
        device = AddDevice<TNetDevice>(9);
        device->SetPropUInt8(QStringLiteral("WizMode"), 3);
        device->SetPropUInt32(QStringLiteral("WizardsConfigVersion"), quint32(c.version));
        MakeCore(2962);
        if (c.withRecord)
            AddSource(QStringLiteral("RECORD"), 0x100);
        MakeHelper();
        traces.clear();
        EXPECT_EQ(helper->UpgradeWizardProject(c.version, 3) != 0, c.result != 0);
        EXPECT_EQ(StoredVersion(), c.stored);
        EXPECT_EQ(GlobalLabels()->Size(), c.labels ? 18u : 0u);
        EXPECT_EQ(Traced(QStringLiteral("Wizard: Update MZ preConfig!")), true);
        if (c.labels) {
            EXPECT_TRUE(Traced(c.result ? QStringLiteral("Wizard: Updating of Wizardproject done...!")
                                        : QStringLiteral("Wizard: Updating of Wizardproject failure!!!!!!")));
        }
        // Every step that opened the base image let it go again.
        EXPECT_TRUE(manager->GetSubProjects().empty());
    }
}

TEST_F(WizardUpgrade, ADeviceWhoseModeIsNotItsCoresIsLeftAlone)
{
    struct Case
    {
        const char* name;
        quint32 core;
        int deviceMode;
    } cases[] = {
        {"mode 3 with a core of mode 7", 2935, 3},
        {"mode 7 with a core of mode 3", 2962, 7},
        {"a core of a mode that is not current", 2962, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->DeleteIOUnit(1);
        device->DeleteIOUnit(2);
        if (c.core == 2962)
            MakeCore(2962);
        else
            Cable(Unit(1, c.core), 25, Unit(2, 58744), 1);
        if (c.deviceMode == 2) {
            device->DeleteIOUnit(2);
            Unit(2, 1);
        }
        traces.clear();
        EXPECT_EQ(helper->UpgradeWizardProject(16, c.deviceMode), 0);
        EXPECT_EQ(StoredVersion(), 0u);
        EXPECT_EQ(GlobalLabels()->Size(), 0u);
        EXPECT_FALSE(Traced(QStringLiteral("Wizard: Update MZ preConfig!")));
        // The core was looked up all the same.
        EXPECT_EQ(data->m_core, device->GetUnit(1));
    }
}

TEST_F(WizardUpgrade, TheGlobalLabelsAreNumberedNamedAndMasteredByTheDevice)
{
    MakeCore(2962);
    // A label already there under another number is taken over; a nineteenth goes.
    for (quint32 number : {40u, 41u})
        project->GetGlobalData()->AddGlobalLabel(number);
    GlobalLabels()->Resize(19);
    ASSERT_NE(helper->UpgradeWizardProject(23, 3), 0);
    const char* names[] = {"L1 Outbound Num", "L1 Inbound Num", "L1 Own Number", "L1 Line Name",  "L2 Outbound Num",
                           "L2 Inbound Num",  "L2 Own Number",  "L2 Line Name",  "Flex. Label 1", "Flex. Label 2",
                           "Flex. Label 3",   "Flex. Label 4",  "Flex. Label 5", "Flex. Label 6", "Flex. Label 7",
                           "Flex. Label 8",   "Flex. Label 9",  "Flex. Label 10"};
    ASSERT_EQ(GlobalLabels()->Size(), 18u);
    for (quint32 j = 0; j < 18; ++j) {
        SCOPED_TRACE(j);
        IKRObject* label = GlobalLabels()->GetKRObject(j);
        EXPECT_EQ(label->AsBO()->GetID(), j + 1);
        EXPECT_EQ(label->AsPropertyManager()->GetPropertyText(QStringLiteral("Name"), nullptr, QString()),
                  QLatin1String(names[j]));
        EXPECT_EQ(label->AsPropertyManager()->GetPropUInt32(QStringLiteral("MasterDevice")), 9u);
    }
}

TEST_F(WizardUpgrade, TheRecordSourceTakesTheNextChannelOnTheRight)
{
    MakeCore(2962);
    // Only the exact label counts.
    TSelSource* other = AddSource(QStringLiteral("Record"), 0x200);
    TSelSource* longer = AddSource(QStringLiteral("RECORD 2"), 0x300);
    TSelSource* record = AddSource(QStringLiteral("RECORD"), 0x40000110);
    ASSERT_TRUE(other && longer && record);
    ASSERT_NE(helper->UpgradeWizardProject(20, 3), 0);
    EXPECT_EQ(record->GetSourceRight().GetAddress(), record->GetSourceLeft().GetAddress() + 1);
    EXPECT_EQ(other->GetSourceRight().GetValue(), 0u);
    EXPECT_EQ(longer->GetSourceRight().GetValue(), 0u);
    EXPECT_EQ(StoredVersion(), 23u);
}

TEST_F(WizardUpgrade, TheFirstStepsTakeWhatTheBaseConfigurationHas)
{
    MakeCore(2962);
    TIOUnit* unit7 = device->AddUnit(7);
    AddSource(QStringLiteral("RECORD"), 0x100);
    device->SetPropUInt8(QStringLiteral("InputMeterTimeRelease"), 7);
    ASSERT_NE(helper->UpgradeWizardProject(16, 3), 0);
    EXPECT_EQ(device->GetPropUInt8(QStringLiteral("InputMeterTimeRelease")), 20);
    // The output function the device lacked, with the base's label and conditions, without their sources.
    auto* function = dynamic_cast<TOutputFct*>(OutputFunctions()->GetKRObjectByID(BaseFunctionID));
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->GetLabelValue()->GetText(), QStringLiteral("Base OF"));
    auto* conditions = dynamic_cast<TKRObjectVec*>(function->GetConditions());
    ASSERT_GE(conditions->Size(), 2u);
    for (quint32 i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        IKRObject* condition = conditions->GetKRObject(i);
        // Conditions are numbered by their place when read: the base's are 0 and 1.
        EXPECT_EQ(condition->AsBO()->GetID(), i);
        auto* source = dynamic_cast<TAudioID*>(condition->AsPropertyManager()->GetPropObject(QStringLiteral("Source1")));
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->GetValue(), 0u);
    }
    ASSERT_EQ(unit7->GetPropertyDataList()->Size(), 2u);
    EXPECT_EQ((*unit7->GetPropertyDataList())[1], 6u);
    EXPECT_TRUE(manager->GetSubProjects().empty());
}

TEST_F(WizardUpgrade, ABaseImageThatCannotBeOpenedFailsTheFirstStep)
{
    MakeCore(2962);
    manager->baseConfig = QByteArray("not a project");
    EXPECT_EQ(helper->UpgradeWizardProject(16, 3), 0);
    EXPECT_EQ(StoredVersion(), 0u);
    // The labels are laid out even so.
    EXPECT_EQ(GlobalLabels()->Size(), 18u);
    EXPECT_TRUE(manager->GetSubProjects().empty());

    // A base image without a device lets the steps succeed without changes.
    TKRProject empty(nullptr, 2, nullptr);
    TKRProjectFile::Write(empty, TKRProjectFile::KindDVB, manager->baseConfig);
    AddSource(QStringLiteral("RECORD"), 0x100);
    EXPECT_NE(helper->UpgradeWizardProject(16, 3), 0);
    EXPECT_EQ(StoredVersion(), 23u);
    EXPECT_EQ(OutputFunctions()->Size(), 0u);
    EXPECT_TRUE(manager->GetSubProjects().empty());
}

TEST_F(WizardUpgrade, TheMountKitGoesOnlyFromOldDeskDevices)
{
    struct Case
    {
        const char* name;
        int version;
        int deviceMode;
        bool runs;
    } cases[] = {
        {"mode 1 up to 14006", 14006, 1, true},
        {"mode 2", 100, 2, true},
        {"mode 3", 100, 3, false},
        {"version 14007", 14007, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (quint32 n : {1u, 2u, 30u, 31u, 32u})
            device->DeleteIOUnit(n);
        MakeCore(2962);
        TIOUnit* cabled = Unit(30, 4142);
        Cable(cabled, 1, Unit(31, 500), 1);
        Unit(32, 4142);
        traces.clear();
        EXPECT_TRUE(helper->DeleteTFTMountKit(c.version, c.deviceMode));
        EXPECT_EQ(Traced(QStringLiteral("Wizard: Delete TFTMountKit and reconnect to Desk.")), c.runs);
        // The kit without cables goes; a cabled one of the same type stays.
        EXPECT_EQ(device->GetUnit(32) == nullptr, c.runs);
        EXPECT_NE(device->GetUnit(30), nullptr);
        // The unit table was filled for the step only.
        EXPECT_EQ(data->m_core, nullptr);
    }
}

} // namespace
} // namespace krtest

// ---- the shipped base image ---------------------------------------------------------------------

namespace krtest {
namespace {

class WizardShippedBase : public WizardSeedTest
{
};

TEST_F(WizardShippedBase, AnOldSeedDeviceTakesTheBaseOutputFunctionsAndStopsWithoutRecord)
{
    TWizardDeviceUnits units = MakeWizardDevice(3);
    auto* device = dynamic_cast<TBaseDevice*>(units.device);
    ASSERT_NE(device, nullptr);
    device->SetPropUInt32(QStringLiteral("WizardsConfigVersion"), 16);
    device->SetPropUInt8(QStringLiteral("InputMeterTimeRelease"), 3);
    TWizardData wizard(static_cast<Bo_ns::IBlockObject*>(device));
    wizard.ResetUnitTable();
    TWizardsConfigHelper helper(&wizard, db.get(), device);
    // The device has no selector source "RECORD": steps 17 and 19 succeed, step 21 fails.
    EXPECT_EQ(helper.UpgradeWizardProject(16, 3), 0);
    EXPECT_EQ(device->GetPropUInt32(QStringLiteral("WizardsConfigVersion")), 20u);
    EXPECT_EQ(device->GetPropUInt8(QStringLiteral("InputMeterTimeRelease")), 20);
    TKRObjectVec* functions = dynamic_cast<TAudio*>(device->GetAudio())->GetVector(TAudio::OutputFcts);
    for (quint32 id : {4u, 5u, 8u, 9u}) {
        SCOPED_TRACE(id);
        auto* function = dynamic_cast<TOutputFct*>(functions->GetKRObjectByID(id));
        ASSERT_NE(function, nullptr);
        EXPECT_GE(dynamic_cast<TKRObjectVec*>(function->GetConditions())->Size(), 2u);
    }
    EXPECT_EQ(device->GetProject()->GetGlobalData()->GetGlobalLabels()->Size(), 18u);
    EXPECT_TRUE(manager->GetSubProjects().empty());
}

} // namespace
} // namespace krtest
