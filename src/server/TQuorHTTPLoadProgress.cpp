#include "TQuorHTTPLoadProgress.h"

#include <algorithm>
#include <limits>

namespace Quorsvc_web {

namespace {
uint32_t Clamped(int64_t value)
{
    return uint32_t(std::clamp<int64_t>(value, 0, std::numeric_limits<uint32_t>::max()));
}
} // namespace

TQuorHTTPLoadProgress::~TQuorHTTPLoadProgress()
{
    m_task.End(!m_stopped);
}

void TQuorHTTPLoadProgress::OnStart(void*, int64_t total)
{
    // Without a total the task counts nothing and only shows that it runs.
    m_task.Begin(QStringLiteral("Download is running..."), Clamped(total));
}

int TQuorHTTPLoadProgress::OnProgress(void*, int64_t received)
{
    if (m_stopped)
        return 0;
    if (!m_task.IsActive())
        return 1; // no monitor to ask
    const uint32_t position = Clamped(received);
    if (position > m_task.Position() && !m_task.SetPosition(position)) {
        m_stopped = true; // the monitor said stop
        return 0;
    }
    return 1;
}

} // namespace Quorsvc_web
