/*
 * Shows the logic sources of a project as a tree and assigns the chosen one, with its flank type,
 * to a link field, another tree or an edit controller. AssignTarget is the hub: Refresh,
 * ReleaseTarget and the selection message come through it, and it compares the new reference with
 * the last one, flags a rebuild if needed and stores the target. The Assign button and a drag out
 * of the tree load the same drag object with a reference made from the selected row. m_settings
 * carries mode, edited reference and value to select between these steps, and application messages
 * mark the tree stale or cancel a build.
 */
#include "TQuorLogicFrame.h"

#include "TLinkCtrlNotify.h"
#include "TQuorLogicLink.h"
#include "TQuorLogicTreeBuilder.h"
#include "IQuorLogicTreeDest.h"

#include "TQuorAsynchServiceBase.h"
#include "TQuorDragMimeData.h"
#include "TQuorEditControllerBase.h"
#include "TQuorEditCtrlDragObject.h"
#include "TQuorUnitDragCtrlObj.h"
#include "TVSTTreeModel.h"
#include "TVTFilterableStringTree.h"

#include "IBlockObject.h"
#include "IQuorApp.h"
#include "QuorAppExports.h"

#include "IBaseDevice.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IQuorKRAppBase.h"
#include "KRClasses.h"
#include "LogicID.h"
#include "LogicSourcePattern.h"

#include "ListObject.h"
#include "MsgTarget.h"
#include "QuorPropertyManager.h"

#include <QAction>
#include <QCheckBox>
#include <QDrag>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

using namespace Krd_ns;

namespace {

constexpr int kButtonsHeight = 33;
constexpr int kAllDevsHeight = 25;
constexpr int kFlankHeight = 73;
// The actions whose start makes a running build stale: add, insert, paste, remove, rename,
// change property and assign.
constexpr TQuorEditControllerAction kDataActions[] = {1, 2, 4, 7, 8, 58, 59};
constexpr int32_t kActionBegin = 1;

// The accept context of an edited reference as text (the build's cache key of the destination).
QString PatternText(ILogicID* id, bool allDevices)
{
    TLogicAcceptContext context;
    TQuorLogicTreeBuilder::MakeEditContext(context, id, allDevices);
    return AcceptContextKey(context);
}

// Two values that differ in their flank bits alone name the same source, so a reference stored
// with a pulse flank still finds its row in the tree.
bool SameSource(quint32 a, quint32 b)
{
    return (a & ~TLogicID::FlankBits) == (b & ~TLogicID::FlankBits);
}

} // namespace

TQuorLogicFrame::TQuorLogicFrame(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(240, 200);
    m_settings.Frame = this;
    m_settings.SetEditID(Krd_ns::EmptyLogicID());

    VST = new TVTFilterableStringTree(this);
    VST->setObjectName(QStringLiteral("VST"));
    VST->setHeaderHidden(true);
    VST->setContextMenuPolicy(Qt::CustomContextMenu);
    VST->viewport()->installEventFilter(this);

    PanelButtons = new QWidget(this);
    PanelButtons->setObjectName(QStringLiteral("PanelButtons"));
    Assign = new QPushButton(QStringLiteral("Assign"), PanelButtons);
    Assign->setObjectName(QStringLiteral("Assign"));
    Close = new QPushButton(QStringLiteral("Close"), PanelButtons);
    Close->setObjectName(QStringLiteral("Close"));

    PanelFlankType = new QWidget(this);
    PanelFlankType->setObjectName(QStringLiteral("PanelFlankType"));
    GroupBoxFlank = new QGroupBox(QStringLiteral("is"), PanelFlankType);
    GroupBoxFlank->setObjectName(QStringLiteral("GroupBoxFlank"));
    const struct
    {
        QRadioButton*& button;
        const char* name;
        const char* text;
    } flanks[] = {{FT_On, "FT_On", "ON"},
                  {FT_Off, "FT_Off", "OFF"},
                  {FT_Activate, "FT_Activate", "Pulse on activate"},
                  {FT_Deactivate, "FT_Deactivate", "Pulse on deactivate"}};
    // The tags follow the order of the table: 0 for FT_On, 1 for FT_Off, 2 for FT_Activate, 3 for
    // FT_Deactivate. SelectedSource shifts this number into the flank bits of the value, so
    // reordering the table would change what gets assigned.
    int tag = 0;
    for (const auto& flank : flanks) {
        flank.button = new QRadioButton(QString::fromLatin1(flank.text), GroupBoxFlank);
        flank.button->setObjectName(QString::fromLatin1(flank.name));
        flank.button->setProperty("tag", tag++);
    }
    PanelFlankType->hide();

    ShowAllDevsPanel = new QWidget(this);
    ShowAllDevsPanel->setObjectName(QStringLiteral("ShowAllDevsPanel"));
    ShowAllDevsBox = new QCheckBox(QStringLiteral("Show All Devices"), ShowAllDevsPanel);
    ShowAllDevsBox->setObjectName(QStringLiteral("ShowAllDevsBox"));
    ShowAllDevsPanel->hide();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    mnuFollowDestination = PopupMenu1->addAction(QStringLiteral("Auto Select"));
    mnuFollowDestination->setObjectName(QStringLiteral("mnuFollowDestination"));
    mnuFollowDestination->setCheckable(true);
    mnuFollowDestination->setChecked(true);

    connect(Assign, &QPushButton::clicked, this, [this] { AssignClick(); });
    connect(Close, &QPushButton::clicked, this, [this] { CloseClick(); });
    connect(ShowAllDevsBox, &QCheckBox::clicked, this, [this] { ShowAllDevsBoxClick(); });
    connect(mnuFollowDestination, &QAction::triggered, this, [this] { mnuFollowDestinationClick(); });
    connect(VST, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(VST->viewport()->mapToGlobal(pos)); });
    // The handler takes a position, so the centre of the row's rectangle stands in for the click
    // and leads back to the same row.
    connect(VST, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { VSTDblClick(VST->visualRect(index).center()); });
    VST->OnStartDrag = [this](const QPoint&) {
        VSTStartDrag();
        // When the selected row cannot be assigned, nothing was loaded and the drag object is
        // missing or empty; no drag is started then.
        if (!m_dragObject || m_dragObject->Objects().Size() == 0)
            return;
        auto* drag = new QDrag(VST);
        drag->setMimeData(new TQuorDragMimeData(m_dragObject.get()));
        // exec returns when the drag is over, so the drag object stays loaded for the whole drop
        // and is cleaned up after it.
        DragFinished(drag->exec(Qt::MoveAction | Qt::CopyAction) != Qt::IgnoreAction);
    };
    VST->EnableDragging(true);

    m_window = std::make_unique<platform::MsgTarget>(
        [this](uint32_t msg, quintptr w, intptr_t l) { return HandleMessage(msg, w, l); });
    m_service = std::make_unique<TQuorAsynchServiceBase>();
    m_service->CreateExecutors(TQuorAsynchServiceBase::kPoolKind, 1);
    m_builder = std::make_unique<TQuorLogicTreeBuilder>(this);
    m_builder->SetService(m_service.get());
    m_builder->SetDelay(kBuildDelay);
    VST->Model()->SetSource(m_builder.get());
    connect(VST->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { VSTChange(); });
    connect(VST->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { VSTChange(); });
    Assign->setEnabled(false);
    SetFlankType(ftOn);
    // Comes after the builder is made, because the message handlers call it without a null check.
    RegisterWindow(true);
    PlaceControls();
}

TQuorLogicFrame::~TQuorLogicFrame()
{
    // Set first, so that the SetTarget call inside Reset clears the target and takes no new one.
    // The messages are switched off next, before anything their handlers use is torn down. Reset
    // still restarts the builder, which therefore has to exist until the model has let go of it.
    m_destroying = true;
    RegisterWindow(false);
    m_builder->Detach();
    Reset();
    // The model's records point into the task's entries, and it frees them through the task.
    VST->Model()->Clear();
    VST->Model()->SetSource(nullptr);
    // The builder was given a plain pointer to the service, so it goes first.
    m_builder.reset();
    m_service.reset();
}

void TQuorLogicFrame::RegisterWindow(bool on)
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    // Without an application object the frame works on but receives no messages: it then learns of
    // project changes only through calls from its owner.
    if (!app)
        return;
    for (uint32_t msg : {QUOR_WM_PROJECT_CHANGED, QUOR_WM_EC_FOCUSED_OBJECT, QUOR_WM_EC_ACTION_STATE,
                         QUOR_WM_LOGIC_TREE_PROGRESS})
        app->SetMessageDispatching(msg, m_window.get(), on, on);
}

IKRProject* TQuorLogicFrame::Project()
{
    // The active project is looked up on first need and kept until Reset. While ModeFlags is 0 the
    // frame counts as unused and no lookup takes place, so a caller that needs the project sets
    // the mode first.
    if (!m_settings.Project && m_settings.ModeFlags != 0)
        if (auto* base = dynamic_cast<IQuorKRAppBase*>(Quorapp::GetProcessQuorApp()))
            m_settings.Project = base->GetActiveProject();
    return m_settings.Project;
}

// ---- layout -------------------------------------------------------------------------------------

void TQuorLogicFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceControls();
}

// Stacks the panels from the bottom up and gives the tree what is left. With a height of 400 and
// both optional panels shown, the buttons start at 367, the all-devices panel at 342 and the flank
// panel at 269, so the tree is 269 high.
void TQuorLogicFrame::PlaceControls()
{
    const int w = width();
    int bottom = height() - kButtonsHeight;
    PanelButtons->setGeometry(0, bottom, w, kButtonsHeight);
    Close->setGeometry(w - 84, 4, 80, 25);
    Assign->setGeometry(w - 168, 4, 80, 25);
    // isHidden tells whether the panel itself was hidden, unlike isVisible, which is also false
    // while the host form is closed. The layout is thus right before the form is first shown.
    if (!ShowAllDevsPanel->isHidden()) {
        // Directly above the buttons.
        bottom -= kAllDevsHeight;
        ShowAllDevsPanel->setGeometry(0, bottom, w, kAllDevsHeight);
        ShowAllDevsBox->setGeometry(6, 2, w - 12, 21);
    }
    if (!PanelFlankType->isHidden()) {
        bottom -= kFlankHeight;
        PanelFlankType->setGeometry(0, bottom, w, kFlankHeight);
        GroupBoxFlank->setGeometry(4, 2, w - 8, kFlankHeight - 4);
        const int half = (w - 24) / 2;
        FT_On->setGeometry(8, 20, half, 21);
        FT_Off->setGeometry(8 + half, 20, half, 21);
        FT_Activate->setGeometry(8, 44, half, 21);
        FT_Deactivate->setGeometry(8 + half, 44, half, 21);
    }
    VST->setGeometry(0, 0, w, std::max(0, bottom));
}

QString TQuorLogicFrame::GetParentCaption() const
{
    return window()->windowTitle();
}

void TQuorLogicFrame::SetParentCaption(const QString& text)
{
    window()->setWindowTitle(text);
}

// ---- target -----------------------------------------------------------------------------------

TQuorEditControllerBase* TQuorLogicFrame::GetDropController() const
{
    // A controller that went away without its notice took its window along.
    return m_dropControllerWindow ? m_dropController : nullptr;
}

// A target is either a control or a drop controller with its window and property. All four fields
// are cleared together, so that no part of the old target mixes with the new one.
void TQuorLogicFrame::ClearTarget()
{
    m_dropController = nullptr;
    m_dropControllerWindow = nullptr;
    m_dropProperty.clear();
    m_target = nullptr;
}

// Takes the target without touching the tree or the edited reference; AssignTarget does both. From
// a drag object only the controller, its window and the drop property are kept, so the object may
// be destroyed once the call returns.
void TQuorLogicFrame::SetTarget(TLogicFrameTarget target)
{
    ClearTarget();
    if (m_destroying)
        return;
    if (TQuorEditCtrlDragObject* drag = target.DragObject) {
        TQuorEditControllerBase* controller = drag->GetSourceController();
        // A drag that started in the frame's own tree has no source controller; the controller
        // named in its action info is taken instead.
        if (!controller)
            controller = drag->ActionInfo().Target;
        m_dropController = controller;
        m_dropControllerWindow = controller ? controller->GetHandle() : nullptr;
        m_dropProperty = drag->HasParams() ? GetActionParam<QString>(drag, QStringLiteral("DropProperty")) : QString();
        return;
    }
    m_target = target.Control;
    if (auto* field = qobject_cast<TQuorLogicLink*>(target.Control))
        field->SetSourceFrame(this);
    else if (auto* link = dynamic_cast<ILogicSourceDropTarget*>(target.Control))
        link->SetSourceFrame(this);
}

void TQuorLogicFrame::DropOrphanedEditID()
{
    if (m_settings.IsEditOwnerGone())
        m_settings.SetEditID(Krd_ns::EmptyLogicID());
}

void TQuorLogicFrame::AssignTarget(quint32 deviceNumber, TLogicFrameTarget target, bool force, ILogicID* editID)
{
    // Has to come first: the stored reference is read again below for the pattern comparison, so
    // one whose owner is gone is replaced by the empty one beforehand.
    DropOrphanedEditID();
    ILogicID* edit = editID ? editID : Krd_ns::EmptyLogicID();
    // 1. The device, the first use and the flank choice.
    const bool otherDevice = deviceNumber != m_settings.DeviceNumber;
    m_settings.DeviceNumber = deviceNumber;
    // The mode is set before Project is called, which would not look up the active project with
    // ModeFlags at 0.
    if (m_settings.ModeFlags == 0) {
        m_settings.ModeFlags = TLogicTreeSettings::kModeUsed;
        m_settings.Rebuild = true;
    }
    // The flank choice is taken out before the flags are noted and put back after the comparison.
    // Showing or hiding the flank buttons therefore never causes a rebuild by itself.
    m_settings.ModeFlags &= ~TLogicTreeSettings::kModeFlankChoice;
    const quint32 noted = m_settings.ModeFlags;
    // 2, 3. The all-devices panel is offered for references that may come from other devices.
    IKRProject* project = Project();
    IBaseDevice* device = project ? project->GetDevice(deviceNumber) : nullptr;
    // Flag 8 offers all devices without condition and switches them on below. Flag 2 offers them
    // only if the device was found, and leaves the present state of the switch alone. With neither
    // flag, both mode bits are cleared.
    const bool offered = edit->HasFlags(8) || (edit->HasFlags(2) && device);
    // 4. What stays selected after the build.
    quint32 value = Krd_ns::EmptyLogicID()->GetValue();
    if (const TLSNodeData* selected = SelectedSource())
        value = selected->Value;
    // 5.
    constexpr quint32 allDevs = TLogicTreeSettings::kModeAllDevices | TLogicTreeSettings::kModeAllDevicesOffered;
    if (offered)
        m_settings.ModeFlags |= edit->HasFlags(8) ? allDevs : TLogicTreeSettings::kModeAllDevicesOffered;
    else
        m_settings.ModeFlags &= ~allDevs;
    // 6, 7. A destination that takes other sources, or another view of the project, rebuilds.
    const bool allDevices = m_settings.ModeFlags & TLogicTreeSettings::kModeAllDevices;
    // Both texts are made with the same all-devices state, so a difference comes from the
    // references alone. A change of that state shows in the comparison of ModeFlags with the noted
    // value.
    const QString before = PatternText(m_settings.EditID, allDevices);
    const QString after = PatternText(edit, allDevices);
    m_settings.SetEditID(edit);
    // Another device matters only while the tree is limited to one. The flag is raised here but
    // never lowered, so a rebuild that is still due from an earlier call is not lost.
    if (before != after || m_settings.ModeFlags != noted || force || (otherDevice && !allDevices))
        m_settings.Rebuild = true;
    // 8.
    if (edit->HasFlags(4))
        m_settings.ModeFlags |= TLogicTreeSettings::kModeFlankChoice;
    // 9.
    // The edited value's own source is selected, also when the form is shown only after this; for
    // another field than the last, an unassigned value selects none: the form would otherwise open
    // on the source chosen for the last field.
    const bool otherField = target.Control && target.Control != m_target.data();
    // An assigned reference selects its own source; an unassigned one selects nothing when the
    // field is new and keeps the present selection when the field is the same. With automatic
    // selection off, the present selection stays in each of these cases.
    if (m_autoSelect && (edit->IsAssigned() || otherField))
        value = edit->IsAssigned() ? edit->GetValue() : Krd_ns::EmptyLogicID()->GetValue();
    if (window()->isVisible())
        SelectAfterBuild(&value);
    else
        m_settings.ValueToSelect = value;
    // 10.
    SetTarget(target);
    // The Assign button depends on the target as well as on the selected row, so it is updated
    // even if the selection did not change.
    VSTChange();
}

void TQuorLogicFrame::ShowHostForm()
{
    QWidget* host = window();
    if (m_settings.ModeFlags != 0)
        host->show();
    else
        host->hide();
}

// Lets go of a target that is about to disappear. The record may name a controller or a control;
// null entries match nothing, and false tells the caller that the frame was aimed elsewhere.
bool TQuorLogicFrame::ReleaseTarget(const TLinkCtrlNotify& record)
{
    const bool controller =
        record.Controller && GetDropController() &&
        static_cast<IQuorEditController*>(GetDropController()) == record.Controller;
    const bool control = record.Control && record.Control == m_target.data();
    if (!controller && !control)
        return false;
    // The tree falls back to device 0 and the empty reference, so nothing of the released owner
    // stays in the settings.
    AssignTarget(0, nullptr, false, Krd_ns::EmptyLogicID());
    return true;
}

bool TQuorLogicFrame::AssignTargetForObject(IKRObject* object, TLogicFrameTarget target, ILogicID* editID)
{
    IBaseDevice* device = object ? object->GetDevice() : nullptr;
    // Without an object or a device the number is 0, and the assignment is still carried out.
    const quint32 number = device ? device->AsKRO()->AsBO()->GetID() : 0;
    AssignTarget(number, target, false, editID);
    return true;
}

namespace {

QPointer<TQuorLogicFrame>& GlobalFrame()
{
    // The guarded pointer turns null when the frame is destroyed, so Global returns null then and
    // callers have to check for it.
    static QPointer<TQuorLogicFrame> frame;
    return frame;
}

} // namespace

TQuorLogicFrame* TQuorLogicFrame::Global()
{
    return GlobalFrame().data();
}

void TQuorLogicFrame::SetGlobal(TQuorLogicFrame* frame)
{
    GlobalFrame() = frame;
}

// Assigns the present target, device and reference once more with force, which flags a rebuild
// even though nothing differs.
void TQuorLogicFrame::Refresh()
{
    DropOrphanedEditID();
    TLogicFrameTarget target(m_target.data());
    if (!m_target && GetDropController()) {
        // The drop controller is aimed again through a parameter object of its own.
        TQuorEditControllerBase* controller = GetDropController();
        const QString property = m_dropProperty;
        // The parameter object lives just for the call. AssignTarget reads controller and property
        // from it and keeps no pointer to it.
        auto params = std::make_unique<TQuorEditCtrlDragObject>(nullptr, controller);
        SetActionParam<QString>(params.get(), QStringLiteral("DropProperty"), property);
        AssignTarget(m_settings.DeviceNumber, params.get(), true, m_settings.EditID);
        return;
    }
    AssignTarget(m_settings.DeviceNumber, target, true, m_settings.EditID);
}

void TQuorLogicFrame::Restart()
{
    m_builder->Cancel();
    m_builder->Start(false);
}

void TQuorLogicFrame::SelectAfterBuild(const quint32* value)
{
    // Null keeps the value noted earlier, for instance the one a mouse press stored during a
    // build.
    if (value)
        m_settings.ValueToSelect = *value;
    Restart();
}

void TQuorLogicFrame::Reset()
{
    m_settings.Project = nullptr;
    m_settings.DeviceNumber = 0;
    SetTarget(nullptr);
    Restart();
    // With ModeFlags at 0 the frame counts as unused again: ShowHostForm hides the form, and the
    // next AssignTarget flags a full rebuild.
    m_settings.ModeFlags = 0;
    m_settings.SetEditID(Krd_ns::EmptyLogicID());
    m_dragObject.reset();
    m_dragged.reset();
}

// ---- flank and selection ---------------------------------------------------------------------

int TQuorLogicFrame::GetFlankType() const
{
    for (QRadioButton* button : {FT_On, FT_Off, FT_Activate, FT_Deactivate})
        if (button->isChecked())
            return button->property("tag").toInt();
    return ftOn;
}

// The buttons exclude each other, and Qt does not let the checked one of such a group be unchecked
// directly. A type outside 0 to 3 therefore leaves the earlier choice standing.
void TQuorLogicFrame::SetFlankType(int type)
{
    for (QRadioButton* button : {FT_On, FT_Off, FT_Activate, FT_Deactivate})
        button->setChecked(button->property("tag").toInt() == type);
}

// Returns the entry of the selected row, or null without a selection. The entry belongs to the
// build's data, so the pointer must not be kept across a rebuild. Through value the caller gets
// the number to assign, with the flank type worked in.
const TLSNodeData* TQuorLogicFrame::SelectedSource(quint32* value) const
{
    QItemSelectionModel* selection = VST->selectionModel();
    const QModelIndexList rows = selection ? selection->selectedRows() : QModelIndexList();
    if (rows.isEmpty())
        return nullptr;
    const TLSNodeData* entry = TQuorLogicTreeBuilder::EntryOf(VST->Model()->NodeOf(rows.front()));
    if (entry && value) {
        // With the flank panel hidden the flank is 0, whatever button is checked. Otherwise the
        // button's tag replaces the flank of the entry: tag 2 gives 2 << 22, which is 0x800000,
        // limited to the flank bits.
        const quint32 flank = PanelFlankType->isHidden() ? 0u : quint32(GetFlankType());
        *value = (entry->Value & ~TLogicID::FlankBits) | ((flank << 22) & TLogicID::FlankBits);
    }
    return entry;
}

bool TQuorLogicFrame::SelectByValue(quint32 value)
{
    TVSTTreeModel* model = VST->Model();
    TVSTNode* found = nullptr;
    model->ForEachNode(
        [&](TVSTNode* node) {
            const TLSNodeData* entry = TQuorLogicTreeBuilder::EntryOf(node);
            // Returning true moves on to the next node and false ends the search, so the first
            // match wins when a source appears more than once.
            if (!entry || !entry->IsAssignable() || !SameSource(entry->Value, value))
                return true;
            // The node and all its ancestors must be visible. A match inside a filtered-out folder
            // is passed over, since selecting it would show the user nothing.
            for (TVSTNode* n = node; n && n->Level >= 0; n = n->Parent) {
                const TLSNodeData* e = TQuorLogicTreeBuilder::EntryOf(n);
                if (!e || !e->Visible)
                    return true;
            }
            found = node;
            return false;
        },
        true);
    if (!found)
        return false;
    const QModelIndex index = model->IndexOf(found);
    // Opens every folder above the row, as scrollTo is of use only for a row that can be seen.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        VST->expand(parent);
    VST->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    VST->scrollTo(index);
    return true;
}

// Moves to the next visible row under the same parent. It does not go on into the next folder: at
// the last row it returns false and the selection stays.
bool TQuorLogicFrame::SelectNextSibling()
{
    const QModelIndex current = VST->selectionModel()->currentIndex();
    if (!current.isValid())
        return false;
    const QModelIndex parent = current.parent();
    for (int row = current.row() + 1; row < VST->Model()->rowCount(parent); ++row) {
        if (VST->isRowHidden(row, parent))
            continue;
        const QModelIndex next = VST->Model()->index(row, 0, parent);
        VST->selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        VST->scrollTo(next);
        return true;
    }
    return false;
}

// ---- assigning --------------------------------------------------------------------------------

TQuorEditCtrlDragObject* TQuorLogicFrame::OwnDragObject()
{
    if (!m_dragObject) {
        m_dragObject = std::make_unique<TQuorEditCtrlDragObject>(VST, nullptr);
        // It carries the frame's reference itself, never a copy it would free.
        m_dragObject->SetFlags(TQuorEditCtrlDragObject::dofObjectsOwned, false);
    }
    return m_dragObject.get();
}

bool TQuorLogicFrame::LoadDragObject()
{
    quint32 value = 0;
    const TLSNodeData* source = SelectedSource(&value);
    if (!source || !source->IsAssignable())
        return false;
    TQuorEditCtrlDragObject* drag = OwnDragObject();
    // The drag object holds a plain pointer into m_dragged, so it is emptied before the next
    // assignment frees the old reference.
    drag->ClearObjects();
    drag->SetFlags(TQuorEditCtrlDragObject::dofObjectsOwned, false);
    // A reference read in the project, so that the receiver finds its source.
    m_dragged = std::make_unique<TLogicID>(m_settings.Project, value);
    drag->AddObject(m_dragged->GetEditObject(), false, nullptr);
    return true;
}

void TQuorLogicFrame::AssignClick()
{
    OwnDragObject()->Reset();
    // Control and controller are read once at the start, because the drop handlers called below
    // can aim the frame at something else.
    QObject* target = m_target.data();
    TQuorEditControllerBase* controller = GetDropController();
    const TLSNodeData* source = SelectedSource();
    if ((!target && !controller) || !source || !source->IsAssignable())
        return;
    if (!LoadDragObject())
        return;
    TQuorEditCtrlDragObject* drag = m_dragObject.get();
    // Noted before the drop, since its handlers may call back into the frame and replace the
    // reference.
    const quint32 value = m_dragged->GetValue();
    bool assigned = false;
    if (auto* field = qobject_cast<TQuorLogicLink*>(target)) {
        field->SetSourceFrame(this);
        if (field->OnDragOver && field->OnDragDrop) {
            bool accept = false;
            // The field goes through the same two steps as in a real drag: it is asked first, and
            // a refusal leaves it unchanged and the selection where it is.
            field->OnDragOver(drag, QPoint(0, 0), accept);
            if (accept) {
                field->OnDragDrop(drag, QPoint(0, 0));
                assigned = true;
            }
        }
    } else if (auto* link = dynamic_cast<ILogicSourceDropTarget*>(target)) {
        link->SetSourceFrame(this);
        if (link->SourceDragOver(this, drag)) {
            link->SourceDragDrop(this, drag);
            assigned = true;
        }
    } else if (auto* tree = qobject_cast<TVTFilterableStringTree*>(target)) {
        if (tree->OnDragOver && tree->OnDragDrop) {
            // As if the frame's tree dropped it outside every row.
            TQuorDragMimeData data(drag);
            const QPoint outside(-1, -1);
            if (tree->OnDragOver(&data, Qt::NoModifier, dsDragMove, outside)) {
                tree->OnDragDrop(&data, Qt::NoModifier, outside);
                assigned = true;
            }
        }
    } else if (!target && controller) {
        SetActionParam<QString>(drag, QStringLiteral("DropProperty"), m_dropProperty);
        SetActionParam<bool>(drag, QStringLiteral("AssignDirect"), true);
        // Entries are added as drop targets only for a single selection; with none or several the
        // controller gets no explicit target.
        if (controller->GetSelectedCount() == 1)
            if (Bo_ns::TObjectsList* selected = controller->GetSelectedList())
                for (Bo_ns::TListObject& entry : *selected)
                    drag->AddTarget(entry.GetEditObject(), -1, &entry);
        // Cleared first, so that the acceptance read below is the answer of this very drag-over.
        drag->SetAccepted(false);
        controller->DoDragOver(drag);
        // The drag-over may have ended the controller's life; ask the guard again.
        if (drag->GetAccepted() && GetDropController()) {
            controller->DoDragDrop(drag, -1, -1);
            assigned = true;
        }
    }
    // Null keeps the target as it is; only a real drag that was dropped passes its object and can
    // aim the frame anew.
    DoEndDrag(nullptr);
    // Advances only after a successful assignment and only if the low 16 bits are not 0:
    // 0x00010005 moves to the next row, 0x00010000 stays. The flank, placed from bit 22 up, plays
    // no part.
    if (assigned && m_autoSelectNext && (value & 0xFFFF) != 0)
        SelectNextSibling();
}

void TQuorLogicFrame::VSTStartDrag()
{
    if (!LoadDragObject())
        return;
}

void TQuorLogicFrame::DragFinished(bool dropped)
{
    DoEndDrag(dropped ? m_dragObject.get() : nullptr);
}

void TQuorLogicFrame::DoEndDrag(TQuorEditCtrlDragObject* target)
{
    // The controller of the drop: the drag's own, else the one that accepted it.
    if (target && (target->GetSourceController() || target->ActionInfo().Target))
        SetTarget(target);
    if (!m_dragObject)
        return;
    // While an action is still running on the drag object only its carried objects are removed; a
    // full reset would pull the rest from under that action.
    if (m_dragObject->GetFlags() & TQuorEditCtrlDragObject::dofElementActionRunning)
        m_dragObject->ClearObjects();
    else
        m_dragObject->Reset();
}

void TQuorLogicFrame::CloseClick()
{
    window()->hide();
}

void TQuorLogicFrame::ShowAllDevsBoxClick()
{
    if (m_busy)
        return;
    const quint32 before = m_settings.ModeFlags;
    if (ShowAllDevsBox->isChecked())
        m_settings.ModeFlags |= TLogicTreeSettings::kModeAllDevices;
    else
        m_settings.ModeFlags &= ~TLogicTreeSettings::kModeAllDevices;
    m_settings.Rebuild = m_settings.ModeFlags != before;
    // Null leaves the value to select unchanged, so the tree comes back on the same source if the
    // new view contains it.
    SelectAfterBuild(nullptr);
}

void TQuorLogicFrame::mnuFollowDestinationClick()
{
    m_autoSelect = mnuFollowDestination->isChecked();
}

void TQuorLogicFrame::VSTChange()
{
    const TLSNodeData* source = SelectedSource();
    Assign->setEnabled((m_target || GetDropController()) && source && source->IsAssignable());
}

void TQuorLogicFrame::VSTDblClick(const QPoint& pos)
{
    if (VST->indexAt(pos).isValid())
        AssignClick();
}

bool TQuorLogicFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == VST->viewport() && event->type() == QEvent::MouseButtonPress) {
        m_pressPos = static_cast<QMouseEvent*>(event)->pos();
        // A source the user picks while the tree is still being built is what the build selects
        // at its end, not the value it was started with.
        const TLSNodeData* entry =
            TQuorLogicTreeBuilder::EntryOf(VST->Model()->NodeOf(VST->indexAt(m_pressPos)));
        if (entry && entry->Kind < TLSNodeData::kFirstFolder)
            m_settings.ValueToSelect = entry->Value;
    }
    // The press is only observed and passed on, so selecting and dragging in the tree work as
    // usual.
    return QWidget::eventFilter(watched, event);
}

// ---- messages -----------------------------------------------------------------------------------

intptr_t TQuorLogicFrame::HandleMessage(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    switch (msg) {
    case QUOR_WM_PROJECT_CHANGED: OnProjectChanged(wParam, lParam); return 0;
    case QUOR_WM_EC_FOCUSED_OBJECT: OnObjectSelected(wParam, lParam); return 0;
    case QUOR_WM_EC_ACTION_STATE: {
        auto* params = reinterpret_cast<TQuorEditCtrlDragObject*>(wParam);
        // Only the start of an action counts, and only one of the data actions: a build running at
        // that moment would read data that is about to change. A new build comes with the project
        // message for codes 0 and 2.
        if (params && lParam == kActionBegin)
            for (TQuorEditControllerAction action : kDataActions)
                if (params->GetActionID() == action)
                    m_builder->Cancel();
        return 0;
    }
    case QUOR_WM_LOGIC_TREE_PROGRESS:
        // A wParam of 45 gives "Updating (45%)" in the title of the host form.
        SetParentCaption(QString::asprintf("Updating (%u%%)", unsigned(wParam)));
        return 0;
    default: return 0;
    }
}

// Codes 0 and 2 flag a rebuild and start it at once. Code 3 stops a running build and leaves the
// rebuild flagged for a later start. Code 1 names an object that goes away.
void TQuorLogicFrame::OnProjectChanged(quintptr code, intptr_t object)
{
    switch (code) {
    case 0:
    case 2:
        m_settings.Rebuild = true;
        m_builder->Start(false);
        break;
    case 1: {
        m_builder->Cancel();
        ILogicID* edit = m_settings.EditID;
        TLogicID* id = edit ? edit->AsLogicID() : nullptr;
        const auto gone = quintptr(object);
        // The address is compared and never followed, as the object may be half destroyed. Three
        // addresses are tried because the same reference can have a different one for each of its
        // interfaces.
        if (id && (gone == quintptr(edit) || gone == quintptr(id) || gone == quintptr(id->GetEditObject())))
            m_settings.SetEditID(Krd_ns::EmptyLogicID());
        break;
    }
    case 3:
        m_settings.Rebuild = true;
        m_builder->Cancel();
        break;
    default: break;
    }
}

void TQuorLogicFrame::OnObjectSelected(quintptr controllerWord, intptr_t objectWord)
{
    auto* controller = reinterpret_cast<TQuorEditControllerBase*>(controllerWord);
    auto* object = reinterpret_cast<Bo_ns::IBlockObject*>(objectWord);
    IKRObject* kro = nullptr;
    // Climbs from the selected object to the nearest ancestor that is an IKRObject. If none is
    // found, or it has no device, the frame keeps its target.
    for (Bo_ns::IBlockObject* o = object; o && !kro; o = o->GetParent())
        kro = dynamic_cast<IKRObject*>(o);
    IBaseDevice* device = kro ? kro->GetDevice() : nullptr;
    if (!device)
        return;
    ILogicID* edit = nullptr;
    Bo_ns::TQuorPropertyManager* properties = device->AsKRO()->AsPropertyManager();
    if (properties)
        edit = dynamic_cast<TLogicID*>(properties->GetPropObject(QStringLiteral("MasterALogicID")));
    // The device's own property is the fallback; a destination named by the controller replaces
    // it. If both are missing, edit stays null and AssignTarget uses the empty reference.
    if (controller)
        if (auto* dest = static_cast<IQuorLogicTreeDest*>(controller->GetInterface(IQuorLogicTreeDest::InterfaceID)))
            if (ILogicID* named = dest->GetLogicTreeDest())
                edit = named;
    TLogicFrameTarget target(m_target.data());
    // Declared outside the block because target holds a plain pointer to it, which has to stay
    // valid until AssignTarget returns.
    std::unique_ptr<TQuorEditCtrlDragObject> params;
    if (!m_target && controller) {
        // A drag object of the sending controller, with the frame's drop property, becomes the
        // target: the controller that selected is the one a chosen source drops into.
        params = std::make_unique<TQuorEditCtrlDragObject>(nullptr, controller);
        SetActionParam<QString>(params.get(), QStringLiteral("DropProperty"), m_dropProperty);
        target = TLogicFrameTarget(params.get());
    }
    AssignTarget(device->AsKRO()->AsBO()->GetID(), target, false, edit);
}
