/*
 * Shows a ports tree with two buttons and turns the tree's selection into the state of "Select"
 * and the result of the hosting dialog. Showing the frame puts the tree's controller into edit
 * mode on the active project; each selection change then runs OnSelectionChanged, and a click or
 * double click runs ConfirmSelection. ReleaseProject switches the controller off until the next
 * showing. The controller comes from a factory that may be absent, so the methods test it before
 * use and the frame then stays an empty picker.
 */
#include "TQuorPortsFrm.h"

#include "TCtrlPortNodeData.h"
#include "TEditControllerDeviceLinkPortsTree.h"
#include "TEditControllerDeviceLinks.h"

#include "IQuorEditControllerFactory.h"
#include "IQuorEditorContainerProvider.h"
#include "IQuorKR5App.h"
#include "TQuorRadioGroup.h"
#include "TVTFilterableStringTree.h"

#include "AudioID.h"
#include "DeviceLinks.h"
#include "IDeviceLinks.h"
#include "IKRProject.h"
#include "IQuorKRAppBase.h"

#include "IQuorApp.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Krd_ns;

namespace {

// A missing link in the chain gives null, and the constructor then makes neither container nor
// controller.
IQuorEditControllerFactory* ControllerFactory()
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    IQuorEditorContainerProvider* provider = app ? app->GetEditorContainerProvider() : nullptr;
    return provider ? provider->GetControllerFactory() : nullptr;
}

// Looked up anew at each call and not kept, because the active project can change while the frame
// lives.
IDeviceLinks* ActiveDeviceLinks()
{
    IQuorKR5App* app = GetQuorKR5App();
    IQuorKRAppBase* base = app ? app->AsKRBase() : nullptr;
    IKRProject* project = base ? base->GetActiveProject() : nullptr;
    return project ? dynamic_cast<IDeviceLinks*>(TEditControllerDeviceLinks::DeviceLinksOf(project))
                   : nullptr;
}

} // namespace

TQuorPortsFrm::TQuorPortsFrm(QWidget* owner) : QWidget(owner), FData(std::make_unique<TQuorPortsFrmData>())
{
    setObjectName(QStringLiteral("QuorPortsFrm"));
    setMinimumSize(kMinWidth, kMinHeight);
    setFocusPolicy(Qt::TabFocus);

    VST = new TVTFilterableStringTree(this);
    VST->setObjectName(QStringLiteral("VST"));
    VST->setHeaderHidden(true);
    VST->header()->setSectionsMovable(true);
    VST->setRootIsDecorated(true);

    PanelOptions = new QFrame(this);
    PanelOptions->setObjectName(QStringLiteral("PanelOptions"));
    LinkDirection = new TQuorRadioGroup(PanelOptions);
    LinkDirection->setObjectName(QStringLiteral("LinkDirection"));
    LinkDirection->setTitle(QStringLiteral("Link Direction"));
    LinkDirection->addItem(QStringLiteral("Uni-directional"), 0);
    LinkDirection->addItem(QStringLiteral("Bi-directional"), 1);
    LinkDirection->setCurrentIndex(0);
    auto* options = new QVBoxLayout(PanelOptions);
    options->setContentsMargins(4, 4, 4, 4);
    options->addWidget(LinkDirection);
    // A hidden widget takes no room in the layout, so the tree gets this height until the panel is
    // shown.
    PanelOptions->hide();

    PanelButtons = new QFrame(this);
    PanelButtons->setObjectName(QStringLiteral("PanelButtons"));
    PanelButtons->setFixedHeight(kButtonPanelHeight);
    Select = new QPushButton(QStringLiteral("Select"), PanelButtons);
    Select->setObjectName(QStringLiteral("Select"));
    Cancel = new QPushButton(QStringLiteral("Cancel"), PanelButtons);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout(PanelButtons);
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->addStretch(1);
    buttons->addWidget(Select, 0, Qt::AlignTop);
    buttons->addWidget(Cancel, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(VST, 1);
    layout->addWidget(PanelOptions);
    layout->addWidget(PanelButtons);

    connect(Select, &QPushButton::clicked, this, [this] { SelectClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(VST, &QAbstractItemView::doubleClicked, this, [this] { VSTDblClick(); });

    if (IQuorKR5App* app = GetQuorKR5App())
        if (QWidget* main = app->GetMainForm())
            setFont(main->font());

    // The controller receives this record by raw pointer, so it is filled first and owned by the
    // frame, which releases the controller before the record goes.
    FData->InitRecord = std::make_unique<TQuorEditCtrlBaseInit>();
    FData->InitRecord->Control = VST;
    FFactory = ControllerFactory();
    if (FFactory) {
        FContainer = FFactory->CreateContainer(this);
        IQuorEditController* made =
            FFactory->CreateController(FContainer, kCtrlKindDeviceLinkPortsTree, FData->InitRecord.get());
        FData->Controller =
            made ? dynamic_cast<TEditControllerDeviceLinkPortsTree*>(made->GetSelf()) : nullptr;
        // Another kind made under this number is not this frame's to drive.
        if (made && !FData->Controller)
            FFactory->ReleaseController(FContainer, made);
    }
    // The arguments are ignored: OnSelectionChanged asks the controller for its selected object.
    // The callback holds a bare pointer to this frame, so the destructor has to take it back.
    if (FData->Controller)
        FData->Controller->SetOnMultiSelect(
            [this](TQuorEditControllerBase*, Bo_ns::TObjectsList*) { OnSelectionChanged(); });
    // Nothing is selected yet; the first selection change decides.
    Select->setEnabled(false);
}

TQuorPortsFrm::~TQuorPortsFrm()
{
    if (FFactory) {
        if (FData->Controller) {
            // Cleared first, so that a selection change during the release cannot call into a
            // frame being destroyed. The controller goes before its container, and both go while
            // the tree still exists, since child widgets are deleted after this body, by QWidget's
            // destructor.
            FData->Controller->SetOnMultiSelect({});
            FFactory->ReleaseController(FContainer, FData->Controller);
            FData->Controller = nullptr;
        }
        if (FContainer)
            FFactory->DeleteContainer(FContainer);
    }
    FContainer = nullptr;
}

void TQuorPortsFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    TEditControllerDeviceLinkPortsTree* controller = FData->Controller;
    if (!controller)
        return;
    // A controller still in edit mode from an earlier showing would see no change of mode, so it
    // is given a newly resolved context instead. After ReleaseProject the mode is cmOff and the
    // other branch applies.
    if (controller->GetEditMode() == cmEdit)
        controller->SetContext(controller->ResolveContext(nullptr), true, nullptr);
    else
        controller->SetEditMode(cmEdit);
}

void TQuorPortsFrm::ReleaseProject()
{
    if (FData->Controller && FData->Controller->GetEditMode() != cmOff)
        FData->Controller->SetEditMode(cmOff);
}

void TQuorPortsFrm::OnSelectionChanged()
{
    const bool chooseDirection = FData->Mode == kModeLinkDirection;
    LinkDirection->setEnabled(chooseDirection);
    TCtrlPortNodeData* selected =
        FData->Controller
            ? TEditControllerDeviceLinkPortsTree::PortNodeOf(FData->Controller->GetSelectedObject())
            : nullptr;
    bool selectable = false;
    if (selected) {
        // First the kind decides, then the links may take the permission away but never grant it:
        // a port of another kind stays refused even when it is not linked.
        selectable = selected->Kind == TEditControllerDeviceLinkPortsTree::kKindMADIPort ||
                     selected->Kind == TEditControllerDeviceLinkPortsTree::kKindInterlinkPort;
        if (selected->Kind < TEditControllerDeviceLinkPortsTree::kKindSelectableBelow) {
            const TAudioID& id = selected->AudioID;
            // Puts the port and its opposite in order of direction. With output A selected, out is
            // A and in is A's opposite; with input B selected, in is B and out is B's opposite.
            const TAudioID out = id.IsOutput() ? id : GetOppositePortAudioID(id);
            const TAudioID in = id.IsOutput() ? GetOppositePortAudioID(id) : id;
            IDeviceLinks* links = ActiveDeviceLinks();
            // Both lookups must succeed, so a port linked in one direction can still be picked.
            // Without an active project links is null and the port counts as not linked.
            const bool linked = links && links->FindLinkBySource(out) && links->FindLinkByTarget(in);
            selectable = selectable && !linked;
        }
    }
    Select->setEnabled(selectable);
    // Outside the direction mode the choice falls back to index 0, "Uni-directional", at each
    // selection change; in that mode the user's choice is kept.
    if (!chooseDirection)
        LinkDirection->setCurrentIndex(0);
}

bool TQuorPortsFrm::ConfirmSelection()
{
    TCtrlPortNodeData* selected =
        FData->Controller
            ? TEditControllerDeviceLinkPortsTree::PortNodeOf(FData->Controller->GetSelectedObject())
            : nullptr;
    // Kinds below 99 are ports; devices and link units do not confirm.
    if (!selected || selected->Kind >= TEditControllerDeviceLinkPortsTree::kKindSelectableBelow)
        return false;
    // A host that is not a dialog is left open, and the result is still true. The picked port is
    // not passed along; it remains the controller's selected object.
    if (auto* dialog = qobject_cast<QDialog*>(window()))
        dialog->done(QDialog::Accepted);
    return true;
}

void TQuorPortsFrm::SelectClick()
{
    ConfirmSelection();
}

void TQuorPortsFrm::VSTDblClick()
{
    ConfirmSelection();
}

void TQuorPortsFrm::CancelClick()
{
    // window() is the frame itself when it has no parent, so a free-standing picker hides itself.
    if (auto* dialog = qobject_cast<QDialog*>(window()))
        dialog->done(QDialog::Rejected);
    else
        window()->hide();
}
