/*
 * Records a controller's last target for a frame; the stored target pointer later decides whether
 * the host shows.
 */
#include "SourceFramesStandin.h"

void TSourceFrameTarget::AssignTarget(int deviceNumber, QObject* linkControl, int flags,
                                      Bo_ns::IQuorEditObject* target)
{
    if (deviceNumber != 0)
        m_deviceNumber = deviceNumber;
    m_linkControl = linkControl;
    m_flags = flags;
    m_editTarget = target;
}
