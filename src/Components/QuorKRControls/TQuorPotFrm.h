#pragma once
// The potentiometer-source picker: the tree of the pots and encoder functions that one pot
// reference may take, with "Assign" to give the chosen pot to the field or the list that asked
// for the pick, and "Auto Select" to follow that reference's pot. The tree runs while the frame is
// enabled and wakes on project changes and selections. Main thread only.
#include "TQuorEditControllerBase.h"

#include <QWidget>

#include <memory>

class IQuorEC_Container;
class IQuorEditControllerFactory;
class QAction;
class QMenu;
class QPushButton;
class TCtrlPotSourceTree;
class TVTFilterableStringTree;
struct TLinkCtrlNotify;
namespace Krd_ns {
class TPotID;
}
namespace platform {
class MsgTarget;
}

class TQuorPotFrm : public QWidget
{
public:
    explicit TQuorPotFrm(QWidget* parent = nullptr);
    ~TQuorPotFrm() override;

    TCtrlPotSourceTree* GetController() const { return FController.get(); }
    IQuorEC_Container* GetContainer() const { return FContainer; }
    platform::MsgTarget* GetHandle() const { return FHandle.get(); }

    // Aims the tree at the pot reference: the field (or list) that asked, or the drag of another
    // controller, whose source controller and drop property then receive the pot. The tree's
    // owner is the project object that holds the reference; none without a reference.
    void AssignTarget(TQuorEditControllerBase* controller, QObject* target, Krd_ns::TPotID* pot);
    void AssignTarget(TQuorEditControllerBase* controller, TQuorEditCtrlDragObject* target,
                      Krd_ns::TPotID* pot);
    bool AssignTargetForObject(TQuorEditControllerBase* controller, QObject* target, Krd_ns::TPotID* pot);
    // A link control or controller went away: forgets the target when it was that one.
    bool ReleaseTarget(const TLinkCtrlNotify* notice);
    // The frame and its tree: on runs the tree, off stops it; a sleeping tree is left alone.
    void SetEnabled(bool on);
    void CloseClick();

    TVTFilterableStringTree* VST = nullptr;
    QWidget* PanelButtons = nullptr;
    QPushButton* Assign = nullptr;
    QPushButton* Close = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* mnuFollowDestination = nullptr;

private:
    intptr_t HandleMessage(uint32_t msg, quintptr wParam, intptr_t lParam);
    void Register(bool on);
    void SetCaptionOfParent();
    bool ParentShownOrNone() const;

    IQuorEditControllerFactory* FFactory = nullptr;
    IQuorEC_Container* FContainer = nullptr;
    TQuorEditCtrlBaseInit FInit;
    std::unique_ptr<TCtrlPotSourceTree> FController;
    std::unique_ptr<platform::MsgTarget> FHandle;
};
