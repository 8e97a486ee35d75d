/*
 * Streams a set's label and its vector of logic references, which are tied at construction to the
 * registered values of the project found at the root.
 */
#include "KRLogicMonitorSet.h"

#include "IKRProject.h"

#include "BlockFilter.h"
#include "CachedCast.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

TRegisteredValues* LogicRegistry(IBlockObject* parent)
{
    // Without a parent, or under a root that is no project, the vector is built with a null
    // registry.
    auto* project = parent ? CachedCast<IKRProject>(parent->GetRoot()) : nullptr;
    return project ? project->GetRegisteredValues(1) : nullptr;
}

} // namespace

TKRLogicMonitorSet::TKRLogicMonitorSet(IBlockObject* parent)
    : TKRObject(parent, 0, false, 0), m_sources(AsBO(), LogicRegistry(parent), LogicIDsID, u"MonitoredLogicID", 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
}

TKRLogicMonitorSet::~TKRLogicMonitorSet()
{
    m_sources.Resize(0);
}

qint16 TKRLogicMonitorSet::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    EndIOBlock(values);
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* sources = &m_sources;
        filter->DoIONamedBO(u"&LogicIDs", sources, LogicIDsID);
    }
    // This runs after every pass, values-only ones included, so sources that a read has just added
    // are labelled too.
    for (quint32 i = 0; i < m_sources.Size(); ++i)
        m_sources[i].SetLabel(QStringLiteral("Monitored LogicSource"));
    return state;
}

} // namespace Krd_ns
