#include "SourceFramesStandin.h"

void TSourceFrameTarget::AssignTarget(int deviceNumber, QObject* linkControl, int flags,
                                      IQuorEditObject* target)
{
    if (deviceNumber != 0)
        m_deviceNumber = deviceNumber;
    m_linkControl = linkControl;
    m_flags = flags;
    m_target = target;
    m_editTarget = nullptr;
}

void TSourceFrameTarget::AssignTarget(int deviceNumber, QObject* linkControl, int flags,
                                      Bo_ns::IQuorEditObject* target)
{
    if (deviceNumber != 0)
        m_deviceNumber = deviceNumber;
    m_linkControl = linkControl;
    m_flags = flags;
    m_target = nullptr;
    m_editTarget = target;
}
