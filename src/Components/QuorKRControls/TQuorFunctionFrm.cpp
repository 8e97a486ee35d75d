/*
 * Builds the picker's widgets, puts a key-function tree controller on the tree view and keeps the
 * host form and the radio buttons in step with it. A changed context and a started key edit both
 * lead to OnContextChanged, which shows or hides the form, sets the controller's list kind and
 * then updates the radio group. A click in the radio group goes the other way: it sets the kind
 * and updates the context, with FBusy keeping the callback from overriding the pick. Without an
 * application the constructor stops early and FController stays null for the life of the frame.
 */
#include "TQuorFunctionFrm.h"

#include "TCtrlKeyFunctionTree.h"

#include "IQuorEC_Container.h"
#include "IQuorEditControllerFactory.h"
#include "IQuorEditorContainerProvider.h"
#include "IQuorKR5App.h"
#include "TVTFilterableStringTree.h"

#include "IBaseDevice.h"
#include "IKRObject.h"
#include "IKey.h"

#include "IQuorApp.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using Krd_ns::IKey;

namespace {

// Gives the key's function list back on every path out.
class TFunctionListScope
{
public:
    // The key must not be null. The result only says whether the key has a list; the destructor
    // detaches in either case.
    explicit TFunctionListScope(IKey* key) : m_key(key) { m_present = m_key->AttachFunctionList(); }
    ~TFunctionListScope() { m_key->DetachFunctionList(); }
    TFunctionListScope(const TFunctionListScope&) = delete;
    TFunctionListScope& operator=(const TFunctionListScope&) = delete;
    // A key without a list may take any function.
    quint32 Count() const { return m_present ? m_key->GetFunctionListCount() : 0xFFFF; }

private:
    IKey* m_key;
    bool m_present = false;
};

} // namespace

TQuorFunctionFrm::TQuorFunctionFrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QuorFunctionFrm"));
    setMinimumSize(242, 300);

    pnExternalCarrierMode = new QWidget(this);
    pnExternalCarrierMode->setObjectName(QStringLiteral("pnExternalCarrierMode"));
    rgExternalCarrierMode = new QGroupBox(QStringLiteral(" Filter tree as... "), pnExternalCarrierMode);
    rgExternalCarrierMode->setObjectName(QStringLiteral("rgExternalCarrierMode"));
    rbCentralList = new QRadioButton(QStringLiteral("Central List"), rgExternalCarrierMode);
    rbChannelList = new QRadioButton(QStringLiteral("Channel List"), rgExternalCarrierMode);
    FCarrierModes = new QButtonGroup(this);
    FCarrierModes->addButton(rbCentralList, kItemCentralList);
    FCarrierModes->addButton(rbChannelList, kItemChannelList);
    rbCentralList->setChecked(true);
    // Two columns.
    auto* modes = new QHBoxLayout(rgExternalCarrierMode);
    modes->addWidget(rbCentralList);
    modes->addWidget(rbChannelList);
    auto* modePanel = new QVBoxLayout(pnExternalCarrierMode);
    modePanel->setContentsMargins(0, 0, 0, 0);
    modePanel->addWidget(rgExternalCarrierMode);
    // Only the user's pick: the frame sets the item itself after every context change.
    connect(FCarrierModes, &QButtonGroup::idClicked, this, [this](int) { rgExternalCarrierModeClick(); });

    VST = new TVTFilterableStringTree(this);
    VST->setObjectName(QStringLiteral("VST"));
    VST->setHeaderHidden(true);

    PanelButtons = new QWidget(this);
    PanelButtons->setObjectName(QStringLiteral("PanelButtons"));
    ReloadFunctions = new QPushButton(QStringLiteral("Re-Read Ini"), PanelButtons);
    ReloadFunctions->setObjectName(QStringLiteral("ReloadFunctions"));
    // Stays hidden until the reload action has been assigned to it below, and so for good if the
    // constructor returns early.
    ReloadFunctions->hide();
    Select = new QPushButton(QStringLiteral("Select"), PanelButtons);
    Select->setObjectName(QStringLiteral("Select"));
    Select->setEnabled(false);
    Cancel = new QPushButton(QStringLiteral("Cancel"), PanelButtons);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    connect(Cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    auto* buttons = new QHBoxLayout(PanelButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(ReloadFunctions);
    buttons->addStretch();
    buttons->addWidget(Select);
    buttons->addWidget(Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnExternalCarrierMode);
    layout->addWidget(VST, 1);
    layout->addWidget(PanelButtons);

    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    // All widgets and layouts exist by now, so the frame can be shown without an application, only
    // with an empty tree.
    if (!app)
        return;
    if (IQuorKR5App* kr5 = GetQuorKR5App())
        if (QWidget* main = kr5->GetMainForm())
            setFont(main->font());
    IQuorEditorContainerProvider* provider = app->GetEditorContainerProvider();
    FFactory = provider ? provider->GetControllerFactory() : nullptr;
    FContainer = FFactory ? FFactory->CreateContainer(this) : nullptr;
    // FInit is a member declared before FController, so the address handed over stays valid as
    // long as the controller lives.
    FInit.Control = VST;
    FController = std::make_unique<TCtrlKeyFunctionTree>(FContainer, &FInit);
    FController->Initialize();
    FController->SetOnContextChanged([this](TQuorEditControllerBase* c) { OnContextChanged(c); });
    FController->SetOnKeyEditStarted([this](TQuorEditControllerBase* c) { OnContextChanged(c); });
    FController->SetOnMultiSelect(
        [this](TQuorEditControllerBase* c, Bo_ns::TObjectsList*) { OnSelectionChanged(c); });
    // The actions exist once their list is asked for.
    FController->GetActionList();
    FController->AssignActionToButton(TCtrlKeyFunctionTree::kActionReloadConfig, ReloadFunctions);
    // Without a binder the button still selects, once per click.
    if (!FController->AssignActionToButton(TCtrlKeyFunctionTree::kActionSetKeyFunction, Select))
        connect(Select, &QPushButton::clicked, this, [this] { SelectClick(); });
    ReloadFunctions->show();
    // Activation comes last, so that the callbacks and button actions are in place for whatever it
    // sets off.
    if (FContainer)
        FContainer->ActivateControllers(nullptr);
}

// Takes things down in reverse order: the controllers are deactivated, editing is switched off,
// the controller is deleted and only then the container it was built with.
TQuorFunctionFrm::~TQuorFunctionFrm()
{
    if (FContainer)
        FContainer->DeactivateControllers(nullptr);
    if (FController) {
        FController->SetEditMode(cmOff);
        // reset() clears the pointer before it deletes the controller, so a callback during the
        // deletion finds FController null and returns.
        FController.reset();
    }
    if (FFactory && FContainer)
        FFactory->DeleteContainer(FContainer);
}

void TQuorFunctionFrm::SelectClick()
{
    if (FController)
        FController->ExecuteAction(TCtrlKeyFunctionTree::kActionSetKeyFunction, nullptr);
}

// Hides the host form instead of closing it, so the controller keeps following the keys and
// OnContextChanged can show the form again. A frame without a parent has no host form, and nothing
// happens.
void TQuorFunctionFrm::CancelClick()
{
    if (QWidget* form = parentWidget() ? window() : nullptr)
        form->hide();
}

void TQuorFunctionFrm::rgExternalCarrierModeClick()
{
    if (FBusy || !FController)
        return;
    // Held until the return, because UpdateContext can lead to OnContextChanged, which would
    // otherwise set the kind back to that of the key or its carrier.
    TECFlagScope busy(FBusy);
    FController->SetKFKind(FCarrierModes->checkedId() == kItemChannelList
                               ? TCtrlKeyFunctionTree::kKindChannelList
                               : TCtrlKeyFunctionTree::kKindCentralList);
    FController->UpdateContext(FController.get());
}

// A null key, object or device anywhere along the chain counts as no.
bool TQuorFunctionFrm::UsesFunctionLists(IKey* key)
{
    Krd_ns::IKRObject* object = key ? key->AsKRO() : nullptr;
    Krd_ns::IBaseDevice* device = object ? object->GetDevice() : nullptr;
    return device && device->IsWizType1();
}

// The form is touched only for a key whose device uses function lists; for any other key, or none,
// it stays as it is.
void TQuorFunctionFrm::OnContextChanged(TQuorEditControllerBase*)
{
    if (!FController)
        return;
    IKey* key = FController->GetKey();
    bool loaded = false;
    bool show = false;
    if (key && UsesFunctionLists(key)) {
        TFunctionListScope list(key);
        loaded = true;
        // A list of 0 or 1 functions leaves nothing to choose and hides the form, while 2 or more
        // show it. A key without a list counts as 0xFFFF and shows it too.
        show = list.Count() > 1;
    }
    if (QWidget* form = parentWidget() ? window() : nullptr) {
        if (show) {
            // Set before show(), so that the form appears without taking the activation from the
            // window the user is working in.
            form->setAttribute(Qt::WA_ShowWithoutActivating);
            form->show();
        } else if (loaded) {
            form->hide();
        }
    }
    if (!FBusy) {
        // The kind of the key's present function wins over that of its carrier. A kind of 0 means
        // there is none, and if both are 0 the controller keeps the kind it has.
        if (const qint32 kind = FController->GetKeyFunctionKind())
            FController->SetKFKind(kind);
        else if (const qint32 carrier = FController->GetCarrierKind())
            FController->SetKFKind(carrier);
    }
    UpdateCarrierMode();
}

// Needs a controller, which OnContextChanged has checked. The choice is hidden for a carrier of
// the channel list kind and visible for any other value, 0 included.
void TQuorFunctionFrm::UpdateCarrierMode()
{
    pnExternalCarrierMode->setVisible(FController->GetCarrierKind() !=
                                      TCtrlKeyFunctionTree::kKindChannelList);
    // Any kind other than the channel list is shown as the central list, so one of the two buttons
    // is always checked.
    const bool channel = FController->GetKFKind() == TCtrlKeyFunctionTree::kKindChannelList;
    (channel ? rbChannelList : rbCentralList)->setChecked(true);
}

void TQuorFunctionFrm::OnSelectionChanged(TQuorEditControllerBase*)
{
    // Kept attached: the keys ask their list while the function is chosen.
    IKey* key = FController ? FController->GetKey() : nullptr;
    if (key && UsesFunctionLists(key))
        key->AttachFunctionList();
}

// A hidden frame is skipped, since its next show event comes back here.
void TQuorFunctionFrm::RefreshWhenOff()
{
    if (FController && isVisible() && FController->GetEditMode() == cmOff)
        FController->UpdateGUI(true);
}

void TQuorFunctionFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt already counts the widget as visible when it delivers this event, so the isVisible() test
    // passes.
    RefreshWhenOff();
}

void TQuorFunctionFrm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Qt sends this when the window gains and also when it loses the activation, so the tree is
    // refreshed both times.
    if (event->type() == QEvent::ActivationChange)
        RefreshWhenOff();
}
