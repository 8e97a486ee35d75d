#pragma once
// The server's automation object of interface version 3, the oldest: unsigned
// handles and a one-byte Success (the low byte of the result) in place of
// Result; the work is that of version 4.
#include "TKestraIntfV4Impl.h"

class TKestraIntfV3Impl : public TKestraIntfV4Impl
{
public:
    explicit TKestraIntfV3Impl(std::shared_ptr<TKestraAutomation> automation, std::uint64_t connection = 0);

    std::int32_t Invoke(const platform::RpcPeer &peer, std::int32_t dispId, const platform::RpcArgs &in,
                        platform::RpcArgs &out) override;

    // The version-3 methods whose answers differ from version 4; the others share the dispatch.
    std::int32_t GetVersionV3(std::uint32_t &Version);
    std::int32_t ReadUDPBroadCastsV3(std::uint32_t aHandle, QVariant &aUDPVector, std::int8_t &Success);
};
