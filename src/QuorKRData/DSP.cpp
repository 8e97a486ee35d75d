/*
 * Represents one DSP that receives blocks and reports what it still has free. Its own resources
 * are counted per DSP, but channels are counted per module, by summing over the sibling DSPs with
 * the same module number. The module's capacity comes from the fitting processor, and the free
 * figure combines both views. Output writes the channel totals first and the sub-processes after
 * them.
 */
#include "DSP.h"

#include "DSPModule.h"
#include "IFittingProcessor.h"

#include "BlockFilter.h"

namespace Krd_ns {

using namespace Bo_ns;
using Dspfunctions_ns::TDSPModuleChannels;
using Dspfunctions_ns::TDSPResource;

const TQuorClassID TDSP::ClassID{0xBE1BAF25, 0x3C19, 0x4C44, 0xB0, 0xF3, 0x39, 0xEB, 0xB9, 0x5E, 0xB6, 0xDA};

TDSP::TDSP(IBlockObject* parent) : TDSPProcessBlock(parent, DSPRootType)
{
    SetClassInfo(&ClassID, TQuorVarParam());
}

TDSP::~TDSP() = default;

TDSPModule* TDSP::GetModule() const
{
    IFittingProcessor* fp = GetFittingProcessor();
    // The module number is the ID without its low byte: ID 0x0203 is DSP 3 on module 2.
    return fp ? fp->GetDSPModule(GetModuleNumber()) : nullptr;
}

void TDSP::SetResources(const TDSPResource& capacity)
{
    SetPluginMask(GetConst(QStringLiteral("RESOURCE.DSP_PLUGIN_MASK"), this, 0));
    SetCapacity(capacity);
}

void TDSP::AddBlock(IDSPProcessBlock* block)
{
    IBlockObject* object = block ? block->GetKRObject()->AsBO() : nullptr;
    if (!object)
        return;
    // The first placeholder gives up its channels before the real block goes in. The loop must end
    // after the deletion, because the later indices have shifted.
    for (int i = 0; i < GetSubProcessCount(); ++i) {
        TDSPProcessBlock* sub = GetSubProcess(i);
        if (sub && sub->GetProcessTypeID() == ReservedChannelsType) {
            GetSubProcessing()->Delete(quint32(i));
            break;
        }
    }
    GetSubProcessing()->InsertElem(BO_END_POS, object, true);
    RegisterType(block->GetProcessTypeID(), TDSPSubProcClass::Standard);
    MarkDirty();
}

TDSPModuleChannels TDSP::GetModuleChannelCapacity()
{
    TDSPModule* module = GetModule();
    return module ? module->GetDSPChannels() : TDSPModuleChannels();
}

TDSPModuleChannels TDSP::GetModuleChannelsUsed()
{
    TDSPModuleChannels used;
    // Outside a vector there are no siblings to count, so the DSP's own totals stand for the
    // module.
    auto* list = dynamic_cast<TBOBaseVector*>(GetParent());
    if (!list) {
        const TDSPResource total = GetTotalResources();
        return TDSPModuleChannels(total.Get(TDSPResource::ChIn), total.Get(TDSPResource::ChOut));
    }
    for (quint32 i = 0; i < list->Size(); ++i) {
        auto* dsp = dynamic_cast<TDSP*>(list->GetByIndex(i));
        if (!dsp || dsp->GetModuleNumber() != GetModuleNumber())
            continue;
        // This DSP is a member of the list too, so its own channels are included in the sum.
        const TDSPResource total = dsp->GetTotalResources();
        used.Add(TDSPModuleChannels::Inputs, total.Get(TDSPResource::ChIn));
        used.Add(TDSPModuleChannels::Outputs, total.Get(TDSPResource::ChOut));
    }
    return used;
}

TDSPModuleChannels TDSP::GetModuleChannelsFree()
{
    const TDSPModuleChannels capacity = GetModuleChannelCapacity();
    const TDSPModuleChannels used = GetModuleChannelsUsed();
    TDSPModuleChannels free;
    for (int i = 0; i < free.GetCount(); ++i)
        free.Set(i, capacity.Get(i) - used.Get(i));
    return free;
}

double TDSP::GetFreeFigure()
{
    // The channel part is the same for all DSPs of one module; only the first part tells them
    // apart.
    return GetFreeResources().RatioSum(GetCapacity()) +
           GetModuleChannelsFree().RatioSum(GetModuleChannelCapacity());
}

qint16 TDSP::DoIOObject(TBlockFilter* filter)
{
    MarkDirty();
    // Nothing is read back: a filter in another mode gets its state returned unchanged.
    if (filter->GetMode() != bfmWrite)
        return filter->GetIOState();
    const TDSPResource total = GetTotalResources();
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    quint16 in = quint16(total.Get(TDSPResource::ChIn));
    quint16 out = quint16(total.Get(TDSPResource::ChOut));
    values->DoIOUInt16(u"ChannelsIn", in);
    values->DoIOUInt16(u"ChannelsOut", out);
    EndIOBlock(values);
    // Uses the original filter, after the values block has been closed.
    DoIOSubProcs(filter);
    return state;
}

} // namespace Krd_ns
