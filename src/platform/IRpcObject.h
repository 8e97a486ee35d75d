#pragma once

#include "HResult.h"
#include "RpcValue.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace platform {

// Who is calling: one connection of the local RPC layer and the process behind it.
struct RpcPeer
{
    std::uint64_t connection = 0; // unique per connection for the server's life
    int uid = -1;
    int pid = -1;
};

// An object served over the local RPC layer. Calls arrive on the server's worker threads, several
// at once and also several on one object; the object is destroyed when its client released it (or
// its client's connection ended) and no call on it is running any more.
class IRpcObject
{
public:
    virtual ~IRpcObject() = default;
    // Runs the method `dispId` with the in-arguments in order and fills the out-arguments in order;
    // answers the call's HRESULT.
    virtual std::int32_t Invoke(const RpcPeer &peer, std::int32_t dispId, const RpcArgs &in, RpcArgs &out) = 0;
    // Late binding, for a client that knows only names: `names[0]` a method, the rest its
    // parameters; `ids` gets the method's dispatch id, then each parameter's position. An object
    // that serves no names answers DISP_E_UNKNOWNNAME.
    virtual std::int32_t GetIDsOfNames(const QStringList &names, std::vector<std::int32_t> &ids)
    {
        (void)names;
        ids.clear();
        return hresult::DISP_E_UNKNOWNNAME;
    }
};

} // namespace platform
