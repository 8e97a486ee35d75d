#pragma once
// The server's automation object of interface version 5: version 4 with the
// command entry KestraCommand (client name, web request, server path, log file
// name).
#include "TKestraIntfV4Impl.h"

class TKestraIntfV5Impl : public TKestraIntfV4Impl
{
public:
    explicit TKestraIntfV5Impl(std::shared_ptr<TKestraAutomation> automation, std::uint64_t connection = 0);

    std::int32_t Invoke(const platform::RpcPeer &peer, std::int32_t dispId, const platform::RpcArgs &in,
                        platform::RpcArgs &out) override;

    std::int32_t KestraCommand(std::uint32_t Command, std::int32_t Handle, QVariant &Data, std::int32_t &Result);

private:
    std::int32_t RunCommand(std::uint32_t Command, std::int32_t Handle, QVariant &Data);
};
