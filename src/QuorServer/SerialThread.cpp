#include "SerialThread.h"

SerialThread::~SerialThread()
{
    Stop();
}

void SerialThread::Start()
{
    m_thread = std::thread([this] { Execute(); });
}

void SerialThread::Stop()
{
    m_stop = true;
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}
