#include "DSPPlugin.h"

namespace Quordspinfo_ns {

using namespace Bo_ns;

TDSPPlugin::TDSPPlugin(IBlockObject* parent) : IQuorClass(&ClassID), TBaseDSPPlugin(parent)
{
    SetElemName(u"DSPPLUGIN");
}

TDSPPlugin::~TDSPPlugin() = default;

IQuorClass* TDSPPlugin::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TDSPPlugin(parent);
}

} // namespace Quordspinfo_ns
