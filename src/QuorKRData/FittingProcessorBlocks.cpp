// The process blocks of one fitting attempt: built from the device's level detectors, fixed
// processing, downmixes, fader layers, multichannel fader channels, mixers, talkback and output
// functions, and the large mixing and output-function blocks split so that the pieces are likely
// to fit one DSP.
#include "FittingProcessor.h"

#include "Audio.h"
#include "DSP.h"
#include "DSPFunctionsInfo.h"
#include "DSPProcessBlock.h"
#include "Downmix.h"
#include "GlobalData.h"
#include "IBaseDevice.h"
#include "IFaderCh.h"
#include "IKRProject.h"
#include "KRRedirector.h"
#include "ILogic.h"
#include "IVirtualMixer.h"
#include "KRObjectVec.h"
#include "Layer.h"
#include "SuperOutputFct.h"
#include "TalkbackMatrix.h"
#include "TalkbackMember.h"
#include "TalkbackSystem.h"

#include "DSPPluginIDs.h"

#include <algorithm>

namespace Krd_ns {

using namespace Bo_ns;
using Dspfunctions_ns::TDSPResource;

namespace {

// A loudness detector of format 2 (5.1) reads and meters its extra channel pairs.
constexpr quint32 LoudnessMode = 2;
constexpr quint32 TruePeakMode = 1;
constexpr quint32 SurroundFormat = 2;
constexpr quint32 SurroundReadFunction = 0x2201;
constexpr quint32 SurroundMeterFunction = 0x36;
// The share of the most free DSP one mixing block, and of its module's inputs one output-function
// block, may take before it is split.
constexpr double TicksShare = 0.85;
constexpr double ChannelShare = 0.7;

// A null object, or one that is not a TKRObject, reads as 0, so callers can pass list entries
// unchecked but cannot tell such an entry from a property that is really 0.
quint32 PropOf(IBlockObject* object, const QString& name)
{
    auto* kro = dynamic_cast<TKRObject*>(object);
    return kro ? kro->GetPropUInt32(name) : 0;
}

// Passes null through so that it pairs with SizeOf: a loop up to SizeOf(ListOf(x)) simply runs
// zero times when x is null.
TBOBaseVector* ListOf(IKRObjectVec* vector)
{
    return vector ? vector->AsBaseObjectVector()->GetTBOBaseVector() : nullptr;
}

quint32 SizeOf(const TBOBaseVector* vector)
{
    return vector ? vector->Size() : 0;
}

// The project's talkback system when this device is its matrix device.
TTalkbackSystem* TalkbackOf(IKRObject* object, IBaseDevice* device)
{
    // Every step tolerates null. The test of device comes before the comparison, so a missing
    // device never matches, even when the talkback system has no matrix device.
    IKRProject* project = object->GetProject();
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    auto* talkback = global ? dynamic_cast<TTalkbackSystem*>(global->GetTalkbackSystem()) : nullptr;
    return talkback && device && talkback->GetMatrixDevice() == device ? talkback : nullptr;
}

} // namespace

// Appends at the end of the unplaced list, so the order of the Build calls is the list order,
// which decides between equally large blocks in FindLargestBlock. The ID does not identify a block
// by itself: output-function and super-output-function blocks both use 0. The type has to be
// looked at as well.
TDSPProcessBlock* TFittingProcessor::NewBlock(quint32 id, quint32 type)
{
    auto* block = new TDSPProcessBlock(m_unassigned.get());
    // The ID and the place in the list first: some types look at their source or their limits.
    block->SetID(id, sidQuiet);
    m_unassigned->InsertElem(BO_END_POS, block, false);
    block->SetProcessTypeID(type);
    return block;
}

// Looks at the device's configuration and not at the block list, because BuildProcessBlocks asks
// before any block exists.
bool TFittingProcessor::ProcessingNeedsDSP()
{
    ILogic* logic = m_device ? m_device->GetLogic() : nullptr;
    if (logic && SizeOf(ListOf(logic->GetLevelDetects())) != 0)
        return true;
    if (auto* audio = m_device ? dynamic_cast<TAudio*>(m_device->GetAudio()) : nullptr) {
        for (quint32 id : {TAudio::FixedProcs, TAudio::OutputFcts, TAudio::SuperOutputFcts})
            if (audio->GetVector(id)->Size() != 0)
                return true;
        // Faders alone do not require a DSP; there must also be a bus of one of these two kinds
        // for them to feed.
        if (audio->GetVector(TAudio::Faders)->Size() != 0 &&
            (audio->GetVector(TAudio::PgmBuses)->Size() != 0 || audio->GetVector(TAudio::CleanFeeds)->Size() != 0))
            return true;
    }
    return TalkbackOf(this, m_device) != nullptr;
}

// Makes one block per detector, carrying the detector's ID. Mode 2 selects the loudness type, mode
// 1 the TP type, and every other value, including the 0 of an unreadable property, the plain
// level-detect type.
void TFittingProcessor::BuildLevelDetectBlocks()
{
    ILogic* logic = m_device ? m_device->GetLogic() : nullptr;
    TBOBaseVector* detectors = logic ? ListOf(logic->GetLevelDetects()) : nullptr;
    for (quint32 i = 0; i < SizeOf(detectors); ++i) {
        IBlockObject* detector = detectors->GetByIndex(i);
        if (!detector)
            continue;
        const quint32 mode = PropOf(detector, QStringLiteral("Mode"));
        if (mode == LoudnessMode) {
            TDSPProcessBlock* block = NewBlock(detector->GetID(), m_loudnessType);
            if (PropOf(detector, QStringLiteral("Format")) == SurroundFormat) {
                // Each function is listed twice on purpose, giving four extra sub-processes: both
                // reads first, then both meters.
                for (quint32 function :
                     {SurroundReadFunction, SurroundReadFunction, SurroundMeterFunction, SurroundMeterFunction})
                    block->AddSubProcess(function, TDSPSubProcClass::Standard);
            }
        } else {
            NewBlock(detector->GetID(), mode == TruePeakMode ? m_levelDetectTPType : m_levelDetectType);
        }
    }
}

// Appends the blocks of four sources in a fixed order: fixed processing, downmixes, fader layers,
// multichannel fader channels. Without an audio object it adds nothing, which is not an error.
void TFittingProcessor::BuildAudioBlocks()
{
    auto* audio = m_device ? dynamic_cast<TAudio*>(m_device->GetAudio()) : nullptr;
    if (!audio)
        return;
    TKRObjectVec* fixed = audio->GetVector(TAudio::FixedProcs);
    for (quint32 i = 0; i < fixed->Size(); ++i) {
        auto* proc = dynamic_cast<IFixedProc*>(fixed->GetByIndex(i));
        if (!proc)
            continue;
        TDSPProcessBlock* block = NewBlock(fixed->GetByIndex(i)->GetID(), m_fixedProcType);
        TKRObjectVec* functions = proc->GetFunctions();
        // A missing function list skips the loop, but the block already made stays in the list
        // without added functions.
        for (quint32 f = 0; functions && f < functions->Size(); ++f)
            block->AddSubProcess(PropOf(functions->GetByIndex(f), QStringLiteral("Type")),
                                 TDSPSubProcClass::Standard);
    }
    TKRObjectVec* downmixes = audio->GetVector(TAudio::Downmixes);
    for (quint32 i = 0; i < downmixes->Size(); ++i) {
        auto* downmix = dynamic_cast<IDownmix*>(downmixes->GetByIndex(i));
        if (!downmix)
            continue;
        TDSPProcessBlock* block = NewBlock(downmixes->GetByIndex(i)->GetID(), m_downmixType);
        Quordspinfo_ns::TDSPPluginVec* plugins = downmix->GetPlugins();
        for (quint32 p = 0; plugins && p < plugins->Size(); ++p)
            if (auto* plugin = dynamic_cast<Quordspinfo_ns::IDSPPlugin*>(plugins->GetByIndex(p)))
                block->AddSubProcess(plugin->GetFunctionID(), TDSPSubProcClass::Standard);
    }
    TKRObjectVec* faders = audio->GetVector(TAudio::Faders);
    // The layer is the outer loop, so the blocks of layer 0 of all faders precede those of layer 1
    // in the unplaced list.
    for (quint32 layer = 0; layer < TAudio::LayersPerFader; ++layer) {
        for (quint32 i = 0; i < faders->Size(); ++i) {
            auto* fader = dynamic_cast<IFader*>(faders->GetByIndex(i));
            auto* slot = fader ? dynamic_cast<TLayer*>(fader->GetLayers()->GetByID(layer)) : nullptr;
            if (!slot)
                continue;
            // The ID packs fader and layer into one number: fader 3, layer 1 gives 3 * 256 + 1 =
            // 769. It stays unambiguous only while layer numbers are below 256. A layer without
            // plug-ins still gets its block.
            TDSPProcessBlock* block = NewBlock(faders->GetByIndex(i)->GetID() * 256 + layer, m_faderProcType);
            Quordspinfo_ns::TDSPPluginIDs& plugins = slot->Plugins();
            for (quint32 p = 0; p < plugins.Size(); ++p)
                block->AddSubProcess(quint32(plugins[p].GetValue()), TDSPSubProcClass::Standard);
        }
    }
    TKRObjectVec* channels = audio->GetVector(TAudio::FaderChs);
    for (quint32 i = 0; i < channels->Size(); ++i) {
        IBlockObject* channel = channels->GetByIndex(i);
        if (channel && PropOf(channel, QStringLiteral("MultiChannel")) != 0)
            NewBlock(channel->GetID(), m_mcFaderProcType);
    }
}

// Makes one mixing block per virtual mixer that has faders. The counter is only incremented here,
// so the caller must start it at 0; SplitBlocks then continues from it.
void TFittingProcessor::BuildMixerBlocks(quint32& sumBlocks)
{
    if (!m_device)
        return;
    for (IVirtualMixer* mixer : m_device->GetVirtualMixers()) {
        if (!mixer || mixer->GetFaderCount() == 0)
            continue;
        // Both figures belong to the whole mixer. They are read once and set on every bus line as
        // well as on the block itself.
        const quint32 surround = mixer->CountSurroundBuses();
        const quint32 multiChannel = mixer->CountMultiChannelFaderChannels();
        TDSPProcessBlock* block = NewBlock(mixer->GetMixerNumber(), m_sumBlockType);
        // Adds one line per bus and gives it the bus's ID, so the line can be traced back to its
        // bus. A null bus list adds nothing, and a line that could not be created is skipped.
        auto addLines = [&](IKRRedirector* buses, quint32 type) {
            for (quint32 b = 0; buses && b < buses->GetCount(); ++b) {
                auto* bus = dynamic_cast<IBlockObject*>(buses->GetItem(b));
                if (!bus)
                    continue;
                if (IDSPProcessBlock* line = block->AddSubProcess(type, TDSPSubProcClass::Standard)) {
                    line->GetKRObject()->AsBO()->SetID(bus->GetID(), sidQuiet);
                    line->SetBusFigures(surround, multiChannel);
                }
            }
        };
        addLines(mixer->GetBuses(), m_sumLineType);
        addLines(mixer->GetN1Buses(), m_cfLineType);
        block->SetMFact(mixer->CountAssignedLayers());
        block->SetBusFigures(surround, multiChannel);
        block->PadLines(m_sumLineType, 2);
        ++sumBlocks;
    }
}

// Returns the number of blocks made, 0 or 1, which becomes the starting count for splitting them.
// No block is made when this device is not the matrix device or the matrix has no members.
quint32 TFittingProcessor::BuildTalkbackBlock()
{
    TTalkbackSystem* talkback = TalkbackOf(this, m_device);
    TTalkbackMatrix* matrix = talkback ? talkback->GetTalkbackMatrix() : nullptr;
    const quint32 members = matrix ? matrix->GetMemberCount() : 0;
    if (members == 0)
        return 0;
    TDSPProcessBlock* block = NewBlock(1, m_talkbackBlockType);
    for (quint32 i = 0; i < members; ++i) {
        TTalkbackMember* member = matrix->GetMember(i);
        if (!member)
            continue;
        if (IDSPProcessBlock* line = block->AddSubProcess(m_talkbackLineType, TDSPSubProcClass::Standard))
            line->GetKRObject()->AsBO()->SetID(member->GetID(), sidQuiet);
    }
    block->SetMFact(members);
    block->PadLines(m_talkbackLineType, 2);
    return 1;
}

// Returns the output-function and super-output-function blocks as one total, because
// SplitOutputFctBlocks limits both kinds with a single counter.
quint32 TFittingProcessor::BuildOutputFctBlocks()
{
    auto* audio = m_device ? dynamic_cast<TAudio*>(m_device->GetAudio()) : nullptr;
    if (!audio)
        return 0;
    quint32 blocks = 0;
    const quint32 blockSize = GetConst(QStringLiteral("RESOURCE.MAX_OUTPUT_FCT_BLOCKSIZE"), nullptr, 0);
    TKRObjectVec* functions = audio->GetVector(TAudio::OutputFcts);
    TDSPProcessBlock* open = nullptr;
    for (quint32 i = 0; i < functions->Size(); ++i) {
        IBlockObject* function = functions->GetByIndex(i);
        if (!function)
            continue;
        if (!open) {
            // The block collects many functions, so it gets ID 0 and each function's own ID goes
            // onto its sub-block. Opening it only when a function is at hand avoids an empty block
            // after the last full one.
            open = NewBlock(0, m_ofBlockType);
            ++blocks;
        }
        open->AddSubBlock(function->GetID(), m_ofLineType, 2, BO_END_POS, TDSPSubProcClass::Standard);
        // A size of 0 never closes a block.
        if (quint32(open->CountOfClass(TDSPSubProcClass::Standard) - open->CountFill()) == blockSize)
            open = nullptr;
    }
    TKRObjectVec* supers = audio->GetVector(TAudio::SuperOutputFcts);
    if (supers->Size() != 0) {
        TDSPProcessBlock* block = NewBlock(0, m_sofBlockType);
        // The factor is the largest input count among the super output functions, but at least 2:
        // counts of 4 and 6 give 6, while a single input gives 2.
        quint32 inputs = 2;
        for (quint32 i = 0; i < supers->Size(); ++i) {
            IBlockObject* function = supers->GetByIndex(i);
            if (!function)
                continue;
            block->AddSubBlock(function->GetID(), m_sofLineType, 2, BO_END_POS, TDSPSubProcClass::Standard);
            if (auto* sof = dynamic_cast<ISuperOutputFct*>(function))
                inputs = std::max(inputs, SizeOf(ListOf(sof->GetInputs())));
        }
        block->SetMFact(inputs);
        ++blocks;
    }
    return blocks;
}

// Here parts is the upper bound for the number of blocks of this type, and blocks the current
// number. Only the largest block needs checking: once it is within the limit, all others are too.
// With 1 block of 2000 ticks, a limit of 850 and parts of 4, at most three splits happen. Raising
// blocks after each split also guarantees that the loop ends.
void TFittingProcessor::SplitBlocks(quint32 type, quint32 parts, quint32& blocks, qint32 limit)
{
    while (blocks < parts) {
        TDSPProcessBlock* largest = FindLargestBlock(type, TDSPResource::Ticks);
        if (!largest || largest->GetTotalResources().Get(TDSPResource::Ticks) <= limit)
            return;
        if (!largest->SplitByDemand(TDSPResource::Ticks, parts, blocks))
            return;
        ++blocks;
    }
}

// Works like SplitBlocks, but two block types compete for the same allowance and the candidate is
// picked by its input channels.
void TFittingProcessor::SplitOutputFctBlocks(quint32 parts, quint32& blocks, qint32 limit)
{
    while (blocks < parts) {
        TDSPProcessBlock* of = FindLargestBlock(m_ofBlockType, TDSPResource::ChIn);
        TDSPProcessBlock* sof = FindLargestBlock(m_sofBlockType, TDSPResource::ChIn);
        TDSPProcessBlock* largest = of;
        // On equal channel counts the output-function block wins; the other is taken only when it
        // is strictly larger or the only one there. If neither exists, largest is null and the
        // loop ends.
        if (!of || (sof && sof->GetTotalResources().Get(TDSPResource::ChIn) >
                               of->GetTotalResources().Get(TDSPResource::ChIn)))
            largest = sof;
        if (!largest || largest->GetTotalResources().Get(TDSPResource::ChIn) <= limit)
            return;
        if (!largest->SplitByDemand(TDSPResource::Ticks, parts, blocks))
            return;
        ++blocks;
    }
}

// Needs the complete block list, since it checks each function type found in the blocks. A limit
// of 4 accepts four uses and rejects a fifth. A type without a catalogue record, or with a limit
// of 0, is not restricted.
bool TFittingProcessor::WithinDeviceLimits()
{
    std::vector<quint32> types;
    for (quint32 i = 0; i < m_unassigned->Size(); ++i)
        if (TDSPProcessBlock* block = GetUnassigned(i))
            block->CollectTypes(types);
    const Dspfunctions_ns::TDSPFunctionsInfo& catalogue = Dspfunctions_ns::GetDSPFunctionsInfo();
    for (quint32 type : types) {
        const Dspfunctions_ns::TDSPFunction* record = catalogue.GetFunctionPtr(type, m_dspPluginMask);
        if (record && record->MaxPerDevice > 0 && quint32(CountFunctionUses(type)) > record->MaxPerDevice)
            return false;
    }
    return true;
}

// The old blocks are dropped before the first possible failure, so a false result never leaves
// blocks of the previous attempt. When the device limits fail at the end, the newly built blocks
// remain in the list.
bool TFittingProcessor::BuildProcessBlocks()
{
    quint32 mixerCount = m_device ? quint32(m_device->GetVirtualMixers().size()) : 0;
    // This bounds the mixing blocks and the output-function blocks. One mixer on three modules
    // allows 3 blocks, five mixers on two modules allow 5.
    mixerCount = std::max(mixerCount, m_moduleCount);
    // A single DSP counts as two, so that a large talkback block may still be split once; four
    // DSPs allow four blocks.
    const quint32 dspCount = m_dsps->Size() == 1 ? 2 : m_dsps->Size();
    TDSP* mostFree = FindMostFreeDSP();
    m_unassigned->Clear();
    // Without a DSP both limits stay 0, and any block with a demand above 0 counts as too large.
    qint32 ticksLimit = 0;
    qint32 channelLimit = 0;
    if (!mostFree) {
        if (ProcessingNeedsDSP())
            return false;
    } else {
        // The conversion cuts off the fraction: a capacity of 64 gives 44.8 and therefore a limit
        // of 44.
        channelLimit = qint32(ChannelShare * mostFree->GetModuleChannelCapacity().Get(0));
        ticksLimit = qint32(TicksShare * mostFree->GetCapacity().Get(TDSPResource::Ticks));
    }
    BuildLevelDetectBlocks();
    BuildAudioBlocks();
    quint32 sumBlocks = 0;
    BuildMixerBlocks(sumBlocks);
    quint32 talkbackBlocks = BuildTalkbackBlock();
    // Mixing and output-function blocks are split only in pass order 0, where they are placed
    // first. In order 1 they stay whole, while talkback is split in either order.
    if (m_passOrder == 0)
        SplitBlocks(m_sumBlockType, mixerCount, sumBlocks, ticksLimit);
    SplitBlocks(m_talkbackBlockType, dspCount, talkbackBlocks, ticksLimit);
    quint32 outputBlocks = BuildOutputFctBlocks();
    if (m_passOrder == 0)
        SplitOutputFctBlocks(mixerCount, outputBlocks, channelLimit);
    return WithinDeviceLimits();
}

} // namespace Krd_ns
