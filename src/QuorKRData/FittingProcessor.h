#pragma once
// The DSP fitting of a network device: turns the device's audio processing into process blocks
// and places every block on one of the DSPs of the device's DSP modules without exceeding a
// DSP's resources. Owns the list "DSP" of the device's DSPs and the list "UnassignedProc" of
// the blocks built but not placed; a placed block moves onto its DSP. Main thread only.
#include "IFittingProcessor.h"
#include "KRObject.h"

#include "DSPResource.h"

#include <array>
#include <memory>
#include <set>
#include <vector>

namespace Krd_ns {

class IBaseDevice;
class TDSP;
class TDSPProcessBlock;
class TKRObjectVec;

class TFittingProcessor : public TKRObject, public IFittingProcessor
{
public:
    static constexpr quint32 SiblingID = 16;
    static constexpr quint32 DSPListID = 2;
    static constexpr quint32 UnassignedListID = 0;
    // Trace ids of the mixing-block split and of blocks a fitting left unplaced.
    static constexpr quint32 TraceDebug = 0x2005;
    static constexpr quint32 TraceWarning = 0x2003;
    // The load figure of a failed fitting.
    static constexpr double FailedLoad = 101.0;
    // FindLargestBlock's type that takes blocks of any type.
    static constexpr quint32 AnyType = 0xFFFF;

    explicit TFittingProcessor(Bo_ns::IBlockObject* parent, quint32 id = SiblingID);
    ~TFittingProcessor() override;

    // Writes the DSPs with everything placed on them; nothing is ever read back.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    // A refresh of the hardware data builds the DSP list again.
    bool UpdateHWData(quint32 oldVersion, quint32 newVersion) override;

    // IFittingProcessor
    IKRObject* GetKRObject() override { return this; }
    TDSPModule* GetDSPModule(quint32 moduleID) override;
    bool UpdateFitting() override;
    bool IsFitted() override;
    quint32 GetDSPPluginMask() override { return m_dspPluginMask; }
    int CountFunctionUses(quint32 functionID) override;
    int GetTotalCount() override;
    int GetTotalMemory() override;
    double GetDSPLoad() override { return m_dspLoad; }
    quint32 GetSumBlockType() override { return m_sumBlockType; }
    quint32 GetSumLineType() override { return m_sumLineType; }
    quint32 GetMaxSumLines() override { return m_maxSumLines; }
    quint32 GetOFBlockType() override { return m_ofBlockType; }
    quint32 GetSOFBlockType() override { return m_sofBlockType; }
    quint32 GetTalkbackBlockType() override { return m_talkbackBlockType; }
    quint32 GetOFLineType() override { return m_ofLineType; }
    quint32 GetMinOFCount() override { return m_minOFCount; }
    quint32 GetMinSOFCount() override { return m_minSOFCount; }
    quint32 GetSOFLineType() override { return m_sofLineType; }
    quint32 GetSOFInputsDivider() override { return m_sofInputsDivider; }
    quint32 GetSumInputsDivider() override { return m_sumInputsDivider; }
    quint32 GetTalkbackLineType() override { return m_talkbackLineType; }
    quint32 GetCFLineType() override { return m_cfLineType; }
    IKRObjectVec* GetDSPs() override;
    IKRObjectVec* GetUnassignedProcs() override;
    const std::vector<TDSPModule*>& GetDSPModules() override { return m_dspModules; }

    // Rebuilds the DSP list from the device's DSP modules and reads the limits and macro types
    // from the first module with a DSP plug-in mask; true when at least one DSP exists.
    bool InitDSPs();
    // Builds "UnassignedProc" again from the device's configuration; false when it cannot be
    // fitted at all (processing without a DSP, a function used more often than allowed).
    bool BuildProcessBlocks();

    // The four placement passes in the order of PassOrder; false as soon as one fails, or when
    // blocks are left unplaced after all of them (each is traced).
    bool PlaceBlocks();
    bool PlaceOutputFctBlocks();
    bool PlaceMixingBlocks();
    bool PlaceStageboxBlocks();
    bool PlaceSingleFunctionBlocks();

    // The unplaced block of the type (AnyType: any) with the largest value of the resource
    // counter, the earlier one on equal values; null when none.
    TDSPProcessBlock* FindLargestBlock(quint32 type, int counter);
    // The unplaced single-function block with the largest demand relative to the reference.
    TDSPProcessBlock* FindNextSingleFunctionBlock(const Dspfunctions_ns::TDSPResource& reference);
    // The DSP with the largest free figure (stored as every DSP's score); null without DSPs.
    TDSP* FindMostFreeDSP();
    // The DSP with the best score for the block (scores stored on the DSPs); with a preference
    // list the listed DSP with the best score wins over any unlisted one. Null when no DSP can
    // take the block.
    TDSP* ChooseDSP(TDSPProcessBlock* block, const std::vector<quint32>* preference);
    // How well the DSP takes the block; 0 when it cannot.
    double RateDSP(TDSP* dsp, TDSPProcessBlock* block);
    // The load of the placed blocks in percent: the fullest resource of the modules' DSPs and
    // channels, or the fader layers against "RESOURCE.MAX_FADERS".
    double ComputeLoad();

    TKRObjectVec* GetDSPList() const;
    TKRObjectVec* GetUnassignedList() const;
    TDSP* GetDSP(quint32 index) const;
    TDSP* FindDSP(quint32 id) const;
    quint32 GetDSPCount() const;
    TDSPProcessBlock* GetUnassigned(quint32 index) const;

    bool IsFittingDone() const { return m_fittingDone; }
    bool GetFittingResult() const { return m_fittingResult; }
    quint32 GetModuleCount() const { return m_moduleCount; }
    // 0: output functions and mixing first; 1: single functions first. Flips after a failure.
    quint32 GetPassOrder() const { return m_passOrder; }
    void SetPassOrder(quint32 order) { m_passOrder = order ? 1 : 0; }
    const std::set<quint32>& GetSingleFunctionTypes() const { return m_singleFunctionTypes; }
    quint32 GetLevelDetectType() const { return m_levelDetectType; }
    quint32 GetLevelDetectTPType() const { return m_levelDetectTPType; }
    quint32 GetLoudnessType() const { return m_loudnessType; }
    quint32 GetStageboxCtrlType() const { return m_stageboxCtrlType; }
    quint32 GetFixedProcType() const { return m_fixedProcType; }
    quint32 GetFaderProcType() const { return m_faderProcType; }
    quint32 GetMCFaderProcType() const { return m_mcFaderProcType; }
    quint32 GetDownmixType() const { return m_downmixType; }

    // The DSP IDs (module ID * 256 + index) preferred for sum and talkback blocks (A) and for
    // single-function blocks (B), in order of preference.
    static const std::vector<quint32>& PreferenceListA();
    static const std::vector<quint32>& PreferenceListB();

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TFittingProcessor"); }

private:
    static constexpr int LimitKeyCount = 23;
    // The limit and type keys in the order they are read, and their fields in the same order.
    static const std::array<const char*, LimitKeyCount>& LimitKeys();
    std::array<quint32*, LimitKeyCount> LimitFields();
    void ClearLimits();
    quint8 DeviceKind() const;
    bool IsMixingType(quint32 type) const;
    bool IsOutputType(quint32 type) const;
    const std::vector<quint32>* PreferenceFor(const std::vector<quint32>& list) const;
    void MoveToDSP(TDSPProcessBlock* block, TDSP* dsp);
    // BuildProcessBlocks' steps.
    void BuildLevelDetectBlocks();
    void BuildAudioBlocks();
    void BuildMixerBlocks(quint32& sumBlocks);
    quint32 BuildTalkbackBlock();
    quint32 BuildOutputFctBlocks();
    bool ProcessingNeedsDSP();
    void SplitBlocks(quint32 type, quint32 parts, quint32& blocks, qint32 limit);
    void SplitOutputFctBlocks(quint32 parts, quint32& blocks, qint32 limit);
    bool WithinDeviceLimits();
    TDSPProcessBlock* NewBlock(quint32 id, quint32 type);

    IBaseDevice* m_device = nullptr;
    bool m_fittingDone = false;
    bool m_fittingResult = false;
    quint32 m_moduleCount = 0;
    quint32 m_dspPluginMask = 0;
    quint32 m_sumBlockType = 0;
    quint32 m_sumLineType = 0;
    quint32 m_cfLineType = 0;
    quint32 m_ofBlockType = 0;
    quint32 m_ofLineType = 0;
    quint32 m_sofBlockType = 0;
    quint32 m_sofLineType = 0;
    quint32 m_talkbackBlockType = 0;
    quint32 m_talkbackLineType = 0;
    quint32 m_sumInputsDivider = 0;
    quint32 m_maxSumLines = 0;
    quint32 m_sofInputsDivider = 0;
    quint32 m_minSOFCount = 0;
    quint32 m_minOFCount = 0;
    quint32 m_levelDetectType = 0;
    quint32 m_levelDetectTPType = 0;
    quint32 m_loudnessType = 0;
    quint32 m_stageboxCtrlType = 0;
    quint32 m_fixedProcType = 0;
    quint32 m_faderProcType = 0;
    quint32 m_mcFaderProcType = 0;
    quint32 m_downmixType = 0;
    quint32 m_passOrder = 0;
    std::set<quint32> m_singleFunctionTypes;
    std::vector<TDSPModule*> m_dspModules;
    std::unique_ptr<TKRObjectVec> m_dsps;
    std::unique_ptr<TKRObjectVec> m_unassigned;
    double m_dspLoad = 0.0;
};

} // namespace Krd_ns
