// The desks of the guided set-up that the seed database describes, as "New" and the set-up make
// them: the small desk of a new project and the large desk the set-up makes of it (the large core
// with its own DSPs, four boxes). Both are fitted onto their DSPs and written as the
// configuration "Load to Device" sends.
#include "BigBinaryReader.h"
#include "ProgressLines.h"
#include "WizardSeedFixture.h"

#include "Audio.h"
#include "IDSP.h"
#include "IDSPProcessBlock.h"
#include "IFittingProcessor.h"
#include "ISumBus.h"
#include "IVirtualMixer.h"
#include "KRObjectVec.h"
#include "NetDevice.h"
#include "WizardData.h"

#include <QBuffer>

#include <set>

namespace krtest {
namespace {

class SeedDeskFitting : public WizardSeedTest
{
protected:
    void SetUp() override
    {
        WizardSeedTest::SetUp();
        ASSERT_TRUE(manager->NewProject(13));
        Bo_ns::IBOBaseVector* devices = manager->GetActive()->GetNetDevices();
        ASSERT_EQ(devices->Size(), 1u);
        desk = dynamic_cast<Krd_ns::TNetDevice*>(devices->GetByIndex(0));
        ASSERT_NE(desk, nullptr);
    }
    // The configuration as "Load to Device" asks the device for it.
    QByteArray Configuration(bool* written)
    {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        *written = desk->GetConfiguration(&buffer, nullptr, nullptr);
        return buffer.data();
    }
    // The DSP IDs that hold at least one placed block.
    std::set<quint32> LoadedDSPs()
    {
        std::set<quint32> loaded;
        auto* dsps = dynamic_cast<Krd_ns::TKRObjectVec*>(desk->GetFittingProcessor()->GetDSPs());
        for (quint32 i = 0; dsps && i < dsps->Size(); ++i) {
            auto* dsp = dynamic_cast<Krd_ns::IDSP*>(dsps->GetKRObject(i));
            if (dsp && dsp->GetProcessBlock()->GetTotalResources().Ticks > 0)
                loaded.insert(dsps->GetKRObject(i)->AsBO()->GetID());
        }
        return loaded;
    }
    quint32 Unassigned()
    {
        return dynamic_cast<Krd_ns::TKRObjectVec*>(desk->GetFittingProcessor()->GetUnassignedProcs())->Size();
    }

    Krd_ns::TNetDevice* desk = nullptr;
};

TEST_F(SeedDeskFitting, TheNewProjectsDeskHasItsDSPModuleMixerChannelsAndBuses)
{
    // Fitted from the start, as an opened project's device is: it may be sent at once.
    EXPECT_EQ(desk->GetFittingState(0), 4u);
    Krd_ns::IIOUnit* dsp = desk->GetUnit(14);
    ASSERT_NE(dsp, nullptr);
    EXPECT_EQ(dsp->GetPartType(), TypeOf("PT_WIZ_DSP"));
    EXPECT_EQ(desk->GetUnit(CoreIDOf(3))->GetConnectedUnit(PortOf(3, QStringLiteral("DSP1"))), dsp);

    Krd_ns::IVirtualMixer* mixer = desk->GetVirtualMixerByKey(0);
    ASSERT_NE(mixer, nullptr);
    Krd_ns::TAudio* audio = desk->GetAudioSystem();
    // A fader channel per input of the two boxes (16 and 8), on the eight faders of the two modules.
    EXPECT_EQ(audio->GetVector(Krd_ns::TAudio::FaderChs)->Size(), 24u);
    EXPECT_EQ(audio->GetVector(Krd_ns::TAudio::Faders)->Size(), 8u);
    // PFL, PGM 1 and 2, AUX 1 to 4; four clean feeds: the set-up's bus page fills its ten rows.
    std::vector<quint32> types;
    Bo_ns::IBOBaseVector* buses = audio->GetVector(Krd_ns::TAudio::PgmBuses);
    for (quint32 i = 0; i < buses->Size(); ++i)
        types.push_back(dynamic_cast<Krd_ns::ISumBus*>(buses->GetByIndex(i))->GetBusType());
    EXPECT_EQ(types, (std::vector<quint32>{2, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(audio->GetVector(Krd_ns::TAudio::CleanFeeds)->Size(), 4u);
}

TEST_F(SeedDeskFitting, TheSmallDeskIsFittedOntoItsDSPModuleAndWritten)
{
    TProgressLines progress;
    bool written = false;
    const QByteArray bytes = Configuration(&written);
    ASSERT_TRUE(written) << progress.lines.join(u'\n').toStdString();
    EXPECT_FALSE(progress.lines.contains(QStringLiteral("Error DSP Fitting failed")));
    Krd_ns::IFittingProcessor* fitting = desk->GetFittingProcessor();
    EXPECT_EQ(fitting->GetDSPModules().size(), 1u);
    EXPECT_EQ(Unassigned(), 0u);
    EXPECT_GT(fitting->GetDSPLoad(), 0.0);
    EXPECT_LE(fitting->GetDSPLoad(), 100.0);
    // The DSPs of the module (unit 14) carry the processing.
    const std::set<quint32> loaded = LoadedDSPs();
    ASSERT_FALSE(loaded.empty());
    for (quint32 id : loaded)
        EXPECT_EQ(id >> 8, 14u) << id;
    const auto sections = TBigBinaryReader::Sections(bytes);
    ASSERT_TRUE(sections.has_value());
    ASSERT_EQ(sections->size(), 2u);
    EXPECT_EQ((*sections)[1].Kind, QStringLiteral("QX6"));
}

TEST_F(SeedDeskFitting, TheLargeDeskOfTheSetUpIsFittedOntoTheCoreAndTheModule)
{
    desk->RefreshWizardData();
    Krd_ns::TWizardData* wizard = desk->GetWizardDataObject();
    ASSERT_NE(wizard, nullptr);
    // The set-up's choices: the large core, and two more boxes.
    wizard->SetPropUInt32(QStringLiteral("DSPControllerType"), TypeOf("PT_WIZ_CORE_2935"));
    ASSERT_EQ(desk->GetUnit(CoreIDOf(3))->GetPartType(), TypeOf("PT_WIZ_CORE_2935"));
    EXPECT_TRUE(wizard->UpdateMultiIOBox(3, TypeOf("PT_WIZ_MIO16"), 2));
    EXPECT_TRUE(wizard->UpdateMultiIOBox(4, TypeOf("PT_WIZ_MIO8"), 2));
    EXPECT_EQ(wizard->GetMultiIOBoxCount(), 4u);
    EXPECT_EQ(desk->GetAudioSystem()->GetVector(Krd_ns::TAudio::FaderChs)->Size(), 48u);

    TProgressLines progress;
    bool written = false;
    Configuration(&written);
    ASSERT_TRUE(written) << progress.lines.join(u'\n').toStdString();
    Krd_ns::IFittingProcessor* fitting = desk->GetFittingProcessor();
    // Core and DSP module: four DSPs.
    EXPECT_EQ(fitting->GetDSPModules().size(), 2u);
    EXPECT_EQ(dynamic_cast<Krd_ns::TKRObjectVec*>(fitting->GetDSPs())->Size(), 4u);
    EXPECT_EQ(Unassigned(), 0u);
    EXPECT_GT(fitting->GetDSPLoad(), 0.0);
    EXPECT_LE(fitting->GetDSPLoad(), 100.0);
}

} // namespace
} // namespace krtest
