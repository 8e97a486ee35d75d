/*
 * Hosts a tree controller that offers pot sources and connects it with the application's messages.
 * The constructor builds the widgets, registers a message handle, then makes the controller, binds
 * its actions to the button and the menu item, and starts edit mode. AssignTarget aims the
 * controller at a reference and takes the caption from it; ReleaseTarget undoes that when the
 * asking side goes away. Messages arrive in HandleMessage, which can switch a visible frame on
 * through SetEnabled but never off.
 */
#include "TQuorPotFrm.h"

#include "TCtrlKRProjectTree.h"
#include "TCtrlPotSourceTree.h"
#include "TEditControllerMessages.h"
#include "TLinkCtrlNotify.h"

#include "IQuorEC_Container.h"
#include "IQuorEditControllerFactory.h"
#include "IQuorEditorContainerProvider.h"
#include "IQuorKR5App.h"
#include "TVTFilterableStringTree.h"

#include "IKRObject.h"
#include "IQuorKRAppBase.h"
#include "PotID.h"

#include "IQuorApp.h"
#include "MsgTarget.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using Krd_ns::TPotID;

namespace {

constexpr uint32_t kMsgProjectChanged = TCtrlKRProjectTree::kMsgProjectNotification;
constexpr uint32_t kMsgObjectSelected = QUOR_WM_EC_FOCUSED_OBJECT;
constexpr uint32_t kMsgProjectChangeCtrl = TEditControllerMessages::kMsgProjectChangeCtrl;
// The project-change control's code sent before a project stops.
constexpr quintptr kProjectStops = 1;

// The project object that holds the reference: its parent, or the owner of the container the
// reference lies in.
Krd_ns::IKRObject* OwnerOf(TPotID* pot)
{
    Bo_ns::IBlockObject* parent = pot ? pot->GetParent() : nullptr;
    if (auto* object = dynamic_cast<Krd_ns::IKRObject*>(parent))
        return object;
    // One level further is tried and no more: a reference in a list whose parent is a project
    // object gives that object, while a list inside another list gives null. A null pot gives null
    // as well.
    return parent ? dynamic_cast<Krd_ns::IKRObject*>(parent->GetParent()) : nullptr;
}

bool ProjectOpen()
{
    IQuorKR5App* app = GetQuorKR5App();
    Krd_ns::IQuorKRAppBase* base = app ? app->AsKRBase() : nullptr;
    return base && base->GetActiveProject();
}

} // namespace

TQuorPotFrm::TQuorPotFrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QuorPotFrm"));
    VST = new TVTFilterableStringTree(this);
    VST->setObjectName(QStringLiteral("VST"));
    VST->setHeaderHidden(true);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    mnuFollowDestination = PopupMenu1->addAction(QStringLiteral("Auto Select"));
    mnuFollowDestination->setObjectName(QStringLiteral("mnuFollowDestination"));
    mnuFollowDestination->setCheckable(true);
    mnuFollowDestination->setChecked(true);
    VST->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in the viewport's coordinates, as usual for Qt's scroll areas, so it is
    // mapped from the viewport and not from the tree widget.
    connect(VST, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(VST->viewport()->mapToGlobal(pos)); });

    PanelButtons = new QWidget(this);
    PanelButtons->setObjectName(QStringLiteral("PanelButtons"));
    Assign = new QPushButton(QStringLiteral("Assign"), PanelButtons);
    Assign->setObjectName(QStringLiteral("Assign"));
    Close = new QPushButton(QStringLiteral("Close"), PanelButtons);
    Close->setObjectName(QStringLiteral("Close"));
    // Close is connected here; Assign gets its behaviour below, when the controller's action is
    // bound to it.
    connect(Close, &QPushButton::clicked, this, [this] { CloseClick(); });
    auto* buttons = new QHBoxLayout(PanelButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    buttons->addWidget(Assign);
    buttons->addWidget(Close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(VST, 1);
    layout->addWidget(PanelButtons);

    FHandle = std::make_unique<platform::MsgTarget>([this](uint32_t msg, quintptr wParam, intptr_t lParam) {
        return HandleMessage(msg, wParam, lParam);
    });
    // Needs FHandle, which was made just before. A message that arrives before FController exists
    // does no harm, since each case first asks for isVisible() and the frame is not shown during
    // construction.
    Register(true);

    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    IQuorEditorContainerProvider* provider = app ? app->GetEditorContainerProvider() : nullptr;
    FFactory = provider ? provider->GetControllerFactory() : nullptr;
    FContainer = FFactory ? FFactory->CreateContainer(this) : nullptr;
    // The controller is given the address of this member. FInit is declared before FController and
    // therefore outlives it.
    FInit.Control = VST;
    FController = std::make_unique<TCtrlPotSourceTree>(FContainer, &FInit);
    FController->Initialize();
    // The actions exist once their list is asked for.
    FController->GetActionList();
    FController->AssignActionToButton(TCtrlPotSourceTree::kActionAssign, Assign);
    FController->AssignActionToMenuItem(TCtrlPotSourceTree::kActionAutoFollow, mnuFollowDestination);
    if (FContainer)
        FContainer->ActivateControllers(nullptr);
    // Edit mode comes last, when the actions are bound and the container, if there is one, has
    // been activated.
    FController->SetEditMode(cmEdit);
}

TQuorPotFrm::~TQuorPotFrm()
{
    // Messages are cut off first, as the handler uses the controller. The controller is then
    // stopped and destroyed before the container it was made on.
    Register(false);
    FController->SetEditMode(cmOff);
    if (FContainer)
        FContainer->DeactivateControllers(nullptr);
    FController.reset();
    if (FFactory && FContainer)
        FFactory->DeleteContainer(FContainer);
}

// Switching off passes the same handle as switching on, so FHandle must still be alive when the
// destructor calls this.
void TQuorPotFrm::Register(bool on)
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    if (!app)
        return;
    app->SetMessageDispatching(kMsgProjectChanged, FHandle.get(), on, on);
    app->SetMessageDispatching(kMsgObjectSelected, FHandle.get(), on, on);
    app->SetMessageDispatching(kMsgProjectChangeCtrl, FHandle.get(), on, false);
}

// ---- targets ------------------------------------------------------------------------------------

void TQuorPotFrm::AssignTarget(TQuorEditControllerBase*, QObject* target, TPotID* pot)
{
    // The caption is read from the controller, so the target has to be set before it. A null pot
    // gives a null owner, which is how ReleaseTarget clears the target.
    FController->SetTarget(OwnerOf(pot), target, pot);
    SetCaptionOfParent();
}

void TQuorPotFrm::AssignTarget(TQuorEditControllerBase*, TQuorEditCtrlDragObject* target, TPotID* pot)
{
    FController->SetTarget(OwnerOf(pot), target, pot);
    SetCaptionOfParent();
}

bool TQuorPotFrm::AssignTargetForObject(TQuorEditControllerBase* controller, QObject* target, TPotID* pot)
{
    AssignTarget(controller, target, pot);
    return true;
}

bool TQuorPotFrm::ReleaseTarget(const TLinkCtrlNotify* notice)
{
    if (!notice)
        return false;
    // Compared, never called: the one named is going away.
    const IQuorEditController* drop = FController->GetSourceController();
    // The null tests matter: a notice that names no controller would otherwise equal a missing
    // source controller, and an unrelated notice would drop the target. The same holds for the
    // control and the sender.
    const bool dropGone = notice->Controller && notice->Controller == drop;
    const bool linkGone = notice->Control && notice->Control == FController->GetSender();
    if (!dropGone && !linkGone)
        return false;
    // The cast picks the QObject overload; a bare nullptr would fit both versions of AssignTarget.
    AssignTarget(nullptr, static_cast<QObject*>(nullptr), nullptr);
    return true;
}

void TQuorPotFrm::SetCaptionOfParent()
{
    if (QWidget* parent = parentWidget())
        parent->setWindowTitle(FController->GetCaption());
}

// ---- running ------------------------------------------------------------------------------------

void TQuorPotFrm::SetEnabled(bool on)
{
    setEnabled(on);
    const int32_t mode = FController->GetEditMode();
    // From cmOff, on gives cmEdit; from cmEdit, off gives cmOff. In any other mode the controller
    // keeps its mode and just the widget's own enabled state changes.
    if (mode == cmEdit || mode == cmOff)
        FController->SetEditMode(on ? cmEdit : cmOff);
}

void TQuorPotFrm::CloseClick()
{
    // Without a parent the frame is its own window and stays open. Once the form is hidden,
    // isVisible() fails and messages no longer switch the tree on.
    if (QWidget* form = parentWidget() ? window() : nullptr)
        form->hide();
}

bool TQuorPotFrm::ParentShownOrNone() const
{
    return !parentWidget() || parentWidget()->isVisible();
}

intptr_t TQuorPotFrm::HandleMessage(uint32_t msg, quintptr wParam, intptr_t)
{
    switch (msg) {
    case kMsgProjectChanged:
        // Of this message's codes, 0 alone acts; the others leave the frame as it is.
        if (wParam == 0 && isVisible() && ParentShownOrNone())
            SetEnabled(true);
        break;
    case kMsgObjectSelected:
        if (isVisible() && ParentShownOrNone())
            SetEnabled(true);
        break;
    case kMsgProjectChangeCtrl:
        // Stricter than the cases above, as a parent is required. The code is tested besides
        // ProjectOpen() because the stop notice comes while the project may still be the active
        // one, and the tree must not start on it then.
        if (isVisible() && parentWidget() && parentWidget()->isVisible() && ProjectOpen() &&
            wParam != kProjectStops)
            SetEnabled(true);
        break;
    default:
        break;
    }
    return 0;
}
