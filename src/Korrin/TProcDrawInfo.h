#pragma once
// One bar of the fitting graph: one processing on one DSP, where on the DSP's scale it starts,
// what it needs and what the DSP offers.
#include "DSPResource.h"

#include <vector>

struct TProcDrawInfo
{
    // Position of the DSP module in the fitting's module list.
    int ModuleIndex = 0;
    // Position of the DSP within its module.
    int DSPIndex = 0;
    // Position of the DSP in the fitting's DSP list.
    int DSPNumber = 0;
    // What the processings drawn before this one on the same DSP take.
    Dspfunctions_ns::TDSPResource Start;
    Dspfunctions_ns::TDSPResource Need;
    Dspfunctions_ns::TDSPResource Capacity;
};

// One entry per line of the processing list, in the same order.
using TProcDrawInfos = std::vector<TProcDrawInfo>;
