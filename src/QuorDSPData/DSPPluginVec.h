#pragma once
// The list owners keep their DSP plug-ins in (a downmix's plug-in, a virtual
// mixer's channel defaults): an object vector whose elements the class
// registry makes by the plug-in's class ID.
#include "IDSPPlugin.h"

#include "BaseObjectVector.h"

namespace Quordspinfo_ns {

class TDSPPluginVec : public Bo_ns::TBaseObjectVector<IDSPPlugin>
{
public:
    using Bo_ns::TBaseObjectVector<IDSPPlugin>::TBaseObjectVector;
};

} // namespace Quordspinfo_ns
