#pragma once
// The logic-source picker: a tree of every logic source a logic input may take, with an Assign
// button that writes the chosen source into the current target and, where the edited reference
// offers it, the choice of the flank at which the source acts. The tree is built by its own
// asynchronous task; the frame only records what is wanted and restarts that task. One instance
// lives in the program's "Logic Sources" tool form. Main thread only.
#include "IQuorSourceFrame.h"
#include "TLSNodeData.h"
#include "TLogicTreeSettings.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QRadioButton;
class TQuorAsynchServiceBase;
class TQuorEditControllerBase;
class TQuorEditCtrlDragObject;
class TQuorLogicTreeBuilder;
class TVTFilterableStringTree;
struct TLinkCtrlNotify;
namespace platform {
class MsgTarget;
}
namespace Krd_ns {
class IKRObject;
class ILogicID;
class TLogicID;
} // namespace Krd_ns

// The project's data-change notice on the application bus (wParam the change code, lParam the
// object concerned).
inline constexpr uint32_t QUOR_WM_PROJECT_CHANGED = 1076;

class TQuorLogicFrame;

// A control other than the logic link fields that the frame assigns into by drop: it takes the
// frame as its source frame and the frame's drag object as a dropped source.
class ILogicSourceDropTarget
{
public:
    virtual void SetSourceFrame(TQuorLogicFrame* frame) = 0;
    // Whether the control takes the drag object the sender drops; false when it has no handler.
    virtual bool SourceDragOver(QObject* sender, TQuorEditCtrlDragObject* source) = 0;
    virtual void SourceDragDrop(QObject* sender, TQuorEditCtrlDragObject* source) = 0;

protected:
    ~ILogicSourceDropTarget() = default;
};

// What Assign writes into: a control, an edit controller's drag object, or nothing.
struct TLogicFrameTarget
{
    TLogicFrameTarget() = default;
    TLogicFrameTarget(std::nullptr_t) {}
    TLogicFrameTarget(QObject* control) : Control(control) {}
    TLogicFrameTarget(TQuorEditCtrlDragObject* dragObject) : DragObject(dragObject) {}

    QObject* Control = nullptr;
    TQuorEditCtrlDragObject* DragObject = nullptr;
};

class TQuorLogicFrame : public QWidget, public IQuorSourceFrame
{
    Q_OBJECT

public:
    // Flank types, as the buttons' tags.
    enum : int
    {
        ftOn = 0,
        ftOff = 1,
        ftActivate = 2,
        ftDeactivate = 3,
    };
    // The start delay of a build, in the executors' clock.
    static constexpr int32_t kBuildDelay = 200;

    explicit TQuorLogicFrame(QWidget* parent = nullptr);

    // The frame of the "Logic Sources" form, which publishes it; none while that form does not exist.
    static TQuorLogicFrame* Global();
    static void SetGlobal(TQuorLogicFrame* frame);
    ~TQuorLogicFrame() override;

    // Prepares the frame for one edited reference (device 0 keeps the device; force rebuilds).
    void AssignTarget(quint32 deviceNumber, TLogicFrameTarget target, bool force, Krd_ns::ILogicID* editID);
    // Shows the host form while the frame is in use, else hides it.
    void ShowHostForm();
    void SetTarget(TLogicFrameTarget target);
    // IQuorSourceFrame: a link field makes itself the target again.
    void SetTarget(QObject* target) override { SetTarget(TLogicFrameTarget(target)); }
    // True when the notice names the current target or drop controller, which is then forgotten.
    bool ReleaseTarget(const TLinkCtrlNotify& record);
    bool AssignTargetForObject(Krd_ns::IKRObject* object, TLogicFrameTarget target, Krd_ns::ILogicID* editID);
    void Refresh();
    // Cancels the build task and starts it again.
    void Restart();
    // Remembers the value to select after the next build (none: keeps it), then restarts.
    void SelectAfterBuild(const quint32* value);
    void Reset();
    void SetHideUnlabeled(bool on) { m_settings.HideUnlabeled = on; }
    bool GetHideUnlabeled() const { return m_settings.HideUnlabeled; }
    void SetAutoSelectNext(bool on) { m_autoSelectNext = on; }
    bool GetAutoSelectNext() const { return m_autoSelectNext; }
    bool GetAutoSelect() const { return m_autoSelect; }
    int GetFlankType() const;
    void SetFlankType(int type);
    // The first selected entry, or none; value gets its reference value with the flank type the
    // frame assigns (0 unless the flank choice is shown).
    const TLSNodeData* SelectedSource(quint32* value = nullptr) const;
    // Selects, expands to and scrolls to the first visible entry of that value (flank ignored).
    bool SelectByValue(quint32 value);
    // Ends a drag of the frame's own drag object; a target that took it becomes the drop target.
    void DoEndDrag(TQuorEditCtrlDragObject* target);
    // The end of a drag started from the tree: when it was dropped, the controller that took it
    // is the target of the next Assign.
    void DragFinished(bool dropped);
    // Replaces an edited reference whose owner is gone by the empty one: a silent reference that an
    // editor lends for a value it keeps as a plain number tells nobody when that owner goes.
    void DropOrphanedEditID();

    // Handlers of the frame's controls.
    void AssignClick();
    void CloseClick();
    void ShowAllDevsBoxClick();
    void mnuFollowDestinationClick();
    void VSTChange();
    void VSTDblClick(const QPoint& pos);
    void VSTStartDrag();

    // The frame's window on the application bus.
    intptr_t HandleMessage(uint32_t msg, quintptr wParam, intptr_t lParam);
    platform::MsgTarget* Window() const { return m_window.get(); }

    TLogicTreeSettings& Settings() { return m_settings; }
    const TLogicTreeSettings& Settings() const { return m_settings; }
    TQuorLogicTreeBuilder* Builder() const { return m_builder.get(); }
    TQuorAsynchServiceBase* Service() const { return m_service.get(); }
    quint32 GetDeviceNumber() const { return m_settings.DeviceNumber; }
    Krd_ns::ILogicID* GetEditID() const { return m_settings.EditID; }
    QObject* GetTarget() const { return m_target.data(); }
    TQuorEditControllerBase* GetDropController() const;
    const QString& GetDropProperty() const { return m_dropProperty; }
    TQuorEditCtrlDragObject* GetOwnDragObject() const { return m_dragObject.get(); }
    bool IsBusy() const { return m_busy; }
    void SetBusy(bool on) { m_busy = on; }
    // The caption of the host: the parent's window title, or the frame's own without a parent.
    QString GetParentCaption() const;
    void SetParentCaption(const QString& text);

    TVTFilterableStringTree* VST = nullptr;
    QWidget* PanelButtons = nullptr;
    QPushButton* Assign = nullptr;
    QPushButton* Close = nullptr;
    QWidget* PanelFlankType = nullptr;
    QGroupBox* GroupBoxFlank = nullptr;
    QRadioButton* FT_On = nullptr;
    QRadioButton* FT_Off = nullptr;
    QRadioButton* FT_Activate = nullptr;
    QRadioButton* FT_Deactivate = nullptr;
    QWidget* ShowAllDevsPanel = nullptr;
    QCheckBox* ShowAllDevsBox = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* mnuFollowDestination = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // Places the tree and the panels below it as their visibility says.
    void PlaceControls();

private:
    void ClearTarget();
    Krd_ns::IKRProject* Project();
    TQuorEditCtrlDragObject* OwnDragObject();
    // Loads the own drag object with the selected source; false without an assignable one.
    bool LoadDragObject();
    void OnProjectChanged(quintptr code, intptr_t object);
    void OnObjectSelected(quintptr controller, intptr_t object);
    void RegisterWindow(bool on);
    bool SelectNextSibling();

    TLogicTreeSettings m_settings;
    std::unique_ptr<platform::MsgTarget> m_window;
    std::unique_ptr<TQuorAsynchServiceBase> m_service;
    std::unique_ptr<TQuorLogicTreeBuilder> m_builder;
    // A target control destroyed without the link-gone notice is forgotten, never called.
    QPointer<QObject> m_target;
    // The drop controller and the window that lives exactly as long as it.
    TQuorEditControllerBase* m_dropController = nullptr;
    QPointer<platform::MsgTarget> m_dropControllerWindow;
    QString m_dropProperty;
    std::unique_ptr<TQuorEditCtrlDragObject> m_dragObject;
    // The assigned source's reference while the own drag object carries it.
    std::unique_ptr<Krd_ns::TLogicID> m_dragged;
    QPoint m_pressPos;
    bool m_busy = false;
    bool m_autoSelect = true;
    bool m_autoSelectNext = false;
    bool m_destroying = false;
};
