#pragma once
// The server core as the options channel sees it, in the server process.
#include "IQuorCommunicationServer.h"

class QuorServer;

class TQuorServerCommunication : public IQuorCommunicationServer
{
public:
    explicit TQuorServerCommunication(QuorServer &core) : m_core(core) {}

    bool SetBroadcastAddrs(std::uint32_t send, std::uint32_t receive, bool force) override;
    bool SetAutoBindOption(std::uint32_t value, bool force) override;
    QString GetLogfileName() override;
    int CutLogFile(int ignored, bool manual) override;
    TKestraOptions *GetOptions() override;
    bool SetKestraOptions(TKestraOptions &options) override;

private:
    QuorServer &m_core;
};
