#include "EditorFrameworkStandin.h"

#include "IQuorApp.h"
#include "MsgTarget.h"
#include "WideFormat.h"

// Action parameters.

void TQuorEditCtrlDragObject::SetRunning(bool on)
{
    const uint32_t flags = on ? (m_flags | kRunningFlag) : (m_flags & ~kRunningFlag);
    if (flags == m_flags)
        return;
    m_flags = flags;
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    if (platform::MsgTarget* window = app ? app->GetHandle() : nullptr)
        window->send(kMsgRunningChanged, quintptr(this), 0);
}

QString GetActionParamStr(const TQuorEditCtrlDragObject* params, const QString& name)
{
    return params ? params->GetParam(name) : QString();
}

void RegisterEditorTypes() {}
