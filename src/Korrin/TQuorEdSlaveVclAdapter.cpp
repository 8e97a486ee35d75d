#include "TQuorEdSlaveVclAdapter.h"

#include "TQuorEditControllerBase.h"

void TQuorEdSlaveVclAdapter::SetMaster(TQuorEditControllerBase* master)
{
    if (master == m_master)
        return;
    if (OnMasterChanged)
        OnMasterChanged(m_master, master);
    m_master = master;
}

void TQuorEdSlaveVclAdapter::OnUpdate(IQuorEditController* master, uint32_t reason)
{
    if (OnUpdateHook)
        OnUpdateHook(dynamic_cast<TQuorEditControllerBase*>(master), reason);
}

void TQuorEdSlaveVclAdapter::UnlinkMaster(IQuorEditController* master)
{
    auto* base = dynamic_cast<TQuorEditControllerBase*>(master);
    if (base && base == m_master && OnMasterRemoved)
        OnMasterRemoved(base);
    // The master is going: nothing may reach it any more.
    if (base == m_master)
        m_master = nullptr;
}
