#pragma once
// What the application object owns besides its window: the version, the
// message bus's enabled ids and window sets, and the component records.
#include "MsgTarget.h"
#include "TQuorAppServiceInfo.h"

#include <QPointer>

#include <cstdint>
#include <deque>
#include <map>
#include <set>

namespace Quorapp {

struct TQuorAppBaseData
{
    uint32_t Version = 0; // major, minor, release, build: eight bits each, major highest
    std::set<uint32_t> EnabledIDs;
    // Per message id the registered windows by handle; a window that is destroyed without
    // unregistering leaves a null entry, which is pruned and never sent to. An id has an entry
    // only while a window is registered for it.
    std::map<uint32_t, std::map<quintptr, QPointer<platform::MsgTarget>>> WindowSets;
    std::deque<TQuorAppServiceInfo> Components; // in registration order
};

} // namespace Quorapp
