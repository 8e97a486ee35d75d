#include "TOPMRunable.h"

#include "OPMHub.h"

namespace Quorinfo_ns {

void TOPMRunable::Begin(const QString &text, uint32_t count)
{
    m_active = OPMBeginTask(text, count);
    m_position = 0;
    m_count = count;
}

void TOPMRunable::SetCount(uint32_t count)
{
    if (!m_active || count == m_count)
        return;
    m_count = count;
    m_active = OPMSetTaskCount(count);
}

void TOPMRunable::Step(uint32_t n)
{
    if (m_active)
        SetPosition(m_position + n);
}

void TOPMRunable::Step(const QString &detail, uint32_t n)
{
    if (!m_active)
        return;
    m_position += n;
    m_active = OPMStepDetail(detail, n);
}

bool TOPMRunable::SetPosition(uint32_t p)
{
    if (!m_active || p <= m_position)
        return false;
    m_position = p;
    m_active = OPMSetPosition(p);
    return m_active;
}

void TOPMRunable::End(bool success)
{
    if (!m_active)
        return;
    OPMEndTask(success);
    m_active = false;
}

} // namespace Quorinfo_ns
