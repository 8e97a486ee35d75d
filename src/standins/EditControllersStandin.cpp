/*
 * Answers the container's messages for the project tree by recording them: linked controllers, the
 * number of runs and the last path selected. Registering the logic types is separate and depends
 * on the class broker alone.
 */
#include "EditControllersStandin.h"

#include "IQuorApp.h"
#include "QuorAppTrace.h"
#include "QuorClassBroker.h"
#include "MsgTarget.h"

TCtrlKRProjectTree::TCtrlKRProjectTree(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    SetSupportedActions({4, 7, 100, 101, 102, 103, 104, 105, kActionRun});
}

bool TCtrlKRProjectTree::SelectByUID(const Bo_ns::TUID& path)
{
    // The path is copied without a lookup in the project, so the call succeeds for any path.
    m_selection = std::make_unique<Bo_ns::TUID>(path);
    return true;
}

bool TCtrlKRProjectTree::GetSelectionPath(Bo_ns::TUID& path) const
{
    if (!m_selection)
        return false;
    path = *m_selection;
    return true;
}

intptr_t TCtrlKRProjectTree::DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    // Pointers travel as integers in wParam and lParam; a zero means the caller does not want that
    // value, and the message still counts as handled.
    switch (msg) {
    case kMsgLinkController:
        if (wParam)
            m_linked.push_back(reinterpret_cast<TQuorEditControllerBase*>(wParam));
        return 1;
    case kMsgRunAction:
        ++m_runs;
        return 1;
    case kMsgGetSelection:
        if (wParam)
            *reinterpret_cast<void**>(wParam) = m_selectionObjects[0];
        if (lParam)
            *reinterpret_cast<void**>(lParam) = m_selectionObjects[1];
        return 1;
    default:
        return TEditControllerKRBOBase::DoHandleECMsg(msg, wParam, lParam);
    }
}

bool RegisterKRLogicTypes()
{
    static bool registered = false;
    if (registered)
        return true;
    // The flag stays false on this path, so a later call can succeed once the broker exists.
    if (!Bo_ns::GetQuorClassBroker()) {
        Quorapp::internal::Trace(kTraceKRLogicTypes,
                                 u"Class Broker need to be initialized before register KRLogic types!");
        return false;
    }
    registered = true;
    return true;
}
