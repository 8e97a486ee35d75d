#pragma once
// One signal processor of a DSP module as the fitting reaches it: its
// capacity, the blocks placed on it and the channels it shares with the
// other DSPs of its module. Main thread only.
#include "DSPModuleChannels.h"
#include "DSPResource.h"

namespace Krd_ns {

class IDSPProcessBlock;
class IKRObject;

class IDSP
{
public:
    virtual IKRObject* GetKRObject() = 0;
    virtual IDSPProcessBlock* GetProcessBlock() = 0;
    // Takes the capacity and the DSP family mask; everything placed on the DSP goes.
    virtual void SetResources(const Dspfunctions_ns::TDSPResource& capacity) = 0;
    // Takes the block over as a sub-process; the caller takes it out of its old list.
    virtual void AddBlock(IDSPProcessBlock* block) = 0;
    virtual Dspfunctions_ns::TDSPModuleChannels GetModuleChannelCapacity() = 0;
    virtual Dspfunctions_ns::TDSPModuleChannels GetModuleChannelsUsed() = 0;
    virtual Dspfunctions_ns::TDSPModuleChannels GetModuleChannelsFree() = 0;
    // How free the DSP and its module's channels are; the most free DSP has the largest figure.
    virtual double GetFreeFigure() = 0;

protected:
    virtual ~IDSP() = default;
};

} // namespace Krd_ns
