#include "QuorConnection.h"

void QuorConnection::SetOnReceived(TOnReceived callback)
{
    std::lock_guard lock(m_callbackMutex);
    m_onReceived = std::move(callback);
}

void QuorConnection::NotifyReceived()
{
    TOnReceived callback;
    {
        std::lock_guard lock(m_callbackMutex);
        callback = m_onReceived;
    }
    if (callback)
        callback();
}
