/*
 * Builds a tree view with two menus and two buttons, hands the view to the m_tree controller and
 * steers that controller's actions through callbacks. An action first passes ConfirmAction, where
 * a dialog or message box may cancel it and a busy window may open. OnActionState then follows its
 * states, hands over the clone dialog's answers, frees the dialogs and closes the busy window.
 * Construction order matters: MakeView fills m_init before m_tree is built from it, and BuildMenus
 * needs a finished m_tree.
 */
#include "TTreeFrm.h"

#include "IQuorKR5App.h"
#include "KRControllerKinds.h"

#include "TQuorEditCtrlDragObject.h"
#include "TVTFilterableStringTree.h"

#include "IBaseDevice.h"
#include "IHWInfoDB.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IQuorKRAppBase.h"
#include "KRProjectManager.h"

#include "IQuorApp.h"
#include "MsgTarget.h"
#include "TQuorInfoFormatter.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <span>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

// The makers sit in function-local statics, so they exist on first use whatever the initialisation
// order. They start empty, which AskBeforeAction tests before calling them.
TTreeFrm::TSetupFormFactory& SetupFactory()
{
    static TTreeFrm::TSetupFormFactory factory;
    return factory;
}

TTreeFrm::TCloneFormFactory& CloneFactory()
{
    static TTreeFrm::TCloneFormFactory factory;
    return factory;
}

constexpr int kResultOK = 1;
constexpr int kResultYes = 6;

// The menus' entries in their order; 0 is a separator.
constexpr TQuorEditControllerAction kTreeMenu[] = {101, 102, 0, 107, 108, 0, 103, 104, 105, 0, 100, 7, 0};
constexpr TQuorEditControllerAction kAddMenu[] = {101, 102, 0, 103, 104, 0, 100, 0, 107, 108};

// The form's own captions, shown until the controller's action replaces them.
QString DesignedCaption(TQuorEditControllerAction action)
{
    switch (action) {
    case 100: return QStringLiteral("Add Third Party Device");
    case 101: return QStringLiteral("Add 61/NH");
    case 102: return QStringLiteral("Add 61/RB");
    case 103: return QStringLiteral("Add 61/KV Config");
    case 104: return QStringLiteral("Add 61/MZ Config");
    case 105: return QStringLiteral("Extended Feature Mode");
    case 107: return QStringLiteral("Duplicate Device");
    case 108: return QStringLiteral("Clone ...");
    case 7: return QStringLiteral("Delete Device");
    default: return QString();
    }
}

IQuorKRAppBase* KRBase()
{
    IQuorKR5App* app = GetQuorKR5App();
    return app ? app->AsKRBase() : nullptr;
}

// Without an application or a window handle the message is dropped silently.
void SendToAppWindow(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    if (platform::MsgTarget* window = app ? app->GetHandle() : nullptr)
        window->send(msg, wParam, lParam);
}

} // namespace

void TTreeFrm::SetSetupFormFactory(TSetupFormFactory factory)
{
    SetupFactory() = std::move(factory);
}

void TTreeFrm::SetCloneFormFactory(TCloneFormFactory factory)
{
    CloneFactory() = std::move(factory);
}

TTreeFrm::TTreeFrm(QWidget* owner)
    : TBaseFrame(owner), m_view(MakeView()), m_tree(&Container(), &m_init)
{
    // The callbacks capture this, so the controller must not call them once the frame is gone.
    m_tree.SetOnNotifyActionState([this](TQuorEditControllerBase* controller, TQuorEditControllerBase*,
                                         TQuorEditCtrlDragObject* params, int32_t state,
                                         TQuorEditControllerAction action) {
        OnActionState(controller, params, state, action);
    });
    m_tree.SetOnBeginElementAction(
        [this](TQuorEditControllerBase*, TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) {
            return ConfirmAction(action, params);
        });
    m_tree.SetOnMultiSelect([](TQuorEditControllerBase*, TObjectsList*) {
        if (platform::MsgTarget* main = MainWindow())
            main->send(kMsgShowNavigationObject, 0, 0);
    });
    // Removing devices tells the main window nothing.
    m_tree.SetOnRemoveObjects([](TQuorEditControllerBase*, TObjectsList*) {});
    m_tree.SetNotifyFocusedObject(true);

    BuildMenus();
    // Only actions listed here get a busy window; ShowBusy and CloseBusy return at once for the
    // others.
    m_data.BusyCaptions[TCtrlKRProjectTree::kActionAdd61KV] = QStringLiteral("Creating device ...");
    m_data.BusyCaptions[TCtrlKRProjectTree::kActionAdd61MZ] = QStringLiteral("Creating device ...");
    m_data.BusyCaptions[TCtrlKRProjectTree::kActionDuplicate] = QStringLiteral("Duplicating Device ...");
}

TTreeFrm::~TTreeFrm()
{
    // The controller is a member: it must leave the container while it still exists.
    BeforeDestruction();
}

// Runs in the constructor's initialiser list. It may set the two button pointers only because they
// are declared before m_view; declared after it, their nullptr initialisers would wipe them again.
TVTFilterableStringTree* TTreeFrm::MakeView()
{
    setObjectName(QStringLiteral("TreeFrm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* client = new QFrame(this);
    client->setObjectName(QStringLiteral("PanelClient"));
    layout->addWidget(client);
    auto* clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(3, 3, 3, 3);
    clientLayout->setSpacing(0);

    auto* view = new TVTFilterableStringTree(client);
    view->setObjectName(QStringLiteral("VST_ProjectNav"));
    view->setHeaderHidden(true);
    view->setRootIsDecorated(true);
    // This policy makes Qt emit customContextMenuRequested, which BuildMenus connects to; the tree
    // menu opens by no other way.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    clientLayout->addWidget(view, 1);

    auto* bottom = new QFrame(client);
    bottom->setObjectName(QStringLiteral("PanelBottom"));
    // The layout's margins of 4 above and 4 below leave 26 of the 34 pixels for the buttons.
    bottom->setFixedHeight(34);
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(0, 4, 0, 4);
    m_addButton = new QPushButton(QStringLiteral("Add ..."), bottom);
    m_addButton->setObjectName(QStringLiteral("btnAdd"));
    m_removeButton = new QPushButton(QStringLiteral("Delete Device"), bottom);
    m_removeButton->setObjectName(QStringLiteral("btnRemove"));
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_removeButton);
    buttons->addStretch(1);
    clientLayout->addWidget(bottom);

    // m_tree's constructor receives &m_init right after this method, so the control must be set by
    // now.
    m_init.Control = view;
    return view;
}

void TTreeFrm::BuildMenus()
{
    m_treeMenu = new QMenu(this);
    m_treeMenu->setObjectName(QStringLiteral("PopupMenuTree"));
    m_addMenu = new QMenu(this);
    m_addMenu->setObjectName(QStringLiteral("PopupMenuAdd"));
    // The controller's actions exist once its list is asked for.
    m_tree.GetActionList();
    // Takes a span because the two lists differ in length. Needs the controller's actions to exist
    // already.
    const auto fill = [this](QMenu* menu, std::span<const TQuorEditControllerAction> entries) {
        for (TQuorEditControllerAction id : entries) {
            // Handled before anything else, so that 0 never reaches the controller as an action
            // id.
            if (id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* item = menu->addAction(DesignedCaption(id));
            // An action the controller does not offer stays a dead entry, never a live one.
            if (!m_tree.AssignActionToMenuItem(id, item) || !m_tree.HasAction(id))
                item->setEnabled(false);
        }
    };
    fill(m_treeMenu, kTreeMenu);
    fill(m_addMenu, kAddMenu);
    m_tree.AssignActionToButton(kActionDelete, m_removeButton);
    for (TQuorEditControllerAction id : {TCtrlKRProjectTree::kActionDuplicate, TCtrlKRProjectTree::kActionClone})
        if (QAction* action = m_tree.GetAction(id))
            action->setVisible(true);

    connect(m_addButton, &QPushButton::clicked, this, [this] { DropAddMenu(); });
    // For a scroll area Qt gives this position in viewport coordinates, so both indexAt and the
    // mapping to the screen use the viewport.
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // A right click selects the node under it first.
        const QModelIndex index = m_view->indexAt(pos);
        // A node that is already selected is left alone, because setCurrentIndex would reduce a
        // multiple selection to that node. A click on empty space keeps the selection too.
        if (index.isValid() && !m_view->selectionModel()->isSelected(index))
            m_view->setCurrentIndex(index);
        m_treeMenu->popup(m_view->viewport()->mapToGlobal(pos));
    });
}

void TTreeFrm::DropAddMenu()
{
    m_addMenu->popup(m_addButton->mapToGlobal(QPoint(0, m_addButton->height())));
}

void TTreeFrm::ProjectChange(bool closing)
{
    IQuorKRAppBase* base = KRBase();
    // The context ends up null when closing, without an application, without an active project, or
    // when either conversion below yields null.
    IKRProject* project = closing || !base ? nullptr : base->GetActiveProject();
    IBlockObject* context = project && project->AsKRO() ? project->AsKRO()->AsBO() : nullptr;
    m_tree.SetContext(context, true, nullptr);
}

void TTreeFrm::SelectTreeObject(IBlockObject* object)
{
    int32_t index = -1;
    IQuorEditObject* entry = object ? m_tree.FindObject(object, index, nullptr) : nullptr;
    // The argument is true only when no Select call follows. The index from FindObject is not
    // needed here.
    m_tree.ClearSelection(entry == nullptr);
    if (entry)
        m_tree.Select(entry, true);
}

// Asked by the controller before an action runs; false cancels it.
bool TTreeFrm::ConfirmAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    // The question comes before the busy window, so a cancelled action never opens one or sets the
    // operation flag.
    if (!AskBeforeAction(action, params))
        return false;
    ShowBusy(action);
    return true;
}

bool TTreeFrm::AskBeforeAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    case kActionDelete: {
        // Exactly one selected element can be deleted: with two selected the count is 2, selected
        // stays null and the action is cancelled without a prompt.
        IQuorEditObject* selected = m_tree.GetSelectedCount() == 1 ? m_tree.GetSelectedObject() : nullptr;
        if (!selected || !dynamic_cast<IKRObject*>(selected))
            return false;
        return Quorinfo_ns::QuorInfo().ShowMessageById(kMsgConfirmRemove, QStringLiteral("OC"),
                                                       selected->GetName()) == kResultOK;
    }
    case TCtrlKRProjectTree::kActionAdd61KV: {
        if (!SetupFactory())
            return false;
        // The form stays in the member after ShowModal, because its answers are read below;
        // OnActionState frees it at eatActionDone.
        m_setupForm = SetupFactory()(this);
        if (!m_setupForm || m_setupForm->ShowModal() != kResultOK)
            return false;
        // The answers travel to the controller inside the action's own parameters, under these
        // names.
        SetActionParam<int>(params, QStringLiteral("FaderType"), m_setupForm->GetFaderType());
        SetActionParam<int>(params, QStringLiteral("FaderCount"), m_setupForm->GetFaderCount());
        return true;
    }
    case kActionExtendedFeatures: {
        IQuorKRAppBase* base = KRBase();
        Hwinfo_ns::IHWInfoDB* db = base ? base->GetHWInfoDB() : nullptr;
        const QString text = db ? db->Translate(QStringLiteral("MSGID_CONVERT_KV")) : QString();
        // This box offers other buttons than the delete prompt, so consent is kResultYes (6) and
        // not kResultOK (1). Without a database the question is still asked, with an empty text.
        return Quorinfo_ns::QuorInfo().ShowMessageById(kMsgText, QStringLiteral("YN"), text) == kResultYes;
    }
    case TCtrlKRProjectTree::kActionClone: {
        auto* device = dynamic_cast<IBaseDevice*>(m_tree.GetSelectedObject());
        // With no device selected there is nothing to draft, so the action goes on without this
        // dialog.
        if (!device)
            return true;
        if (!CloneFactory())
            return false;
        m_cloneForm = CloneFactory()(this);
        if (!m_cloneForm)
            return false;
        m_cloneForm->SetDraft(device);
        // Unlike the set-up form, nothing is read here: OnActionState fetches the answers at
        // eatActionEnter, so the form has to outlive this call.
        return m_cloneForm->ShowModal() == kResultOK;
    }
    default:
        return true;
    }
}

void TTreeFrm::OnActionState(TQuorEditControllerBase* controller, TQuorEditCtrlDragObject* params, int32_t state,
                             TQuorEditControllerAction action)
{
    // Notifications that come from controllers of another kind are ignored.
    if (!controller || controller->GetControllerTypeID() != kCtrlKindProjectTree)
        return;
    switch (state) {
    case eatActionEnter:
        if (action == TCtrlKRProjectTree::kActionClone && m_cloneForm)
            m_cloneForm->GetResult(params);
        break;
    case eatActionSucceded:
        // These actions close their window already on success. Ids 105, 107 and 108 lie outside
        // the range and wait for eatActionDone.
        if (action == kActionDelete || (action >= 100 && action <= 104))
            CloseBusy(action);
        break;
    case eatActionDone:
        if (action == TCtrlKRProjectTree::kActionAdd61KV || action == TCtrlKRProjectTree::kActionAdd61MZ)
            m_setupForm.reset();
        else if (action == TCtrlKRProjectTree::kActionClone)
            m_cloneForm.reset();
        // An action that closed its window on success comes through here again and sends the same
        // closing values once more.
        CloseBusy(action);
        break;
    default:
        break;
    }
}

void TTreeFrm::ShowBusy(TQuorEditControllerAction action)
{
    const auto caption = m_data.BusyCaptions.find(action);
    if (caption == m_data.BusyCaptions.end())
        return;
    // lParam is a bare pointer to the UTF-16 text held in the map, not a copy. It stays valid
    // because the map is filled in the constructor and not changed afterwards.
    SendToAppWindow(kMsgShowProgress, kBusyShow, intptr_t(caption->second.utf16()));
    SetOperationFlag(true);
}

void TTreeFrm::CloseBusy(TQuorEditControllerAction action)
{
    // The same test as in ShowBusy, so an action that opened no window neither closes another's
    // nor clears its flag.
    if (m_data.BusyCaptions.count(action) == 0)
        return;
    SendToAppWindow(kMsgShowProgress, 0, 0);
    SetOperationFlag(false);
}

void TTreeFrm::SetOperationFlag(bool on)
{
    IQuorKRAppBase* base = KRBase();
    if (TKRProjectManager* manager = base ? base->GetProjManager() : nullptr)
        manager->SetCustomFlag(on);
}
