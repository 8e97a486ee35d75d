#pragma once
// The configuration side of the communication server as the options forms use
// it: in the server process the server core, in the options process the
// remote stand-in that asks the running server over the local RPC channel.
#include <QString>

#include <cstdint>

class TKestraOptions;

class IQuorCommunicationServer
{
public:
    virtual ~IQuorCommunicationServer() = default;
    virtual bool SetBroadcastAddrs(std::uint32_t send, std::uint32_t receive, bool force) = 0;
    virtual bool SetAutoBindOption(std::uint32_t value, bool force) = 0;
    virtual QString GetLogfileName() = 0;
    virtual int CutLogFile(int ignored, bool manual) = 0;
    virtual TKestraOptions *GetOptions() = 0;
    virtual bool SetKestraOptions(TKestraOptions &options) = 0;
};
