#pragma once
// The frame of the project tree: the project's devices in a tree whose actions (adding devices of
// each kind, duplicating, cloning, converting and deleting one) belong to the project-tree
// controller. The frame binds its two menus and buttons to those actions, asks the user before
// some of them run, passes on the answers of the set-up and clone dialogs, shows a busy window
// while a device is made or duplicated and tells the main window when the selection changes.
// The program keeps one, never shown: its controller follows the active project in the
// background. Main thread only.
#include "TBaseFrame.h"
#include "TCtrlKRProjectTree.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

class QMenu;
class QPushButton;
class TVTFilterableStringTree;

namespace Krd_ns {
class IBaseDevice;
}

// The busy captions by action id.
struct TTreeFrmData
{
    std::map<TQuorEditControllerAction, QString> BusyCaptions;
};

class TTreeFrm : public TBaseFrame
{
    Q_OBJECT
public:
    // To the main window: the tree's selection changed.
    static constexpr uint32_t kMsgShowNavigationObject = 0x400 + 110; // QUOR_WM_SHOW_NAVIGATION_OBJECT
    // To the application window: the busy window (wParam 0x10000 shows it with the caption in
    // lParam, 0 closes it).
    static constexpr uint32_t kMsgShowProgress = 0x400 + 301;
    static constexpr quintptr kBusyShow = 0x10000;
    static constexpr uint32_t kMsgConfirmRemove = 0x60020029;
    static constexpr uint32_t kMsgText = 0x60020000;
    static constexpr TQuorEditControllerAction kActionDelete = 7;
    static constexpr TQuorEditControllerAction kActionExtendedFeatures = 105;

    // The set-up dialog of a new configuration: asks fader type and count.
    class ISetupForm
    {
    public:
        virtual ~ISetupForm() = default;
        // The modal result: 1 when the user confirmed.
        virtual int ShowModal() = 0;
        virtual int GetFaderType() = 0;
        virtual int GetFaderCount() = 0;
    };
    // The clone dialog: asks how many clones of the device to add.
    class ICloneForm
    {
    public:
        virtual ~ICloneForm() = default;
        // The device to clone, before the dialog is shown.
        virtual void SetDraft(Krd_ns::IBaseDevice* device) = 0;
        virtual int ShowModal() = 0;
        // Puts "NumberOfDevices" and "Draft" into the action's parameters.
        virtual void GetResult(TQuorEditCtrlDragObject* params) = 0;
    };
    // The dialogs are built elsewhere; the program installs their makers. Without a maker the
    // action that needs the dialog is not run.
    using TSetupFormFactory = std::function<std::unique_ptr<ISetupForm>(QWidget* owner)>;
    using TCloneFormFactory = std::function<std::unique_ptr<ICloneForm>(QWidget* owner)>;
    static void SetSetupFormFactory(TSetupFormFactory factory);
    static void SetCloneFormFactory(TCloneFormFactory factory);

    explicit TTreeFrm(QWidget* owner = nullptr);
    ~TTreeFrm() override;

    // Closing: the tree lets go of the project; otherwise it shows the active project.
    void ProjectChange(bool closing);
    // The object becomes the only selected element; an object the tree does not list clears
    // the selection.
    void SelectTreeObject(Bo_ns::IBlockObject* object);

    void OnEnableFrame() override {}
    void OnDisableFrame() override {}

    TCtrlKRProjectTree& Tree() { return m_tree; }
    TVTFilterableStringTree* View() const { return m_view; }
    QMenu* TreeMenu() const { return m_treeMenu; }
    QMenu* AddMenu() const { return m_addMenu; }
    QPushButton* AddButton() const { return m_addButton; }
    QPushButton* RemoveButton() const { return m_removeButton; }
    // The dialogs while their action runs.
    ISetupForm* SetupForm() const { return m_setupForm.get(); }
    ICloneForm* CloneForm() const { return m_cloneForm.get(); }

private:
    TVTFilterableStringTree* MakeView();
    void BuildMenus();
    void DropAddMenu();
    bool ConfirmAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params);
    bool AskBeforeAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params);
    void OnActionState(TQuorEditControllerBase* controller, TQuorEditCtrlDragObject* params, int32_t state,
                       TQuorEditControllerAction action);
    void ShowBusy(TQuorEditControllerAction action);
    void CloseBusy(TQuorEditControllerAction action);
    void SetOperationFlag(bool on);

    TTreeFrmData m_data;
    TQuorEditCtrlBaseInit m_init;
    // Made with the view, before the controller that binds them.
    QMenu* m_treeMenu = nullptr;
    QMenu* m_addMenu = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    TVTFilterableStringTree* m_view;
    TCtrlKRProjectTree m_tree;
    std::unique_ptr<ISetupForm> m_setupForm;
    std::unique_ptr<ICloneForm> m_cloneForm;
};
