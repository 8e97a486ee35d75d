/*
 * Shows the audio sources of one device, or of all devices of the project, in a lazily built tree
 * and hands the chosen one to the field or controller the frame is aimed at. Aiming runs through
 * DoAssignTarget, which settles the edited value, the device and the mode flags, then rebuilds or
 * refilters the tree, takes the target and selects a row. The tree model calls back into InitNode
 * and InitChildren for its records, and ApplyFilter hides what the edited value refuses. A mouse
 * drag and the Assign button both load one shared drag object with a copy of the source. Project
 * messages can mark the content outdated, which the next aiming acts on.
 */
#include "TQuorAudioFrm.h"

#include "CtrlTreeHelpers.h"
#include "TLinkCtrlNotify.h"
#include "TQuorAudioLink.h"

#include "TQuorDragMimeData.h"
#include "TQuorEditControllerBase.h"
#include "TQuorEditCtrlDragObject.h"
#include "TVTFilterableStringTree.h"

#include "Audio.h"
#include "AudioID.h"
#include "GlobalData.h"
#include "IBaseDevice.h"
#include "IFaderCh.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IOChannel.h"
#include "IOUnit.h"
#include "IQuorKRAppBase.h"
#include "ITalkbackSystem.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "KRClasses.h"
#include "KRObject.h"
#include "KRObjectVec.h"
#include "KRProject.h"
#include "SignalProvidingObject.h"
#include "TalkbackMatrix.h"

#include "IBlockObject.h"
#include "IQuorApp.h"
#include "MsgTarget.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Krd_ns;
using Bo_ns::IBlockObject;

// An entry's place here is its row in the tree, because InitNode uses the row as the index (less
// one at the root, where row 0 is the unassigned entry). Mixer rows follow after the last entry.
const TQuorAudioFrm::TCategory TQuorAudioFrm::DeviceCategories[kDeviceCategoryCount] = {
    {u"Inputs", nkInputs},
    {u"Delays", nkDelays},
    {u"Mixing Functions", nkMixingFunctions},
    {u"Pre Fader", nkPreFader},
    {u"Clean Feeds", nkCleanFeeds},
    {u"Selectors", nkSelectors},
    {u"Fixed Processing", nkFixedProcessing},
    {u"Output Functions", nkOutputFunctions},
    {u"Super Output Functions", nkSuperOutputFunctions},
    {u"Talk Outputs", nkTalkOutputs},
    {u"MIDI", nkMIDI},
    {u"Master PGM", nkMasterPGM},
    {u"Master AUX", nkMasterAUX},
    {u"VCA Fader", nkVCAFader},
    {u"5.1 Downmix", nkDownmix},
};

// The rows below a mixer node. Their kinds differ from the device-level ones of the same name, so
// that FillChildList can fill one set for a device with a single mixer and the other for a device
// with several.
const TQuorAudioFrm::TCategory TQuorAudioFrm::MixerCategories[kMixerCategoryCount] = {
    {u"Mixing Functions", nkMixerMixingFunctions},
    {u"Pre Fader", nkMixerPreFader},
    {u"Clean Feeds", nkMixerCleanFeeds},
    {u"Master PGM", nkMixerMasterPGM},
    {u"Master AUX", nkMixerMasterAUX},
};

namespace {

// The device family whose devices have IO units and mixers to list.
constexpr quint8 kNetworkFamily = 7;

// The signal kinds of an IO unit that are sources: both sides of a pair, inputs, and the
// announced streams (the unit's channel list flags 1, 2, 5, 8 and 10).
TIOUnit::TChannelFilter SignalFilter()
{
    // Counting the rows (ListChannels) and fetching one (GetListedChannel) must use this same
    // filter, or a row number would mean another channel.
    TIOUnit::TChannelFilter filter;
    for (std::size_t flag : {std::size_t(1), std::size_t(2), std::size_t(5), std::size_t(8), std::size_t(10)})
        filter.set(flag);
    return filter;
}

bool IsLive(IBaseDevice* device)
{
    return device && IBlockObject::IsBlockObject(device->AsKRO()->AsBO());
}

// The device's name as the engineer gave it (its default label while it has none).
QString NameOf(IBaseDevice* device)
{
    auto* object = device ? dynamic_cast<TKRObject*>(device->AsKRO()) : nullptr;
    return object ? object->GetLabel() : QString();
}

int DeviceNumberOf(IBaseDevice* device)
{
    // The low byte of the object's ID is the device number: an ID of 0x1203 gives 3. No device
    // gives 0, which the aiming code reads as "no number given".
    return device ? int(device->AsKRO()->AsBO()->GetID() & 0xFF) : 0;
}

// A copy of a source for the tree: nothing done with it reaches the project.
TAudioID NodeCopy(const TAudioID& source)
{
    TAudioID copy(0u, TAudioID::OptionSilent);
    copy.CopyAll(source);
    // Owner and silent option are settled after CopyAll, so they hold whatever the copy took over
    // from the source.
    copy.SetParent(nullptr);
    copy.AddOption(TAudioID::OptionSilent);
    return copy;
}

quint32 ChannelsOf(IAudioIDProvider* provider)
{
    // The format indexes a table of channel counts, except AF_7_1, for which the provider is asked
    // itself.
    const quint32 format = provider->GetFormat();
    return format == AF_7_1 ? provider->GetChannelCount() : AudioFormatChannels[format];
}

// Appends the sources of the object's providers of the kind that are no outputs; with a mixer
// filter, an object of another mixer adds none.
void Collect(IBlockObject* object, quint32 kind, quint8 mixer, std::vector<TAudioID>& list)
{
    auto* providing = dynamic_cast<ISignalProvidingObject*>(object);
    if (!providing)
        return;
    // Only an object that is a mixer's child can be refused here; one that belongs to no mixer
    // passes every filter.
    if (mixer != TQuorAudioFrm::kAnyMixer) {
        if (auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(object); child && child->GetMixerKey() != mixer)
            return;
    }
    for (quint32 p = 0; p < providing->GetProviderCount(); ++p) {
        IAudioIDProvider* provider = providing->GetProvider(p);
        if (!provider || provider->IsOutput() || provider->GetKind() != kind)
            continue;
        // The value is copied before the next channel is asked for, since that call overwrites
        // what the pointer shows.
        for (quint32 channel = 0; channel < ChannelsOf(provider); ++channel)
            if (TAudioID* id = provider->GetAudioID(channel))
                list.push_back(NodeCopy(*id));
    }
}

void CollectVector(TKRObjectVec* vector, quint32 kind, quint8 mixer, std::vector<TAudioID>& list)
{
    // A null vector adds nothing: the loop condition tests it before its size is read.
    for (quint32 i = 0; vector && i < vector->Size(); ++i)
        Collect(vector->GetByIndex(i), kind, mixer, list);
}

} // namespace

// FEditID starts at the shared empty value and SetEditID replaces null by it, so the other methods
// use it without a null test.
TQuorAudioFrm::TQuorAudioFrm(QWidget* parent)
    : QWidget(parent), FNodeData(nullptr), FEditID(EmptyAudioID())
{
    setMinimumSize(242, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    VST = new TVTFilterableStringTree(this);
    VST->setObjectName(QStringLiteral("VST"));
    VST->setHeaderHidden(true);
    VST->setSortingEnabled(false);
    // The frame is the model's node source: the model asks it through InitNode, InitChildren,
    // NodeData, NodeFlags and FreeNode.
    VST->Model()->SetSource(this);
    VST->OnStartDrag = [this](const QPoint& pressPos) { VSTStartDrag(pressPos); };
    VST->EnableDragging(true);
    VST->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(VST, 1);

    ShowAllPanel = new QWidget(this);
    ShowAllPanel->setObjectName(QStringLiteral("ShowAllPanel"));
    auto* showAll = new QHBoxLayout(ShowAllPanel);
    ShowAllDevsBox = new QCheckBox(QStringLiteral("Show All Devices"), ShowAllPanel);
    ShowAllDevsBox->setObjectName(QStringLiteral("ShowAllDevsBox"));
    showAll->addWidget(ShowAllDevsBox);
    layout->addWidget(ShowAllPanel);

    PanelButtons = new QWidget(this);
    PanelButtons->setObjectName(QStringLiteral("PanelButtons"));
    auto* buttons = new QHBoxLayout(PanelButtons);
    Assign = new QPushButton(QStringLiteral("Assign"), PanelButtons);
    Assign->setObjectName(QStringLiteral("Assign"));
    Assign->setEnabled(false);
    Close = new QPushButton(QStringLiteral("Close"), PanelButtons);
    Close->setObjectName(QStringLiteral("Close"));
    buttons->addStretch(1);
    buttons->addWidget(Assign);
    buttons->addWidget(Close);
    layout->addWidget(PanelButtons);

    PopupMenu1 = new QMenu(this);
    mnuFollowDestination = PopupMenu1->addAction(QStringLiteral("Auto Select"));
    mnuFollowDestination->setObjectName(QStringLiteral("mnuFollowDestination"));
    mnuFollowDestination->setCheckable(true);
    mnuFollowDestination->setChecked(true);

    // Both signals are connected because the current row and the selection can change separately,
    // and the Assign button follows the selection.
    connect(VST->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { VSTChange(); });
    connect(VST->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { VSTChange(); });
    // VSTDblClick tests a viewport position, so the index is turned into the centre of its
    // rectangle.
    connect(VST, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { VSTDblClick(VST->visualRect(index).center()); });
    connect(VST, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(VST->viewport()->mapToGlobal(pos)); });
    connect(Assign, &QPushButton::clicked, this, [this] { AssignClick(); });
    connect(Close, &QPushButton::clicked, this, [this] { CloseClick(); });
    // This is clicked and not toggled, because UpdateTreeContent sets the box itself and a toggled
    // signal would start another rebuild from within it.
    connect(ShowAllDevsBox, &QCheckBox::clicked, this, [this] { ShowAllDevsBoxClick(); });
    connect(mnuFollowDestination, &QAction::triggered, this, [this] { mnuFollowDestinationClick(); });

    // The handle must exist before the two message kinds are registered for it below; the
    // destructor takes back the same two registrations. Without an application object the frame
    // works but hears no messages.
    FHandle = std::make_unique<platform::MsgTarget>(
        [this](uint32_t msg, quintptr wParam, intptr_t lParam) { return HandleMessage(msg, wParam, lParam); });
    if (Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp()) {
        app->SetMessageDispatching(TKRProject::WM_QUOR_PROJECTMESSAGE, FHandle.get(), true, true);
        app->SetMessageDispatching(QUOR_WM_EC_FOCUSED_OBJECT, FHandle.get(), true, true);
    }
}

TQuorAudioFrm::~TQuorAudioFrm()
{
    // From here on SetTarget only stores what it is given and no longer touches links or buttons.
    FDestroying = true;
    if (Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp()) {
        app->SetMessageDispatching(TKRProject::WM_QUOR_PROJECTMESSAGE, FHandle.get(), false, false);
        app->SetMessageDispatching(QUOR_WM_EC_FOCUSED_OBJECT, FHandle.get(), false, false);
    }
    // The tree outlives this part of the frame: its nodes go now, while their source exists.
    VST->Model()->Clear();
    VST->Model()->SetSource(nullptr);
}

// ---- project and device --------------------------------------------------------------------

IKRProject* TQuorAudioFrm::Project()
{
    // A project closed since it was fetched is not used.
    if (FProject && !IBlockObject::IsBlockObject(FProject->AsKRO()->AsBO()))
        FProject = nullptr;
    // Fetched on first need and kept until it is found closed or Reset drops it. It stays null
    // while the application has no IQuorKRAppBase interface or no active project.
    if (!FProject) {
        auto* base = dynamic_cast<IQuorKRAppBase*>(Quorapp::GetProcessQuorApp());
        FProject = base ? base->GetActiveProject() : nullptr;
    }
    return FProject;
}

IBaseDevice* TQuorAudioFrm::Device()
{
    // Device number 0 means no device, so the project is not even fetched for it.
    IKRProject* project = FDeviceNumber != 0 ? Project() : nullptr;
    IBaseDevice* device = project ? project->GetDevice(quint32(FDeviceNumber)) : nullptr;
    return IsLive(device) ? device : nullptr;
}

std::vector<IVirtualMixer*> TQuorAudioFrm::MixersOf(IBaseDevice* device) const
{
    return IsLive(device) ? device->GetVirtualMixers() : std::vector<IVirtualMixer*>();
}

// The number of root rows, which has to agree with the way InitNode reads a row number. Row 0 is
// the unassigned entry. In all-devices mode one row per device follows; otherwise the 15
// categories and, from two mixers on, one row per mixer. A device with one mixer so gives 16 rows,
// one with three mixers 19, and no device gives an empty tree.
int TQuorAudioFrm::RootCount()
{
    if (FModeFlags & mfAllDevices) {
        IKRProject* project = Project();
        Bo_ns::IBOBaseVector* devices = project ? project->GetAllDevices() : nullptr;
        return int(devices ? devices->Size() : 0) + 1;
    }
    IBaseDevice* device = Device();
    if (!device)
        return 0;
    const std::size_t mixers = MixersOf(device).size();
    return 1 + kDeviceCategoryCount + (mixers >= 2 ? int(mixers) : 0);
}

// ---- aiming ---------------------------------------------------------------------------------

void TQuorAudioFrm::SetEditID(TAudioID* editID)
{
    if (!editID)
        editID = EmptyAudioID();
    // The pointer moves on before the frame's own value is freed below, so that it is not left
    // pointing at the freed one.
    FEditID = editID;
    // The frame's own value stays while it is the edit ID (a Refresh passes it again).
    if (FOwnEditID && editID != FOwnEditID.get())
        FOwnEditID.reset();
}

void TQuorAudioFrm::AssignTarget(int deviceNumber, QObject* target, bool force, TAudioID* editID)
{
    DoAssignTarget(deviceNumber, target, nullptr, force, editID);
}

void TQuorAudioFrm::AssignTarget(int deviceNumber, TQuorEditCtrlDragObject* target, bool force, TAudioID* editID)
{
    DoAssignTarget(deviceNumber, nullptr, target, force, editID);
}

// At most one of target and drag is set; with neither, the frame is aimed at nothing. The order of
// the steps matters: the edited value comes first because device and mode flags are derived from
// it, the old target is compared before SetTarget overwrites it, and the selection comes last
// because it searches the rebuilt and filtered tree.
void TQuorAudioFrm::DoAssignTarget(int deviceNumber, QObject* target, TQuorEditCtrlDragObject* drag, bool force,
                                   TAudioID* editID)
{
    const bool otherDevice = deviceNumber != FDeviceNumber;
    // Noted before the flags are worked out anew, so that a change of mode is seen below and leads
    // to a rebuild.
    const quint32 modeBefore = FModeFlags;
    // Kept for comparing addresses only: SetEditID may free the old value, so it must not be read
    // through this pointer.
    const TAudioID* editBefore = FEditID;
    VST->setUpdatesEnabled(false);
    // While this is set, ApplyFilter leaves painting switched off at its end and the check box
    // handler does nothing.
    FBusy = true;
    {
        // A step that fails must not leave the frame busy (its check box dead) or its tree frozen.
        const auto finish = qScopeGuard([this] {
            // Cleared only at the end, because the rebuild test below still has to read it.
            FDirty = false;
            FBusy = false;
            VST->setUpdatesEnabled(true);
        });
        SetEditID(editID);

        // The old selection is read before a rebuild reinitialises the records. A selected source
        // of the wanted device is selected again; one of another device gives way to the edited
        // value. With device 3 wanted, a selected source of device 3 stays, and one of device 5 is
        // dropped.
        quint32 toSelect = EmptyAudioID()->GetValue();
        if (TASNodeData* selected = NodeRecord(SelectedIndex()))
            toSelect = int(selected->ID.GetDeviceID()) != deviceNumber ? FEditID->GetValue() : selected->ID.GetValue();

        // The first aiming sets a flag where modeBefore is 0, so it counts as a mode change and
        // builds the tree. ShowHostForm likewise shows the form only once a flag is set.
        if (FModeFlags == 0)
            FModeFlags = mfAimed;
        // The wanted number is taken unless it is 0 or the edited value lies on another device.
        // With 3 wanted, a value on device 5 leaves FDeviceNumber as it was, while a value on
        // device 3 or on none lets 3 in.
        const quint32 editDevice = FEditID->GetDeviceID();
        if (deviceNumber != 0 && !(editDevice != 0 && int(editDevice) != deviceNumber))
            FDeviceNumber = deviceNumber;

        // Asked after FDeviceNumber is settled, since Device() looks up that number.
        const bool deviceExists = Device() != nullptr;
        // Option 4 offers the "Show All Devices" panel if option 16 is set too or there is a
        // device to show instead. Option 16 also forces all devices; without it the user's choice
        // in the check box is kept from one aiming to the next.
        if (FEditID->HasOption(4) && (FEditID->HasOption(16) || deviceExists)) {
            FModeFlags |= mfShowAllPanel;
            if (FEditID->HasOption(16))
                FModeFlags |= mfAllDevices;
        } else {
            FModeFlags &= ~(mfShowAllPanel | mfAllDevices);
        }

        // Which control or controller the new target is, before it is taken.
        const bool sameTarget = drag ? drag->GetSourceController() == GetDropController() && !FTarget
                                     : target == FTarget.data() && !GetDropController();
        // A new device, mode or target, outdated content or a forcing caller such as Refresh leads
        // to a rebuild; when only the edited value differs, filtering the existing nodes again is
        // enough.
        if (otherDevice || FDirty || FModeFlags != modeBefore || force || !sameTarget)
            UpdateTreeContent();
        else if (FEditID != editBefore)
            // What is shown is what the edited value accepts: another value through the same target
            // would otherwise be offered the sources the last one took.
            ApplyFilter(VST->Model()->Root());
        if (drag)
            SetTarget(drag);
        else
            SetTarget(target);

        // For another field than the last, an unassigned value selects none: the form would
        // otherwise open on the source chosen for the last field.
        if (FAutoSelect && FEditID->IsAssigned())
            toSelect = FEditID->GetValue();
        else if (FAutoSelect && target && !sameTarget)
            toSelect = EmptyAudioID()->GetValue();
        SelectByValue(toSelect);
    }
    // Called once more because the target may have changed while the selection did not, and then
    // no selection signal updates the Assign button.
    VSTChange();
}

void TQuorAudioFrm::ShowHostForm()
{
    // The search starts at the parent, so a frame that is a window of its own has no host and is
    // left as it is.
    QWidget* host = parentWidget();
    while (host && !host->isWindow())
        host = host->parentWidget();
    if (!host)
        return;
    host->setVisible(FModeFlags != 0);
}

void TQuorAudioFrm::SetTarget(QObject* object)
{
    // The frame serves either a field or a controller. Each overload clears both before it takes
    // its own, so the two are not set together.
    FDropController = nullptr;
    FDropGuard = nullptr;
    FDropProperty.clear();
    FTarget = object;
    if (!object || FDestroying)
        return;
    if (auto* link = qobject_cast<TQuorAudioLink*>(object))
        link->SetSourceFrame(this);
    VSTChange();
}

void TQuorAudioFrm::SetTarget(TQuorEditCtrlDragObject* object)
{
    FDropController = nullptr;
    FDropGuard = nullptr;
    FDropProperty.clear();
    FTarget = nullptr;
    if (!object || FDestroying)
        return;
    FDropController = object->GetSourceController();
    // The controller's address is kept together with this guard, and GetDropController returns the
    // address only while the guard is set.
    FDropGuard = FDropController ? FDropController->GetHandle() : nullptr;
    // Kept as a copy because the caller's drag object need not live until the Assign button is
    // pressed; AssignClick then writes it into the frame's own drag object.
    FDropProperty = GetActionParamStr(object, QStringLiteral("DropProperty"));
    VSTChange();
}

TQuorEditControllerBase* TQuorAudioFrm::GetDropController() const
{
    // With the guard gone this is null although FDropController still holds the old address, so
    // callers must come here and not read the field.
    return FDropGuard ? FDropController : nullptr;
}

bool TQuorAudioFrm::ReleaseTarget(const TLinkCtrlNotify& record)
{
    // The notice is matched by address against the controller and the field. An empty word in the
    // record matches nothing, not even a frame without a target.
    TQuorEditControllerBase* drop = GetDropController();
    const bool controller = record.Controller && drop && record.Controller == static_cast<IQuorEditController*>(drop);
    const bool control = record.Control && record.Control == FTarget.data();
    if (!controller && !control)
        return false;
    // Device number 0 is not taken over by DoAssignTarget, so FDeviceNumber survives the loss of
    // the target.
    AssignTarget(0, static_cast<QObject*>(nullptr), false, EmptyAudioID());
    return true;
}

void TQuorAudioFrm::Refresh()
{
    if (TQuorEditControllerBase* drop = GetDropController()) {
        // A temporary drag object carries controller and property through the aiming, because
        // SetTarget clears FDropProperty before it reads the property back from the object it is
        // given.
        TQuorEditCtrlDragObject params(nullptr, drop);
        SetActionParam<QString>(&params, QStringLiteral("DropProperty"), FDropProperty);
        AssignTarget(FDeviceNumber, &params, true, FEditID);
        return;
    }
    AssignTarget(FDeviceNumber, FTarget.data(), true, FEditID);
}

void TQuorAudioFrm::Reset()
{
    FProject = nullptr;
    FDeviceNumber = 0;
    SetTarget(static_cast<QObject*>(nullptr));
    // With the device number at 0 this gives no rows at all, unless all-devices mode is on; then
    // Project() fetches the active project again. Mode flags and edited value are not reset here.
    VST->Model()->SetRootNodeCount(RootCount());
    VST->Model()->ReinitAll();
    VSTChange();
}

void TQuorAudioFrm::SetHideUnlabeled(bool on)
{
    FHideUnlabeled = on;
    // HasLabel is noted when a node is initialised, so the nodes are read anew before the filter
    // relies on it.
    VST->Model()->ReinitAll();
    ApplyFilter(VST->Model()->Root());
}

bool TQuorAudioFrm::AssignTargetForObject(IKRObject* object, QObject* target, TAudioID* editID)
{
    // Without an object or a device the number is 0, which keeps the device the frame already
    // shows.
    AssignTarget(object ? DeviceNumberOf(object->GetDevice()) : 0, target, false, editID);
    return true;
}

bool TQuorAudioFrm::AssignTargetForObject(IKRObject* object, TQuorEditCtrlDragObject* target, TAudioID* editID)
{
    AssignTarget(object ? DeviceNumberOf(object->GetDevice()) : 0, target, false, editID);
    return true;
}

namespace {

QPointer<TQuorAudioFrm>& GlobalFrame()
{
    // A QPointer, so Global() gives null once the frame is destroyed, even if nobody called
    // SetGlobal with null.
    static QPointer<TQuorAudioFrm> frame;
    return frame;
}

} // namespace

TQuorAudioFrm* TQuorAudioFrm::Global()
{
    return GlobalFrame().data();
}

void TQuorAudioFrm::SetGlobal(TQuorAudioFrm* frame)
{
    GlobalFrame() = frame;
}

// ---- the tree -------------------------------------------------------------------------------

void TQuorAudioFrm::UpdateTreeContent()
{
    IBaseDevice* device = Device();
    const QString caption = FDeviceNumber != 0 && device
                                ? QStringLiteral("Audio - ") + NameOf(device)
                                : QStringLiteral("Audio - All Devices");
    if (QWidget* host = parentWidget())
        host->setWindowTitle(caption);
    else
        setWindowTitle(caption);
    ShowAllDevsBox->setChecked(FModeFlags & mfAllDevices);
    ShowAllPanel->setVisible(FModeFlags & mfShowAllPanel);

    TVSTTreeModel* model = VST->Model();
    // The row count is set before the nodes are reinitialised, as InitNode derives a node's
    // meaning from its row, and the filter runs last because it reads the finished records.
    model->SetRootNodeCount(RootCount());
    model->ReinitAll();
    ApplyFilter(model->Root());
}

void TQuorAudioFrm::InitCategory(TASNodeData* data, const TASNodeData* parent, int index, bool mixerLevel)
{
    const TCategory& category = mixerLevel ? MixerCategories[index] : DeviceCategories[index];
    data->Text = QString::fromUtf16(category.Name);
    data->Kind = category.Kind;
    data->HasLabel = true;
    // Device and mixer are handed down the tree, so that InitChildren and FillChildList can work
    // from the category's record alone.
    if (parent) {
        data->Device = parent->Device;
        data->Mixer = parent->Mixer;
    }
}

// Works out from level and row what a node stands for and fills its record. Root rows are read by
// the current mode, deeper rows by the kind of their parent, so a parent has to be initialised
// before its children.
void TQuorAudioFrm::InitNode(TVSTNode* node, bool reinit)
{
    TASNodeData* data = FNodeData.GetData(node, reinit);
    const int index = node->Row;
    // Nodes count as folders until a branch below says otherwise; how many children there really
    // are is answered by InitChildren.
    node->HasChildren = true;
    if (node->Level == 0) {
        if (index == 0) {
            data->ID.Clear();
            // The text of the unassigned entry is the display name of a cleared ID.
            data->Text = data->ID.GetDisplayName(false, false, false, false);
            data->Kind = nkUnassigned;
            data->HasLabel = true;
            node->HasChildren = false;
            return;
        }
        if (FModeFlags & mfAllDevices) {
            IKRProject* project = Project();
            Bo_ns::IBOBaseVector* devices = project ? project->GetAllDevices() : nullptr;
            IBlockObject* object = devices ? devices->GetByIndex(quint32(index - 1)) : nullptr;
            // An entry that is no device leaves Device null, which gives an empty name and, in
            // InitChildren, no child rows.
            auto* device = dynamic_cast<IBaseDevice*>(object);
            data->Device = device;
            data->Text = NameOf(device);
            data->Kind = nkDevice;
            data->HasLabel = true;
            return;
        }
        // In one-device mode no device node exists above the categories, so a temporary record
        // plays the parent InitCategory inherits from.
        TASNodeData root;
        root.Device = Device();
        if (index <= kDeviceCategoryCount) {
            InitCategory(data, &root, index - 1, false);
            return;
        }
        // Rows 1 to 15 are categories, so row 16 is mixer 0 (16 - 1 - 15). The bound is tested
        // because the mixers are asked for again here and may be fewer than when the rows were
        // counted.
        const std::vector<IVirtualMixer*> mixers = MixersOf(root.Device);
        IVirtualMixer* mixer = size_t(index - 1 - kDeviceCategoryCount) < mixers.size()
                                   ? mixers[size_t(index - 1 - kDeviceCategoryCount)]
                                   : nullptr;
        data->Device = root.Device;
        data->Mixer = mixer;
        data->Text = mixer ? mixer->AsKRO()->GetDisplayName() : QString();
        data->Kind = nkMixer;
        data->HasLabel = true;
        return;
    }

    const TASNodeData* parent = FNodeData.GetNodeData(node->Parent);
    if (!parent) {
        node->HasChildren = false;
        return;
    }
    switch (parent->Kind) {
    case nkDevice:
        // Below a device there is no unassigned entry: row 0 is already the first category and row
        // 15 the first mixer.
        if (index < kDeviceCategoryCount) {
            InitCategory(data, parent, index, false);
        } else {
            const std::vector<IVirtualMixer*> mixers = MixersOf(parent->Device);
            const size_t at = size_t(index - kDeviceCategoryCount);
            data->Device = parent->Device;
            data->Mixer = at < mixers.size() ? mixers[at] : nullptr;
            data->Text = data->Mixer ? data->Mixer->AsKRO()->GetDisplayName() : QString();
            data->Kind = nkMixer;
            data->HasLabel = true;
        }
        return;
    case nkMixer:
        InitCategory(data, parent, index, true);
        return;
    case nkInputs: {
        const std::vector<IIOUnit*> units =
            IsLive(parent->Device) ? parent->Device->GetIOUnits() : std::vector<IIOUnit*>();
        data->Device = parent->Device;
        data->Unit = size_t(index) < units.size() ? units[size_t(index)] : nullptr;
        data->Text = data->Unit ? data->Unit->GetUnitName() : QString();
        data->Kind = nkIOUnit;
        data->HasLabel = true;
        return;
    }
    case nkIOUnit: {
        node->HasChildren = false;
        data->Device = parent->Device;
        data->Unit = parent->Unit;
        data->Kind = nkIOSignal;
        // The unit pointer was noted when the parent row was filled, so it is used only while its
        // device still exists.
        auto* unit = IsLive(parent->Device) ? dynamic_cast<TIOUnit*>(parent->Unit) : nullptr;
        TIOChannel* channel = unit ? unit->GetListedChannel(quint32(index), SignalFilter()) : nullptr;
        if (!channel)
            return;
        data->SetID(channel->GetAudioID(0));
        if (data->ID.GetFormat() == AF_STEREO) {
            // A pair is listed once per side, left first: the side is which of the two rows this
            // is, not the row's parity, which one channel left out of the list before the pair
            // (the channels listed apart) would turn round.
            const bool right = index > 0 && unit->GetListedChannel(quint32(index - 1), SignalFilter()) == channel;
            // If rows 4 and 5 hold the same pair, row 5 finds its channel again in row 4 and
            // becomes side 1, while row 4 finds another channel in row 3 and is side 0. The side
            // is set in the node's copy, not in the project's channel.
            data->ID.SetSubChannel(right ? 1 : 0);
            data->Text = data->ID.GetDisplayName(false, true, false, false);
        } else {
            data->Text = data->ID.GetDisplayName(false, false, false, false);
        }
        data->HasLabel = !channel->GetLabelValue()->GetText().isEmpty();
        return;
    }
    default:
        break;
    }
    // What remains are the children of a category: leaves, taken by row from the list
    // FillChildList left in the parent. A row beyond that list stays blank.
    node->HasChildren = false;
    if (size_t(index) >= parent->Children.size())
        return;
    data->Device = parent->Device;
    data->Mixer = parent->Mixer;
    data->SetID(parent->Children[size_t(index)]);
    // A listed source has its provider's kind, and IsAssignable and IsFolder decide by that
    // number; a kind of 64 or above could not be assigned.
    data->Kind = qint32(data->ID.GetProviderKind());
    data->Text = data->ID.GetDisplayName(false, true, false, false);
    data->HasLabel = !data->Text.isEmpty();
}

// Answers how many child rows a node has. Each count must fit the row layout InitNode assumes for
// the same kind, so the two have to be changed together.
int TQuorAudioFrm::InitChildren(TVSTNode* node)
{
    TASNodeData* data = FNodeData.GetNodeData(node);
    if (!data)
        return 0;
    IBaseDevice* device = IsLive(data->Device) ? data->Device : nullptr;
    // Only devices of this family get rows for IO units, categories and mixers below their node;
    // in all-devices mode any other device stays without children.
    const bool network = device && device->GetDeviceKind() == kNetworkFamily;
    switch (data->Kind) {
    case nkInputs:
        return network ? int(device->GetIOUnits().size()) : 0;
    case nkDevice: {
        const std::size_t mixers = network ? MixersOf(device).size() : 0;
        return network ? kDeviceCategoryCount + (mixers >= 2 ? int(mixers) : 0) : 0;
    }
    case nkMixer:
        return kMixerCategoryCount;
    case nkIOUnit: {
        auto* unit = device ? dynamic_cast<TIOUnit*>(data->Unit) : nullptr;
        return unit ? unit->ListChannels(SignalFilter()) : 0;
    }
    default:
        return FillChildList(data);
    }
}

int TQuorAudioFrm::FillChildList(TASNodeData* data)
{
    // Cleared first, so that a device that is gone or has no audio part leaves no sources of an
    // earlier run behind.
    data->Children.clear();
    IBaseDevice* device = IsLive(data->Device) ? data->Device : nullptr;
    auto* audio = device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
    if (!audio)
        return 0;
    const std::size_t mixers = MixersOf(device).size();
    // Sources that belong to a mixer are listed in one place only: in the device's categories when
    // there is a single mixer, in the mixers' own categories from two on. With three mixers the
    // device's "Pre Fader" stays empty, and ApplyFilter hides it as a folder without visible rows.
    // With no mixer neither set is filled.
    const bool one = mixers == 1;
    const bool several = mixers >= 2;
    const quint8 mixer = data->Mixer ? data->Mixer->GetMixerNumber() : kAnyMixer;
    std::vector<TAudioID>& list = data->Children;
    const auto vector = [audio](quint32 id) { return audio->GetVector(id); };
    // A fader's signal comes from its channels, one per layer, so the layers are walked. The fader
    // is tested against the mixer first; one that is no mixer's child is listed under any mixer.
    const auto preFader = [&] {
        TKRObjectVec* faders = vector(TAudio::Faders);
        for (quint32 i = 0; faders && i < faders->Size(); ++i) {
            auto* fader = dynamic_cast<IFader*>(faders->GetByIndex(i));
            IVirtualMixerVirtualChild* child = fader ? fader->AsMixerChild() : nullptr;
            if (!fader || (mixer != kAnyMixer && child && child->GetMixerKey() != mixer))
                continue;
            for (quint32 layer = 0; layer < TAudio::LayersPerFader; ++layer) {
                IFaderCh* channel = fader->GetChannel(layer);
                if (channel)
                    Collect(channel->AsKRO()->AsBO(), AT_PREFADER, mixer, list);
            }
        }
    };
    switch (data->Kind) {
    case nkMixingFunctions:
    case nkMixerMixingFunctions:
        // One pass over the buses per kind: the list holds all PFL sources first, then the
        // programme and then the aux ones, not all three bus by bus.
        if (data->Kind == nkMixingFunctions ? one : several)
            for (quint32 kind : {AT_PFL, AT_PGMBUS, AT_AUXBUS})
                CollectVector(vector(TAudio::PgmBuses), kind, mixer, list);
        break;
    case nkPreFader:
    case nkMixerPreFader:
        if (data->Kind == nkPreFader ? one : several)
            preFader();
        break;
    case nkCleanFeeds:
    case nkMixerCleanFeeds:
        if (data->Kind == nkCleanFeeds ? one : several)
            CollectVector(vector(TAudio::CleanFeeds), AT_CLEANFEED, mixer, list);
        break;
    case nkFixedProcessing:
        CollectVector(vector(TAudio::FixedProcs), AT_FIXEDPROC, kAnyMixer, list);
        break;
    case nkOutputFunctions:
        CollectVector(vector(TAudio::OutputFcts), AT_OUTPUTFCT, kAnyMixer, list);
        break;
    case nkSuperOutputFunctions:
        CollectVector(vector(TAudio::SuperOutputFcts), AT_SUPEROUTPUTFCT, kAnyMixer, list);
        break;
    case nkSelectors:
        CollectVector(vector(TAudio::Selectors), AT_SELECTOR, kAnyMixer, list);
        break;
    case nkMIDI:
        // These providers sit on the audio object itself, so there is no vector to walk; the
        // masters and the VCA fader below are read the same way.
        Collect(audio->AsBO(), AT_MIDI, kAnyMixer, list);
        break;
    case nkMasterPGM:
    case nkMixerMasterPGM:
        if (data->Kind == nkMasterPGM ? one : several)
            Collect(audio->AsBO(), AT_MASTER_PGM, kAnyMixer, list);
        break;
    case nkMasterAUX:
    case nkMixerMasterAUX:
        if (data->Kind == nkMasterAUX ? one : several)
            Collect(audio->AsBO(), AT_MASTER_AUX, kAnyMixer, list);
        break;
    case nkVCAFader:
        Collect(audio->AsBO(), AT_VCA_FADER, kAnyMixer, list);
        break;
    case nkDownmix:
        CollectVector(vector(TAudio::Downmixes), AT_DOWNMIX, kAnyMixer, list);
        break;
    case nkTalkOutputs: {
        IKRProject* project = Project();
        IGlobalData* global = project ? project->GetGlobalData() : nullptr;
        IKRObject* system = global ? global->GetTalkbackSystem() : nullptr;
        auto* talkback = system ? dynamic_cast<ITalkbackSystem*>(system) : nullptr;
        // The talkback system belongs to the project, not to a device, so its outputs are listed
        // only under the device that holds the matrix.
        if (!talkback || talkback->GetMatrixDevice() != device)
            break;
        auto* matrix = dynamic_cast<TTalkbackMatrix*>(talkback->GetMatrix());
        CollectVector(matrix ? matrix->GetMembers() : nullptr, AT_TALKBACK, kAnyMixer, list);
        break;
    }
    default:
        break;
    }
    return int(list.size());
}

QVariant TQuorAudioFrm::NodeData(TVSTNode* node, int column, int role)
{
    const TASNodeData* data = FNodeData.GetNodeData(node);
    if (!data || column != 0 || role != Qt::DisplayRole)
        return QVariant();
    return data->Text;
}

Qt::ItemFlags TQuorAudioFrm::NodeFlags(TVSTNode* node, int)
{
    const TASNodeData* data = FNodeData.GetNodeData(node);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only rows that can be assigned start a drag; LoadDragObject applies the same test again for
    // the Assign button.
    if (data && data->IsAssignable())
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

void TQuorAudioFrm::FreeNode(TVSTNode* node)
{
    FNodeData.FreeDataIfAssigned(node);
}

TASNodeData* TQuorAudioFrm::NodeRecord(const QModelIndex& index) const
{
    return index.isValid() ? FNodeData.GetNodeData(VST->Model()->NodeOf(index)) : nullptr;
}

// Hides or shows each row below the node and returns whether any is shown. Folders are decided by
// that answer from the level beneath, so a folder appears only when something inside it does.
bool TQuorAudioFrm::ApplyFilter(TVSTNode* node)
{
    TVSTTreeModel* model = VST->Model();
    const bool root = node == model->Root();
    if (root) {
        VST->setUpdatesEnabled(false);
        // The tree is built lazily, but a folder's visibility depends on everything under it, so
        // all nodes are initialised before the walk.
        model->InitAllNodes();
    }
    const QModelIndex parent = root ? QModelIndex() : model->IndexOf(node);
    bool any = false;
    for (const auto& child : node->Children) {
        const TASNodeData* data = FNodeData.GetNodeData(child.get());
        bool visible = false;
        // The unassigned entry is shown without asking the edited value, so it stays available
        // whatever sources that value accepts.
        if (!data)
            visible = false;
        else if (data->Kind == nkUnassigned)
            visible = true;
        else if (data->IsFolder())
            visible = ApplyFilter(child.get());
        else
            visible = FEditID->IsAccepted(data->ID);
        // InitNode marks the folders and the unassigned entry as labelled, so in effect this drops
        // only sources without a label.
        if (visible && FHideUnlabeled && data->Kind < TASNodeData::kCategoryBase && !data->HasLabel)
            visible = false;
        VST->setRowHidden(child->Row, parent, !visible);
        any = any || visible;
    }
    // During DoAssignTarget painting stays off until its own guard turns it on, so the steps in
    // between are not drawn.
    if (root && !FBusy)
        VST->setUpdatesEnabled(true);
    return any;
}

QModelIndex TQuorAudioFrm::SelectedIndex() const
{
    const QModelIndexList rows = VST->selectionModel()->selectedRows();
    return rows.isEmpty() ? QModelIndex() : rows.front();
}

bool TQuorAudioFrm::SelectByValue(quint32 value)
{
    TVSTTreeModel* model = VST->Model();
    // The phase bit is masked out on both sides, so a value finds its source whether or not the
    // bit is set in it.
    const quint32 wanted = value & ~kPhaseBit;
    QModelIndex found;
    model->ForEachNode(
        [&](TVSTNode* node) {
            const TASNodeData* data = FNodeData.GetNodeData(node);
            if (!data || (data->ID.GetValue() & ~kPhaseBit) != wanted)
                return true;
            const QModelIndex index = model->IndexOf(node);
            // A hidden match does not end the search, as the same source may be shown at another
            // place. Returning true goes on to the next node, false stops.
            if (!AreNodeAndParentsVisible(VST, index))
                return true;
            found = index;
            return false;
        },
        true);
    // When no shown row has the value, the selection is left as it was.
    if (!found.isValid())
        return false;
    VST->selectionModel()->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    VST->scrollTo(found);
    return true;
}

// ---- assigning ------------------------------------------------------------------------------

bool TQuorAudioFrm::HasReceiver() const
{
    return FTarget || GetDropController();
}

void TQuorAudioFrm::VSTChange()
{
    const TASNodeData* data = NodeRecord(SelectedIndex());
    Assign->setEnabled(HasReceiver() && data && data->IsAssignable());
}

TQuorEditCtrlDragObject* TQuorAudioFrm::GetDragObject()
{
    if (!FDragObject) {
        // Made on first use and then reused; DoEndDrag empties it but does not destroy it.
        FDragObject = std::make_unique<TQuorEditCtrlDragObject>(VST, nullptr);
        FDragObject->SetFlags(TQuorEditCtrlDragObject::dofObjectsOwned, true);
    }
    return FDragObject.get();
}

bool TQuorAudioFrm::LoadDragObject(TASNodeData* data)
{
    if (!data || !data->IsAssignable())
        return false;
    TQuorEditCtrlDragObject* drag = GetDragObject();
    drag->ClearObjects();
    drag->SetFlags(TQuorEditCtrlDragObject::dofObjectsOwned, true);
    // The drag object gets a copy of its own, which it owns by the flag set above, so a receiver
    // never holds the tree's record.
    drag->AddObject(static_cast<Bo_ns::IQuorEditObject*>(new TAudioID(NodeCopy(data->ID))), true, nullptr);
    return true;
}

void TQuorAudioFrm::VSTStartDrag(const QPoint& pressPos)
{
    // The row under the press is dragged, which need not be the selected one. A folder or an empty
    // spot starts nothing.
    if (!LoadDragObject(NodeRecord(VST->indexAt(pressPos))))
        return;
    auto* drag = new QDrag(VST);
    drag->setMimeData(new TQuorDragMimeData(FDragObject.get()));
    // exec returns when the drag is over, so the source copy lives through the drop and is
    // released right after it.
    drag->exec(Qt::MoveAction | Qt::CopyAction);
    DoEndDrag();
}

void TQuorAudioFrm::DoEndDrag()
{
    if (!FDragObject)
        return;
    FDragObject->ClearObjects();
    FDragObject->ClearTargets();
}

// Plays a drop on the target without the mouse: the target is asked as in a drag-over and receives
// the source only if it agrees, through the interface its type offers. The position is always the
// origin, as there is no pointer to take it from.
void TQuorAudioFrm::AssignClick()
{
    const QModelIndex current = SelectedIndex();
    TASNodeData* data = NodeRecord(current);
    QObject* target = FTarget.data();
    TQuorEditControllerBase* drop = GetDropController();
    // LoadDragObject stands last because it fills the drag object, which should happen only when
    // there is a receiver and a source.
    if ((!target && !drop) || !data || !data->IsAssignable() || !LoadDragObject(data))
        return;
    TQuorEditCtrlDragObject* drag = FDragObject.get();
    if (target) {
        if (auto* link = qobject_cast<TQuorAudioLink*>(target)) {
            // Starts as false, so a link without a drag-over handler receives nothing.
            bool accept = false;
            if (link->OnDragOver)
                link->OnDragOver(drag, QPoint(0, 0), accept);
            if (accept && link->OnDragDrop)
                link->OnDragDrop(drag, QPoint(0, 0));
        } else if (auto* tree = qobject_cast<TVTFilterableStringTree*>(target)) {
            if (tree->OnDragOver && tree->OnDragDrop) {
                TQuorDragMimeData mime(drag);
                if (tree->OnDragOver(&mime, Qt::NoModifier, dsDragMove, QPoint(0, 0)))
                    tree->OnDragDrop(&mime, Qt::NoModifier, QPoint(0, 0));
            }
        } else if (auto* widget = qobject_cast<QWidget*>(target); widget && widget->acceptDrops()) {
            TQuorDragMimeData mime(drag);
            // Any other widget that accepts drops gets the drop event directly, with no drag-enter
            // or drag-move before it.
            QDropEvent event(QPointF(0, 0), Qt::MoveAction, &mime, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &event);
        }
    } else {
        SetActionParam<QString>(drag, QStringLiteral("DropProperty"), FDropProperty);
        SetActionParam<bool>(drag, QStringLiteral("AssignDirect"), true);
        // The drag object is reused, so an acceptance from an earlier round must be wiped before
        // the controller is asked.
        drag->SetAccepted(false);
        drag->SetSender(this);
        drop->DoDragOver(drag);
        // The drag-over may have ended the controller's life; ask the guard again.
        if (drag->GetAccepted() && GetDropController())
            drop->DoDragDrop(drag, -1, -1);
    }
    DoEndDrag();
    if (AutoSelectNext)
        SelectNext(current);
}

void TQuorAudioFrm::SelectNext(const QModelIndex& current)
{
    // A source has no children: the next shown node after it is its next shown sibling.
    const QAbstractItemModel* model = VST->model();
    const QModelIndex parent = current.parent();
    // Hidden rows are passed over, but the first shown row without an assigned source ends the
    // search. On the last row the selection stays where it is.
    for (int row = current.row() + 1; row < model->rowCount(parent); ++row) {
        if (VST->isRowHidden(row, parent))
            continue;
        const QModelIndex sibling = model->index(row, 0, parent);
        const TASNodeData* next = NodeRecord(sibling);
        if (!next || !next->ID.IsAssigned())
            return;
        VST->selectionModel()->setCurrentIndex(sibling,
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        VST->scrollTo(sibling);
        return;
    }
}

void TQuorAudioFrm::VSTDblClick(const QPoint& viewportPos)
{
    // A double click beside the nodes assigns nothing; one on a folder is turned away by
    // AssignClick.
    if (IsMouseOverNode(VST, viewportPos))
        AssignClick();
}

void TQuorAudioFrm::CloseClick()
{
    // The window is only hidden, so tree, target and settings are still there when it is shown
    // again. A frame that is its own window hides itself.
    if (QWidget* host = window(); host && host != this)
        host->hide();
    else
        hide();
}

void TQuorAudioFrm::ClearBtnClick()
{
    ApplyFilter(VST->Model()->Root());
}

void TQuorAudioFrm::ShowAllDevsBoxClick()
{
    // Clicks during an aiming are ignored, since DoAssignTarget is then working out the same flag.
    if (FBusy)
        return;
    if (ShowAllDevsBox->isChecked())
        FModeFlags |= mfAllDevices;
    else
        FModeFlags &= ~mfAllDevices;
    UpdateTreeContent();
}

void TQuorAudioFrm::mnuFollowDestinationClick()
{
    // Takes effect at the next aiming, where it decides whether the edited value is selected in
    // place of the earlier choice.
    FAutoSelect = mnuFollowDestination->isChecked();
}

// ---- messages -------------------------------------------------------------------------------

intptr_t TQuorAudioFrm::HandleMessage(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    if (msg == TKRProject::WM_QUOR_PROJECTMESSAGE) {
        // Nothing is rebuilt here: the flag makes the next aiming do it, so a run of such messages
        // costs one rebuild. The notice of a destroyed value is matched by address, and the edited
        // value then falls back to the shared empty one.
        if (wParam == 0 || wParam == 6 || wParam == 7)
            FDirty = true;
        else if (wParam == TAudioID::NoticeDestroyed && lParam == intptr_t(FEditID))
            SetEditID(EmptyAudioID());
        return 0;
    }
    if (msg == QUOR_WM_EC_FOCUSED_OBJECT) {
        auto* object = reinterpret_cast<IBlockObject*>(lParam);
        // The address arrives in a message and may be outdated, so it is checked before anything
        // is called on it.
        if (!object || !IBlockObject::IsBlockObject(object))
            return 0;
        auto* owner = dynamic_cast<IKRObject*>(object);
        // If the focused object is no project object, its direct parent is tried, but no object
        // further up.
        if (!owner && object->GetParent())
            owner = dynamic_cast<IKRObject*>(object->GetParent());
        IBaseDevice* device = owner ? owner->GetDevice() : nullptr;
        const int number = DeviceNumberOf(device);
        // Focus within the device already shown changes nothing, so the current target is kept;
        // only another device aims the frame anew.
        if (!device || number == FDeviceNumber)
            return 0;
        // The value is the frame's until the next AssignTarget brings another.
        auto own = std::make_unique<TAudioID>(owner->GetProject(), 0u);
        own->AddOption(TAudioID::OptionSilent);
        // The plain pointer is taken before the move empties own. FOwnEditID must hold the value
        // before the aiming starts, because SetEditID frees an own value that differs from the one
        // passed in.
        TAudioID* editID = own.get();
        FOwnEditID = std::move(own);
        // There is no target, so the sources of the focused device can be looked at while the
        // Assign button stays disabled until a field or controller aims the frame.
        AssignTarget(number, static_cast<QObject*>(nullptr), false, editID);
        return 0;
    }
    return 0;
}
