// A network device's DSP fitting: the DSP list built from the device's DSP modules, the kinds
// and hardware states that decide whether it runs, the choice of a DSP for a block with its
// preference lists, the placement passes and their order, the splits of blocks that fit no DSP,
// the per-device limits, the load figure, and the process blocks built from the device's audio,
// logic and mixers.
#include "BigBinaryReader.h"
#include "SeedDeviceFixture.h"

#include "DSP.h"
#include "DSPFunctionsInfo.h"
#include "DSPModule.h"
#include "DSPProcessBlock.h"
#include "FittingProcessor.h"
#include "MixerHelpers.h"
#include "TraceRecorder.h"

#include "Audio.h"
#include "Consts.h"
#include "Fader.h"
#include "FixedProc.h"
#include "GlobalData.h"
#include "Layer.h"
#include "LevelDetect.h"
#include "Logic.h"
#include "TalkbackMatrix.h"
#include "TalkbackSystem.h"
#include "UnsupportedDevice.h"
#include "VirtualMixer.h"

#include "BlockFilterXML.h"

#include "DSPPluginIDs.h"
#include "IHWInfoDB.h"
#include "QuorMemoryStream.h"
#include <QBuffer>

#include <set>

#include <gtest/gtest.h>

namespace {

using namespace krtest;
using Dspfunctions_ns::TDSPResource;

// The seed's DSP module: two DSPs that share the module's channels.
constexpr const char* ModuleType = "PT_SEED_DSP_MODULE";

class FittingTest : public SeedDeviceTest
{
protected:
    void SetUp() override
    {
        SeedDeviceTest::SetUp();
        Hwinfo_ns::SetHWInfoDB(db.get());
        Dspfunctions_ns::GetDSPFunctionsInfo().ReadIniFile();
        fitting = device->GetFittingProcessorObject();
        ASSERT_NE(fitting, nullptr);
    }
    void TearDown() override
    {
        project.reset();
        Hwinfo_ns::SetHWInfoDB(nullptr);
        TConstants::Reload();
        Dspfunctions_ns::GetDSPFunctionsInfo().Clear();
        SeedDeviceTest::TearDown();
    }

    enum : qint32
    {
        NetworkA = 1,
        NetworkB = 2
    };
    // A DSP module on a network port of the core.
    TIOUnit* Module(quint32 id, qint32 corePort = NetworkA)
    {
        TIOUnit* module = device->AddUnit(id);
        module->SetLabel(QStringLiteral("DSP %1").arg(id));
        SetType(module, ModuleType);
        module->AddPortLink(NetworkA, 1, corePort);
        core->AddPortLink(corePort, id, NetworkA);
        return module;
    }
    // A block of the type appended to the unplaced blocks.
    TDSPProcessBlock* Unplaced(quint32 id, quint32 type)
    {
        TKRObjectVec* list = fitting->GetUnassignedList();
        auto* block = new TDSPProcessBlock(list);
        block->SetID(id, Bo_ns::sidQuiet);
        list->InsertElem(BO_END_POS, block, false);
        block->SetProcessTypeID(type);
        return block;
    }
    TAudio* Audio() { return device->GetAudioSystem(); }
    TLevelDetect* Detector(quint8 mode, quint8 format)
    {
        auto* list = dynamic_cast<TKRObjectVec*>(device->GetLogicObject()->GetLevelDetects());
        auto* detector = dynamic_cast<TLevelDetect*>(list->InsertNewKRObject(quint32(-1)));
        if (detector) {
            detector->SetPropUInt8(QStringLiteral("Mode"), mode);
            detector->SetPropUInt8(QStringLiteral("Format"), format);
        }
        return detector;
    }
    void OutputFcts(quint32 count)
    {
        for (quint32 i = 0; i < count; ++i)
            Audio()->GetVector(TAudio::OutputFcts)->InsertNewKRObject(quint32(-1));
    }
    // The unplaced blocks of the type.
    std::vector<TDSPProcessBlock*> UnplacedOfType(quint32 type)
    {
        std::vector<TDSPProcessBlock*> blocks;
        for (quint32 i = 0; i < fitting->GetUnassignedList()->Size(); ++i)
            if (TDSPProcessBlock* block = fitting->GetUnassigned(i);
                block && block->GetProcessTypeID() == type)
                blocks.push_back(block);
        return blocks;
    }
    // The blocks of the type placed on the DSPs, in DSP order.
    std::vector<TDSPProcessBlock*> PlacedOfType(quint32 type)
    {
        std::vector<TDSPProcessBlock*> blocks;
        for (quint32 d = 0; d < fitting->GetDSPCount(); ++d) {
            TDSP* dsp = fitting->GetDSP(d);
            for (int i = 0; i < dsp->GetSubProcessCount(); ++i)
                if (TDSPProcessBlock* block = dsp->GetSubProcess(i); block->GetProcessTypeID() == type)
                    blocks.push_back(block);
        }
        return blocks;
    }
    // A fader of the device audio with the layer slots given, each with the plug-ins given.
    TFader* Fader(std::initializer_list<quint32> layerSlots, std::initializer_list<quint8> plugins = {})
    {
        auto* fader = dynamic_cast<TFader*>(Audio()->GetVector(TAudio::Faders)->InsertNew(BO_END_POS));
        for (quint32 slot : layerSlots) {
            auto* layer = fader ? dynamic_cast<TLayer*>(fader->GetLayers()->InsertNew(BO_END_POS)) : nullptr;
            if (!layer)
                return nullptr;
            layer->SetID(slot, Bo_ns::sidQuiet);
            for (quint8 plugin : plugins)
                layer->AddDSPPlugin(Quordspinfo_ns::TDSPPluginID(plugin));
        }
        return fader;
    }
    TFixedProc* FixedProc(std::initializer_list<quint8> types)
    {
        auto* proc = dynamic_cast<TFixedProc*>(Audio()->GetVector(TAudio::FixedProcs)->InsertNew(BO_END_POS));
        for (quint8 type : types) {
            auto* function =
                proc ? dynamic_cast<TKRObject*>(proc->GetFunctions()->InsertNew(BO_END_POS)) : nullptr;
            if (!function)
                return nullptr;
            function->SetPropUInt8(QStringLiteral("Type"), type);
        }
        return proc;
    }
    // The project's talkback system on this device with the members 1 to count.
    void Talkback(quint32 count)
    {
        auto* system = dynamic_cast<TTalkbackSystem*>(project->GetGlobalData()->GetTalkbackSystem());
        ASSERT_NE(system, nullptr);
        ASSERT_EQ(system->SetPropUInt32(QStringLiteral("MatrixDeviceID"), device->GetID()), 1);
        ASSERT_EQ(system->GetMatrixDevice(), static_cast<IBaseDevice*>(device));
        for (quint32 i = 1; i <= count; ++i)
            ASSERT_NE(system->GetTalkbackMatrix()->AddMember(i), nullptr);
    }
    // Mixer 0 with a fader on the first layer and the number of sum buses.
    TVirtualMixer* Mixer(quint32 buses)
    {
        TVirtualMixer* mixer = AddMixer(device, 0);
        if (!mixer || !mixer->InsertFaders(1))
            return nullptr;
        auto* fader = dynamic_cast<TFader*>(mixer->GetFaders()->GetItem(0));
        auto* layer = fader ? dynamic_cast<TLayer*>(fader->GetLayers()->InsertNew(BO_END_POS)) : nullptr;
        if (!layer)
            return nullptr;
        layer->SetID(0, Bo_ns::sidQuiet);
        for (quint32 i = 0; i < buses; ++i)
            if (!mixer->InsertBus())
                return nullptr;
        return mixer;
    }
    static int Lines(TDSPProcessBlock* block)
    {
        return block->CountOfClass(TDSPSubProcClass::Standard) - block->CountFill();
    }

    TFittingProcessor* fitting = nullptr;
};

// ---- when a fitting runs ----------------------------------------------------------------------

TEST_F(FittingTest, OnlyANetworkDeviceOwnsAFittingUnderItsSiblingID)
{
    EXPECT_EQ(fitting->GetID(), TFittingProcessor::SiblingID);
    EXPECT_EQ(device->GetFittingProcessor(), static_cast<IFittingProcessor*>(fitting));
    EXPECT_EQ(fitting->GetDSPList()->GetID(), TFittingProcessor::DSPListID);
    EXPECT_EQ(fitting->GetUnassignedList()->GetID(), TFittingProcessor::UnassignedListID);
    EXPECT_EQ(*fitting->GetDSPList()->GetClassID(), TDSP::ClassID);
    EXPECT_EQ(*fitting->GetUnassignedList()->GetClassID(), TDSPProcessBlock::ClassID);
    EXPECT_EQ(fitting->GetDSPLoad(), 0.0);
    EXPECT_FALSE(fitting->IsFittingDone());

    auto* other = new TNetDevice(project->GetAllDevices()->GetBlockObject());
    other->SetID(70, Bo_ns::sidQuiet);
    project->GetAllDevices()->InsertElem(BO_END_POS, other, false);
    EXPECT_EQ(other->GetFittingProcessor(), nullptr);
}

TEST_F(FittingTest, DevicesOfOtherKindsAreFittedWithoutAFitting)
{
    const struct
    {
        const char* what;
        quint32 list; // 0: the list of all devices
        quint8 kind;
    } cases[] = {
        {"no typed list", 0, TBaseDevice::KindNone},
        {"unsupported", TBaseDevice::ListConsoleDummies, TBaseDevice::KindUnsupported},
        {"other maker", TBaseDevice::ListThirdParty, TBaseDevice::KindThirdParty},
        {"clone", TBaseDevice::ListCloneDevices, TBaseDevice::KindClone},
    };
    quint32 number = 80;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bo_ns::IBOBaseVector* list = c.list
                                         ? dynamic_cast<Bo_ns::IBOBaseVector*>(project->GetChildByID(c.list))
                                         : project->GetAllDevices();
        ASSERT_NE(list, nullptr);
        auto* other = new TUnsupportedDevice(list->GetBlockObject());
        other->SetID(number++, Bo_ns::sidQuiet);
        list->InsertElem(BO_END_POS, other, false);
        ASSERT_EQ(other->GetDeviceKind(), c.kind);
        TFittingProcessor own(other);
        EXPECT_TRUE(own.IsFitted());
        EXPECT_FALSE(own.IsFittingDone());
        EXPECT_EQ(own.GetDSPLoad(), 0.0);
    }
}

TEST_F(FittingTest, AFailedHardwareFittingStopsTheFittingBeforeAnythingIsBuilt)
{
    Module(10);
    Card(12, "PT_SEED_ANALOG_IO", Slot4); // the narrow slot: the hardware fitting fails
    Detector(0, 1);
    EXPECT_FALSE(fitting->UpdateFitting());
    EXPECT_EQ(device->GetHWFittingState(), 3);
    EXPECT_EQ(fitting->GetDSPLoad(), TFittingProcessor::FailedLoad);
    EXPECT_TRUE(fitting->IsFittingDone());
    EXPECT_FALSE(fitting->GetFittingResult());
    // No DSP list, no block, and the pass order is kept: no attempt was made.
    EXPECT_EQ(fitting->GetDSPCount(), 0u);
    EXPECT_EQ(fitting->GetUnassignedList()->Size(), 0u);
    EXPECT_EQ(fitting->GetPassOrder(), 0u);
    // The result stands until a fitting is asked for.
    EXPECT_FALSE(fitting->IsFitted());
}

TEST_F(FittingTest, NothingToPlaceIsASuccessWithoutLoad)
{
    for (bool withModule : {false, true}) {
        SCOPED_TRACE(withModule);
        if (withModule)
            Module(10);
        device->InvalidateHWFitting();
        EXPECT_TRUE(fitting->UpdateFitting());
        EXPECT_EQ(fitting->GetDSPLoad(), 0.0);
        EXPECT_TRUE(fitting->IsFitted());
        EXPECT_EQ(fitting->GetUnassignedList()->Size(), 0u);
        EXPECT_EQ(fitting->GetDSPCount(), withModule ? 2u : 0u);
        EXPECT_EQ(fitting->GetModuleCount(), withModule ? 1u : 0u);
    }
}

// ---- the DSP list ------------------------------------------------------------------------------

TEST_F(FittingTest, EachModuleGivesItsDSPsTheirIDsAndLimits)
{
    Module(10, NetworkA);
    Module(11, NetworkB);
    ASSERT_TRUE(fitting->InitDSPs());
    ASSERT_EQ(fitting->GetDSPCount(), 4u);
    const quint32 ids[] = {0x0A00, 0x0A01, 0x0B00, 0x0B01};
    for (quint32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        TDSP* dsp = fitting->GetDSP(i);
        EXPECT_EQ(dsp->GetID(), ids[i]);
        EXPECT_TRUE(dsp->HasCapacity());
        EXPECT_GT(dsp->GetCapacity().Get(TDSPResource::Ticks), 0);
    }
    EXPECT_EQ(fitting->GetDSPModules().size(), 2u);
    EXPECT_EQ(fitting->GetDSPModule(11), fitting->GetDSPModules()[1]);
    EXPECT_EQ(fitting->GetDSPModule(12), nullptr);
    // The module names the DSP family and its macro types.
    EXPECT_NE(fitting->GetDSPPluginMask(), 0u);
    EXPECT_NE(fitting->GetSumBlockType(), 0u);
    EXPECT_EQ(fitting->GetSingleFunctionTypes().size(), 7u);
    EXPECT_TRUE(fitting->GetSingleFunctionTypes().count(fitting->GetFaderProcType()));
    EXPECT_FALSE(fitting->GetSingleFunctionTypes().count(fitting->GetSumBlockType()));

    // Without modules the list and the limits are empty again.
    EXPECT_TRUE(device->DeleteIOUnit(10));
    EXPECT_TRUE(device->DeleteIOUnit(11));
    EXPECT_FALSE(fitting->InitDSPs());
    EXPECT_EQ(fitting->GetDSPCount(), 0u);
    EXPECT_EQ(fitting->GetDSPPluginMask(), 0u);
    EXPECT_EQ(fitting->GetSumBlockType(), 0u);
}

// ---- choosing a DSP ----------------------------------------------------------------------------

TEST_F(FittingTest, EqualScoresGoToTheEarlierDSPAndListedDSPsWinOverBetterOnes)
{
    Module(10, NetworkA);
    Module(11, NetworkB);
    ASSERT_TRUE(fitting->InitDSPs());
    TDSPProcessBlock* block = Unplaced(1, fitting->GetLevelDetectType());
    EXPECT_EQ(fitting->ChooseDSP(block, nullptr)->GetID(), 0x0A00u);
    for (quint32 i = 0; i < 4; ++i)
        EXPECT_EQ(fitting->GetDSP(i)->GetScore(), fitting->GetDSP(0)->GetScore());

    // Something on 0x0A00 makes module 11 the better one: its DSPs share no channels with it.
    fitting->FindDSP(0x0A00)->AddBlock(Unplaced(2, fitting->GetLevelDetectType()));
    fitting->GetUnassignedList()->Remove(fitting->GetUnassigned(1));
    EXPECT_EQ(fitting->ChooseDSP(block, nullptr)->GetID(), 0x0B00u);
    // Both lists name 0x0A00 before 0x0A01 and neither names module 11.
    EXPECT_EQ(fitting->ChooseDSP(block, &TFittingProcessor::PreferenceListA())->GetID(), 0x0A01u);
    EXPECT_EQ(fitting->ChooseDSP(block, &TFittingProcessor::PreferenceListB())->GetID(), 0x0A01u);
    EXPECT_GT(fitting->FindDSP(0x0B00)->GetScore(), fitting->FindDSP(0x0A01)->GetScore());
    // A list without an existing DSP leaves the best one.
    const std::vector<quint32> none{0x0900, 0x1400};
    EXPECT_EQ(fitting->ChooseDSP(block, &none)->GetID(), 0x0B00u);
}

TEST_F(FittingTest, TheMostFreeDSPHasTheLargestFreeFigure)
{
    Module(10, NetworkA);
    Module(11, NetworkB);
    EXPECT_EQ(fitting->FindMostFreeDSP(), nullptr);
    ASSERT_TRUE(fitting->InitDSPs());
    EXPECT_EQ(fitting->FindMostFreeDSP()->GetID(), 0x0A00u);
    fitting->FindDSP(0x0A00)->AddBlock(Unplaced(2, fitting->GetLevelDetectType()));
    fitting->GetUnassignedList()->Remove(fitting->GetUnassigned(0));
    EXPECT_EQ(fitting->FindMostFreeDSP()->GetID(), 0x0B00u);
    EXPECT_EQ(fitting->FindDSP(0x0B01)->GetScore(), fitting->FindDSP(0x0B00)->GetScore());
}

// ---- placement ---------------------------------------------------------------------------------

TEST_F(FittingTest, StageboxBlocksStayInTheirHalfOfTheFrame)
{
    Module(10);
    ASSERT_TRUE(fitting->InitDSPs());
    const quint32 type =
        fitting->GetConst(QStringLiteral("RESOURCE.FIT_MACRO_PROC_STAGEBOXCTRL"), fitting, 0);
    const struct
    {
        quint32 id;
        bool placed;
    } cases[] = {
        {0x0305, true},                   // card 3 beside module 10
        {0x1401, true},                   // card 20, still the lower half
        {0x1500, false},                  // card 21 belongs to neither half
        {0x15FF, false}, {0x1600, false}, // the upper half has no module here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        TDSPProcessBlock* block = Unplaced(c.id, type);
        EXPECT_EQ(fitting->PlaceStageboxBlocks(), c.placed);
        EXPECT_EQ(block->GetParentBlock() == fitting->FindDSP(0x0A00), c.placed);
        fitting->GetUnassignedList()->Clear();
    }
}

TEST_F(FittingTest, AFailedAttemptTurnsThePassOrderForTheNextFitting)
{
    // A level detector without any DSP: the blocks cannot be built.
    Detector(0, 1);
    EXPECT_FALSE(fitting->UpdateFitting());
    EXPECT_EQ(fitting->GetDSPLoad(), TFittingProcessor::FailedLoad);
    EXPECT_EQ(fitting->GetPassOrder(), 1u);
    EXPECT_FALSE(fitting->UpdateFitting());
    EXPECT_EQ(fitting->GetPassOrder(), 0u);
}

TEST_F(FittingTest, TheSecondPassOrderPlacesSingleFunctionsFirst)
{
    Module(10);
    const quint32 stagebox =
        fitting->GetConst(QStringLiteral("RESOURCE.FIT_MACRO_PROC_STAGEBOXCTRL"), fitting, 0);
    for (quint32 order : {0u, 1u}) {
        SCOPED_TRACE(order);
        ASSERT_TRUE(fitting->InitDSPs());
        fitting->GetUnassignedList()->Clear();
        fitting->SetPassOrder(order);
        TDSPProcessBlock* detector = Unplaced(1, fitting->GetLevelDetectType());
        Unplaced(0x1500, stagebox); // fails its pass
        EXPECT_FALSE(fitting->PlaceBlocks());
        // Order 0 stops at the stagebox pass before the single functions; order 1 placed them.
        EXPECT_EQ(detector->GetParentBlock() != nullptr, order == 1);
        EXPECT_EQ(detector->GetOrder(), order == 1 ? 1u : 0u);
    }
}

TEST_F(FittingTest, SingleFunctionBlocksGoByTheirDemandAndAreNumbered)
{
    Module(10);
    ASSERT_TRUE(fitting->InitDSPs());
    TDSPProcessBlock* plain = Unplaced(1, fitting->GetLevelDetectType());
    TDSPProcessBlock* truePeak = Unplaced(2, fitting->GetLevelDetectTPType());
    EXPECT_EQ(fitting->FindNextSingleFunctionBlock(fitting->GetDSP(0)->GetCapacity()), truePeak);
    EXPECT_TRUE(fitting->PlaceSingleFunctionBlocks());
    EXPECT_EQ(truePeak->GetOrder(), 1u);
    EXPECT_EQ(plain->GetOrder(), 2u);
    EXPECT_EQ(fitting->GetUnassignedList()->Size(), 0u);
}

TEST_F(FittingTest, BlocksNoPassPlacesFailTheFittingAndAreTraced)
{
    Module(10);
    ASSERT_TRUE(fitting->InitDSPs());
    // The MADI block is of no kind the passes place.
    TDSPProcessBlock* madi = Unplaced(7, 0x1209);
    TraceRecorder trace;
    EXPECT_FALSE(fitting->PlaceBlocks());
    EXPECT_EQ(fitting->GetUnassigned(0), madi);
    bool traced = false;
    for (const auto& line : trace.lines)
        traced |=
            line.first == TFittingProcessor::TraceWarning && line.second.contains(QStringLiteral("0x1209"));
    EXPECT_TRUE(traced);
}

TEST_F(FittingTest, ASumBlockAboveTheLineLimitIsSplitIntoPiecesThatFit)
{
    Module(10, NetworkA);
    Module(11, NetworkB);
    ASSERT_TRUE(fitting->InitDSPs());
    const quint32 maxLines = fitting->GetMaxSumLines();
    ASSERT_GT(maxLines, 0u);
    TDSPProcessBlock* sum = Unplaced(0, fitting->GetSumBlockType());
    const quint32 lines = maxLines + maxLines / 2 + 2;
    for (quint32 i = 0; i < lines; ++i)
        sum->AddSubBlock(i + 1, fitting->GetSumLineType(), 2, BO_END_POS, TDSPSubProcClass::Standard);
    EXPECT_EQ(fitting->RateDSP(fitting->GetDSP(0), sum), 0.0);
    EXPECT_TRUE(fitting->PlaceMixingBlocks());
    const std::vector<TDSPProcessBlock*> pieces = PlacedOfType(fitting->GetSumBlockType());
    ASSERT_GE(pieces.size(), 2u);
    quint32 total = 0;
    for (TDSPProcessBlock* piece : pieces) {
        EXPECT_LE(quint32(Lines(piece)), maxLines);
        EXPECT_EQ(piece->GetID(), 0u);
        total += quint32(Lines(piece));
    }
    EXPECT_EQ(total, lines);
    EXPECT_EQ(fitting->GetUnassignedList()->Size(), 0u);
}

TEST_F(FittingTest, TheLoadIsTheFullestResourceOfTheModules)
{
    Module(10);
    ASSERT_TRUE(fitting->InitDSPs());
    EXPECT_EQ(fitting->ComputeLoad(), 0.0);
    TDSP* dsp = fitting->GetDSP(0);
    dsp->AddBlock(Unplaced(1, fitting->GetLevelDetectTPType()));
    fitting->GetUnassignedList()->Clear();
    // By hand from the catalogue: the true-peak detector reads (8 ticks) and meters (112 ticks and
    // 7 for cache misses); the module's two DSPs offer 3000 + 2500 ticks. Its memory (1 + 74 of
    // 2 x 16384), count (2 of 512) and inputs (2 of 224) are less full.
    EXPECT_DOUBLE_EQ(fitting->ComputeLoad(), 100.0 * 127 / 5500);
    EXPECT_EQ(fitting->GetTotalCount(), 2);
    EXPECT_EQ(fitting->GetTotalMemory(), 75);
}

TEST_F(FittingTest, FaderLayersWithinTheLimitWeighLess)
{
    TConstants::SetValue(QStringLiteral("Default"), QStringLiteral("MAX_FADERS"), 10);
    const struct
    {
        quint32 layers;
        double load;
    } cases[] = {
        {4, 36.0},   // 4 of 10, weighed 0.9
        {10, 90.0},  // the limit itself still weighs less
        {12, 120.0}, // above the limit in full
    };
    quint32 made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layers);
        for (; made < c.layers; made += 2)
            ASSERT_NE(Fader({0, 2}), nullptr);
        EXPECT_DOUBLE_EQ(fitting->ComputeLoad(), c.load);
    }
}

// ---- counting uses ------------------------------------------------------------------------------

TEST_F(FittingTest, FunctionUsesCountFixedProcessingFaderLayersAndDetectors)
{
    Module(10);
    ASSERT_TRUE(fitting->InitDSPs());
    ASSERT_NE(FixedProc({12, 14, 12}), nullptr);
    ASSERT_NE(Fader({0, 1, 3}, {12, 22}), nullptr);
    Detector(0, 1);
    Detector(1, 1);
    Detector(2, 1);
    Detector(2, 1);
    const struct
    {
        quint32 function;
        int uses;
    } cases[] = {
        {12, 5},     // the limiter: twice in the fixed processing, once on each of three layers
        {14, 1},     // the compressor
        {22, 3},     // a delay of a plug-in group the database does not list: counted alone
        {0x34, 2},   // the loudness meters
        {0x3E, 1},   // the true-peak meter
        {0x29, 3},   // every detector not in the true-peak mode meters its level
        {0x1218, 0}, // no object uses the macro itself
        {0x7777, 0}, // no such function
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        EXPECT_EQ(fitting->CountFunctionUses(c.function), c.uses);
    }
}

// ---- the blocks of a fitting ------------------------------------------------------------------

TEST_F(FittingTest, ProcessingWithoutADSPCannotBeBuilt)
{
    fitting->InitDSPs();
    EXPECT_TRUE(fitting->BuildProcessBlocks());
    Detector(0, 1);
    EXPECT_FALSE(fitting->BuildProcessBlocks());
}

TEST_F(FittingTest, OutputFunctionsFillBlocksOfTheBlockSize)
{
    Module(10);
    OutputFcts(61);
    // Lines are padded with placeholders to a multiple of the divider (2) and to the minimum (4).
    const struct
    {
        quint32 size;
        std::vector<int> lines;
        std::vector<int> standard;
    } cases[] = {
        {60, {60, 1}, {60, 4}}, {0, {61}, {62}}, // a size of 0 never closes a block
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        TConstants::SetValue(QStringLiteral("Default"), QStringLiteral("MAX_OUTPUT_FCT_BLOCKSIZE"), c.size);
        ASSERT_TRUE(fitting->InitDSPs());
        ASSERT_TRUE(fitting->BuildProcessBlocks());
        const std::vector<TDSPProcessBlock*> blocks = UnplacedOfType(fitting->GetOFBlockType());
        ASSERT_EQ(blocks.size(), c.lines.size());
        for (size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(Lines(blocks[i]), c.lines[i]);
            EXPECT_EQ(blocks[i]->CountOfClass(TDSPSubProcClass::Standard), c.standard[i]);
            EXPECT_EQ(blocks[i]->GetID(), 0u);
        }
    }
}

TEST_F(FittingTest, ALoudnessDetectorOfTheSurroundFormatReadsAndMetersMore)
{
    Module(10);
    Detector(2, 1);
    Detector(2, 2);
    Detector(0, 1);
    Detector(1, 1);
    ASSERT_TRUE(fitting->InitDSPs());
    ASSERT_TRUE(fitting->BuildProcessBlocks());
    ASSERT_EQ(fitting->GetUnassignedList()->Size(), 4u);
    TDSPProcessBlock* stereo = fitting->GetUnassigned(0);
    TDSPProcessBlock* surround = fitting->GetUnassigned(1);
    EXPECT_EQ(stereo->GetProcessTypeID(), fitting->GetLoudnessType());
    EXPECT_EQ(surround->GetProcessTypeID(), fitting->GetLoudnessType());
    EXPECT_EQ(surround->GetSubProcessCount(), stereo->GetSubProcessCount() + 4);
    EXPECT_EQ(surround->CountOfType(0x2201), stereo->CountOfType(0x2201) + 2);
    EXPECT_EQ(surround->CountOfType(0x36), stereo->CountOfType(0x36) + 2);
    EXPECT_EQ(fitting->GetUnassigned(2)->GetProcessTypeID(), fitting->GetLevelDetectType());
    EXPECT_EQ(fitting->GetUnassigned(3)->GetProcessTypeID(), fitting->GetLevelDetectTPType());
    // Each block names its detector.
    auto* detectors = dynamic_cast<TKRObjectVec*>(device->GetLogicObject()->GetLevelDetects());
    for (quint32 i = 0; i < 4; ++i)
        EXPECT_EQ(fitting->GetUnassigned(i)->GetID(), detectors->GetByIndex(i)->GetID());
}

TEST_F(FittingTest, MoreUsesThanTheDeviceAllowsCannotBeBuilt)
{
    Module(10);
    const Dspfunctions_ns::TDSPFunction* meter =
        Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionPtr(0x34, 4);
    ASSERT_NE(meter, nullptr);
    for (quint32 i = 0; i < meter->MaxPerDevice; ++i)
        Detector(2, 1);
    ASSERT_TRUE(fitting->InitDSPs());
    EXPECT_TRUE(fitting->BuildProcessBlocks());
    Detector(2, 1);
    EXPECT_FALSE(fitting->BuildProcessBlocks());
    // The blocks built stay for a look at them.
    EXPECT_EQ(fitting->GetUnassignedList()->Size(), meter->MaxPerDevice + 1);
}

TEST_F(FittingTest, MixingBlocksAreSplitBeforePlacementInTheFirstOrderTalkbackInBoth)
{
    Module(10, NetworkA);
    Module(11, NetworkB);
    // 60 sum lines of 43 ticks and 36 talkback lines of 76 ticks: each block is above 85 % of
    // the most free DSP's 3000 ticks.
    ASSERT_NE(Mixer(60), nullptr);
    ASSERT_NO_FATAL_FAILURE(Talkback(36));
    const struct
    {
        quint32 order;
        size_t sumBlocks;
        size_t talkbackBlocks;
    } cases[] = {
        {0, 2, 2},
        {1, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        fitting->SetPassOrder(c.order);
        ASSERT_TRUE(fitting->InitDSPs());
        ASSERT_TRUE(fitting->BuildProcessBlocks());
        const std::vector<TDSPProcessBlock*> sums = UnplacedOfType(fitting->GetSumBlockType());
        const std::vector<TDSPProcessBlock*> talkbacks = UnplacedOfType(fitting->GetTalkbackBlockType());
        ASSERT_EQ(sums.size(), c.sumBlocks);
        ASSERT_EQ(talkbacks.size(), c.talkbackBlocks);
        int sumLines = 0;
        for (TDSPProcessBlock* block : sums) {
            EXPECT_EQ(block->GetID(), 0u); // the mixer
            sumLines += Lines(block);
        }
        EXPECT_EQ(sumLines, 60);
        int talkbackLines = 0;
        for (TDSPProcessBlock* block : talkbacks) {
            EXPECT_EQ(block->GetID(), 1u);
            talkbackLines += Lines(block);
        }
        EXPECT_EQ(talkbackLines, 36);
    }
}

TEST_F(FittingTest, TalkbackIsSplitIntoAsManyPiecesAsDSPsAndTwoForOne)
{
    // The single DSP's 1000 ticks leave every piece of the 36 talkback lines above 85 %.
    const struct
    {
        quint32 modules;
        size_t pieces;
    } cases[] = {
        {1, 2},
        {3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modules);
        for (quint32 i = 0; i < c.modules; ++i) {
            if (!device->GetUnit(20 + i))
                SetType(device->AddUnit(20 + i), "PT_SEED_DSP_SINGLE");
        }
        if (c.modules == 1) {
            ASSERT_NO_FATAL_FAILURE(Talkback(36));
        }
        ASSERT_TRUE(fitting->InitDSPs());
        ASSERT_EQ(fitting->GetDSPCount(), c.modules);
        ASSERT_TRUE(fitting->BuildProcessBlocks());
        EXPECT_EQ(UnplacedOfType(fitting->GetTalkbackBlockType()).size(), c.pieces);
    }
}

TEST_F(FittingTest, MixerBlocksHoldABusLineEachAndTheMixersLayers)
{
    Module(10);
    TVirtualMixer* mixer = Mixer(3);
    ASSERT_NE(mixer, nullptr);
    ASSERT_TRUE(fitting->InitDSPs());
    ASSERT_TRUE(fitting->BuildProcessBlocks());
    const std::vector<TDSPProcessBlock*> sums = UnplacedOfType(fitting->GetSumBlockType());
    ASSERT_EQ(sums.size(), 1u);
    TDSPProcessBlock* sum = sums[0];
    EXPECT_EQ(sum->CountOfType(fitting->GetSumLineType()), 4); // 3 buses, padded to the divider 4
    EXPECT_EQ(Lines(sum), 3);
    // One layer in use, rounded up to the divider.
    EXPECT_EQ(sum->GetMFact(), 4u);
    TKRObjectVec* buses = Audio()->GetVector(TAudio::PgmBuses);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sum->GetOfClass(i, TDSPSubProcClass::Standard)->GetKRObject()->AsBO()->GetID(),
                  buses->GetByIndex(quint32(i))->GetID());
    // The fader's layer is a block of its own.
    const std::vector<TDSPProcessBlock*> faders = UnplacedOfType(fitting->GetFaderProcType());
    ASSERT_EQ(faders.size(), 1u);
    EXPECT_EQ(faders[0]->GetID(), Audio()->GetVector(TAudio::Faders)->GetByIndex(0)->GetID() * 256);
}

// The automix plug-in (61) joins the sum block of a mixer whose "AutomixOn" is set, as an
// additional sub-process beside the bus lines, and is placed with it.
TEST_F(FittingTest, AMixerWithAutomixOnHasTheAutomixPlugInInItsSumBlock)
{
    Module(10);
    TVirtualMixer* mixer = Mixer(3);
    ASSERT_NE(mixer, nullptr);
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        mixer->SetPropUInt8(QStringLiteral("AutomixOn"), on ? 1 : 0);
        ASSERT_TRUE(fitting->UpdateFitting());
        const std::vector<TDSPProcessBlock*> sums = PlacedOfType(fitting->GetSumBlockType());
        ASSERT_EQ(sums.size(), 1u);
        EXPECT_EQ(sums[0]->GetProcessTypeID(), 0x1214u);
        EXPECT_EQ(sums[0]->GetID(), mixer->GetID());
        EXPECT_EQ(sums[0]->CountOfType(61), on ? 1 : 0);
        EXPECT_EQ(sums[0]->CountOfClass(TDSPSubProcClass::Additional), on ? 1 : 0);
        // The bus lines stay what they were.
        EXPECT_EQ(Lines(sums[0]), 3);
    }
}

// The DSP function types a fixed processing may hold are the catalogue's standard and enhanced
// fixed-processing functions of the device's DSP family; a device without DSPs allows none.
TEST_F(FittingTest, FixedProcessingTypesAreTheFixedFunctionsOfTheDevicesDSPs)
{
    TObjectsList types(nullptr, QStringLiteral("Types"));
    types.Add(TListObject(99, QStringLiteral("left over")));
    EXPECT_EQ(device->ListFixedProcTypes(&types), 0u);
    EXPECT_EQ(types.Size(), 0);
    EXPECT_EQ(device->GetDSPNumber(), 0u);

    Module(10);
    // Before any fitting the module names the family.
    EXPECT_EQ(device->GetDSPNumber(), 4u);
    const quint32 count = device->ListFixedProcTypes(&types);
    ASSERT_EQ(count, quint32(types.Size()));
    std::set<quint32> listed;
    for (const TListObject& entry : types)
        listed.insert(quint32(entry.GetValue()));
    const struct
    {
        quint32 type;
        bool allowed;
    } cases[] = {
        {20, true},     // T-Limiter, standard fixed processing only
        {12, true},     // Limiter, also a channel processing
        {33, true},     // Enhancer, enhanced fixed processing
        {23, true},     // Delay 10s
        {41, false},    // Level Detect: hidden, internal
        {61, false},    // Automix: hidden
        {0x1200, false} // the fixed processing's own macro block
    };
    for (const auto& c : cases)
        EXPECT_EQ(listed.count(c.type) != 0, c.allowed) << c.type;
    // 21 functions of the default catalogue carry a fixed-processing group bit, 13 the channel bit.
    EXPECT_EQ(count, 21u);
    EXPECT_EQ(types[0].Caption(), Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionPtr(types[0].GetValue(), 4)->Label);

    // A fader's layer takes the channel processings.
    TObjectsList channel(nullptr, QStringLiteral("Channel"));
    EXPECT_EQ(device->ListAllowedProcessings(&channel), 13u);
}

TEST_F(FittingTest, ADeviceThatFitsPlacesEverythingAndReportsItsLoad)
{
    Module(10, NetworkA);
    Module(11, NetworkB);
    ASSERT_NE(Mixer(8), nullptr);
    ASSERT_NO_FATAL_FAILURE(Talkback(4));
    Detector(2, 2);
    Detector(0, 1);
    ASSERT_NE(FixedProc({12, 14}), nullptr);
    OutputFcts(5);
    EXPECT_TRUE(fitting->UpdateFitting());
    EXPECT_TRUE(fitting->IsFitted());
    EXPECT_EQ(fitting->GetUnassignedList()->Size(), 0u);
    EXPECT_GT(fitting->GetDSPLoad(), 0.0);
    EXPECT_LT(fitting->GetDSPLoad(), 100.0);
    EXPECT_EQ(PlacedOfType(fitting->GetSumBlockType()).size(), 1u);
    EXPECT_EQ(PlacedOfType(fitting->GetTalkbackBlockType()).size(), 1u);
    EXPECT_EQ(PlacedOfType(fitting->GetOFBlockType()).size(), 1u);
    EXPECT_EQ(PlacedOfType(fitting->GetLoudnessType()).size(), 1u);
    EXPECT_EQ(PlacedOfType(fitting->GetFixedProcType()).size(), 1u);
    EXPECT_EQ(fitting->GetPassOrder(), 0u);
}

TEST_F(FittingTest, TheConfigurationOfADeviceThatFitsCarriesItsPlacedBlocks)
{
    Module(10, NetworkA);
    Module(11, NetworkB);
    ASSERT_NE(Mixer(8), nullptr);
    ASSERT_NO_FATAL_FAILURE(Talkback(4));
    Detector(2, 2);
    Detector(0, 1);
    OutputFcts(5);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(device->GetConfiguration(&buffer, nullptr, nullptr));
    const auto sections = TBigBinaryReader::Sections(buffer.data());
    ASSERT_TRUE(sections.has_value());
    ASSERT_EQ(sections->size(), 2u);
    EXPECT_EQ((*sections)[1].Kind, QStringLiteral("QX6"));
    const auto blocks = TBigBinaryReader::Blocks((*sections)[1].Content);
    ASSERT_TRUE(blocks.has_value());
    qsizetype fittingSize = 0;
    for (const TBigBinaryBlock& block : *blocks)
        if (block.ID == TFittingProcessor::SiblingID)
            fittingSize = block.Content.size();
    EXPECT_GT(fittingSize, 0) << "the device section holds the fitting as block 16";
    EXPECT_EQ(fitting->GetUnassignedList()->Size(), 0u);
    ASSERT_EQ(fitting->GetDSPCount(), 4u);

    // What the configuration holds of the fitting, in the readable form: the mixer's sum block on
    // a DSP with its factor and line count, and every DSP's channels.
    TQuorMemoryStream stream(1 << 20);
    {
        TXMLFilter writer(&stream, bffNoStreamHeader, nullptr);
        ASSERT_LT(writer.Write(u"OBJ", fitting), iosError);
    }
    const QByteArray bytes = stream.ToByteArray();
    const QString xml =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    const qsizetype dsps = xml.indexOf(QStringLiteral("DSPs"));
    ASSERT_GE(dsps, 0) << xml.toStdString();
    const qsizetype sum = xml.indexOf(QStringLiteral("<ProcessTypeID>0x00001214<"), dsps);
    ASSERT_GT(sum, dsps) << "a placed 0x1214 block";
    const qsizetype valuesEnd = xml.indexOf(QStringLiteral("</Values>"), sum);
    ASSERT_GT(valuesEnd, sum);
    const QString sumValues = xml.mid(sum, valuesEnd - sum);
    EXPECT_TRUE(sumValues.contains(QStringLiteral("MFact"))) << sumValues.toStdString();
    EXPECT_TRUE(sumValues.contains(QStringLiteral("Size"))) << sumValues.toStdString();
    EXPECT_EQ(xml.count(QStringLiteral("<ChannelsIn")), 4);
    EXPECT_EQ(xml.count(QStringLiteral("<ChannelsOut")), 4);
}

TEST_F(FittingTest, APlacedBlockLeavesTheUnplacedOnesThatShareItsID)
{
    Module(10);
    ASSERT_TRUE(fitting->InitDSPs());
    // Output-function blocks all carry the ID 0; the larger one, later in the list, goes first.
    TDSPProcessBlock* small = Unplaced(0, fitting->GetOFBlockType());
    TDSPProcessBlock* large = Unplaced(0, fitting->GetOFBlockType());
    for (quint32 i = 1; i <= 20; ++i)
        large->AddSubBlock(i, fitting->GetOFLineType(), 2, BO_END_POS, TDSPSubProcClass::Standard);
    small->AddSubBlock(30, fitting->GetOFLineType(), 2, BO_END_POS, TDSPSubProcClass::Standard);
    ASSERT_EQ(fitting->FindLargestBlock(fitting->GetOFBlockType(), TDSPResource::Ticks), large);
    EXPECT_TRUE(fitting->PlaceOutputFctBlocks());
    EXPECT_EQ(fitting->GetUnassignedList()->Size(), 0u);
    const std::vector<TDSPProcessBlock*> placed = PlacedOfType(fitting->GetOFBlockType());
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_TRUE((placed[0] == large && placed[1] == small) || (placed[0] == small && placed[1] == large));
}

TEST_F(FittingTest, TheDSPsAreWrittenUnlessTheFilterAsksForValuesOrEqualStreams)
{
    Module(10);
    Detector(0, 1);
    ASSERT_TRUE(fitting->UpdateFitting());
    auto write = [this](quint32 options) {
        TQuorMemoryStream stream(65536);
        {
            TXMLFilter writer(&stream, bffNoStreamHeader | options, nullptr);
            EXPECT_LT(writer.Write(u"OBJ", fitting), iosError);
        }
        const QByteArray bytes = stream.ToByteArray();
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    };
    const QString full = write(0);
    EXPECT_TRUE(full.contains(QStringLiteral("DSPs"))) << full.toStdString();
    EXPECT_TRUE(full.contains(QStringLiteral("ChannelsIn")));
    EXPECT_TRUE(full.contains(QStringLiteral("ProcessTypeID")));
    for (quint32 options : {0x0400u, 0x0800u, 0x1000u}) {
        SCOPED_TRACE(options);
        EXPECT_FALSE(write(options).contains(QStringLiteral("DSPs")));
    }
    EXPECT_EQ(fitting->GetID(), TFittingProcessor::SiblingID);
}

} // namespace
