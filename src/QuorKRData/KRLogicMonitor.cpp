/*
 * Holds the monitor's sets in an owned object vector, made with the monitor under a fixed child ID
 * and streamed after the values block.
 */
#include "KRLogicMonitor.h"

#include "KRLogicMonitorSet.h"
#include "KRObjectVec.h"

#include "BlockFilter.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID* TKRLogicMonitor::ClassID()
{
    static const TQuorClassID id{0x5E0C1A31, 0x6F2B, 0x4C57, 0x9A, 0x12, 0x43, 0x7D, 0x2E, 0x11, 0x80, 0x0C};
    return &id;
}

TKRLogicMonitor::TKRLogicMonitor(IBlockObject* parent) : TKRObject(parent, BlockID, false, 0)
{
    SetClassInfo(ClassID(), TQuorVarParam());
    m_sets = std::make_unique<TKRObjectVec>(&TKRLogicMonitorSet::ClassID, AsBO(), SetsID, u"Vector", 0);
}

TKRLogicMonitor::~TKRLogicMonitor()
{
    m_sets.reset();
}

qint16 TKRLogicMonitor::DoIOObject(TBlockFilter* filter)
{
    const qint16 state = DoIOValuesBlock(filter, false);
    // A values-only pass ends with the state of the values block; a full pass returns the state of
    // the vector's IO instead.
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    IBlockObject* sets = m_sets.get();
    return filter->DoIONamedBO(u"&MonitorSets", sets, SetsID);
}

} // namespace Krd_ns
