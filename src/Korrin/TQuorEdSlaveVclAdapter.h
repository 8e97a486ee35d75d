#pragma once
// Makes a form the slave of an edit controller: the controller's updates, its removal and the
// change to another master reach the form through four hooks. Main thread only.
#include "IQuorEditControllerSlave.h"

#include <functional>

class TQuorEditControllerBase;

class TQuorEdSlaveVclAdapter : public IQuorEditControllerSlave
{
public:
    using TUpdateHook = std::function<void(TQuorEditControllerBase* master, uint32_t reason)>;
    using TMasterRemovedHook = std::function<void(TQuorEditControllerBase* master)>;
    using TMasterChangedHook = std::function<void(TQuorEditControllerBase* from, TQuorEditControllerBase* to)>;

    TQuorEdSlaveVclAdapter() = default;
    virtual ~TQuorEdSlaveVclAdapter() = default;
    TQuorEdSlaveVclAdapter(const TQuorEdSlaveVclAdapter&) = delete;
    TQuorEdSlaveVclAdapter& operator=(const TQuorEdSlaveVclAdapter&) = delete;

    TQuorEditControllerBase* GetMaster() const { return m_master; }
    // The changed hook runs before the new master is kept; the same master again does nothing.
    void SetMaster(TQuorEditControllerBase* master);

    TUpdateHook OnUpdateHook;
    TMasterRemovedHook OnMasterRemoved;
    TMasterChangedHook OnMasterChanged;

    // IQuorEditControllerSlave
    uint32_t GetMasterLinkFlags(IQuorEditController*, TQuorEditControllerAction) override { return 0; }
    void OnUpdate(IQuorEditController* master, uint32_t reason) override;
    void UnlinkMaster(IQuorEditController* master) override;

private:
    TQuorEditControllerBase* m_master = nullptr;
};
