#pragma once
// What a master controller reports its updates to; any object may be a slave.
#include "QuorEditControllerTypes.h"

class IQuorEditController;

class IQuorEditControllerSlave
{
public:
    virtual uint32_t GetMasterLinkFlags(IQuorEditController *master, TQuorEditControllerAction action) = 0;
    virtual void OnUpdate(IQuorEditController *master, uint32_t reason) = 0;
    virtual void UnlinkMaster(IQuorEditController *master) = 0;

protected:
    ~IQuorEditControllerSlave() = default;
};
