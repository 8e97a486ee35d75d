#include "XMLPropDef.h"

#include <atomic>

namespace Bo_ns {

namespace {
std::atomic<int> g_propDefs{0};
}

TXMLPropDef::TXMLPropDef()
{
    ++g_propDefs;
}

TXMLPropDef::~TXMLPropDef()
{
    --g_propDefs;
}

int TXMLPropDef::InstanceCount()
{
    return g_propDefs.load();
}

} // namespace Bo_ns
