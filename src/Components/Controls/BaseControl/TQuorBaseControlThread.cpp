#include "TQuorBaseControlThread.h"

#include "TQuorBaseControlRenderer.h"

#include "TQuorExceptionStruct.h"
#include "ThreadTrace.h"

namespace Basecontrol {

TQuorBaseControlThread::TQuorBaseControlThread(TQuorBaseControlRenderer* renderer)
    : m_renderer(renderer), m_thread([this] { Execute(); })
{
}

TQuorBaseControlThread::~TQuorBaseControlThread()
{
    Terminate();
    WaitFor();
}

void TQuorBaseControlThread::WaitFor()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void TQuorBaseControlThread::Execute()
{
    try {
        bool named = false;
        while (!Terminated()) {
            const int r = m_renderer->WaitForRenderEvent();
            if ((r == kWaitObject0 || r == kWaitTimeout) && !Terminated()) {
                // Named before its first frame, not at its start: the thread starts while the
                // control is still being constructed, and the name is the control's to give.
                if (!named) {
                    ControlsTrace::NameThread(m_renderer->GetName());
                    named = true;
                }
                QuorGuardedCall(__FILE__, "TQuorBaseControlThread::Execute", __LINE__,
                                "FRenderer->DoRender()", [this] { m_renderer->DoRender(); });
            }
        }
    } catch (...) {
        // Reported by the guard; what escapes a frame ends the thread's run, never the program.
    }
}

} // namespace Basecontrol
