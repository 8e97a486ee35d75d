// The guided set-up's data object: its layout queries against wizard defines
// of a hand-made database, its state flags, and the guards of its property
// handlers (mode, busy copy) with the applier's operations as they answer.
#include "FakeHWDB.h"
#include "FakeProjectObjects.h"
#include "ProjectFixture.h"
#include "WizardSeedFixture.h"

#include "Audio.h"
#include "AudioID.h"
#include "ISumBus.h"
#include "SelSource.h"
#include "SelSourceList.h"
#include "SignalProvidingObject.h"
#include "LogicID.h"
#include "WizardData.h"
#include "GlobalIDProvider.h"
#include "IFaderCh.h"
#include "IKRProject.h"
#include "ITFTControl.h"
#include "ITFTScheme.h"
#include "ITFTView.h"
#include "TFTRect.h"
#include "IItemIDProvider.h"
#include "IItemIDProviding.h"
#include "IItemIDRefBase.h"
#include "IItemRegister.h"
#include "ILogic.h"
#include "LevelDetect.h"
#include "VirtualMixer.h"
#include "IEncoder.h"
#include "OutputFct.h"
#include "NetDevice.h"

#include "IKey.h"
#include "IKeyCarrier.h"
#include "IQuorProperty.h"
#include "QuorPropertyManager.h"

#include <gtest/gtest.h>

#include <map>

namespace krtest {
namespace {

// A unit that only answers what is connected at its ports.
class TPortsUnit final : public IIOUnit
{
public:
    // Part type 0 is the default, which the four boxes keep unless a test writes another type.
    explicit TPortsUnit(quint32 type = 0) : partType(type) {}
    IIOUnit* GetConnectedUnit(quint32 port) override
    {
        // The search uses find rather than operator[], so asking about a port adds no entry to the
        // map. A port without an entry answers null, which the box search reads as a free place.
        const auto it = ports.find(port);
        return it == ports.end() ? nullptr : it->second;
    }
    bool IsVirtual() override { return true; }
    quint32 GetHWPartID() override { return 0; }
    quint32 GetPartType() override { return partType; }
    quint32 GetPartMode() override { return 0; }
    QString GetUnitName() override { return QString(); }
    // A type change is always refused, so a unit's type can differ from its constructor argument
    // only when a test writes partType directly, as the box type test does with 3002.
    bool SetPartType(quint32, const quint32*, void*, void*) override { return false; }

    quint32 partType;
    // Plain pointers without ownership: a test enters its fixture's units here, and these live as
    // long as the fixture object, past TearDown.
    std::map<quint32, IIOUnit*> ports;
};

// Gives each test a new data object on a fake device with ID 5 and a fake database. Tests add the
// defines and key terms they need, then set the data object's public unit table by hand instead of
// building real hardware.
class WizardDataTest : public ProjectTest
{
protected:
    // The order matters: the project base comes first, then the database, then the device, and the
    // data object last, because it takes the device's bare pointer and looks things up from the
    // moment it is made.
    void SetUp() override
    {
        ProjectTest::SetUp();
        db = std::make_unique<TFakeHWDB>();
        device = std::make_unique<TFakeDevice>(nullptr, 5);
        data = std::make_unique<TWizardData>(device.get());
    }
    // Takes everything down in the reverse order of SetUp. The data object points at the device,
    // so it has to go before the device does, and the project base goes last.
    void TearDown() override
    {
        data.reset();
        device.reset();
        db.reset();
        ProjectTest::TearDown();
    }
    void Define(const QString& name, qint32 value)
    {
        // Assigning through operator[] replaces an earlier define of the same name, so a test may
        // call this twice for one name and the later value counts.
        db->rootDefines[name] = Hwinfo_ns::TResourceValue{value, Hwinfo_ns::TResourceValue::rvkDefine};
    }
    // Mode 7 with three box places at core ports 11 to 13.
    void BoxPlaces()
    {
        // The maximum and the port names have to agree: n = 2 gives
        // WIZARDTYPE.WizMode7_ModIO_2_Port with the value 12. There is no fourth place, and the
        // tests use box 4 as the number just out of range.
        Define(QStringLiteral("WIZARDTYPE.WizMode7_ModIO_MAXNUMBER"), 3);
        for (int n = 1; n <= 3; ++n)
            Define(QStringLiteral("WIZARDTYPE.WizMode7_ModIO_%1_Port").arg(n), 10 + n);
        data->SetPropUInt8(QStringLiteral("WizMode"), 7);
        data->m_core = &core;
    }

    std::unique_ptr<TFakeHWDB> db;
    std::unique_ptr<TFakeDevice> device;
    std::unique_ptr<TWizardData> data;
    TPortsUnit core{2935};
    // Index 0 is left unused, so that boxes[n] can stand for box number n in the tests.
    TPortsUnit boxes[4];
};

// The index in the table is the mode itself. The false entries matter as much as the true ones:
// modes 3 and 7 are set-up modes without being desk modes, and 0 is the state outside the wizard.
TEST_F(WizardDataTest, DeskModesAreOneTwoFourAndFive)
{
    const bool desk[] = {false, true, true, false, true, true, false, false, false};
    for (quint32 mode = 0; mode < std::size(desk); ++mode) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(data->IsDeskWizardMode(mode), desk[mode]);
    }
}

// Properties of the group are addressed by index here, so inserting, removing or moving one shifts
// the ones after it. A new property needs its name at the same position in this list.
TEST_F(WizardDataTest, TheFixedGroupHoldsTheFortyNinePropertiesInOrder)
{
    const char* const names[] = {
        "TX_IsAddedToSL1", "TX_IsAddedToSL2", "WizMode", "TX_TFTOnAirText", "TX_TFTOffAirText",
        "TX_TFTOnAirColor", "TX_TFTOffAirColor", "TFT_DefaultMainView", "TFT_DefaultStateControl",
        "TFT_DefaultPPMControl", "DeviceName", "FaderType", "ConsoleType", "TFTModuleType", "DSPControllerType",
        "SetDSPType_UseDefaultMode", "UseMADIModule", "UseGIGAModule", "UseDanteModule", "UseUSB16ChModule",
        "UseAES67Module", "UsePCTTFViewSW", "EnableEmber", "PCTftViewON_AutoMoveIOMode", "MultiIOModule_1_Type",
        "MultiIOModule_2_Type", "MultiIOModule_3_Type", "MultiIOModule_4_Type", "TFTPort_MultiIOMod_Type",
        "MultiIOModule_1_available", "MultiIOModule_2_available", "MultiIOModule_3_available",
        "MultiIOModule_4_available", "MultiIOModule_1_Label", "MultiIOModule_2_Label", "MultiIOModule_3_Label",
        "MultiIOModule_4_Label", "Sync44kHz", "PGMMode", "PPM_ScaleColor", "PPM_Scale", "PPM_ZeroOffset",
        "PPM_TopRange", "SendLogicControl", "CUESPLIT_POT_VALUE", "TalkSource1", "TalkSource2", "TalkAttenuation",
        "PLEMORA_CUMODE"};
    // This has to stop the test on a mismatch, since the loop below asks for a property at every
    // index of the list.
    ASSERT_EQ(data->CountProperties(FIXED_PROP_GROUP), int(std::size(names)));
    for (unsigned i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        IQuorProperty* property = data->GetGroupProperty(i, FIXED_PROP_GROUP);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->GetName(), QString::fromLatin1(names[i]));
    }
}

TEST_F(WizardDataTest, ANewObjectStartsOutsideWizardModeWithPGMModeTwo)
{
    EXPECT_EQ(data->GetWizardMode(), 0);
    EXPECT_EQ(data->GetPropUInt8(QStringLiteral("WizMode")), 0);
    EXPECT_EQ(data->GetPropUInt8(QStringLiteral("PGMMode")), 2);
    EXPECT_EQ(data->GetPropUInt32(QStringLiteral("PCTftViewON_AutoMoveIOMode")), 1u);
    EXPECT_FALSE(data->IsBusy());
    // After the reset the device's own "WizType" shows through.
    EXPECT_FALSE(data->HasProperty(QStringLiteral("WizType"), false));
    // The object has no WizType property of its own, so the two checks below go through it in both
    // directions: 2 written at the device is read here, and 1 written here arrives at the device.
    data->ResetUnitTable();
    device->SetPropUInt8(QStringLiteral("WizType"), 2);
    EXPECT_EQ(data->GetPropUInt8(QStringLiteral("WizType")), 2);
    data->SetPropUInt8(QStringLiteral("WizType"), 1);
    EXPECT_EQ(device->GetPropUInt8(QStringLiteral("WizType")), 1);
}

TEST_F(WizardDataTest, FirstFreeBoxNumberIsTheLowestFreeDefinedPort)
{
    BoxPlaces();
    // The argument 0 asks for the present mode. That is 7, whose maximum BoxPlaces defined as 3;
    // any other argument names the mode directly.
    EXPECT_EQ(data->GetMaxMultiIOBoxes(0), 3u);
    EXPECT_EQ(data->GetMaxMultiIOBoxes(3), 0u) << "mode 3 defines no boxes here";
    EXPECT_EQ(data->GetFirstFreeBoxNumber(), 1u);
    // With ports 11 and 13 taken, the gap at port 12 has to be found, which is box 2. Counting the
    // connected boxes and adding one would give 3 and fail here.
    core.ports[11] = &boxes[1];
    core.ports[13] = &boxes[3];
    EXPECT_EQ(data->GetFirstFreeBoxNumber(), 2u);
    // Now all three defined ports are taken. Box numbers start at 1, so 0 is free to mean that
    // there is no place left.
    core.ports[12] = &boxes[2];
    EXPECT_EQ(data->GetFirstFreeBoxNumber(), 0u);
    data->m_core = nullptr;
    EXPECT_EQ(data->GetFirstFreeBoxNumber(), 0u) << "no core";
}

TEST_F(WizardDataTest, BoxNumbersFollowTheBoxList)
{
    BoxPlaces();
    // A box's number is its index in the list plus one, and an empty entry keeps its place. That
    // is why the count is 2 while the box behind the gap is still number 3.
    data->m_multiIOBoxes = {&boxes[1], nullptr, &boxes[3]};
    EXPECT_EQ(data->GetMultiIOBoxCount(), 2u);
    EXPECT_EQ(data->GetMultiIOBox(0), nullptr);
    EXPECT_EQ(data->GetMultiIOBox(1), &boxes[1]);
    EXPECT_EQ(data->GetMultiIOBox(2), nullptr);
    EXPECT_EQ(data->GetMultiIOBox(3), &boxes[3]);
    EXPECT_EQ(data->GetMultiIOBox(4), nullptr);
    EXPECT_EQ(data->GetBoxNumberOfUnit(&boxes[3]), 3u);
    EXPECT_EQ(data->GetBoxNumberOfUnit(&boxes[2]), 0u);
    // The list has an empty second entry, so a plain comparison of pointers would find null there
    // and answer 2. Null has to be ruled out before the search.
    EXPECT_EQ(data->GetBoxNumberOfUnit(nullptr), 0u);
    const struct
    {
        const char* name;
        quint32 number;
    } cases[] = {{"MultiIOModule_1_Type", 1}, {"MultiIOModule_2_Type", 2}, {"MultiIOModule_3_Type", 3},
                 {"MultiIOModule_4_Type", 0}, {"FaderType", 0},           {"TFTPort_MultiIOMod_Type", 3}};
    // The fourth type property gives 0 because this mode has three places. The TFT port property
    // gives 3, the last place, as long as no TFT port is defined with a known box on it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(data->GetBoxNumberOfProperty(QString::fromLatin1(c.name)), c.number);
    }
    // A box at the TFT port gives its own number.
    Define(QStringLiteral("WIZARDTYPE.WizMode7_TFT_Port"), 40);
    // The TFT port now leads to the unit that stands first in the box list, so the answer changes
    // from the last place, 3, to that box's own number, 1.
    core.ports[40] = &boxes[1];
    EXPECT_EQ(data->GetBoxNumberOfProperty(QStringLiteral("TFTPort_MultiIOMod_Type")), 1u);
}

// A data object whose core kind the test sets: the core type itself changes only through the
// applier's core change.
class TCoreKindWizard : public TWizardData
{
public:
    using TWizardData::TWizardData;
    // Stands in for the virtual query that the name look-up makes. The test changes the field
    // between calls on one object, so the look-up has to ask again on each call and must not keep
    // the first answer.
    bool IsCore2935Or2944() override { return core2935Or2944; }
    bool core2935Or2944 = false;
};

TEST_F(WizardDataTest, BoxPropertyNamesOfCores)
{
    // The fixture's own data object cannot take the override, so the test makes a second one on
    // the same device. It is a local and is gone before TearDown destroys the device.
    TCoreKindWizard wizard(device.get());
    Define(QStringLiteral("WIZARDTYPE.WizMode7_ModIO_MAXNUMBER"), 3);
    wizard.SetPropUInt8(QStringLiteral("WizMode"), 7);
    const struct
    {
        bool core2935Or2944;
        quint32 n;
        const char* name;
    } cases[] = {
        {true, 3, "TFTPort_MultiIOMod_Type"},          {false, 3, "MultiIOModule_3_Type"},
        {true, 1, "MultiIOModule_1_Type"},             {true, 2, "MultiIOModule_2_Type"},
        {true, 4, "<Its NOT a multiIO-unit number>"}, {false, 0, "<Its NOT a multiIO-unit number>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wizard.core2935Or2944 = c.core2935Or2944;
        // The second argument 0 means the present mode, 7, with three places. On the cores 2935
        // and 2944 the last place, 3, is the one at the TFT port and takes its name; places 1 and
        // 2 keep their numbered names on those cores. Numbers outside 1 to 3 give the text that
        // says so.
        EXPECT_EQ(wizard.GetBoxPropertyName(c.n, 0), QString::fromLatin1(c.name));
    }
    // Mode 3 has no box places here: its last box is no number at all.
    wizard.core2935Or2944 = true;
    EXPECT_EQ(wizard.GetBoxPropertyName(3, 3), QStringLiteral("MultiIOModule_3_Type"));
}

// The result says whether the flags changed, not whether the call was valid. Setting 0x4 twice
// changes them once; clearing 0x1 while it is not set changes nothing; clearing 0x5 while 0x4 is
// set does change them and leaves 0.
TEST_F(WizardDataTest, StateFlagsChangeOnlyWhenTheyDiffer)
{
    EXPECT_TRUE(data->SetStateFlag(0x4, true));
    EXPECT_FALSE(data->SetStateFlag(0x4, true));
    EXPECT_EQ(data->GetStateFlags(), 0x4u);
    EXPECT_FALSE(data->SetStateFlag(0x1, false));
    EXPECT_TRUE(data->SetStateFlag(0x5, false)) << "some bit of the mask is set";
    EXPECT_EQ(data->GetStateFlags(), 0u);
}

TEST_F(WizardDataTest, HiddenSetsComeFromTheModesKeys)
{
    data->SetBusy(true); // no handler runs on the mode change
    data->SetPropUInt8(QStringLiteral("WizMode"), 3);
    // 0x00C00123 is 0x123 with bits 22 and 23 set. Both bits are taken off the stored value and
    // off the value asked for, so 0x123 and 0x400123 meet the same entry.
    db->keyTerms[QStringLiteral("WizMode3_HiddenAudio")] = {{qint32(0x00C00123), QString()}, {0x456, QString()}};
    db->keyTerms[QStringLiteral("WizMode3_HiddenLogic")] = {{0x05000010, QString()}};
    data->UpdateHiddenSets();
    EXPECT_TRUE(data->IsHiddenAudio(0x123));
    EXPECT_TRUE(data->IsHiddenAudio(0x400123)) << "bits 22 and 23 do not count";
    EXPECT_TRUE(data->IsHiddenAudio(0x456));
    EXPECT_FALSE(data->IsHiddenAudio(0x124));
    EXPECT_TRUE(data->IsHiddenLogic(0x05000010));
    // Logic IDs are compared whole, unlike audio IDs: 0x10 shares its low part with the hidden
    // 0x05000010 and is still not hidden.
    EXPECT_FALSE(data->IsHiddenLogic(0x10));
    db->keyTerms.clear();
    // An update has to build the sets anew rather than add to them. With no key terms left, the
    // entries of the run before must be gone.
    data->UpdateHiddenSets();
    EXPECT_FALSE(data->IsHiddenAudio(0x123));
}

TEST_F(WizardDataTest, PGMModeStoresItsBitsInWizardModeOnly)
{
    // The setter answers 0 when it changed nothing, and the value keeps its start value 2.
    EXPECT_EQ(data->SetPropUInt8(QStringLiteral("PGMMode"), 1), 0) << "not in wizard mode";
    EXPECT_EQ(data->GetPropUInt8(QStringLiteral("PGMMode")), 2);
    data->SetPropUInt8(QStringLiteral("WizMode"), 7);
    // The order makes old bits visible: after 3 both bits are set, and 6, binary 110, has to bring
    // the value to 2. Merging the new bits in without first clearing the old ones would leave 3.
    for (quint8 mode : {quint8(2), quint8(0), quint8(3), quint8(6)}) {
        SCOPED_TRACE(int(mode));
        data->SetPropUInt8(QStringLiteral("PGMMode"), mode);
        EXPECT_EQ(data->GetPropUInt8(QStringLiteral("PGMMode")), mode & 3);
        // The mode shares one flag word with other set-up bits. Masking out its two bits shows
        // that writing it has set none of the others.
        EXPECT_EQ(data->GetSetupFlags() & ~TWizardData::SetupPGMMask, 0) << "the console flag stays";
    }
}

TEST_F(WizardDataTest, BoxAvailability)
{
    BoxPlaces();
    // While the object is busy a type is stored without acting on it. Otherwise the write would go
    // to the box update, which refuses it here, and box 1 would have no type for the checks that
    // follow.
    data->SetBusy(true);
    data->SetPropUInt32(QStringLiteral("MultiIOModule_1_Type"), 3001);
    data->SetBusy(false);
    // Places open one after another: box 1 has a type, so box 2 is offered as well. Box 2 has
    // none, so box 3 stays closed although the mode defines a port for it.
    EXPECT_TRUE(data->GetPropBool(QStringLiteral("MultiIOModule_1_available")));
    EXPECT_TRUE(data->GetPropBool(QStringLiteral("MultiIOModule_2_available")));
    EXPECT_FALSE(data->GetPropBool(QStringLiteral("MultiIOModule_3_available")));
    EXPECT_FALSE(data->GetPropBool(QStringLiteral("MultiIOModule_4_available")));
    data->SetStateFlag(0x1, true);
    EXPECT_FALSE(data->GetPropBool(QStringLiteral("MultiIOModule_1_available")));
    // The flag has to be cleared before the mode changes. Otherwise the last two checks would hold
    // because of the flag and say nothing about a mode without box places.
    data->SetStateFlag(0x1, false);
    data->SetPropUInt8(QStringLiteral("WizMode"), 3);
    EXPECT_FALSE(data->GetPropBool(QStringLiteral("MultiIOModule_1_available")));
    EXPECT_FALSE(data->GetPropBool(QStringLiteral("MultiIOModule_4_available")));
}

TEST_F(WizardDataTest, BoxTypesGoThroughTheBoxUpdateExceptTheFourth)
{
    BoxPlaces();
    // The box update answers false until the IO boxes exist: a type that reaches it is refused.
    data->SetPropUInt32(QStringLiteral("MultiIOModule_1_Type"), 3001);
    // A refused type leaves the old value in place, here the initial 0.
    EXPECT_EQ(data->GetPropUInt32(QStringLiteral("MultiIOModule_1_Type")), 0u);
    // The fourth type is stored without asking the box update, even though mode 7 has three places
    // in this test.
    data->SetPropUInt32(QStringLiteral("MultiIOModule_4_Type"), 3001);
    EXPECT_EQ(data->GetPropUInt32(QStringLiteral("MultiIOModule_4_Type")), 3001u);
    // The type the box already has needs no update.
    boxes[1].partType = 3002;
    // The box in the table already reports 3002, so writing that type matches the hardware and is
    // accepted, while 3001 for the same property was refused above.
    data->m_multiIOBoxes = {&boxes[1]};
    data->SetPropUInt32(QStringLiteral("MultiIOModule_1_Type"), 3002);
    EXPECT_EQ(data->GetPropUInt32(QStringLiteral("MultiIOModule_1_Type")), 3002u);
    // Outside wizard mode the value is only stored.
    data->SetPropUInt8(QStringLiteral("WizMode"), 0);
    // This is a type that was refused for box 1 in mode 7. In mode 0 the same kind of write goes
    // through, so the guard depends on the mode and not on the value.
    data->SetPropUInt32(QStringLiteral("MultiIOModule_2_Type"), 3001);
    EXPECT_EQ(data->GetPropUInt32(QStringLiteral("MultiIOModule_2_Type")), 3001u);
}

TEST_F(WizardDataTest, ABusyCopyLetsOnlyTheCoreTypeAndTheModuleOptionsAct)
{
    BoxPlaces();
    // The fourth box type is used because it is the one that a working object in mode 7 stores
    // without the box update. It gives the copy a value to take over.
    data->SetPropUInt32(QStringLiteral("MultiIOModule_4_Type"), 3005);
    // A copy is busy from the start, though its source is not, and it takes over the core pointer
    // and the property values. Code that works on a copy can therefore change its values without
    // rebuilding the device.
    TWizardData copy(*data);
    EXPECT_TRUE(copy.IsBusy());
    EXPECT_EQ(copy.m_core, &core);
    EXPECT_EQ(copy.GetPropUInt8(QStringLiteral("WizMode")), 7);
    EXPECT_EQ(copy.GetPropUInt32(QStringLiteral("MultiIOModule_4_Type")), 3005u);
    // Stored only.
    copy.SetPropUInt32(QStringLiteral("MultiIOModule_1_Type"), 3001);
    EXPECT_EQ(copy.GetPropUInt32(QStringLiteral("MultiIOModule_1_Type")), 3001u);
    copy.SetPropUInt32(QStringLiteral("ConsoleType"), 2229);
    EXPECT_EQ(copy.GetPropUInt32(QStringLiteral("ConsoleType")), 2229u);
    // This property differs from the box and console types: a busy object does not even store it.
    // The setter answers 0 and the value stays false.
    EXPECT_EQ(copy.SetPropBool(QStringLiteral("TX_IsAddedToSL1"), true), 0);
    EXPECT_FALSE(copy.GetPropBool(QStringLiteral("TX_IsAddedToSL1")));
    // Still acting: the core change answers false and refuses the new type.
    copy.SetPropUInt32(QStringLiteral("DSPControllerType"), 2944);
    EXPECT_EQ(copy.GetPropUInt32(QStringLiteral("DSPControllerType")), 0u);
    // PGM mode still stores, and the option switch is asked (it refuses for now).
    copy.SetPropUInt8(QStringLiteral("PGMMode"), 1);
    EXPECT_EQ(copy.GetPropUInt8(QStringLiteral("PGMMode")), 1);
    EXPECT_EQ(copy.SetPropBool(QStringLiteral("UseMADIModule"), true), 0);
    EXPECT_FALSE(copy.GetPropBool(QStringLiteral("UseMADIModule")));
}

TEST_F(WizardDataTest, ResetForgetsTheUnitTable)
{
    BoxPlaces();
    // Every list gets an entry first, so that the checks for empty lists below depend on the reset
    // and would fail without it.
    data->m_multiIOBoxes = {&boxes[1]};
    data->m_faderModules = {&boxes[2]};
    data->m_interlinkPorts = {11};
    data->m_frames.push_back({&boxes[3], {&boxes[1]}});
    // 2 is the start value, so the mode has to be moved away from it before the reset. BoxPlaces
    // has set mode 7, without which this write would be refused.
    data->SetPropUInt8(QStringLiteral("PGMMode"), 0);
    data->ResetUnitTable();
    EXPECT_EQ(data->GetWizardMode(), 0);
    EXPECT_EQ(data->GetPGMMode(), 2);
    EXPECT_EQ(data->m_core, nullptr);
    EXPECT_TRUE(data->m_multiIOBoxes.empty());
    EXPECT_TRUE(data->m_faderModules.empty());
    EXPECT_TRUE(data->m_interlinkPorts.empty());
    EXPECT_TRUE(data->m_frames.empty());
    EXPECT_EQ(data->m_frames.GetUnitsPerFrame(), 2u);
}

TEST_F(WizardDataTest, WithoutDeviceEverythingAnswersEmpty)
{
    TWizardData lone(nullptr);
    // The key and the define do exist in the database. The zero and false answers below therefore
    // come from having no device, not from having nothing to look up.
    db->keyTerms[QStringLiteral("KEY")] = {{1, QStringLiteral("Cond")}};
    Define(QStringLiteral("WIZARDTYPE.WizMode0_ModIO_MAXNUMBER"), 3);
    EXPECT_EQ(lone.GetMaxMultiIOBoxes(0), 0u);
    EXPECT_EQ(lone.GetBoxNumberOfProperty(QStringLiteral("TFTPort_MultiIOMod_Type")), 0u);
    EXPECT_EQ(lone.GetBoxPortID(1, false, 7), 0u);
    EXPECT_EQ(lone.GetFirstFreeBoxNumber(), 0u);
    EXPECT_EQ(lone.GetMainTFTView(), nullptr);
    EXPECT_EQ(lone.GetPPMControl(), nullptr);
    EXPECT_EQ(lone.GetLogicIDByKey(QStringLiteral("KEY")).GetValue(), 0u);
    EXPECT_EQ(lone.GetAudioIDByKey(QStringLiteral("KEY")).GetValue(), 0u);
    // The ID is not zero, so a refusal cannot be mistaken for the successful storing of an empty
    // ID.
    EXPECT_FALSE(lone.SetAudioIDByKey(QStringLiteral("KEY"), TAudioID(5u, 0u)));
    EXPECT_FALSE(lone.SetLogicIDByKey(QStringLiteral("KEY"), TLogicID(5u, 0u)));
    EXPECT_FALSE(lone.IsKeyBound(QStringLiteral("KEY")));
    EXPECT_FALSE(lone.BindKey(QStringLiteral("KEY"), true));
    EXPECT_FALSE(lone.SetSelectorListSource(0, 0, true));
    EXPECT_FALSE(lone.SetPropertyInt(nullptr, QStringLiteral("X"), 1));
    EXPECT_FALSE(lone.LinkSelectorSourcePair(nullptr, 1));
    EXPECT_EQ(lone.SetPropText(QStringLiteral("DeviceName"), QStringLiteral("Desk")), 0);
    EXPECT_EQ(lone.GetPropInt32(QStringLiteral("CUESPLIT_POT_VALUE")), 0);
    EXPECT_EQ(lone.SetPropInt32(QStringLiteral("CUESPLIT_POT_VALUE"), 5), 0);
}

TEST_F(WizardDataTest, KeysThatAddressNothingGiveEmptyIDs)
{
    // Two ways for a term to lead nowhere: a path to an object that the device does not have, and
    // an empty path. Both have to be passed over without an error, and the key then counts as not
    // bound.
    db->keyTerms[QStringLiteral("KEY")] = {{1, QStringLiteral("NoSuchObject")}, {2, QString()}};
    EXPECT_EQ(data->GetLogicIDByKey(QStringLiteral("KEY")).GetValue(), 0u);
    EXPECT_EQ(data->GetAudioIDByKey(QStringLiteral("MISSING")).GetValue(), 0u);
    EXPECT_FALSE(data->SetLogicIDByKey(QStringLiteral("KEY"), TLogicID(5u, 0u)));
    EXPECT_FALSE(data->IsKeyBound(QStringLiteral("KEY")));
    EXPECT_FALSE(data->BindKey(QStringLiteral("KEY"), true));
    // A term's logic value without an object: the device's ID and the term's number.
    EXPECT_EQ(data->ResolveTermLogicID(Bo_ns::TListObject(0x1234, QString())), 0x05001234u);
}

// The layout queries on a wizard device made from the seed database.
class WizardDataSeedTest : public WizardSeedTest
{
protected:
    // A guided set-up device and its sum bus 2, with the bus's audio and signal.
    struct TBusOfDevice
    {
        // The pointers refer to objects inside the device and own nothing. A step that fails
        // leaves its pointer null, so a test has to check audio, bus and signal before using them.
        TWizardDeviceUnits units;
        TAudio* audio = nullptr;
        ISumBus* bus = nullptr;
        ISignalProvidingObject* signal = nullptr;
    };
    // The function returns a value, so it cannot use the ASSERT macros, which return from a void
    // function. It guards each step against null instead and leaves the checking to its callers.
    TBusOfDevice MakeBus()
    {
        TBusOfDevice made{MakeWizardDevice(3, 2)};
        made.audio = dynamic_cast<TAudio*>(made.units.device->GetAudio());
        // This looks for the object with ID 2, wherever it stands in the vector; GetByIndex would
        // take a position instead.
        auto* object = made.audio ? dynamic_cast<IKRObject*>(made.audio->GetVector(TAudio::PgmBuses)->GetByID(2))
                                  : nullptr;
        made.bus = dynamic_cast<ISumBus*>(object);
        made.signal = object ? dynamic_cast<ISignalProvidingObject*>(object->AsBO()) : nullptr;
        return made;
    }
};

TEST_F(WizardDataSeedTest, TheSeedsDefinesAnswerTheLayoutQueries)
{
    TWizardDeviceUnits units = MakeWizardDevice(3, 2);
    ASSERT_NE(units.core, nullptr);
    TWizardData wizard(units.device->AsKRO()->AsBO());
    // The reset comes before the core and the mode are set, because it empties the unit table and
    // puts the mode back to 0. Calling it later would undo both.
    wizard.ResetUnitTable();
    wizard.m_core = units.core;
    wizard.SetPropUInt8(QStringLiteral("WizMode"), 3);
    const struct
    {
        quint32 core, mode;
    } cores[] = {{2935, 3}, {2944, 4}, {2962, 3}, {2963, 3}, {2304, 0}};
    // The mode belongs to the core type that is asked about, not to the core in the table. 0 means
    // that no set-up mode goes with the type, as for 2304.
    for (const auto& c : cores) {
        SCOPED_TRACE(c.core);
        EXPECT_EQ(wizard.GetModeOfCoreType(c.core), c.mode);
    }
    // 0 again stands for the present mode, here 3 with four places, while 4 asks for another mode
    // directly and gets 2 without a change of mode.
    EXPECT_EQ(wizard.GetMaxMultiIOBoxes(0), 4u);
    EXPECT_EQ(wizard.GetMaxMultiIOBoxes(4), 2u);
    // The last argument, 0, also means the present mode, so the port has to be the one that the
    // seed gives for box 1 in mode 3.
    EXPECT_EQ(wizard.GetBoxPortID(1, false, 0), PortOf(3, QStringLiteral("ModIO_1")));
    // Boxes 1 and 2 sit at their places.
    EXPECT_EQ(wizard.GetFirstFreeBoxNumber(), 3u);
    wizard.UpdateHiddenSets();
    EXPECT_TRUE(wizard.IsHiddenAudio(0x101));
    EXPECT_TRUE(wizard.IsHiddenAudio(0x102));
    EXPECT_FALSE(wizard.IsHiddenAudio(0x103));
}

// The guided set-up finds the objects the seed names by their path in the device: the CUE split
// encoder (soft pot 0) whose default it reads and writes, and the on-air switch's output functions
// 4 and 5, whose pair it adds to and takes from a selector list.
TEST_F(WizardDataSeedTest, TheObjectsTheSeedNamesByPathAreFoundInTheDevice)
{
    TWizardDeviceUnits units = MakeWizardDevice(4, 1);
    auto* net = dynamic_cast<TNetDevice*>(units.device);
    TAudio* audio = net ? net->GetAudioSystem() : nullptr;
    ASSERT_NE(audio, nullptr);
    // Made after the device joined the project: the set-up names them before it looks.
    TKRObjectVec* softPots = audio->GetVector(TAudio::SoftPots);
    // The device must not have a soft pot 0 yet. If it had one, the encoder found below might not
    // be the one that this test makes and gives that ID.
    ASSERT_EQ(softPots->GetByID(0), nullptr);
    auto* cueSplit = dynamic_cast<TKRObject*>(audio->InsertSoftPot());
    ASSERT_NE(cueSplit, nullptr);
    cueSplit->SetID(0, sidNormal);
    TKRObjectVec* functions = audio->GetVector(TAudio::OutputFcts);
    // New objects come with an ID that the vector chooses, so the IDs 4 and 5 are set afterwards
    // to match the ones the seed names.
    for (quint32 id : {4u, 5u})
        functions->InsertNewKRObject(quint32(-1))->AsBO()->SetID(id, sidNormal);
    // The device's selector list is made here, and the property TX_IsAddedToSL1 puts its entry
    // into this list.
    auto* list = dynamic_cast<ISelSourceList*>(audio->GetVector(TAudio::SelSourceLists)->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(list, nullptr);
    TWizardData data(net->AsKRO()->AsBO());
    data.ResetUnitTable();
    TWizardData* wizard = &data;

    ASSERT_EQ(wizard->GetCueSplitEncoder(), dynamic_cast<IEncoder*>(cueSplit));
    // The value is checked in both directions: -20 goes in at the encoder and is read through the
    // wizard, then -6 goes in through the wizard and is read at the encoder. The wizard has to use
    // the encoder's default itself and not a copy of it.
    ASSERT_EQ(cueSplit->SetPropInt32(QStringLiteral("Default"), -20), 1);
    EXPECT_EQ(wizard->GetPropInt32(QStringLiteral("CUESPLIT_POT_VALUE")), -20);
    EXPECT_EQ(wizard->SetPropInt32(QStringLiteral("CUESPLIT_POT_VALUE"), -6), 1);
    EXPECT_EQ(cueSplit->GetPropInt32(QStringLiteral("Default")), -6);

    ASSERT_NE(wizard->GetOnAirSwitchLeft(), nullptr);
    ASSERT_NE(wizard->GetOnAirSwitchRight(), nullptr);
    EXPECT_EQ(wizard->GetOnAirSwitchLeft()->AsKRObject()->AsBO()->GetID(), 4u);
    EXPECT_EQ(wizard->GetOnAirSwitchRight()->AsKRObject()->AsBO()->GetID(), 5u);
    // Both sides need an audio ID before the switch can be added, since the entry is made from
    // this pair.
    ASSERT_NE(wizard->GetOnAirSwitchLeft()->AsSignalProviding()->GetAudioID(0, 0), nullptr);
    ASSERT_NE(wizard->GetOnAirSwitchRight()->AsSignalProviding()->GetAudioID(0, 0), nullptr);
    // The selector lists take the switch in the desk modes only (not 3 or 7).
    wizard->SetPropUInt8(QStringLiteral("WizMode"), 4);
    ASSERT_EQ(wizard->GetPropUInt8(QStringLiteral("WizMode")), 4);
    EXPECT_FALSE(wizard->GetPropBool(QStringLiteral("TX_IsAddedToSL1")));
    EXPECT_EQ(wizard->SetPropBool(QStringLiteral("TX_IsAddedToSL1"), true), 1);
    EXPECT_TRUE(wizard->GetPropBool(QStringLiteral("TX_IsAddedToSL1")));
    // One entry is expected, not two: the left and the right function go into the list together as
    // a single stereo source.
    ASSERT_EQ(list->GetSources()->Size(), 1u);
    EXPECT_EQ(list->GetSources()->GetKRObject(0)->GetLabelValue()->GetText(), QStringLiteral("ONAIR SW"));
    EXPECT_EQ(wizard->SetPropBool(QStringLiteral("TX_IsAddedToSL1"), false), 1);
    EXPECT_EQ(list->GetSources()->Size(), 0u);
}

TEST_F(WizardDataSeedTest, PGMModeSetsTheFirstFaderModulesKeys)
{
    TWizardDeviceUnits units = MakeWizardDevice(3, 2);
    ASSERT_FALSE(units.faderModules.empty());
    auto* carrier = dynamic_cast<IKeyCarrier*>(units.faderModules.front());
    ASSERT_NE(carrier, nullptr);
    // Key numbers start at 1 here. The keys are fetched before the mode is written, and the
    // pointers are kept so that the same two keys can be read after every change.
    IKey* key1 = carrier->GetOrAddKey(1, 0);
    IKey* key2 = carrier->GetOrAddKey(2, 0);
    ASSERT_TRUE(key1 && key2);
    TWizardData wizard(units.device->AsKRO()->AsBO());
    wizard.ResetUnitTable();
    // The modules have to be in the unit table, and the mode has to be set, before PGMMode is
    // written. That write is what sets up the keys, and it takes the module at the front.
    wizard.m_faderModules.assign(units.faderModules.begin(), units.faderModules.end());
    wizard.SetPropUInt8(QStringLiteral("WizMode"), 3);
    // The start value is 2, so 0 is a real change and the setter answers something other than 0.
    EXPECT_NE(wizard.SetPropUInt8(QStringLiteral("PGMMode"), 0), 0);
    EXPECT_EQ(wizard.GetPropUInt8(QStringLiteral("PGMMode")), 0);
    EXPECT_EQ(key1->GetFunctionID(), 0x8230) << "KeyFunction.OOProgramBus";
    EXPECT_EQ(key2->GetFunctionID(), 0x8230);
    auto colour = [](IKey* key, const char* name) {
        return int(key->AsKRO()->AsPropertyManager()->GetPropUInt8(QString::fromLatin1(name)));
    };
    EXPECT_EQ(colour(key1, "Off.__color_idx"), 0);
    EXPECT_EQ(colour(key1, "On.__color_idx"), 1);
    // The keys switch programme buses 0 and 1; a refused write would leave both at the default.
    auto busNumber = [](IKey* key, bool& known) {
        Bo_ns::IQuorPropertyManager* properties = key->AsKRO()->AsPropertyManager();
        // The getter alone cannot tell a bus number of 0 from a property that the key does not
        // have, as both may read 0. The flag separates the two cases, which matters for key 1,
        // whose expected number is 0.
        known = properties->HasProperty(QStringLiteral("PgmBusNr"), false);
        return int(properties->GetPropUInt8(QStringLiteral("PgmBusNr")));
    };
    bool known1 = false, known2 = false;
    EXPECT_EQ(busNumber(key1, known1), 0);
    EXPECT_EQ(busNumber(key2, known2), 1);
    EXPECT_TRUE(known1 && known2);
    wizard.SetPropUInt8(QStringLiteral("PGMMode"), 1);
    EXPECT_EQ(key1->GetFunctionID(), 0x8231) << "KeyFunction.OOOffAir";
    EXPECT_EQ(key2->GetFunctionID(), 0x8231);
    // The two keys mirror each other in this mode: key 1 has colour 1 when off and 0 when on, key
    // 2 has 0 when off and 1 when on. Key 1 has thus swapped its colours against mode 0.
    EXPECT_EQ(colour(key1, "Off.__color_idx"), 1);
    EXPECT_EQ(colour(key1, "On.__color_idx"), 0);
    EXPECT_EQ(colour(key2, "Off.__color_idx"), 0);
    EXPECT_EQ(colour(key2, "On.__color_idx"), 1);
    // Mode 2 keeps the keys as they are.
    wizard.SetPropUInt8(QStringLiteral("PGMMode"), 2);
    EXPECT_EQ(wizard.GetPropUInt8(QStringLiteral("PGMMode")), 2);
    EXPECT_EQ(key1->GetFunctionID(), 0x8231);
}

// The set-up hands a bus's signal to the selector source lists by its number: a stereo bus's
// entry takes its right channel too, and a look-up by the bus's signal finds it again, so the
// page's tick is shown after it was read anew; a mono bus's entry is the signal on both sides.
TEST_F(WizardDataSeedTest, ABusAddedToASelectorListByItsNumberIsFoundThereAgain)
{
    const TBusOfDevice made = MakeBus();
    TAudio* audio = made.audio;
    ISumBus* bus = made.bus;
    ISignalProvidingObject* signal = made.signal;
    ASSERT_TRUE(audio && bus && signal);
    TWizardData wizard(made.units.device->AsKRO()->AsBO());
    // The same bus is run as stereo first and then as mono, so the second round also shows that an
    // entry made after the change no longer has a separate right channel.
    for (const quint32 format : {1u, 0u}) {
        SCOPED_TRACE(format == 1 ? "stereo" : "mono");
        ASSERT_TRUE(bus->SetBusFormat(format));
        // The IDs are read after the format is set, because the right side depends on it: a stereo
        // bus has a second channel of its own, while a mono bus repeats the left value.
        const TAudioID left = signal->GetAudioID(0, 0)->Detached();
        const quint32 right = format == 1 ? signal->GetAudioID(0, 1)->GetValue() : left.GetValue();
        for (quint32 number = 0; number < 2; ++number) {
            SCOPED_TRACE(number);
            EXPECT_TRUE(wizard.SetSelectorListSource(left.GetValue(), number, true));
            auto* list = dynamic_cast<ISelSourceList*>(audio->GetVector(TAudio::SelSourceLists)->GetByIndex(number));
            ASSERT_NE(list, nullptr);
            auto* source = dynamic_cast<TSelSource*>(list->FindSourceEntry(left));
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->GetSourceLeft().GetValue(), left.GetValue());
            EXPECT_EQ(source->GetSourceRight().GetValue(), right);
            // Taking the source out needs no more than the left value, even when the entry holds a
            // right channel too. It also leaves the list without this bus before the next format
            // is tried.
            EXPECT_TRUE(wizard.SetSelectorListSource(left.GetValue(), number, false));
            EXPECT_EQ(list->FindSourceEntry(left), nullptr);
        }
    }
}

TEST_F(WizardDataSeedTest, LinkingABusPairsItsSelectorSource)
{
    const TBusOfDevice made = MakeBus();
    const TWizardDeviceUnits& units = made.units;
    TAudio* audio = made.audio;
    ISumBus* bus = made.bus;
    ISignalProvidingObject* signal = made.signal;
    ASSERT_TRUE(audio && bus && signal);
    // A mono bus with its selector source.
    ASSERT_TRUE(bus->SetBusFormat(0));
    const TAudioID left = signal->GetAudioID(0, 0)->Detached();
    ASSERT_TRUE(audio->AddAudioIDToSelectorSourceList(left, 0));
    auto* list = dynamic_cast<ISelSourceList*>(audio->GetVector(TAudio::SelSourceLists)->GetByIndex(0));
    ASSERT_NE(list, nullptr);
    // The entry is fetched before the link and read again through the same pointer afterwards, so
    // the link has to change this entry in place and not put a new one in its stead.
    auto* source = dynamic_cast<TSelSource*>(list->FindSourceEntry(left));
    ASSERT_NE(source, nullptr);

    TWizardData wizard(units.device->AsKRO()->AsBO());
    EXPECT_TRUE(wizard.LinkSelectorSourcePair(bus, 1));
    EXPECT_EQ(bus->GetBusFormat(), 1u);
    // The right channel is read here, after the link, because the bus was mono until then.
    const TAudioID right = signal->GetAudioID(0, 1)->Detached();
    EXPECT_NE(right.GetValue(), left.GetValue());
    EXPECT_EQ(source->GetSourceRight().GetValue(), right.GetValue()) << "the source takes the right channel";
    // The second argument acts as a switch with two values, 1 for stereo and 0 for mono. 5 is
    // neither, so the call answers true and the format stays 1.
    EXPECT_TRUE(wizard.LinkSelectorSourcePair(bus, 5)) << "other values change nothing";
    EXPECT_EQ(bus->GetBusFormat(), 1u);
    EXPECT_TRUE(wizard.LinkSelectorSourcePair(bus, 0));
    EXPECT_EQ(bus->GetBusFormat(), 0u);
}

// The core 2962 carries no numbered programme bus and no clean feed: their audio leaves the
// selector source lists and every reference of the project, and the clean feed loses its channel.
TEST_F(WizardDataSeedTest, TheCore2962DropsNumberedBusesAndCleanFeeds)
{
    TWizardDeviceUnits units = MakeWizardDevice(3, 2);
    ASSERT_NE(units.core, nullptr);
    auto* audio = dynamic_cast<TAudio*>(units.device->GetAudio());
    auto* mixer = dynamic_cast<TVirtualMixer*>(units.device->GetVirtualMixerByKey(0));
    ASSERT_TRUE(audio && mixer);
    // Clean feed 0 is left alone; clean feed 1 is dropped.
    IFaderCh* firstChannel = mixer->AddFaderChannel(BO_END_POS);
    IFaderCh* channel = mixer->AddFaderChannel(BO_END_POS);
    ASSERT_TRUE(firstChannel && channel);
    // Two feeds are needed because the ID decides which one is dropped: the first gets ID 0 and
    // stays, the second gets another ID and goes. The assertions below make sure that the IDs fall
    // that way.
    auto* feed0 = dynamic_cast<IKRObject*>(mixer->InsertN1Bus(0, firstChannel));
    auto* feed = dynamic_cast<IKRObject*>(mixer->InsertN1Bus(0, channel));
    ASSERT_TRUE(feed0 && feed);
    const quint32 firstChannelID = firstChannel->AsItemIDProviding()->GetItemIDProvider()->GetID();
    const quint32 channelID = channel->AsItemIDProviding()->GetItemIDProvider()->GetID();
    ASSERT_EQ(feed->AsPropertyManager()->GetPropUInt32(QStringLiteral("CFSource")), channelID);
    ASSERT_EQ(feed0->AsBO()->GetID(), 0u);
    ASSERT_NE(feed->AsBO()->GetID(), 0u);

    // A numbered programme bus and a bus of number 0 (which stays).
    TKRObjectVec* buses = audio->GetVector(TAudio::PgmBuses);
    IKRObject* numbered = nullptr;
    IKRObject* unnumbered = nullptr;
    for (quint32 i = 0; i < buses->Size(); ++i) {
        auto* object = dynamic_cast<IKRObject*>(buses->GetByIndex(i));
        auto* bus = dynamic_cast<ISumBus*>(object);
        // Objects that are no sum bus and buses of a type above 1 are passed over. Of the rest,
        // the first with a number and the first with number 0 are kept for the test.
        if (!bus || bus->GetBusType() > 1)
            continue;
        const quint32 number = object->AsPropertyManager()->GetPropUInt32(QStringLiteral("BusNumber"));
        if (number != 0 && !numbered)
            numbered = object;
        else if (number == 0 && !unnumbered)
            unnumbered = object;
    }
    ASSERT_NE(numbered, nullptr);
    // Answers the object's first audio ID as a value, so that it can still be compared after the
    // core change has altered the object. Without a signal it answers a silent ID of value 0,
    // which the assertions below reject.
    auto firstID = [](IKRObject* object) {
        auto* signal = dynamic_cast<ISignalProvidingObject*>(object->AsBO());
        TAudioID* id = signal ? signal->GetAudioID(0, 0) : nullptr;
        return id ? id->Detached() : TAudioID(0u, TAudioID::OptionSilent);
    };
    const TAudioID busID = firstID(numbered);
    const TAudioID feedID = firstID(feed);
    ASSERT_NE(busID.GetValue(), 0u);
    ASSERT_NE(feedID.GetValue(), 0u);

    // References elsewhere in the project: a level detector listens to both, and both are selector sources.
    auto* detects = dynamic_cast<TKRObjectVec*>(units.device->GetLogic()->GetLevelDetects());
    ASSERT_NE(detects, nullptr);
    auto* detect = dynamic_cast<ILevelDetect*>(detects->InsertNew(BO_END_POS));
    ASSERT_NE(detect, nullptr);
    // The two references go into slots 0 and 1, so the detector must have at least that many.
    ASSERT_GE(detect->GetMCSources()->Size(), 2u);
    detect->SetMCSource(0, busID);
    detect->SetMCSource(1, feedID);
    ASSERT_EQ((*detect->GetMCSources())[0].GetValue(), busID.GetValue());
    for (quint32 list = 0; list < 2; ++list) {
        ASSERT_TRUE(audio->AddAudioIDToSelectorSourceList(busID, list));
        ASSERT_TRUE(audio->AddAudioIDToSelectorSourceList(feedID, list));
    }
    // Value 0 marks that there is no reference to compare. It stays so when the device has no bus
    // of number 0 or the detector has no third slot, and the check after the core change is then
    // left out.
    TAudioID keptID(0u, TAudioID::OptionSilent);
    if (unnumbered && detect->GetMCSources()->Size() > 2) {
        keptID = firstID(unnumbered);
        detect->SetMCSource(2, keptID);
    }

    TWizardData wizard(units.device->AsKRO()->AsBO());
    wizard.ResetUnitTable();
    wizard.m_core = units.core;
    wizard.SetPropUInt8(QStringLiteral("WizMode"), 3);
    // This write does the work that the test is about. It needs the core in the unit table and a
    // set-up mode, which is why both are set just before, after the reset that would clear them.
    wizard.SetPropUInt32(QStringLiteral("DSPControllerType"), 2962);

    EXPECT_EQ((*detect->GetMCSources())[0].GetValue(), 0u) << "the bus's reference is gone";
    EXPECT_EQ((*detect->GetMCSources())[1].GetValue(), 0u) << "the clean feed's reference is gone";
    if (keptID.GetValue() != 0) {
        EXPECT_EQ((*detect->GetMCSources())[2].GetValue(), keptID.GetValue()) << "a bus of number 0 stays";
    }
    for (quint32 list = 0; list < 2; ++list) {
        SCOPED_TRACE(list);
        auto* sources = dynamic_cast<ISelSourceList*>(audio->GetVector(TAudio::SelSourceLists)->GetByIndex(list));
        ASSERT_NE(sources, nullptr);
        EXPECT_EQ(sources->FindSourceEntry(busID), nullptr);
        EXPECT_EQ(sources->FindSourceEntry(feedID), nullptr);
    }
    Bo_ns::IItemIDProvider* none = units.device->AsKRO()->GetProject()->GetGlobalIDProvider()->GetSchemaProvider(7);
    ASSERT_NE(none, nullptr);
    // The ID that stands for no channel has to differ from the feed's old channel. If they were
    // equal, the next check would hold even if the feed had kept its channel.
    EXPECT_NE(none->GetID(), channelID);
    EXPECT_EQ(feed->AsPropertyManager()->GetPropUInt32(QStringLiteral("CFSource")), none->GetID());
    EXPECT_EQ(feed0->AsPropertyManager()->GetPropUInt32(QStringLiteral("CFSource")), firstChannelID);
}

// The central-module mode answers the mode's item of the project (what the editors list), and a
// new mode becomes the module's part mode.
TEST_F(WizardDataSeedTest, CentralModuleModeIsTheItemOfThePresentMode)
{
    TWizardDeviceUnits units = MakeWizardDevice(3, 2);
    ASSERT_NE(units.core, nullptr);
    // The module has to sit at the port that the seed defines for the central module in mode 3,
    // since that is how it belongs to the set-up.
    IIOUnit* central = AddUnit(units.device, "PT_WIZ_CENTRAL", units.core, PortOf(3, QStringLiteral("ModCentral")), 1,
                               QStringLiteral("Central"));
    ASSERT_NE(central, nullptr);
    TWizardData wizard(units.device->AsKRO()->AsBO());
    wizard.ResetUnitTable();
    wizard.m_core = units.core;
    wizard.SetPropUInt8(QStringLiteral("WizMode"), 3);
    // Reads the property once and takes both answers from that one value: the ID through the
    // wizard and the item as an object. Checking both shows that the value holds the project's own
    // item and not just its number.
    auto itemOf = [&wizard](quint32& id) -> Bo_ns::IItemIDProvider* {
        Bo_ns::TQuorPropertyData value;
        EXPECT_TRUE(wizard.GetPropertyValue(QStringLiteral("PLEMORA_CUMODE"), value));
        id = wizard.GetIDOfValue(value);
        return dynamic_cast<Bo_ns::IItemIDProvider*>(value.GetObject());
    };
    const struct
    {
        quint32 mode;
        const char* text;
    } modes[] = {{1, "Split"}, {0, "Standard"}};
    // Mode 1 is set before mode 0, so the second round is a real change back and cannot pass
    // merely because the module was at 0 already.
    for (const auto& m : modes) {
        SCOPED_TRACE(m.text);
        Bo_ns::IItemRegister* reg = units.device->AsKRO()->GetProject()->AsIR();
        Bo_ns::IItemIDProvider* wanted = reg->FindProviderByType(QStringLiteral("KR_WIZ_PLX_CUMODE"), m.mode);
        ASSERT_NE(wanted, nullptr) << "the project lists the central-module modes";
        EXPECT_NE(wizard.SetPropertyValue(QStringLiteral("PLEMORA_CUMODE"), Bo_ns::TQuorPropertyData(
                                              dynamic_cast<Bo_ns::IQuorClass*>(wanted))), 0);
        EXPECT_EQ(central->GetPartMode(), m.mode);
        // 99 is neither of the two modes, so an ID that was not written would show up in the check
        // below.
        quint32 id = 99;
        EXPECT_EQ(itemOf(id), wanted);
        EXPECT_EQ(id, m.mode);
    }
}

// The talk sources are labelled audio references without a preferred channel, like the mixer's.
TEST_F(WizardDataSeedTest, TalkSourcesAreLabelledAudioReferences)
{
    TWizardDeviceUnits units = MakeWizardDevice(3, 2);
    ASSERT_NE(units.device, nullptr);
    TWizardData wizard(units.device->AsKRO()->AsBO());
    const struct
    {
        const char* name;
        const char* label;
    } sources[] = {{"TalkSource1", "Talk Source 1"}, {"TalkSource2", "Talk Source 2"}};
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        auto* id = dynamic_cast<TAudioID*>(wizard.GetPropObject(QString::fromLatin1(source.name)));
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(id->GetLabel(), QString::fromLatin1(source.label));
        // 255 is the value that stands for no preferred channel; 0 would name the first one.
        EXPECT_EQ(id->GetPreferredSubChannel(), 255u);
    }
}

// The on-air and off-air text elements are elements 1 and 2 of TFT view 32: their texts and
// colours follow the wizard's.
TEST_F(WizardDataSeedTest, OnAirTextElementsTakeTheTextsAndColours)
{
    TWizardDeviceUnits units = MakeWizardDevice(4, 1);
    ASSERT_NE(units.device, nullptr);
    ITFTScheme* scheme = units.device->GetTFTScheme();
    ASSERT_NE(scheme, nullptr);
    ITFTView* view = scheme->AddView();
    ASSERT_NE(view, nullptr);
    view->AsKRO()->AsBO()->SetID(32, 0);
    ITFTControl* controls[3] = {};
    // Three controls are made so that numbers 1 and 2 exist beside number 0. They lie side by
    // side, each 20 wide: for i = 2 the rectangle runs from 40 to 60.
    for (int i = 0; i < 3; ++i) {
        TTFTRect rect;
        rect.Left = 20 * i;
        rect.Top = 0;
        rect.Right = 20 * i + 20;
        rect.Bottom = 10;
        controls[i] = view->AddControl(TET_TRANSPARENT, rect, nullptr);
        ASSERT_NE(controls[i], nullptr) << i;
    }
    TWizardData wizard(units.device->AsKRO()->AsBO());
    wizard.SetPropUInt8(QStringLiteral("WizMode"), 4);
    ITFTControl* onAir = wizard.GetOnAirTextElement();
    ITFTControl* offAir = wizard.GetOffAirTextElement();
    // The view looks controls up by number, and the two elements have to be exactly its controls 1
    // and 2, not merely two different ones.
    ASSERT_EQ(onAir, view->GetControl(1));
    ASSERT_EQ(offAir, view->GetControl(2));
    ASSERT_TRUE(onAir && offAir && onAir != offAir);

    // Changing a colour is enough: the text elements follow at once.
    auto colour = [](ITFTControl* element) {
        return int(element->AsKRO()->AsPropertyManager()->GetPropUInt8(QStringLiteral("__color.__color_idx")));
    };
    wizard.SetPropUInt8(QStringLiteral("TX_TFTOnAirColor.__color_idx"), 5);
    EXPECT_EQ(colour(onAir), 5);
    wizard.SetPropUInt8(QStringLiteral("TX_TFTOffAirColor.__color_idx"), 7);
    // Changing one colour must leave the other element alone, so both are read after each write.
    // The later value 9 shows that the on-air element follows a second change as well.
    EXPECT_EQ(colour(onAir), 5);
    EXPECT_EQ(colour(offAir), 7);
    wizard.SetPropUInt8(QStringLiteral("TX_TFTOnAirColor.__color_idx"), 9);
    EXPECT_EQ(colour(onAir), 9);
    EXPECT_EQ(colour(offAir), 7);
    // Only the colour index is watched, and only in a guided set-up mode.
    auto* onAirColour = dynamic_cast<Bo_ns::IQuorPropertyManager*>(wizard.GetPropObject(QStringLiteral("TX_TFTOnAirColor")));
    ASSERT_NE(onAirColour, nullptr);
    EXPECT_TRUE(wizard.IsChangeWatched(onAirColour->FindProperty(QStringLiteral("__color_idx"), true)));
    wizard.SetPropUInt8(QStringLiteral("WizMode"), 0);
    // The value 11 is written while the mode is 0, so the text element has to keep 9, the last
    // colour it got in mode 4.
    wizard.SetPropUInt8(QStringLiteral("TX_TFTOnAirColor.__color_idx"), 11);
    EXPECT_EQ(colour(onAir), 9);
}

// The set-up data's references to TFT elements are looked up in its main TFT view (the first
// of the database's main views, else the device's first view), found when the data is made,
// which leaves the objects the set-up resolves later to be found once they exist.
TEST_F(WizardDataSeedTest, TFTElementReferencesLookUpTheMainView)
{
    Bo_ns::TObjectsList mainViews;
    ASSERT_GT(db->ListKeyTerms(QStringLiteral("WIZARD_MAINVIEWS"), &mainViews, nullptr), 0);
    // The first entry of the key counts as the main view. The ID is read from the seed rather than
    // written out, so the test follows the database if the entry changes.
    const quint32 mainID = quint32(mainViews[0].GetValue());
    auto providerOf = [](ITFTView* view) -> IItemIDProvider* {
        return view ? view->AsItemIDProvider()->GetItemIDProvider() : nullptr;
    };
    auto scopeOf = [](TWizardData& data, const char* name) -> IItemIDProvider* {
        auto* reference = dynamic_cast<Bo_ns::IItemIDRefBase*>(data.GetPropObject(QString::fromLatin1(name)));
        EXPECT_NE(reference, nullptr) << name;
        return reference ? reference->GetScope() : nullptr;
    };
    struct Case
    {
        const char* name;
        bool otherView, mainView;
        int expected; // 0 none, 1 the other view, 2 the main view
    } const cases[] = {
        {"no views", false, false, 0},
        {"only another view: the device's first", true, false, 1},
        {"the main view after another one", true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TWizardDeviceUnits units = MakeWizardDevice(4, 1);
        ASSERT_NE(units.device, nullptr);
        ITFTScheme* scheme = units.device->GetTFTScheme();
        ASSERT_NE(scheme, nullptr);
        ITFTView* other = nullptr;
        ITFTView* main = nullptr;
        if (c.otherView) {
            other = scheme->AddView();
            ASSERT_NE(other, nullptr);
            // Any ID but the main one would do; mainID + 1 makes sure that this view cannot be
            // taken for the main view.
            other->AsKRO()->AsBO()->SetID(mainID + 1, 0);
        }
        if (c.mainView) {
            main = scheme->AddView();
            ASSERT_NE(main, nullptr);
            main->AsKRO()->AsBO()->SetID(mainID, 0);
        }
        // The wizard is made after the views, because the references get their scope while it is
        // constructed. Views that are added later would not be seen by the two scope checks.
        TWizardData wizard(units.device->AsKRO()->AsBO());
        IItemIDProvider* expected = c.expected == 2 ? providerOf(main) : c.expected == 1 ? providerOf(other) : nullptr;
        // A view that provides no item ID would make the expected scope null, and the comparison
        // could then pass for the wrong reason. Null is allowed only in the case without views.
        ASSERT_TRUE(c.expected == 0 || expected != nullptr);
        EXPECT_EQ(scopeOf(wizard, "TFT_DefaultStateControl"), expected);
        EXPECT_EQ(scopeOf(wizard, "TFT_DefaultPPMControl"), expected);
        EXPECT_EQ(wizard.GetMainTFTView(), c.expected == 2 ? main : c.expected == 1 ? other : nullptr);
    }

    // Looking the view up does not resolve the on-air text elements before their view has them.
    TWizardDeviceUnits units = MakeWizardDevice(4, 1);
    ITFTScheme* scheme = units.device->GetTFTScheme();
    ITFTView* view = scheme->AddView();
    ASSERT_NE(view, nullptr);
    view->AsKRO()->AsBO()->SetID(32, 0);
    // Here the order is turned round on purpose: the wizard is made while view 32 has no controls,
    // and the controls come afterwards. If construction had already looked up the text elements
    // and kept the empty result, the two checks at the end would fail.
    TWizardData wizard(units.device->AsKRO()->AsBO());
    for (int i = 0; i < 3; ++i) {
        TTFTRect rect;
        rect.Left = 20 * i;
        rect.Top = 0;
        rect.Right = 20 * i + 20;
        rect.Bottom = 10;
        ASSERT_NE(view->AddControl(TET_TRANSPARENT, rect, nullptr), nullptr) << i;
    }
    EXPECT_EQ(wizard.GetOnAirTextElement(), view->GetControl(1));
    EXPECT_EQ(wizard.GetOffAirTextElement(), view->GetControl(2));
}

// The unit table answers a unit only while it lives: once a fader module and a box are deleted,
// their entries are empty and the set-up's properties do not reach into them.
TEST_F(WizardDataSeedTest, TheUnitTableForgetsUnitsThatAreGone)
{
    TWizardDeviceUnits units = MakeWizardDevice(3, 2);
    ASSERT_FALSE(units.faderModules.empty());
    ASSERT_FALSE(units.boxes.empty());
    TWizardData wizard(units.device->AsKRO()->AsBO());
    wizard.ResetUnitTable();
    wizard.m_faderModules.assign(units.faderModules.begin(), units.faderModules.end());
    wizard.m_multiIOBoxes.assign(units.boxes.begin(), units.boxes.end());
    wizard.SetPropUInt8(QStringLiteral("WizMode"), 3);
    // Shows that the entry holds the module before it is deleted, so that the null further down
    // can come only from the deletion.
    ASSERT_EQ(static_cast<IIOUnit*>(wizard.m_faderModules.front()), units.faderModules.front());
    // Units are deleted by their ID through the device, without telling the wizard. The table has
    // to notice by itself that the unit is gone, since nothing here resets or updates it.
    ASSERT_TRUE(units.device->DeleteIOUnit(units.faderModules.front()->AsKRO()->AsBO()->GetID()));
    ASSERT_TRUE(units.device->DeleteIOUnit(units.boxes.front()->AsKRO()->AsBO()->GetID()));
    EXPECT_EQ(static_cast<IIOUnit*>(wizard.m_faderModules.front()), nullptr);
    EXPECT_EQ(static_cast<IIOUnit*>(wizard.m_multiIOBoxes.front()), nullptr);
    // Without the module there are no keys to set; the choice is kept.
    wizard.SetPropUInt8(QStringLiteral("PGMMode"), 1);
    EXPECT_EQ(wizard.GetPropUInt8(QStringLiteral("PGMMode")), 1);
}

} // namespace
} // namespace krtest
