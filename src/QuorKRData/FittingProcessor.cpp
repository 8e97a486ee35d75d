/*
 * Spreads a device's process blocks over its DSPs and works out whether they fit and how heavily
 * the device is loaded. UpdateFitting rebuilds the DSP list and the limits from the device's
 * modules, has the blocks built, and then runs four passes that move blocks from the unassigned
 * list to DSPs. The limits name the block types the passes look for, so InitDSPs has to come
 * before them. IsFitted starts this on the first question and answers from the stored result
 * afterwards.
 */
#include "FittingProcessor.h"

#include "Audio.h"
#include "DSP.h"
#include "DSPModule.h"
#include "DSPFunctionsInfo.h"
#include "DSPProcessBlock.h"
#include "FixedProc.h"
#include "IBaseDevice.h"
#include "IFaderCh.h"
#include "ILogic.h"
#include "KRObjectVec.h"
#include "Layer.h"

#include "IHWInfoDB.h"

#include "BlockFilter.h"
#include "DSPPluginIDs.h"
#include "ListObject.h"
#include "TQuorFI.h"
#include "QuorDataTrace.h"

#include <array>

namespace Krd_ns {

using namespace Bo_ns;
using Dspfunctions_ns::TDSPResource;

namespace {

// The level detectors' plug-ins counted against the device limits: the loudness meter, the
// true-peak meter and the plain level meter.
constexpr quint32 LoudnessMeterFunction = 0x34;
constexpr quint32 TruePeakFunction = 0x3E;
constexpr quint32 LevelMeterFunction = 0x29;
// The stagebox control blocks of the modules up to this number belong to the lower half of the
// frame, those above it to the upper half; a block of this very number belongs to neither.
constexpr quint32 StageboxFrameSplit = 21;

quint32 PropOf(IBlockObject* object, const QString& name)
{
    // A null object, or one that is no TKRObject, reads as 0, so callers can't tell it from a
    // property whose value is 0.
    auto* kro = dynamic_cast<TKRObject*>(object);
    return kro ? kro->GetPropUInt32(name) : 0;
}

} // namespace

TFittingProcessor::TFittingProcessor(IBlockObject* parent, quint32 id) : TKRObject(parent, id, false, 0)
{
    m_device = GetDevice();
    m_dsps = std::make_unique<TKRObjectVec>(&TDSP::ClassID, this, DSPListID, u"DSP", 0);
    m_unassigned = std::make_unique<TKRObjectVec>(&TDSPProcessBlock::ClassID, this, UnassignedListID,
                                                  u"UnassignedProc", 0);
}

TFittingProcessor::~TFittingProcessor()
{
    // Both lists have this object as their parent, so they are released here, while its other
    // members still exist, and not in the later member destruction.
    m_unassigned.reset();
    m_dsps.reset();
}

const std::vector<quint32>& TFittingProcessor::PreferenceListA()
{
    // The entries are DSP IDs as InitDSPs forms them, module number times 256 plus index: 0x0A02
    // is DSP 2 of module 10. Order matters only between equal scores, where ChooseDSP keeps the
    // earlier entry.
    static const std::vector<quint32> list{0x0900, 0x0A02, 0x1402, 0x1E02, 0x0A00,
                                           0x0A01, 0x1400, 0x1401, 0x1E00, 0x1E01};
    return list;
}

const std::vector<quint32>& TFittingProcessor::PreferenceListB()
{
    // Holds the same IDs as list A, but the DSPs with index 2 of modules 10, 20 and 30 stand last
    // here instead of right after 0x0900.
    static const std::vector<quint32> list{0x0900, 0x0A00, 0x0A01, 0x1400, 0x1401,
                                           0x1E00, 0x1E01, 0x0A02, 0x1402, 0x1E02};
    return list;
}

IKRObjectVec* TFittingProcessor::GetDSPs()
{
    return m_dsps.get();
}

IKRObjectVec* TFittingProcessor::GetUnassignedProcs()
{
    return m_unassigned.get();
}

TKRObjectVec* TFittingProcessor::GetDSPList() const
{
    return m_dsps.get();
}

TKRObjectVec* TFittingProcessor::GetUnassignedList() const
{
    return m_unassigned.get();
}

TDSP* TFittingProcessor::GetDSP(quint32 index) const
{
    // Goes by position in the list, whereas FindDSP goes by ID. An index past the end gives null,
    // which the loops over the DSPs skip.
    return index < m_dsps->Size() ? dynamic_cast<TDSP*>(m_dsps->GetByIndex(index)) : nullptr;
}

TDSP* TFittingProcessor::FindDSP(quint32 id) const
{
    return dynamic_cast<TDSP*>(m_dsps->GetByID(id));
}

quint32 TFittingProcessor::GetDSPCount() const
{
    return m_dsps->Size();
}

TDSPProcessBlock* TFittingProcessor::GetUnassigned(quint32 index) const
{
    return index < m_unassigned->Size() ? dynamic_cast<TDSPProcessBlock*>(m_unassigned->GetByIndex(index))
                                        : nullptr;
}

TDSPModule* TFittingProcessor::GetDSPModule(quint32 moduleID)
{
    for (TDSPModule* module : m_dspModules)
        if (module && module->GetDSPModuleID() == moduleID)
            return module;
    return nullptr;
}

quint8 TFittingProcessor::DeviceKind() const
{
    // Without a device the kind is 0, which IsFitted takes as fitted without a run and
    // PreferenceFor as a device that uses the preference lists.
    return m_device ? m_device->GetDeviceKind() : 0;
}

// ---- the DSP list ------------------------------------------------------------------------------

void TFittingProcessor::ClearLimits()
{
    for (quint32* field : LimitFields())
        *field = 0;
    m_singleFunctionTypes.clear();
}

std::array<quint32*, TFittingProcessor::LimitKeyCount> TFittingProcessor::LimitFields()
{
    // In the order of LimitKeys.
    return {&m_dspPluginMask,    &m_sumBlockType,      &m_sumLineType,      &m_cfLineType,      &m_ofBlockType,
            &m_ofLineType,       &m_sofBlockType,      &m_sofLineType,      &m_talkbackBlockType,
            &m_talkbackLineType, &m_sumInputsDivider,  &m_maxSumLines,      &m_sofInputsDivider,
            &m_minSOFCount,      &m_minOFCount,        &m_levelDetectType,  &m_levelDetectTPType,
            &m_loudnessType,     &m_stageboxCtrlType,  &m_fixedProcType,    &m_faderProcType,
            &m_mcFaderProcType,  &m_downmixType};
}

const std::array<const char*, TFittingProcessor::LimitKeyCount>& TFittingProcessor::LimitKeys()
{
    // Position ties this table to LimitFields: the key at index k fills the field at index k. An
    // entry added, dropped or moved here needs the same change there. The shared LimitKeyCount
    // rejects a surplus entry, but neither a wrong order nor a missing entry, which would leave a
    // null pointer.
    static const std::array<const char*, LimitKeyCount> keys{
        "RESOURCE.DSP_PLUGIN_MASK",
        "RESOURCE.FIT_MACRO_PROC_SUMBLOCK",
        "RESOURCE.FIT_MACRO_PROC_SUMLINE",
        "RESOURCE.FIT_MACRO_PROC_CFLINE",
        "RESOURCE.FIT_MACRO_PROC_OFBLOCK",
        "RESOURCE.FIT_MACRO_PROC_OFLINE",
        "RESOURCE.FIT_MACRO_PROC_SOFBLOCK",
        "RESOURCE.FIT_MACRO_PROC_SOFLINE",
        "RESOURCE.FIT_MACRO_PROC_TALKBACKBLOCK",
        "RESOURCE.FIT_MACRO_PROC_TALKBACKLINE",
        "RESOURCE.SUM_INPUTS_DIVIDER",
        "RESOURCE.MAX_SUM_LINES",
        "RESOURCE.SOF_INPUTS_DIVIDER",
        "RESOURCE.MIN_SOF_COUNT",
        "RESOURCE.MIN_OF_COUNT",
        "RESOURCE.FIT_MACRO_PROC_LEVELDETECT",
        "RESOURCE.FIT_MACRO_PROC_LEVELDETECT_TP",
        "RESOURCE.FIT_MACRO_PROC_LOUDNESS",
        "RESOURCE.FIT_MACRO_PROC_STAGEBOXCTRL",
        "RESOURCE.FIT_MACRO_PROC_FIXED_PROC",
        "RESOURCE.FIT_MACRO_PROC_FADER_PROC",
        "RESOURCE.FIT_MACRO_PROC_MC_FADER_PROC",
        "RESOURCE.FIT_MACRO_PROC_DOWNMIX",
    };
    return keys;
}

bool TFittingProcessor::InitDSPs()
{
    ClearLimits();
    m_dsps->Clear();
    m_dspModules.clear();
    if (m_device)
        m_device->CollectDSPModules(m_dspModules);
    m_moduleCount = quint32(m_dspModules.size());
    m_dspPluginMask = 0;
    const auto fields = LimitFields();
    for (TDSPModule* module : m_dspModules) {
        auto* source = dynamic_cast<IKRObject*>(module);
        // The first module that names a DSP family decides every limit.
        if (m_dspPluginMask == 0) {
            // Key 0 is the mask tested above, so the loop over the keys also settles whether later
            // modules are asked. A module that gives 0 for the mask still fills the other fields,
            // and the next module then overwrites them all.
            for (int k = 0; k < LimitKeyCount; ++k)
                *fields[size_t(k)] = GetConst(QString::fromLatin1(LimitKeys()[size_t(k)]), source, 0);
        }
        const quint32 count = module->GetDSPCount();
        for (quint32 i = 0; i < count; ++i) {
            auto* dsp = new TDSP(m_dsps.get());
            // The ID carries the module in its upper part: DSP 2 of module 10 gets 10 * 256 + 2 =
            // 2562, or 0x0A02. The preference lists and the stagebox pass rely on this form, and
            // an index of 256 or more would run into the next module's IDs.
            dsp->SetID(module->GetDSPModuleID() * 256 + i, sidQuiet);
            m_dsps->InsertElem(BO_END_POS, dsp, false);
            module->FillDSPResource(dsp);
        }
    }
    // The set holds copies of the values, not links to the fields, so it can only be built once
    // the loop has settled the limits.
    m_singleFunctionTypes = {m_levelDetectType, m_levelDetectTPType, m_loudnessType, m_fixedProcType,
                             m_faderProcType,   m_mcFaderProcType,   m_downmixType};
    return m_dsps->Size() != 0;
}

bool TFittingProcessor::UpdateHWData(quint32, quint32)
{
    InitDSPs();
    return true;
}

// ---- the fitting -------------------------------------------------------------------------------

bool TFittingProcessor::UpdateFitting()
{
    Quorinfo_ns::TFunctionProf profile(u"TFittingProcessor::UpdateFitting");
    bool ok = true;
    // For kind 7 the device's own hardware fitting goes first. With a result other than 4 no DSP
    // is touched, the fitting counts as failed, and the pass order stays as it was.
    if (DeviceKind() == 7)
        ok = m_device->UpdateHWFitting(false) == 4;
    // Set whatever the outcome, so that IsFitted doesn't repeat a failed fitting each time it is
    // asked.
    m_fittingDone = true;
    if (ok) {
        InitDSPs();
        ok = BuildProcessBlocks() && PlaceBlocks();
        // A failure switches the order for the next call; this call still reports failure. Order 0
        // fails, the next UpdateFitting runs with order 1, and if that fails too the one after it
        // is back at 0. A success keeps the order that worked.
        if (!ok)
            m_passOrder = m_passOrder == 0 ? 1 : 0;
    }
    m_fittingResult = ok;
    m_dspLoad = ok ? ComputeLoad() : FailedLoad;
    return ok;
}

bool TFittingProcessor::PlaceBlocks()
{
    using TPass = bool (TFittingProcessor::*)();
    // The order decides who finds the DSPs still empty: output functions and mixing here, single
    // functions in the second order. m_passOrder also changes how RateDSP scores, so the two
    // orders differ in more than sequence.
    static constexpr std::array<TPass, 4> FirstOrder{&TFittingProcessor::PlaceOutputFctBlocks,
                                                     &TFittingProcessor::PlaceMixingBlocks,
                                                     &TFittingProcessor::PlaceStageboxBlocks,
                                                     &TFittingProcessor::PlaceSingleFunctionBlocks};
    static constexpr std::array<TPass, 4> SecondOrder{&TFittingProcessor::PlaceSingleFunctionBlocks,
                                                      &TFittingProcessor::PlaceStageboxBlocks,
                                                      &TFittingProcessor::PlaceOutputFctBlocks,
                                                      &TFittingProcessor::PlaceMixingBlocks};
    for (TPass pass : m_passOrder == 0 ? FirstOrder : SecondOrder)
        if (!(this->*pass)())
            return false;
    // Every pass succeeded, yet a block of a kind no pass places would still go unwritten: the
    // fitting is only done when nothing is left over.
    const quint32 left = m_unassigned->Size();
    for (quint32 i = 0; i < left; ++i)
        if (TDSPProcessBlock* block = GetUnassigned(i))
            internal::Trace(TraceWarning, QStringLiteral("DSP fitting: block %1 (type 0x%2, ID %3) not placed")
                                              .arg(block->GetProcessName())
                                              .arg(block->GetProcessTypeID(), 4, 16, QLatin1Char('0'))
                                              .arg(block->GetID()));
    return left == 0;
}

bool TFittingProcessor::IsFitted()
{
    const quint8 kind = DeviceKind();
    // Kinds other than 2, 3 and 7 count as fitted without a run. For these three the fitting runs
    // here once at most; after that the stored result stands until UpdateFitting is called again.
    if (kind != 2 && kind != 3 && kind != 7)
        m_fittingResult = true;
    else if (!m_fittingDone)
        m_fittingResult = UpdateFitting();
    return m_fittingResult;
}

void TFittingProcessor::MoveToDSP(TDSPProcessBlock* block, TDSP* dsp)
{
    // The very block leaves the list: split pieces and output-function blocks share their sibling
    // IDs, so a removal by ID could take another block.
    m_unassigned->Remove(block);
    // Every move shortens the unassigned list, which is what brings the endless loops of the
    // placing passes to their end.
    dsp->AddBlock(block);
}

TDSPProcessBlock* TFittingProcessor::FindLargestBlock(quint32 type, int counter)
{
    TDSPProcessBlock* found = nullptr;
    qint32 largest = 0;
    for (quint32 i = 0; i < m_unassigned->Size(); ++i) {
        TDSPProcessBlock* block = GetUnassigned(i);
        if (!block || (type != AnyType && block->GetProcessTypeID() != type))
            continue;
        const qint32 value = block->GetTotalResources().At(counter);
        // The first match is taken even if its figure is 0, so null means that no block of the
        // type is left. Among equals the earlier one stays: figures 0, 5, 5 give the second block.
        // The list is searched afresh on each call because moves and splits change it in between.
        if (!found || value > largest) {
            found = block;
            largest = value;
        }
    }
    return found;
}

TDSPProcessBlock* TFittingProcessor::FindNextSingleFunctionBlock(const TDSPResource& reference)
{
    TDSPProcessBlock* found = nullptr;
    double largest = 0.0;
    for (quint32 i = 0; i < m_unassigned->Size(); ++i) {
        TDSPProcessBlock* block = GetUnassigned(i);
        if (!block || !m_singleFunctionTypes.count(block->GetProcessTypeID()))
            continue;
        // Blocks of different single-function types compete in one ranking here, unlike in
        // FindLargestBlock, so a single figure measured against the reference stands for all of a
        // block's resources. The first of equal blocks wins.
        const double demand = block->GetTotalResources().RatioSum(reference);
        if (!found || demand > largest) {
            found = block;
            largest = demand;
        }
    }
    return found;
}

TDSP* TFittingProcessor::FindMostFreeDSP()
{
    TDSP* found = nullptr;
    double largest = 0.0;
    for (quint32 i = 0; i < m_dsps->Size(); ++i) {
        TDSP* dsp = GetDSP(i);
        if (!dsp)
            continue;
        const double figure = dsp->GetFreeFigure();
        // Writes to the same score that ChooseDSP uses. That does no harm because ChooseDSP rates
        // the DSPs anew before it reads a score.
        dsp->SetScore(figure);
        if (!found || figure > largest) {
            found = dsp;
            largest = figure;
        }
    }
    return found;
}

bool TFittingProcessor::IsMixingType(quint32 type) const
{
    return type == m_sumBlockType || type == m_talkbackBlockType;
}

bool TFittingProcessor::IsOutputType(quint32 type) const
{
    return type == m_ofBlockType || type == m_sofBlockType;
}

// Rates how well a DSP could take a block, where 0 means that it can't, since ChooseDSP accepts
// only scores above 0. The refusals come first: the count limit per DSP, the rules for mixing
// blocks, the DSP's own resources and the module's channels. Only a block that passes them gets a
// score, from similarity in the second pass order and from weighted free resources in the first.
double TFittingProcessor::RateDSP(TDSP* dsp, TDSPProcessBlock* block)
{
    if (!dsp || !block)
        return 0.0;
    const quint32 type = block->GetProcessTypeID();
    // The catalogue's own record: the block's copy is large.
    const Dspfunctions_ns::TDSPFunction* function =
        Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionPtr(type, block->GetPluginMask());
    // A MaxPerDSP of 0, or a type without a record, sets no limit. With a limit of 2, a DSP that
    // holds two blocks of the type refuses the third.
    if (function && function->MaxPerDSP > 0 && quint32(dsp->CountOfType(type)) >= function->MaxPerDSP)
        return 0.0;
    if (IsMixingType(type)) {
        // Too many lines are refused by every DSP alike, which is what makes PlaceMixingBlocks
        // split the block until it is within the limit.
        if (quint32(block->CountOfClass(TDSPSubProcClass::Standard)) > m_maxSumLines)
            return 0.0;
        // Pieces of a split block share their ID and type, so this check keeps a piece off a DSP
        // where its sibling is found.
        if (dsp->FindSubProcess(block->GetID(), type) != nullptr)
            return 0.0;
    }
    TDSPResource remaining = dsp->GetFreeAfterAdding(block);
    for (int c = TDSPResource::MemCode; c <= TDSPResource::Count; ++c)
        if (remaining.At(c) < 0)
            return 0.0;
    const TDSPResource used = block->GetTotalResources();
    TDSPResource free = dsp->GetFreeResources();
    TDSPResource capacity = dsp->GetCapacity();
    // Channels are the module's, shared by its DSPs.
    const Dspfunctions_ns::TDSPModuleChannels channelCapacity = dsp->GetModuleChannelCapacity();
    const Dspfunctions_ns::TDSPModuleChannels channelsFree = dsp->GetModuleChannelsFree();
    for (int i = 0; i < 2; ++i) {
        // Puts the module's channel figures in place of the DSP's own, both for this check and for
        // the weighted score below. If the module has 20 channels free and the block uses 24, 20 -
        // 24 = -4 refuses the DSP, even though its other resources would do.
        const int c = TDSPResource::ChIn + i;
        capacity.SetAt(c, channelCapacity.Get(i));
        free.SetAt(c, channelsFree.Get(i));
        remaining.SetAt(c, free.At(c) - used.At(c));
        if (remaining.At(c) < 0)
            return 0.0;
    }
    // Adding 1 keeps a DSP that fits but has a similarity of 0 apart from a refused one.
    if (m_passOrder != 0)
        return dsp->GetSimilarity(block) + 1.0;
    double score = free.WeightedExcess(remaining, capacity, true);
    // Sharing the score among the blocks of the same kind spreads them out. A DSP with a score of
    // 30 and two mixing blocks drops to 30 / 3 = 10 and loses to an empty one with 12. Sum and
    // talkback blocks count together, as do the two output types.
    if (IsMixingType(type))
        score /= double(dsp->CountOfType(m_sumBlockType) + dsp->CountOfType(m_talkbackBlockType) + 1);
    else if (IsOutputType(type))
        score /= double(dsp->CountOfType(m_ofBlockType) + dsp->CountOfType(m_sofBlockType) + 1);
    return score;
}

TDSP* TFittingProcessor::ChooseDSP(TDSPProcessBlock* block, const std::vector<quint32>* preference)
{
    TDSP* best = nullptr;
    double bestScore = 0.0;
    for (quint32 i = 0; i < m_dsps->Size(); ++i) {
        TDSP* dsp = GetDSP(i);
        if (!dsp)
            continue;
        const double score = RateDSP(dsp, block);
        dsp->SetScore(score);
        // Only a higher score replaces the best, so refused DSPs are never chosen and the first of
        // equal DSPs in the list wins.
        if (score > bestScore) {
            best = dsp;
            bestScore = score;
        }
    }
    if (!best || !preference)
        return best;
    TDSP* preferred = nullptr;
    double preferredScore = 0.0;
    for (quint32 id : *preference) {
        TDSP* dsp = FindDSP(id);
        // A listed DSP that can take the block beats a better one outside the list: 3.0 on the
        // list wins over 8.0 off it. The scores are those stored by the loop above, so listed DSPs
        // that refused stay out, as do IDs the device doesn't have. If no listed DSP qualifies,
        // the overall best is returned.
        if (dsp && dsp->GetScore() > preferredScore) {
            preferred = dsp;
            preferredScore = dsp->GetScore();
        }
    }
    return preferred ? preferred : best;
}

const std::vector<quint32>* TFittingProcessor::PreferenceFor(const std::vector<quint32>& list) const
{
    // A network device places by score alone.
    return DeviceKind() == 7 ? nullptr : &list;
}

bool TFittingProcessor::PlaceOutputFctBlocks()
{
    for (;;) {
        TDSPProcessBlock* block = FindLargestBlock(m_ofBlockType, TDSPResource::Ticks);
        // The second type gets its turn only when no block of the first is left.
        if (!block)
            block = FindLargestBlock(m_sofBlockType, TDSPResource::Ticks);
        if (!block)
            return true;
        TDSP* dsp = ChooseDSP(block, nullptr);
        // These blocks aren't split, so one that no DSP takes fails the pass and with it the
        // fitting. Blocks moved before that stay on their DSPs until InitDSPs clears the list.
        if (!dsp)
            return false;
        MoveToDSP(block, dsp);
    }
}

bool TFittingProcessor::PlaceMixingBlocks()
{
    for (;;) {
        TDSPProcessBlock* block = FindLargestBlock(m_sumBlockType, TDSPResource::Ticks);
        if (!block)
            block = FindLargestBlock(m_talkbackBlockType, TDSPResource::Ticks);
        if (!block)
            return true;
        // A block that fits no DSP gives the most free one as many lines as it takes; the rest
        // stays unassigned for the next round. Every split leaves fewer lines, so this ends.
        while (block) {
            if (TDSP* dsp = ChooseDSP(block, PreferenceFor(PreferenceListA()))) {
                MoveToDSP(block, dsp);
                break;
            }
            internal::TraceBuilt(TraceDebug, [block] {
                return QStringLiteral("VM %1 mixing block splitting from %2 lines")
                    .arg(block->GetID() & 0xFF)
                    .arg(block->CountOfClass(TDSPSubProcClass::Standard));
            });
            // The returned piece becomes the block that the loop tries next, and it is rated
            // against all DSPs, not just the most free one. If it fits nowhere it is split again.
            // Null means that no piece could be made, and the pass fails.
            block = dynamic_cast<TDSPProcessBlock*>(block->SplitForDSP(FindMostFreeDSP()));
            if (!block)
                return false;
        }
    }
}

bool TFittingProcessor::PlaceStageboxBlocks()
{
    const quint32 type = GetConst(QStringLiteral("RESOURCE.FIT_MACRO_PROC_STAGEBOXCTRL"), this, 0);
    for (;;) {
        TDSPProcessBlock* block = FindLargestBlock(type, TDSPResource::Ticks);
        if (!block)
            return true;
        // The block's ID holds the card number above its low 8 bits, as a DSP's ID holds the
        // module number. A block with ID 0x0503 is of card 5 and may go to DSP 0x0A02 of module
        // 10, since both are below 21; a DSP of module 30 is not considered.
        const quint32 card = block->GetID() >> 8;
        TDSP* taker = nullptr;
        // Takes the first DSP in list order that is in the right half and has room. No score is
        // worked out, so neither the pass order nor a preference list plays a part.
        for (quint32 i = 0; i < m_dsps->Size() && !taker; ++i) {
            TDSP* dsp = GetDSP(i);
            const quint32 module = dsp ? dsp->GetID() >> 8 : 0;
            const bool sameHalf = (module <= StageboxFrameSplit && card < StageboxFrameSplit) ||
                                  (module > StageboxFrameSplit && card > StageboxFrameSplit);
            if (dsp && sameHalf && dsp->CanAddBlock(block))
                taker = dsp;
        }
        if (!taker)
            return false;
        MoveToDSP(block, taker);
    }
}

bool TFittingProcessor::PlaceSingleFunctionBlocks()
{
    // The reference is fixed before the first move, so that all rounds rank the blocks on the same
    // scale although the most free DSP changes as they are placed. Without a DSP it keeps its
    // default values.
    TDSPResource reference;
    if (TDSP* mostFree = FindMostFreeDSP())
        reference = mostFree->GetCapacity();
    quint32 order = 0;
    for (;;) {
        TDSPProcessBlock* block = FindNextSingleFunctionBlock(reference);
        if (!block)
            return true;
        // Numbers the blocks from 1 in the order they are tried. The number is given before a DSP
        // is sought, so the block that fails the pass has one too.
        block->SetOrder(++order);
        TDSP* dsp = ChooseDSP(block, PreferenceFor(PreferenceListB()));
        if (!dsp)
            return false;
        MoveToDSP(block, dsp);
    }
}

// ---- figures -----------------------------------------------------------------------------------

int TFittingProcessor::GetTotalCount()
{
    int total = 0;
    for (quint32 i = 0; i < m_dsps->Size(); ++i)
        if (TDSP* dsp = GetDSP(i))
            total += dsp->GetTotalResources().Get(TDSPResource::Count);
    return total;
}

int TFittingProcessor::GetTotalMemory()
{
    int total = 0;
    for (quint32 i = 0; i < m_dsps->Size(); ++i)
        if (TDSP* dsp = GetDSP(i)) {
            const TDSPResource resources = dsp->GetTotalResources();
            // Code and data memory are added into one figure, so the sum doesn't show which of the
            // two is short.
            total += resources.Get(TDSPResource::MemCode) + resources.Get(TDSPResource::MemData);
        }
    return total;
}

// Gives the load in percent as that of the scarcest resource, not as an average. The resource
// counters index the rows directly and so must stay below 8, the row kept for the faders.
double TFittingProcessor::ComputeLoad()
{
    constexpr int Rows = 9;
    constexpr int FaderRow = 8;
    std::array<double, Rows> used{};
    std::array<double, Rows> capacity{};
    quint32 next = 0;
    for (TDSPModule* module : m_dspModules) {
        // next walks the DSP list in step with the modules, which works because InitDSPs inserts
        // the DSPs module by module in this same order.
        if (next >= m_dsps->Size())
            break;
        const quint32 count = module->GetDSPCount();
        // Channels are read once per module, from its first DSP. Adding them for each DSP would
        // count a module with three DSPs three times.
        if (TDSP* first = GetDSP(next)) {
            const Dspfunctions_ns::TDSPModuleChannels channelsUsed = first->GetModuleChannelsUsed();
            const Dspfunctions_ns::TDSPModuleChannels channelCapacity = first->GetModuleChannelCapacity();
            for (int i = 0; i < 2; ++i) {
                used[size_t(TDSPResource::ChIn + i)] += channelsUsed.Get(i);
                capacity[size_t(TDSPResource::ChIn + i)] += channelCapacity.Get(i);
            }
        }
        for (quint32 n = 0; n < count && next < m_dsps->Size(); ++n, ++next) {
            TDSP* dsp = GetDSP(next);
            if (!dsp)
                continue;
            const TDSPResource total = dsp->GetTotalResources();
            const TDSPResource limits = dsp->GetCapacity();
            for (int c = TDSPResource::MemCode; c <= TDSPResource::CacheMissTicks; ++c) {
                used[size_t(c)] += total.At(c);
                capacity[size_t(c)] += limits.At(c);
            }
        }
    }
    capacity[FaderRow] = GetConst(QStringLiteral("RESOURCE.MAX_FADERS"), nullptr, 0);
    auto* audio = m_device ? dynamic_cast<TAudio*>(m_device->GetAudio()) : nullptr;
    used[FaderRow] = audio ? audio->CountFaderLayers() : 0;
    // Faders within the limit weigh a little less than the DSPs.
    if (capacity[FaderRow] != 0 && used[FaderRow] / capacity[FaderRow] <= 1.0)
        used[FaderRow] *= 0.9;
    // The highest row decides. With 90 of 100 faders the row counts as 81 percent, so a DSP
    // resource at 85 percent sets the figure; 110 of 100 faders are not reduced and give 110. Rows
    // without use or capacity are skipped, which also avoids a division by zero.
    double figure = 0.0;
    for (int k = 0; k < Rows; ++k)
        if (used[size_t(k)] != 0 && capacity[size_t(k)] != 0)
            figure = std::max(figure, 100.0 * used[size_t(k)] / capacity[size_t(k)]);
    return figure;
}

int TFittingProcessor::CountFunctionUses(quint32 functionID)
{
    const Dspfunctions_ns::TDSPFunction* record =
        Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionPtr(functionID, m_dspPluginMask);
    if (!record)
        return 0;
    std::set<quint32> counted;
    if (!record->PluginGroup.isEmpty()) {
        if (Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB()) {
            TObjectsList terms(nullptr, QStringLiteral("FPCountFctUses"));
            // If the function belongs to a plug-in group, the values listed for that group are
            // counted as uses of it. Without a group, a database or any terms, only the function's
            // own ID counts.
            db->ListKeyTerms(record->PluginGroup, &terms, nullptr);
            for (const TListObject& term : terms)
                counted.insert(quint32(term.GetValue()));
        }
    }
    if (counted.empty())
        counted.insert(functionID);
    int count = 0;
    auto* audio = m_device ? dynamic_cast<TAudio*>(m_device->GetAudio()) : nullptr;
    if (audio) {
        TKRObjectVec* fixed = audio->GetVector(TAudio::FixedProcs);
        for (quint32 i = 0; i < fixed->Size(); ++i) {
            auto* proc = dynamic_cast<IFixedProc*>(fixed->GetByIndex(i));
            TKRObjectVec* functions = proc ? proc->GetFunctions() : nullptr;
            for (quint32 f = 0; functions && f < functions->Size(); ++f)
                if (counted.count(PropOf(functions->GetByIndex(f), QStringLiteral("Type"))))
                    ++count;
        }
        TKRObjectVec* faders = audio->GetVector(TAudio::Faders);
        for (quint32 i = 0; i < faders->Size(); ++i) {
            auto* fader = dynamic_cast<IFader*>(faders->GetByIndex(i));
            for (quint32 l = 0; fader && l < TAudio::LayersPerFader; ++l) {
                // Layers are fetched by ID, not by position, so a missing one gives null and is
                // passed over.
                auto* layer = dynamic_cast<TLayer*>(fader->GetLayers()->GetByID(l));
                if (!layer)
                    continue;
                Quordspinfo_ns::TDSPPluginIDs& plugins = layer->Plugins();
                for (quint32 p = 0; p < plugins.Size(); ++p)
                    if (counted.count(quint32(plugins[p].GetValue())))
                        ++count;
            }
        }
    }
    ILogic* logic = m_device ? m_device->GetLogic() : nullptr;
    IKRObjectVec* detectors = logic ? logic->GetLevelDetects() : nullptr;
    TBOBaseVector* list = detectors ? detectors->AsBaseObjectVector()->GetTBOBaseVector() : nullptr;
    for (quint32 i = 0; list && i < list->Size(); ++i) {
        const quint32 mode = PropOf(list->GetByIndex(i), QStringLiteral("Mode"));
        // Detectors are compared with the asked function itself, not with its group. Mode 2 counts
        // as a loudness meter and, since it isn't 1, as a level meter too. Modes 0, 1 and 2 thus
        // give one use for the loudness function, one for the true-peak function and two for the
        // level meter.
        if (mode == 2 && functionID == LoudnessMeterFunction)
            ++count;
        if ((mode == 1 && functionID == TruePeakFunction) || (mode != 1 && functionID == LevelMeterFunction))
            ++count;
    }
    return count;
}

// ---- persistence -------------------------------------------------------------------------------

qint16 TFittingProcessor::DoIOObject(TBlockFilter* filter)
{
    constexpr quint32 NoFittingOptions = 0x0400 | 0x0800 | 0x1000;
    // The DSP list is only ever written, and any one of the three flags leaves it out. Reading
    // skips it, so the DSPs of a loaded project come from InitDSPs.
    if (filter->GetMode() == bfmWrite && (filter->GetFlags() & NoFittingOptions) == 0) {
        IBlockObject* dsps = m_dsps.get();
        filter->DoIONamedBO(u"&DSPs", dsps, 0);
    }
    // Done on reading and writing alike, so the object ends up with its fixed ID in either mode.
    SetID(SiblingID, sidQuiet);
    return filter->GetIOState();
}

} // namespace Krd_ns
