// The base configuration the program carries, opened on the seed database: its device 64 is a
// wizard device with what the project upgrade takes from it, and the program copies it over a
// new device of the guided set-up.
#include "WizardSeedFixture.h"

#include "Audio.h"
#include "GlobalData.h"
#include "ITFTScheme.h"
#include "ITFTView.h"
#include "IOChannel.h"
#include "IOUnit.h"
#include "KRObjectVec.h"
#include "KRProject.h"
#include "NetDevice.h"
#include "OFCondition.h"
#include "PotID.h"
#include "OutputFct.h"
#include "SelSource.h"
#include "SelSourceList.h"
#include "SumBus.h"

#include "BOBaseVector.h"
#include "BlockFilter.h"
#include "IItemIDProvider.h"

#include <QStringList>

#include <numeric>
#include <utility>
#include <vector>

using namespace krtest;

namespace {

class WizardBaseConfig : public WizardSeedTest
{
protected:
    static Krd_ns::TNetDevice* BaseDevice(Krd_ns::TKRProject& project)
    {
        return dynamic_cast<Krd_ns::TNetDevice*>(
            project.GetNetDevices()->GetByID(Krd_ns::TKRProjectManager::WizardBaseConfigID));
    }
    // The shipped device, read into the project given, and a device the guided set-up adds now:
    // what holds of the shipped one must hold of every device copied from it.
    std::vector<std::pair<const char*, Krd_ns::IBaseDevice*>> ShippedAndNewDevice(Krd_ns::TKRProject& shipped)
    {
        EXPECT_LT(Krd_ns::TKRProjectFile::Read(manager->GetWizardBaseConfig(), shipped), Bo_ns::iosError);
        return {{"shipped device", BaseDevice(shipped)}, {"new device", manager->AddDevice(13, nullptr)}};
    }
    static bool HasTFTView(Krd_ns::IBaseDevice* device, quint32 number)
    {
        Krd_ns::ITFTScheme* scheme = device->GetTFTScheme();
        for (quint32 i = 0; scheme && i < scheme->GetViews()->Size(); ++i)
            if (scheme->GetViews()->GetByIndex(i)->GetID() == number)
                return true;
        return false;
    }
};

TEST_F(WizardBaseConfig, ShippedBaseConfigurationHoldsThePreparedDevice)
{
    const QByteArray shipped = manager->GetWizardBaseConfig();
    const Krd_ns::TProjectFileKind* kind = Krd_ns::TKRProjectFile::KindOfBytes(shipped);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->Kind, Krd_ns::TKRProjectFile::KindDVB);
    Krd_ns::TKRProject project(nullptr, 3, nullptr);
    ASSERT_LT(Krd_ns::TKRProjectFile::Read(shipped, project), Bo_ns::iosError);
    ASSERT_NE(BaseDevice(project), nullptr);

    // A new guided set-up project gets its device from it.
    auto other = std::make_unique<Krd_ns::TKRProjectManager>();
    other->SetProgramVersion(Krd_ns::TKRProjectFile::ProgramVersion);
    int fittingData = 0;
    other->SetFittingProgressCallback({[](void*, void*, int, int) {}, &fittingData});
    other->NewProject(13);
    Bo_ns::IBOBaseVector* devices = other->GetActive()->GetNetDevices();
    ASSERT_EQ(devices->Size(), 1u);
    auto* device = dynamic_cast<Krd_ns::TNetDevice*>(devices->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetLabelValue()->GetText(), QStringLiteral("Plemora"));
    EXPECT_EQ(device->GetFittingProgressData(), &fittingData);
    EXPECT_EQ(other->GetProjectFileKind(), Krd_ns::TKRProjectFile::KindPMX);
}

TEST_F(WizardBaseConfig, TheShippedDeviceHoldsWhatTheUpgradeReads)
{
    const QByteArray shipped = manager->GetWizardBaseConfig();
    Krd_ns::TKRProject project(nullptr, 3, nullptr);
    ASSERT_LT(Krd_ns::TKRProjectFile::Read(shipped, project), Bo_ns::iosError);
    Krd_ns::TNetDevice* base = BaseDevice(project);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetLabelValue()->GetText(), QStringLiteral("Plemora"));
    EXPECT_EQ(base->GetPropUInt8(QStringLiteral("WizMode")), 3u);

    // The core of mode 3 at the mode's core ID, with its slot module: the upgrade's mode check holds.
    Krd_ns::IIOUnit* core = base->GetUnit(CoreIDOf(3));
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->GetPartType(), 2962u);
    ASSERT_NE(core->GetConnectedUnit(17), nullptr);
    EXPECT_EQ(core->GetConnectedUnit(17)->GetPartType(), 58744u);
    // Unit 7 is the TFT at the core's TFT place.
    ASSERT_NE(base->GetUnit(7), nullptr);
    EXPECT_EQ(core->GetConnectedUnit(PortOf(3, QStringLiteral("TFT"))), base->GetUnit(7));

    // Output functions 4, 5, 8 and 9, each condition naming a pot of the device.
    Krd_ns::TAudio* audio = base->GetAudioSystem();
    ASSERT_NE(audio, nullptr);
    for (quint32 id : {4u, 5u, 8u, 9u}) {
        SCOPED_TRACE(id);
        auto* function = dynamic_cast<Krd_ns::TOutputFct*>(audio->GetOutputFct(id));
        ASSERT_NE(function, nullptr);
        auto* conditions = dynamic_cast<Krd_ns::TKRObjectVec*>(function->GetConditions());
        ASSERT_NE(conditions, nullptr);
        ASSERT_GE(conditions->Size(), 2u);
        for (quint32 c = 0; c < conditions->Size(); ++c) {
            auto* condition = dynamic_cast<Krd_ns::TOFCondition*>(conditions->GetKRObject(c));
            ASSERT_NE(condition, nullptr);
            // A pot the device provides: a reference to none is cleared when a project is made from it.
            auto* pot = dynamic_cast<Krd_ns::TPotID*>(condition->GetPropObject(QStringLiteral("Pot1")));
            ASSERT_NE(pot, nullptr) << c;
            EXPECT_NE(pot->GetValue(), 0u) << c;
            EXPECT_TRUE(pot->HasProvider()) << c << " " << pot->GetValue();
        }
    }
    EXPECT_TRUE(HasTFTView(base, 32));

    // Selector list 1 holds the source "RECORD", fed by the first box's first input.
    auto* lists = audio->GetVector(Krd_ns::TAudio::SelSourceLists);
    auto* list = dynamic_cast<Krd_ns::ISelSourceList*>(lists->GetByID(1));
    ASSERT_NE(list, nullptr);
    Krd_ns::TSelSource* record = nullptr;
    for (quint32 i = 0; i < list->GetSources()->Size(); ++i)
        if (auto* source = dynamic_cast<Krd_ns::TSelSource*>(list->GetSources()->GetByIndex(i));
            source && source->AsKRO()->GetLabelValue()->GetText() == u"RECORD")
            record = source;
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record->GetSourceLeft().GetValue(), 0u);
}

TEST_F(WizardBaseConfig, ANewWizardDeviceTakesTheShippedDevice)
{
    // Adding a device of the guided set-up copies the shipped device over the new one.
    Krd_ns::IBaseDevice* device = manager->AddDevice(13, nullptr);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(manager->GetTemp(), nullptr);
    EXPECT_EQ(device->AsKRO()->GetLabelValue()->GetText(), QStringLiteral("Plemora"));
    EXPECT_TRUE(HasTFTView(device, 32));
    Krd_ns::IIOUnit* core = device->GetUnit(CoreIDOf(3));
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->GetPartType(), 2962u);
    ASSERT_NE(device->GetUnit(7), nullptr);
    EXPECT_EQ(device->GetUnit(7)->GetPartType(), 9440u);
    EXPECT_EQ(core->GetConnectedUnit(PortOf(3, QStringLiteral("TFT"))), device->GetUnit(7));

    // The project, which had no input channel categories, takes the shipped project's: the
    // sixteen the seed database allows ("MAX_CATEGORIES"), item IDs 1 to 16, for the user to name
    // on the System Settings page.
    Krd_ns::TKRObjectVec* categories = manager->GetActive()->GetGlobalData()->GetCategories();
    ASSERT_NE(categories, nullptr);
    std::vector<quint32> ids;
    for (quint32 i = 0; i < categories->Size(); ++i) {
        auto* providing = dynamic_cast<Bo_ns::IItemIDProviding*>(categories->GetKRObject(i));
        ASSERT_NE(providing, nullptr);
        ids.push_back(providing->GetItemIDProvider()->GetID());
    }
    std::vector<quint32> expectedIDs(16);
    std::iota(expectedIDs.begin(), expectedIDs.end(), 1u);
    EXPECT_EQ(ids, expectedIDs);

    // The buses are named as the Buses page names its rows, which show a bus's name: the sum buses
    // in list order (the listening bus first, which has no row), then the clean feeds.
    auto* net = dynamic_cast<Krd_ns::TNetDevice*>(device);
    ASSERT_NE(net, nullptr);
    const struct
    {
        Krd_ns::TKRObjectVec* Buses;
        std::vector<const char*> Names;
    } lists[] = {
        {net->GetAudioSystem()->GetVector(Krd_ns::TAudio::PgmBuses),
         {"", "PGM 1", "PGM 2", "AUX1", "AUX2", "AUX3", "AUX4"}},
        {net->GetAudioSystem()->GetVector(Krd_ns::TAudio::CleanFeeds), {"CF 1", "CF 2", "CF 3", "CF 4"}},
    };
    for (const auto& list : lists) {
        ASSERT_NE(list.Buses, nullptr);
        QStringList names;
        for (quint32 i = 0; i < list.Buses->Size(); ++i)
            names << list.Buses->GetKRObject(i)->GetLabelValue()->GetText();
        QStringList expected;
        for (const char* name : list.Names)
            expected << QLatin1StringView(name);
        EXPECT_EQ(names, expected);
    }
}

// The console of the shipped device, and so of a new device of the guided set-up, holds its fader
// modules as mounted on its places, as the unit editor leaves a module it mounts: each is mapped to
// the console at the place it sits on, and the free third place holds nothing.
TEST_F(WizardBaseConfig, TheShippedConsoleHoldsItsFaderModulesOnItsPlaces)
{
    Krd_ns::TKRProject shipped(nullptr, 3, nullptr);
    for (const auto& [name, device] : ShippedAndNewDevice(shipped)) {
        SCOPED_TRACE(name);
        ASSERT_NE(device, nullptr);
        Krd_ns::IIOUnit* core = device->GetUnit(CoreIDOf(3));
        ASSERT_NE(core, nullptr);
        Krd_ns::IIOUnit* console = core->GetConnectedUnit(PortOf(3, QStringLiteral("ModFader_1")));
        ASSERT_NE(console, nullptr);
        const struct
        {
            quint32 Place;
            const char* Module;
        } places[] = {{100, "Faders 1"}, {101, "Faders 2"}, {102, nullptr}};
        for (const auto& place : places) {
            SCOPED_TRACE(place.Place);
            Krd_ns::IIOUnit* held = console->GetSubUnitAtPort(place.Place);
            if (!place.Module) {
                EXPECT_EQ(held, nullptr);
                EXPECT_EQ(console->GetConnectedUnit(place.Place), nullptr);
                continue;
            }
            Krd_ns::IIOUnit* cabled = console->GetConnectedUnit(place.Place);
            ASSERT_NE(cabled, nullptr);
            EXPECT_EQ(cabled->GetUnitName(), QLatin1StringView(place.Module));
            auto* module = dynamic_cast<Krd_ns::TIOUnit*>(cabled);
            ASSERT_NE(module, nullptr);
            EXPECT_EQ(module->GetMetaUnitId(), quint16(console->AsKRO()->AsBO()->GetID()));
            EXPECT_EQ(held, cabled);
        }
    }
}
// The shipped device was made as the program makes a device, so it and every new device of the
// guided set-up start at a new network device's levels: -9 digital, 6 analogue, -9 loudness. The
// core's "Mic 1" (a microphone input whose hardware channel keeps its "MaxLevel" of 18) takes its
// headroom from the analogue level: 6 - 18.
TEST_F(WizardBaseConfig, TheShippedAndANewWizardDeviceHaveTheNewDeviceLevels)
{
    Krd_ns::TKRProject shipped(nullptr, 3, nullptr);
    for (const auto& [name, device] : ShippedAndNewDevice(shipped)) {
        SCOPED_TRACE(name);
        ASSERT_NE(device, nullptr);
        Bo_ns::IQuorPropertyManager* properties = device->AsKRO()->AsPropertyManager();
        const struct
        {
            const char* Name;
            int Level;
        } levels[] = {{"LevelDigt", -9}, {"LevelAnlg", 6}, {"LevelR128", -9}};
        for (const auto& level : levels)
            EXPECT_EQ(int(qint8(properties->GetPropInt8(QLatin1String(level.Name)))), level.Level) << level.Name;
        auto* core = dynamic_cast<Krd_ns::TIOUnit*>(device->GetUnit(CoreIDOf(3)));
        ASSERT_NE(core, nullptr);
        ASSERT_GT(core->GetChannels()->Size(), 0u);
        auto* mic = dynamic_cast<Krd_ns::TIOChannel*>(core->GetChannels()->GetKRObject(0));
        ASSERT_NE(mic, nullptr);
        EXPECT_EQ(mic->GetLabelValue()->GetText(), QStringLiteral("Mic 1"));
        EXPECT_EQ(int(qint8(mic->GetPropInt8(QStringLiteral("MaxLevel")))), 18);
        EXPECT_EQ(int(qint8(mic->GetPropInt8(QStringLiteral("Headroom")))), -12);
    }
}
} // namespace
