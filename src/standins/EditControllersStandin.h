#pragma once
// Stand-in for the project tree controller until it is built: the messages
// the application sends it and its two selection lists; and the logic types'
// registration. Main thread only.
#include "IQuorAppNavigate.h"
#include "TEditControllerKRBOBase.h"

#include "UID.h"

// The project tree: links the controllers announced to it, runs its action 106 for the
// application and hands out the objects of its two selection lists.
class TCtrlKRProjectTree : public TEditControllerKRBOBase, public IQuorAppNavigate
{
public:
    static constexpr uint32_t kMsgLinkController = 0x400 + 202;
    static constexpr uint32_t kMsgRunAction = 0x400 + 204;
    static constexpr uint32_t kMsgGetSelection = 0x400 + 206;
    static constexpr TQuorEditControllerAction kActionRun = 106;

    explicit TCtrlKRProjectTree(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init = nullptr);
    QString GetClassName() const override { return QStringLiteral("TCtrlKRProjectTree"); }
    uint32_t GetControllerTypeID() override { return kCtrlKindProjectTree; }
    void SetSupportedActions(const TQuorECActionSet& actions) { FSupportedActions = actions; }

    bool NavigateTo(Bo_ns::IBlockObject*) override { return false; }
    Bo_ns::IBlockObject* GetNavigatedObject(uint32_t, bool, bool) override { return nullptr; }
    bool SelectByUID(const Bo_ns::TUID& path) override;
    // The path of the current selection; false when nothing is selected.
    bool GetSelectionPath(Bo_ns::TUID& path) const;
    const Bo_ns::TUID* Selection() const { return m_selection.get(); }

    // What the application sent: the controllers linked, in order, and the runs of action 106.
    const std::vector<TQuorEditControllerBase*>& Linked() const { return m_linked; }
    int RunCount() const { return m_runs; }
    // The two selection lists' block objects handed out.
    void SetSelectionObjects(void* first, void* second) { m_selectionObjects[0] = first, m_selectionObjects[1] = second; }

protected:
    intptr_t DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam) override;

private:
    std::unique_ptr<Bo_ns::TUID> m_selection;
    std::vector<TQuorEditControllerBase*> m_linked;
    int m_runs = 0;
    void* m_selectionObjects[2] = {nullptr, nullptr};
};

// Registers the logic-control classes with the class registry, once per process; without a
// registry it traces and registers nothing. The stand-in's controllers have no classes of their
// own, so the registration itself is empty yet. True when the registration has been made.
bool RegisterKRLogicTypes();
inline constexpr uint32_t kTraceKRLogicTypes = 0x202;
