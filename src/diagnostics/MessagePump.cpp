#include "MessagePump.h"

#include "TQuorInfoFormatter.h"

#include <QCoreApplication>

#include <thread>

namespace Quorinfo_ns {

void PumpMessagesOnce()
{
    try {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } catch (...) {
        QuorInfo().Print(0x4002, u"Exception caught while Application->ProcessMessages()!");
    }
    std::this_thread::yield();
}

} // namespace Quorinfo_ns
