#include "EditorFrameworkStandin.h"

#include "IQuorApp.h"
#include "MsgTarget.h"
#include "WideFormat.h"

// The generic container.

TQuorECContainerBase::~TQuorECContainerBase()
{
    Clear();
}

bool TQuorECContainerBase::Add(TQuorEditControllerBase* controller)
{
    if (controller)
        m_controllers.insert(controller);
    return true;
}

bool TQuorECContainerBase::Remove(TQuorEditControllerBase* controller)
{
    if (m_controllers.erase(controller) == 0)
        return false;
    if (controller->GetContainer() == this)
        controller->DetachContainer();
    return true;
}

int TQuorECContainerBase::FillList(std::vector<TQuorEditControllerBase*>& list)
{
    list.insert(list.end(), m_controllers.begin(), m_controllers.end());
    return int(m_controllers.size());
}

void TQuorECContainerBase::Clear()
{
    const auto controllers = std::move(m_controllers);
    m_controllers.clear();
    for (TQuorEditControllerBase* controller : controllers)
        if (controller->GetContainer() == this)
            controller->DetachContainer();
}

QString TQuorECContainerBase::GetDebugName()
{
    return platform::WideFormat::sprintf(u"ECContainerBase(0x%08x)", quintptr(this));
}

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

// The controller base.

TQuorEditControllerBase::TQuorEditControllerBase(IQuorEC_Container* container, uint32_t kind)
    : m_kind(kind),
      m_window(std::make_unique<platform::MsgTarget>(
          [this](uint32_t msg, quintptr wParam, intptr_t lParam) { return HandleMessage(msg, wParam, lParam); }))
{
    SetContainer(container);
}

TQuorEditControllerBase::~TQuorEditControllerBase()
{
    for (auto& [master, link] : m_masters)
        master->m_slaves.erase(this);
    for (TQuorEditControllerBase* slave : m_slaves)
        slave->m_masters.erase(this);
    SetContainer(nullptr);
}

QString TQuorEditControllerBase::GetName() const
{
    return platform::WideFormat::sprintf(u"EC-%08x", m_kind);
}

void TQuorEditControllerBase::SetContainer(IQuorEC_Container* container)
{
    if (container == m_container)
        return;
    IQuorEC_Container* old = m_container;
    m_container = container;
    if (old)
        old->Remove(this);
    if (container)
        container->Add(this);
}

void TQuorEditControllerBase::SetMasterLink(TQuorEditControllerBase* master, bool on, uint32_t linkFlags,
                                            const TQuorECActionSet& actions)
{
    if (!master || master == this)
        return;
    if (on) {
        TLink& link = m_masters[master];
        link.Flags |= linkFlags;
        link.Actions.insert(actions.begin(), actions.end());
        master->m_slaves.insert(this);
    } else {
        m_masters.erase(master);
        master->m_slaves.erase(this);
    }
}

uint32_t TQuorEditControllerBase::GetMasterLinkFlags(TQuorEditControllerBase* master) const
{
    const auto link = m_masters.find(master);
    return link == m_masters.end() ? 0 : link->second.Flags;
}

TQuorECActionSet TQuorEditControllerBase::GetMasterLinkActions(TQuorEditControllerBase* master) const
{
    const auto link = m_masters.find(master);
    return link == m_masters.end() ? TQuorECActionSet() : link->second.Actions;
}

void TQuorEditControllerBase::NotifyActionState(TQuorEditControllerAction action, int state,
                                                TQuorEditCtrlDragObject* params)
{
    if (m_onActionState)
        m_onActionState(this, this, action, state, params);
    // A copy: a slave may unlink itself while it hears the state.
    const auto slaves = m_slaves;
    for (TQuorEditControllerBase* slave : slaves) {
        if (!m_slaves.count(slave))
            continue;
        const auto link = slave->m_masters.find(this);
        if (link != slave->m_masters.end() && link->second.Actions.count(action) && slave->m_onActionState)
            slave->m_onActionState(slave, this, action, state, params);
    }
}

bool TQuorEditControllerBase::OfferActionState(TQuorEditControllerBase* acting, TQuorEditControllerBase* notifying,
                                               TQuorEditControllerAction action, int state,
                                               TQuorEditCtrlDragObject* params)
{
    if (m_mode == cmOff || (!HasContext() && m_mode != cmSleep))
        return false;
    DoOnNotifyActionState(acting, notifying, action, state, params);
    return true;
}

void TQuorEditControllerBase::DoOnNotifyActionState(TQuorEditControllerBase*, TQuorEditControllerBase*,
                                                    TQuorEditControllerAction, int, TQuorEditCtrlDragObject*)
{
    ++m_notifiedCount;
}

bool TQuorEditControllerBase::SelectByUID(const Bo_ns::TUID& path)
{
    m_selection = std::make_unique<Bo_ns::TUID>(path);
    return true;
}

bool TQuorEditControllerBase::GetSelectionPath(Bo_ns::TUID& path) const
{
    if (!m_selection)
        return false;
    path = *m_selection;
    return true;
}

intptr_t TQuorEditControllerBase::HandleMessage(uint32_t, quintptr, intptr_t)
{
    return 0;
}

void RegisterEditorTypes() {}
