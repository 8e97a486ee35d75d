#pragma once
// A project object that carries DSPs (an IO unit): its module ID, how many
// DSPs it has, the channels its DSPs share and the limits of each DSP. The
// DSP fitting builds one DSP per DSP of every module of the device.
#include "DSPModuleChannels.h"

#include <QtGlobal>

namespace Krd_ns {

class IDSP;

class TDSPModule
{
public:
    // The sibling ID of the module's project object; 0 when the module is none.
    virtual quint32 GetModuleID();
    virtual quint32 GetDSPModuleID() = 0;
    // "RESOURCE.DSP_COUNT".
    virtual quint32 GetDSPCount() = 0;
    // The input and output channels of all the module's DSPs together.
    virtual Dspfunctions_ns::TDSPModuleChannels GetDSPChannels() = 0;
    // Reads the limits of the DSP's number (the low byte of its ID, from 0) and hands them
    // to the DSP's SetResources.
    virtual void FillDSPResource(IDSP* dsp) = 0;

protected:
    virtual ~TDSPModule() = default;
};

} // namespace Krd_ns
