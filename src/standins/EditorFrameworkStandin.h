#pragma once
// Stand-in for the object-editor framework (subsystem 18) until it is built:
// the controller base with its container, modes, options, master links and
// message window; the generic controller container; the edit clipboard; the
// action parameter object; the controller factory's interface. Only what the
// program's application object and its containers use of them. Main thread
// only.
#include "UID.h"

#include <QMap>
#include <QString>

#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class QObject;
namespace platform {
class MsgTarget;
}

class TQuorEditControllerBase;
class IQuorEditClipboard;

// Edit modes of a controller.
enum TQuorEditMode : int { cmEdit = 0, cmOff = 1, cmSleep = 2 };

// Action states, as the controllers report them to their slaves.
enum TQuorEditActionState : int {
    eatActionBegin = 1,
    eatActionEnter = 2,
    eatActionSucceded = 3,
    eatActionNotHandled = 4,
    eatActionFailed = 5,
    eatActionDone = 6,
};

// Controller options; members by number.
using TQuorECOptions = std::bitset<32>;
inline constexpr int ecoForwardMessages = 10; // the frame forwards window messages to the controller
inline constexpr int ecoAnnounced = 12;       // the application knows the controller

// An action id, or a controller kind's low 16 bits times 65536 plus the action id.
using TQuorEditControllerAction = int32_t;
using TQuorECActionSet = std::set<TQuorEditControllerAction>;

// What a controller's view does for the application.
class IVisualizer
{
public:
    virtual void UpdateView() = 0;

protected:
    ~IVisualizer() = default;
};

// Groups the controllers of one editor host.
class IQuorEC_Container
{
public:
    virtual ~IQuorEC_Container() = default;
    // Called by the controller's SetContainer.
    virtual bool Add(TQuorEditControllerBase* controller) = 0;
    // False when it was not a member; a controller that names this container is detached.
    virtual bool Remove(TQuorEditControllerBase* controller) = 0;
    virtual int Count() = 0;
    virtual int FillList(std::vector<TQuorEditControllerBase*>& list) = 0;
    virtual void Clear() = 0;
    virtual IQuorEditClipboard* GetContainerClipboard() = 0;
    virtual QString GetDebugName() = 0;
    // Announcing a controller to the program and taking that back (null: all of them).
    virtual void AddController(TQuorEditControllerBase* controller) = 0;
    virtual void RemoveController(TQuorEditControllerBase* controller) = 0;
};

// The set of controllers; it neither owns nor announces them.
class TQuorECContainerBase : public IQuorEC_Container
{
public:
    TQuorECContainerBase() = default;
    ~TQuorECContainerBase() override;
    TQuorECContainerBase(const TQuorECContainerBase&) = delete;
    TQuorECContainerBase& operator=(const TQuorECContainerBase&) = delete;

    bool Add(TQuorEditControllerBase* controller) override;
    bool Remove(TQuorEditControllerBase* controller) override;
    int Count() override { return int(m_controllers.size()); }
    int FillList(std::vector<TQuorEditControllerBase*>& list) override;
    void Clear() override;
    IQuorEditClipboard* GetContainerClipboard() override { return nullptr; }
    QString GetDebugName() override;
    void AddController(TQuorEditControllerBase*) override {}
    void RemoveController(TQuorEditControllerBase*) override {}

    bool Contains(TQuorEditControllerBase* controller) const { return m_controllers.count(controller) != 0; }
    const std::set<TQuorEditControllerBase*>& Controllers() const { return m_controllers; }

private:
    std::set<TQuorEditControllerBase*> m_controllers;
};

// The parameters of a running action; changing the running flag tells the application window
// (WM_USER+3 with the object).
class TQuorEditCtrlDragObject
{
public:
    static constexpr uint32_t kRunningFlag = 0x8; // flag bit 3
    static constexpr uint32_t kMsgRunningChanged = 0x400 + 3;

    explicit TQuorEditCtrlDragObject(TQuorEditControllerAction action = 0) : m_action(action) {}

    TQuorEditControllerAction GetActionID() const { return m_action; }
    uint32_t GetFlags() const { return m_flags; }
    void SetRunning(bool on);
    void SetParam(const QString& name, const QString& value) { m_params[name] = value; }
    QString GetParam(const QString& name) const { return m_params.value(name); }

private:
    TQuorEditControllerAction m_action;
    uint32_t m_flags = 0;
    QMap<QString, QString> m_params;
};

// A named action parameter as text (empty when the parameters or the name are missing).
QString GetActionParamStr(const TQuorEditCtrlDragObject* params, const QString& name);

// The base of every edit controller.
class TQuorEditControllerBase
{
public:
    // Called as (notified controller, acting controller, action id, state, parameters).
    using TActionStateEvent = std::function<void(TQuorEditControllerBase* notified, TQuorEditControllerBase* acting,
                                                 TQuorEditControllerAction action, int state,
                                                 TQuorEditCtrlDragObject* params)>;

    TQuorEditControllerBase(IQuorEC_Container* container, uint32_t kind);
    virtual ~TQuorEditControllerBase();
    TQuorEditControllerBase(const TQuorEditControllerBase&) = delete;
    TQuorEditControllerBase& operator=(const TQuorEditControllerBase&) = delete;

    virtual QString GetName() const;
    uint32_t GetControllerTypeID() const { return m_kind; }
    // Builds the lists and updates the view.
    virtual void Initialize() { ++m_initializeCount; }
    int InitializeCount() const { return m_initializeCount; }

    // Leaves the old container's set and joins the new one's.
    void SetContainer(IQuorEC_Container* container);
    IQuorEC_Container* GetContainer() const { return m_container; }
    // Forgets the container without telling it (the container is leaving the controller).
    void DetachContainer() { m_container = nullptr; }

    void SetEditMode(TQuorEditMode mode) { m_mode = mode; }
    TQuorEditMode GetEditMode() const { return m_mode; }
    TQuorECOptions& Options() { return m_options; }

    bool IsActionSupported(TQuorEditControllerAction action) const { return m_actions.count(action) != 0; }
    void SetSupportedActions(TQuorECActionSet actions) { m_actions = std::move(actions); }

    // Makes this controller follow the master's action states for the actions in the set.
    void SetMasterLink(TQuorEditControllerBase* master, bool on, uint32_t linkFlags, const TQuorECActionSet& actions);
    // The link flags and actions this controller follows of the master (0 and none when unlinked).
    uint32_t GetMasterLinkFlags(TQuorEditControllerBase* master) const;
    TQuorECActionSet GetMasterLinkActions(TQuorEditControllerBase* master) const;
    void SetOnActionState(TActionStateEvent event) { m_onActionState = std::move(event); }
    // Reports an action state to this controller's own event and to every slave linked for it.
    void NotifyActionState(TQuorEditControllerAction action, int state, TQuorEditCtrlDragObject* params);
    // Offers another controller's action state: taken when the controller is not off and has a
    // context or sleeps.
    bool OfferActionState(TQuorEditControllerBase* acting, TQuorEditControllerBase* notifying,
                          TQuorEditControllerAction action, int state, TQuorEditCtrlDragObject* params);
    virtual void DoOnNotifyActionState(TQuorEditControllerBase* acting, TQuorEditControllerBase* notifying,
                                       TQuorEditControllerAction action, int state, TQuorEditCtrlDragObject* params);
    int NotifiedCount() const { return m_notifiedCount; }
    void SetContext(void* context) { m_context = context; }
    bool HasContext() const { return m_context != nullptr; }

    virtual void UpdateObjectsList() { ++m_listUpdates; }
    int ObjectsListUpdates() const { return m_listUpdates; }
    virtual bool SelectByUID(const Bo_ns::TUID& path);
    // The path of the current selection; false when nothing is selected.
    virtual bool GetSelectionPath(Bo_ns::TUID& path) const;
    const Bo_ns::TUID* Selection() const { return m_selection.get(); }
    void SetView(IVisualizer* view) { m_view = view; }
    IVisualizer* GetView() const { return m_view; }

    // The controller's message window; messages reach HandleMessage.
    platform::MsgTarget* GetMessageWindow() const { return m_window.get(); }

protected:
    virtual intptr_t HandleMessage(uint32_t msg, quintptr wParam, intptr_t lParam);

private:
    struct TLink
    {
        uint32_t Flags = 0;
        TQuorECActionSet Actions;
    };
    uint32_t m_kind;
    IQuorEC_Container* m_container = nullptr;
    TQuorEditMode m_mode = cmEdit;
    TQuorECOptions m_options;
    TQuorECActionSet m_actions;
    std::map<TQuorEditControllerBase*, TLink> m_masters;
    std::set<TQuorEditControllerBase*> m_slaves;
    TActionStateEvent m_onActionState;
    void* m_context = nullptr;
    IVisualizer* m_view = nullptr;
    std::unique_ptr<Bo_ns::TUID> m_selection;
    std::unique_ptr<platform::MsgTarget> m_window;
    int m_initializeCount = 0;
    int m_listUpdates = 0;
    int m_notifiedCount = 0;
};

// How controllers are made by kind.
class IQuorEditControllerFactory
{
public:
    virtual ~IQuorEditControllerFactory() = default;
    virtual TQuorEditControllerBase* CreateController(IQuorEC_Container* container, uint32_t kind,
                                                      void* initialRecord) = 0;
    virtual bool ReleaseController(IQuorEC_Container* container, TQuorEditControllerBase* controller) = 0;
    virtual IQuorEC_Container* CreateContainer(QObject* owner) = 0;
    virtual void DeleteContainer(IQuorEC_Container* container) = 0;
};

class IQuorEditClipboard
{
public:
    virtual void Clear() = 0;
    virtual bool GetKeep() const = 0;
    virtual void SetKeep(bool on) = 0;
    // Records the tick count (milliseconds) of the project's last change.
    virtual void SetProjectChangeTick(uint64_t tick) = 0;
    virtual uint64_t GetProjectChangeTick() const = 0;

protected:
    ~IQuorEditClipboard() = default;
};

// The edit clipboard: what Copy and Cut put aside for Paste.
class TQuorEditClipboard : public IQuorEditClipboard
{
public:
    TQuorEditClipboard(IQuorEditControllerFactory* factory, IQuorEC_Container* container)
        : m_factory(factory), m_container(container)
    {
    }
    void Clear() override { ++m_clears; }
    bool GetKeep() const override { return m_keep; }
    void SetKeep(bool on) override { m_keep = on; }
    void SetProjectChangeTick(uint64_t tick) override { m_changeTick = tick; }
    uint64_t GetProjectChangeTick() const override { return m_changeTick; }
    int ClearCount() const { return m_clears; }

private:
    IQuorEditControllerFactory* m_factory;
    IQuorEC_Container* m_container;
    bool m_keep = false;
    int m_clears = 0;
    uint64_t m_changeTick = 0;
};

// Registers the generic property-editor kinds with the editor factory; the stand-in has no
// property editors, so there is nothing to register yet.
void RegisterEditorTypes();
