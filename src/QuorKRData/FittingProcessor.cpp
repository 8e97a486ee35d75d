#include "FittingProcessor.h"

#include "IBaseDevice.h"
#include "KRObjectVec.h"

#include "BlockFilter.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// Element classes of the two lists: the device DSP and the process block.
const TQuorClassID DSPElementClassID{0xBE1BAF25, 0x3C19, 0x4C44, 0xB0, 0xF3, 0x39, 0xEB, 0xB9, 0x5E, 0xB6, 0xDA};
const TQuorClassID BlockElementClassID{0x20C29230, 0xBBCE, 0x4198, 0xAA, 0xDD, 0x33, 0xC3, 0x51, 0x33, 0xC3, 0x4D};

} // namespace

TFittingProcessor::TFittingProcessor(IBlockObject* parent, quint32 id) : TKRObject(parent, id, false, 0)
{
    m_device = GetDevice();
    m_dsps = std::make_unique<TKRObjectVec>(&DSPElementClassID, this, DSPListID, u"DSP", 0);
    m_unassigned = std::make_unique<TKRObjectVec>(&BlockElementClassID, this, UnassignedListID, u"UnassignedProc", 0);
}

TFittingProcessor::~TFittingProcessor()
{
    m_unassigned.reset();
    m_dsps.reset();
}

const std::vector<quint32>& TFittingProcessor::PreferenceListA()
{
    static const std::vector<quint32> list{0x0900, 0x0A02, 0x1402, 0x1E02, 0x0A00,
                                           0x0A01, 0x1400, 0x1401, 0x1E00, 0x1E01};
    return list;
}

const std::vector<quint32>& TFittingProcessor::PreferenceListB()
{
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

TDSPModule* TFittingProcessor::GetDSPModule(quint32)
{
    return nullptr;
}

void TFittingProcessor::ClearLimits()
{
    m_dspPluginMask = m_sumBlockType = m_sumLineType = m_cfLineType = 0;
    m_ofBlockType = m_ofLineType = m_sofBlockType = m_sofLineType = 0;
    m_talkbackBlockType = m_talkbackLineType = 0;
    m_sumInputsDivider = m_maxSumLines = m_sofInputsDivider = m_minSOFCount = m_minOFCount = 0;
    m_levelDetectType = m_levelDetectTPType = m_loudnessType = m_stageboxCtrlType = 0;
    m_fixedProcType = m_faderProcType = m_mcFaderProcType = m_downmixType = 0;
    m_singleFunctionTypes.clear();
}

bool TFittingProcessor::InitDSPs()
{
    ClearLimits();
    m_dspModules.clear();
    m_moduleCount = 0;
    return false;
}

bool TFittingProcessor::BuildProcessBlocks()
{
    return true;
}

bool TFittingProcessor::UpdateFitting()
{
    m_fittingDone = true;
    m_fittingResult = false;
    m_dspLoad = FailedLoad;
    return false;
}

bool TFittingProcessor::IsFitted()
{
    const quint8 kind = m_device ? m_device->GetDeviceKind() : 0;
    if (kind != 2 && kind != 3 && kind != 7)
        m_fittingResult = true;
    else if (!m_fittingDone)
        m_fittingResult = UpdateFitting();
    return m_fittingResult;
}

int TFittingProcessor::CountFunctionUses(quint32)
{
    return 0;
}

int TFittingProcessor::GetTotalCount()
{
    return 0;
}

int TFittingProcessor::GetTotalMemory()
{
    return 0;
}

bool TFittingProcessor::UpdateHWData(quint32, quint32)
{
    InitDSPs();
    return true;
}

qint16 TFittingProcessor::DoIOObject(TBlockFilter* filter)
{
    return filter->GetIOState();
}

} // namespace Krd_ns
