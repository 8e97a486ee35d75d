#pragma once
// Stand-in for the source selection frames until they are built: what a frame was aimed at, as
// the controllers aim a frame at a reference and show or hide its host form. It only keeps what
// it was given, so that a controller's request can be checked. Main thread only.
#include <QObject>

namespace Bo_ns {
class IQuorEditObject;
}

// What a source frame was last aimed at, and whether its host form is shown.
class TSourceFrameTarget
{
public:
    // Stores the target (a reference's edit-object view); a device number of 0 keeps the previous one.
    void AssignTarget(int deviceNumber, QObject* linkControl, int flags, Bo_ns::IQuorEditObject* target);
    // Shows the host form when there is a target to serve, else hides it.
    void ShowHostForm()
    {
        m_hostShown = m_editTarget != nullptr;
        ++m_showRequests;
    }

    int GetDeviceNumber() const { return m_deviceNumber; }
    QObject* GetLinkControl() const { return m_linkControl; }
    int GetFlags() const { return m_flags; }
    Bo_ns::IQuorEditObject* GetEditTarget() const { return m_editTarget; }
    bool IsHostShown() const { return m_hostShown; }
    int GetShowRequests() const { return m_showRequests; }

private:
    int m_deviceNumber = 0;
    QObject* m_linkControl = nullptr;
    int m_flags = 0;
    Bo_ns::IQuorEditObject* m_editTarget = nullptr;
    bool m_hostShown = false;
    int m_showRequests = 0;
};

