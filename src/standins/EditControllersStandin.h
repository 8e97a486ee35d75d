#pragma once
// Stand-in for the edit controllers of the project, project tree and logic
// (subsystem 20) until they are built: the project-data controller base, the
// project tree with the messages the application sends it, the few other
// kinds the application names, and the project-data controller factory that
// makes them by kind. Main thread only.
#include "IQuorEC_Container.h"
#include "IQuorEditControllerFactory.h"
#include "QuorEditControllerTypes.h"
#include "TQuorEditCtrlDragObject.h"
#include "UID.h"

#include <memory>
#include <vector>

#include "TQuorEditControllerBase.h"

// Controller kinds the application names.
inline constexpr uint32_t kCtrlKindPropMan = 0x1120003;
inline constexpr uint32_t kCtrlKindOutputFct = 0x112001c;
inline constexpr uint32_t kCtrlKindObjGroups = 0x1120026;
inline constexpr uint32_t kCtrlKindProjectTree = 0x1120065;
inline constexpr uint32_t kCtrlKindKRBOBase = 0x1120066;
inline constexpr uint32_t kCtrlKindKeyFunctionTree = 0x112006b;
inline constexpr uint32_t kCtrlKindMessages = 0x1120072;
inline constexpr uint32_t kCtrlKindClipboardKRData = 0x1120079;

// The base of the controllers of project data.
class TEditControllerKRBOBase : public TQuorEditControllerBase
{
public:
    explicit TEditControllerKRBOBase(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init = nullptr,
                                     uint32_t kind = kCtrlKindKRBOBase);

    QString GetClassName() const override { return QStringLiteral("TEditControllerKRBOBase"); }
    uint32_t GetControllerTypeID() override { return m_kind; }
    // The stand-in lists nothing.
    void OnFillObjectsList(Bo_ns::TObjectsList*, Bo_ns::TListObject*, int16_t) override {}
    // The path of the current selection; false when nothing is selected.
    virtual bool GetSelectionPath(Bo_ns::TUID&) const { return false; }
    void SetSupportedActions(const TQuorECActionSet& actions) { FSupportedActions = actions; }

    // The states of other controllers' actions this controller reacted to.
    void DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                               TQuorEditControllerAction action, int32_t state,
                               TQuorEditCtrlDragObject* params) override;
    int NotifiedCount() const { return m_notifiedCount; }
    int InitializeCount() const { return m_initializeCount; }
    void Initialize() override;

private:
    uint32_t m_kind;
    int m_notifiedCount = 0;
    int m_initializeCount = 0;
};

// How the project tree is reached by the program.
class IQuorAppNavigate
{
public:
    virtual bool NavigateTo(const Bo_ns::TUID& path) = 0;

protected:
    ~IQuorAppNavigate() = default;
};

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

    bool NavigateTo(const Bo_ns::TUID& path) override { return SelectByUID(path); }
    bool SelectByUID(const Bo_ns::TUID& path) override;
    bool GetSelectionPath(Bo_ns::TUID& path) const override;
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

// The generic property-manager controller: its only element is its context object, which it
// selects when the context is set; the editor container shows its information object through it.
class TEditControllerPropMan : public TEditControllerKRBOBase
{
public:
    explicit TEditControllerPropMan(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init = nullptr);
    QString GetClassName() const override { return QStringLiteral("TEditControllerPropMan"); }
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
};

// The project-data controller factory: makes the controllers of the kinds above (any other kind
// gives none), initialises them and announces them through their container.
class TKRCtrlFactory : public IQuorEditControllerFactory
{
public:
    IQuorEditController* CreateController(IQuorEC_Container* container, uint32_t kind,
                                          TQuorEditCtrlBaseInit* init) override;
    bool ReleaseController(IQuorEC_Container* container, IQuorEditController* controller) override;
    IQuorEC_Container* CreateContainer(QObject* owner) override;
    void DeleteContainer(IQuorEC_Container* container) override;
};

// Registers the logic-control classes with the class registry, once per process; without a
// registry it traces and registers nothing. The stand-in's controllers have no classes of their
// own, so the registration itself is empty yet. True when the registration has been made.
bool RegisterKRLogicTypes();
inline constexpr uint32_t kTraceKRLogicTypes = 0x202;
