#include "TQuorServerCommunication.h"

#include "QuorServer.h"

bool TQuorServerCommunication::SetBroadcastAddrs(std::uint32_t send, std::uint32_t receive, bool force)
{
    return m_core.SetBroadcastAddrs(send, receive, force);
}

bool TQuorServerCommunication::SetAutoBindOption(std::uint32_t value, bool force)
{
    return m_core.SetAutoBindOption(value, force);
}

QString TQuorServerCommunication::GetLogfileName()
{
    return m_core.GetLogfileName();
}

int TQuorServerCommunication::CutLogFile(int ignored, bool manual)
{
    return m_core.CutLogFile(ignored, manual) ? 1 : 0;
}

TKestraOptions *TQuorServerCommunication::GetOptions()
{
    return m_core.GetOptions();
}

bool TQuorServerCommunication::SetKestraOptions(TKestraOptions &options)
{
    return m_core.SetKestraOptions(&options);
}
