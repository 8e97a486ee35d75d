#pragma once
// One registered component of the application object. The record is copied
// into the component list; the service is not owned: its creator deletes it
// after the application object has stopped it.
#include "QuorClassID.h"

#include <QString>

#include <cstdint>

namespace Quorapp {

class IQuorAppService;

struct TQuorAppServiceInfo
{
    QString Name;
    IQuorAppService* Service = nullptr;
    int32_t Users = 0;    // current users (GetService minus ReleaseService)
    bool Started = false; // the result of the component's last start
    Bo_ns::TQuorClassID ComponentID;
};

} // namespace Quorapp
