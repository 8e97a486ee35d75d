/*
 * Drives the editable list of one virtual mixer's fader channels, from drawing its rows to
 * changing the project. The context is a channel list; InitContext derives the mixer from it and
 * the limit from the mixer, and the other methods work on these three fields without owning the
 * objects. Menu handlers check and report first, then go through ExecuteAction, which leads to
 * DoOnAction, DoAddElement or DoRemoveElement. Source picks are passed on to the application
 * window by message, while dropped sources are written to the channel here. Edits made here
 * directly are recorded for undo before the channel changes, and the list is rebuilt afterwards.
 */
#include "TEditControllerFaderChs.h"

#include "TKRSourceCells.h"
#include "TLinkCtrlNotify.h"
#include "TUndoEditScope.h"

#include "IQuorEditClipboard.h"
#include "TQuorEditCtrlDragObject.h"

#include "AudioID.h"
#include "BaseDevice.h"
#include "FaderCh.h"
#include "IAllocProvider.h"
#include "IBaseDevice.h"
#include "IFaderCh.h"
#include "IKRObject.h"
#include "KRRedirector.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "IUndoManager.h"
#include "QuorPropertyManager.h"
#include "TQuorInfoFormatter.h"

#include <QKeySequence>
#include <QPainter>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

// The constructor merges these into the base's supported actions. Each number has a case in
// IsActionEnabled; one added here without such a case is left to the base class to decide.
const TQuorECActionSet& UnitActions()
{
    static const TQuorECActionSet actions{1, 2, 3, 4, 5, 7, 50, 52, 53, 54, 56, 57, 100, 102, 103, 104, 105, 106};
    return actions;
}

// Null stands for both a missing object and a row that is not a channel, such as the placeholder,
// so callers use the result as their test for a real channel row.
TFaderCh* AsChannel(IQuorEditObject* object)
{
    return object ? dynamic_cast<TFaderCh*>(object) : nullptr;
}

// The channel takes a copy of the audio source as its "Source"; true when that changed it.
bool SetSource(TFaderCh* channel, const TAudioID& source)
{
    TAudioID copy(source);
    // Only a result of 1 counts as a change. OnDragDrop relies on this to decide between
    // rebuilding the list and discarding the undo record it has just saved.
    return channel && channel->SetPropObject(QStringLiteral("Source"), &copy) == 1;
}

} // namespace

TEditControllerFaderChs::TEditControllerFaderChs(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    FSupportedActions |= UnitActions();
    // The view asks the controller for its cells' drawing and its rows' heights.
    FOptions.set(6);
}

TEditControllerFaderChs::~TEditControllerFaderChs()
{
    // The audio-source window forgets this list as its target.
    TLinkCtrlNotify notify;
    // The message carries the address of a local object, so the receiver can use it only while
    // SendToApp runs.
    notify.Controller = this;
    SendToApp(TLinkCtrlNotify::kMsgLinkControlGone, quintptr(&notify), TLinkCtrlNotify::kLinkAudio);
}

// Accepts two kinds of object from the base: a channel list is taken as it is, and a single
// channel is replaced by the channel list of its mixer. The caller's context is written only on
// success; a channel without a mixer or list gives false.
bool TEditControllerFaderChs::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    IBlockObject* found = nullptr;
    if (!TEditControllerKRBOBase::GetDefaultContext(found, remote) || !found)
        return false;
    if (dynamic_cast<IKRRedirector*>(found)) {
        context = found;
        return true;
    }
    if (auto* channel = dynamic_cast<TFaderCh*>(found)) {
        IVirtualMixer* mixer = channel->GetVirtualMixer();
        IKRRedirector* list = mixer ? mixer->GetFaderChannels() : nullptr;
        if (list) {
            context = list->AsBlockObject();
            return true;
        }
    }
    return false;
}

QString TEditControllerFaderChs::GetContextCaption()
{
    return MixerCaption(FMixer);
}

QString TEditControllerFaderChs::MixerCaption(IVirtualMixer* mixer)
{
    IKRObject* kr = mixer ? mixer->AsKRO() : nullptr;
    IBaseDevice* device = kr ? kr->GetDevice() : nullptr;
    // A device can only be found through a mixer object, so past this check kr is known to be
    // non-null as well. With type T, device name D and mixer name M the caption reads T "D", M
    // Fader Channel Configuration.
    if (!device)
        return QStringLiteral("Fader Channel Configuration (context object invalid)");
    auto* base = dynamic_cast<TBaseDevice*>(device);
    const QString type = base ? base->GetDeviceTypeName() : device->AsKRO()->GetTypeName();
    return type + QStringLiteral(" \"") + device->AsKRO()->GetDisplayName() + QStringLiteral("\", ") +
           kr->AsEditObject()->GetName() + QStringLiteral(" Fader Channel Configuration");
}

// Counts over the whole device, not just the mixer shown: with a limit of 10 and two mixers
// holding 6 and 4 channels, neither list can add another. Any missing link in the chain from mixer
// to vector gives 0, which is why callers that test for room also check the mixer.
uint32_t TEditControllerFaderChs::GetDeviceChannelCount()
{
    IKRObject* mixer = FMixer ? FMixer->AsKRO() : nullptr;
    IBaseDevice* device = mixer ? mixer->GetDevice() : nullptr;
    IBOBaseVector* channels = device ? device->GetFaderChList() : nullptr;
    return channels ? channels->Size() : 0;
}

bool TEditControllerFaderChs::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    // Room means a mixer and at least one free place on the device. The mixer test is needed
    // because the count is 0 without one and FLimit is at its maximum until the first context, so
    // the comparison alone would pass.
    const auto room = [this] { return FMixer && GetDeviceChannelCount() < FLimit; };
    switch (action) {
    case 1: return room();
    case 2: return room() && GetSelectedCount() == 1;
    case 3:
    case 5:
    case 7:
    case kActionSelected: return GetSelectedCount() > 0;
    case 4: return room() && CanPasteHere();
    case 50:
    case 52:
    case 53:
    case 54: return true;
    case 56:
    case 57: return FChannels && FChannels->GetCount() > 0;
    // These act on a single channel, so an empty or multiple selection disables them.
    // OnObjectClick asks for the same state before it opens the audio-source window.
    case kActionPickSource:
    case kActionPickMicSource:
    case kActionPickAltSource:
    case kActionSetLogic:
    case kActionCleanFeed: return GetSelectedCount() == 1;
    default: return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

QString TEditControllerFaderChs::GetActionCaption(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    if (action == kActionCleanFeed)
        return GetActionParam<bool>(params, QStringLiteral("Value")) ? QStringLiteral("Make FaderCh(s) CleanFeed")
                                                                     : QStringLiteral("Unmake FaderCh(s) CleanFeed");
    return TEditControllerKRBOBase::GetActionCaption(action, params);
}

bool TEditControllerFaderChs::IsOwnElement(IBlockObject*& object)
{
    return object && dynamic_cast<TFaderCh*>(object);
}

QString TEditControllerFaderChs::GetCellText(IQuorEditObject* object, int column)
{
    // The placeholder has to be handled before the cast below, which would turn it into an empty
    // row. It shows its name in column 1 and nothing in the others.
    if (IsPlaceholder(object))
        return column == 1 && object ? object->GetName() : QString();
    TFaderCh* channel = AsChannel(object);
    if (!channel)
        return QString();
    switch (column) {
    case 0: return QString::number(channel->AsBO()->GetID());
    case 1: return channel->AsEditObject()->GetName();
    case 2: {
        const TAudioID& source = channel->Source();
        return channel->GetPropBool(QStringLiteral("Stereo")) ? source.GetFullDisplayName(true, false, false)
                                                               : source.GetDisplayName(true, true, false, false);
    }
    // The last column has no fixed property: the current filter kind selects which one the channel
    // prints.
    case 3: return TFaderCh::GetColumnText(channel, int(GetFilterKind()));
    default: return QString();
    }
}

void TEditControllerFaderChs::MeasureRowHeight(IQuorEditObject* object, int& height)
{
    TFaderCh* channel = AsChannel(object);
    height = channel && channel->GetPropBool(QStringLiteral("Pagebreak")) ? kPagebreakRowHeight : kRowHeight;
}

void TEditControllerFaderChs::DrawCell(IQuorEditObject* object, uint32_t, QPainter& painter, int column,
                                       const QString& text, const QRect& rect, bool& defaultDraw)
{
    // Returning without touching defaultDraw leaves the number column and rows that are not
    // channels to the standard drawing.
    if (column == 0 || !AsChannel(object))
        return;
    // 17 pixels above the bottom edge: in a page-break row the text sits in the lower half.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // drawText takes the baseline, so the ascent is added to the top of the text. For a cell
    // starting at y 0, a height of 36 gives bottom 35 and a text top of 18; a height of 18 gives
    // bottom 17 and a text top of 0.
    painter.drawText(QPoint(rect.left(), rect.bottom() - 17 + painter.fontMetrics().ascent()), text);
    painter.restore();
    defaultDraw = false;
}

bool TEditControllerFaderChs::CanPaste(TQuorEditControllerBase*)
{
    IQuorEditClipboard* clipboard = GetClipboard();
    return clipboard && clipboard->GetCount() > 0 && clipboard->GetContentClassID() == TFaderCh::ClassID;
}

void TEditControllerFaderChs::RegisterActions()
{
    // Add, Insert and Remove use handlers of this class, which check or notify around
    // ExecuteAction; cut, copy, paste and sort go to inherited ones. The numbers must match those
    // in UnitActions and IsActionEnabled.
    const QString none;
    RegisterAction(1, QStringLiteral("ECA_ADD"), QStringLiteral("Add"), [this](QObject* s) { OnAdd(s); },
                   QKeySequence(), none);
    RegisterAction(2, QStringLiteral("ECA_INSERT"), QStringLiteral("Insert"), [this](QObject* s) { OnInsert(s); },
                   QKeySequence(), none);
    RegisterAction(7, QStringLiteral("ECA_DEL"), QStringLiteral("Remove"), [this](QObject* s) { OnRemove(s); },
                   QKeySequence(), none);
    // A menu separator.
    RegisterAction(0, QStringLiteral("ECA_DUMMMY"), QStringLiteral("-"), [](QObject*) {}, QKeySequence(), none);
    RegisterAction(5, QStringLiteral("ECA_CUT"), QStringLiteral("Cut"), [this](QObject* s) { OnCut(s); },
                   QKeySequence(Qt::CTRL | Qt::Key_X), none);
    RegisterAction(3, QStringLiteral("ECA_COPY"), QStringLiteral("Copy"), [this](QObject* s) { OnCopy(s); },
                   QKeySequence(Qt::CTRL | Qt::Key_C), none);
    RegisterAction(4, QStringLiteral("ECA_PASTE"), QStringLiteral("Paste"), [this](QObject* s) { OnPaste(s); },
                   QKeySequence(Qt::CTRL | Qt::Key_V), none);
    RegisterAction(56, QStringLiteral("ECA_SortASC"), QStringLiteral("Sort by Name (Asc)"),
                   [this](QObject*) { SortAscending(); }, QKeySequence(), none);
    RegisterAction(57, QStringLiteral("ECA_SortDESC"), QStringLiteral("Sort by Name (Desc)"),
                   [this](QObject*) { SortDescending(); }, QKeySequence(), none);
}

QString TEditControllerFaderChs::GetActionName(TQuorEditControllerAction action)
{
    switch (action) {
    case kActionSetLogic: return QStringLiteral("Set Faderchannel Logic");
    case kActionCleanFeed: return QStringLiteral("Set Faderchannel CleanFeed");
    default: return TEditControllerKRBOBase::GetActionName(action);
    }
}

// Both address checks get their allocator here, so an override redirects the two together. Null
// when there is no mixer, which the checks treat like exhausted addresses.
IAllocProvider* TEditControllerFaderChs::GetIDAllocator()
{
    IKRObject* mixer = FMixer ? FMixer->AsKRO() : nullptr;
    return mixer ? mixer->GetAllocProvider() : nullptr;
}

bool TEditControllerFaderChs::CheckLogicAddresses()
{
    IKRObject* mixer = FMixer ? FMixer->AsKRO() : nullptr;
    IAllocProvider* allocator = GetIDAllocator();
    const quint32 count = mixer ? mixer->GetConst(QStringLiteral("FADER_CH_PROVIDERID_COUNT"), nullptr, 0) : 0;
    if (allocator && allocator->CanAllocateLogicRanges(count, 1))
        return true;
    Quorinfo_ns::QuorInfo().ShowMessageById(kMsgNoLogicAddresses, QStringLiteral("O"));
    return false;
}

bool TEditControllerFaderChs::CheckRoomForChannel()
{
    IAllocProvider* allocator = GetIDAllocator();
    if (!allocator || !allocator->CanAllocatePotRanges(1, 1)) {
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgNoPotAddresses, QStringLiteral("O"));
        return false;
    }
    // The limit itself is already full: with a limit of 10, a count of 9 passes and a count of 10
    // is refused with the message.
    if (GetDeviceChannelCount() >= FLimit) {
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgTooManyChannels, QStringLiteral("O"));
        return false;
    }
    return true;
}

void TEditControllerFaderChs::OnAdd(QObject*)
{
    // The checks stop at the first failure, so the user sees one message at most. They belong to
    // the menu handlers because they open message boxes; DoAddElement tests again silently for
    // callers that run the action directly, such as a drop.
    if (!CheckLogicAddresses() || !CheckRoomForChannel())
        return;
    ExecuteAction(1, nullptr);
}

void TEditControllerFaderChs::OnInsert(QObject*)
{
    // The same checks as Add, before anything is added.
    if (!CheckLogicAddresses() || !CheckRoomForChannel())
        return;
    // The index must be read before the Add, which leaves the new channel selected. With five
    // channels and index 1 selected, the new one is created at index 5 and then moved to index 2.
    // If no channel was selected, the index is -1 and the new one stays at the end.
    const int32_t selected = AsChannel(GetSelectedObject()) ? GetSelectedIndex() : -1;
    if (ExecuteAction(1, nullptr) && selected >= 0)
        MoveSelection(selected + 1);
}

void TEditControllerFaderChs::OnRemove(QObject*)
{
    ExecuteAction(7, nullptr);
    // The callback is optional and receives the mixer's channel list, not the removed channels.
    if (FOnElementsChanged && FMixer && FMixer->GetFaderChannels())
        FOnElementsChanged(nullptr, FMixer->GetFaderChannels()->AsBlockObject(), 1);
}

// A click in any column opens the source pick, as row and column are ignored; what counts is that
// exactly one row is selected.
void TEditControllerFaderChs::OnObjectClick(int32_t, int32_t)
{
    if (!IsActionEnabled(kActionPickSource, nullptr))
        return;
    TQuorEditCtrlDragObject* params = CreateActionParams(kActionPickSource, nullptr, true, true);
    ExecuteAction(kActionPickSource, params);
}

TFaderCh* TEditControllerFaderChs::SelectedChannel()
{
    return AsChannel(GetSelectedObject());
}

bool TEditControllerFaderChs::PickSource(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    TFaderCh* channel = SelectedChannel();
    if (!channel)
        return false;
    const QString property = action == kActionPickSource      ? QStringLiteral("Source")
                             : action == kActionPickMicSource ? QStringLiteral("MicSource")
                                                              : QStringLiteral("AltSource");
    // The cast gives null when the property holds no audio ID, and the message is sent even then.
    auto* source = dynamic_cast<TAudioID*>(channel->GetPropObject(property));
    // Every pick hands its own parameters on, so the window can answer any of them alike.
    SendToApp(kMsgShowAudioSource, quintptr(params), intptr_t(source));
    return true;
}

bool TEditControllerFaderChs::SetCleanFeed(TQuorEditCtrlDragObject* params)
{
    TECGUILockScope lock(this);
    const bool interact = GetActionParam<bool>(params, QStringLiteral("InteractUser"));
    const bool on = GetActionParam<bool>(params, QStringLiteral("Value"));
    bool removeBus = false;
    if (interact && on) {
        const auto wanted = qint32(GetSelectedCount());
        quint32 message = 0;
        const qint32 possible = FMixer ? FMixer->GetInsertableN1Count(message, wanted, true, nullptr) : 0;
        // Turning clean feed on is all or nothing: with three channels selected and buses for only
        // two, the message appears and no channel is touched. Without InteractUser this test is
        // skipped.
        if (possible < wanted) {
            Quorinfo_ns::QuorInfo().ShowMessageById(message, QStringLiteral("O"), int(wanted),
                                                    QStringLiteral("cleanfeed buses"));
            return false;
        }
    } else if (interact && !on) {
        // Asked once for the whole selection, before the loop. Without InteractUser the question
        // is not shown and removeBus stays false.
        removeBus = Quorinfo_ns::QuorInfo().ShowMessageById(kMsgRemoveCleanFeedBus, QStringLiteral("YN")) == 6;
    }
    // Whether any channel changed: the list is rebuilt whenever one did. Each channel is recorded
    // before it changes, so that the step brings it back.
    bool changed = false;
    const QString caption = GetActionCaption(kActionCleanFeed, params);
    for (TListObject& entry : params->Objects()) {
        TFaderCh* channel = AsChannel(entry.GetEditObject());
        // Channels already in the wanted state are passed over, so they get no undo record and do
        // not cause a rebuild.
        if (!channel || channel->IsCleanFeed() == on)
            continue;
        if (IUndoManager* undo = GetUndoManager())
            undo->SaveObject(channel->AsBO(), caption, QStringLiteral("CleanFeed"), on ? QStringLiteral("1") : QStringLiteral("0"));
        // The call has to stand to the left of the or: with changed first, short-circuit
        // evaluation would skip every channel after the first one that changed.
        changed = channel->SetCleanFeed(on, removeBus) || changed;
    }
    // Rebuilt once after the loop, not for each channel, and not at all when nothing changed.
    if (changed)
        UpdateObjectsList();
    return changed;
}

bool TEditControllerFaderChs::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                         bool& handled, bool& updateView)
{
    switch (action) {
    case kActionPickSource:
    case kActionPickMicSource:
    case kActionPickAltSource:
        // Without a selected channel the action is reported as not handled, and PickSource is not
        // reached.
        handled = SelectedChannel() != nullptr;
        return handled && PickSource(action, params);
    case kActionSetLogic:
        // What the logic ID of "Value" at "Index" should set is not settled: nothing changes.
        handled = true;
        (void)GetActionParam<quint32>(params, QStringLiteral("Value"));
        (void)GetActionParam<quint32>(params, QStringLiteral("Index"));
        return false;
    // The test for params is needed because SetCleanFeed walks its object list without checking
    // it.
    case kActionCleanFeed: handled = true; return params && SetCleanFeed(params);
    default: return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
    }
}

TFaderCh* TEditControllerFaderChs::DropTarget(TQuorEditCtrlDragObject* object)
{
    // A single row under the pointer decides alone, even if it is no channel: over the placeholder
    // the result is null, not the selected channel. The selection counts only when there is not
    // exactly one target.
    if (object->Targets().Size() == 1)
        return AsChannel(object->Targets()[0].GetEditObject());
    return SelectedChannel();
}

bool TEditControllerFaderChs::OnDragOver(TQuorEditCtrlDragObject* object)
{
    if (!object)
        return false;
    const bool own = object == GetOwnDragObject();
    TAudioID* carried = TKRSourceCells::CarriedAudio(object);
    TFaderCh* target = DropTarget(object);
    const bool onPlaceholder =
        object->Targets().Size() == 1 && IsPlaceholder(object->Targets()[0].GetEditObject());
    // Three cases are accepted: this list's own rows being moved, a source that the target's
    // present source agrees to take, and a source over the placeholder while Add is enabled. The
    // verdict travels in the drag object; the return value only says that there was one.
    object->SetAccepted((IsActionSupported(53) && own) || (carried && target && target->Source().IsAccepted(*carried)) ||
                        (carried && onPlaceholder && IsActionEnabled(1, nullptr)));
    return true;
}

void TEditControllerFaderChs::OnDragDrop(TQuorEditCtrlDragObject* object)
{
    if (!object)
        return;
    TECGUILockScope lock(this);
    // A drag that began in this list moves the selected rows and must be dealt with before any
    // audio is looked for.
    if (object == GetOwnDragObject()) {
        MoveSelectionTo(object->GetHitIndex(), object->StartPos().Index);
        return;
    }
    TAudioID* carried = TKRSourceCells::CarriedAudio(object);
    if (!carried)
        return;
    TFaderCh* target = object->Targets().Size() == 1 ? AsChannel(object->Targets()[0].GetEditObject()) : nullptr;
    const bool direct = !target && GetActionParam<bool>(object, QStringLiteral("AssignDirect"));
    // A channel is created only when no channel row was hit, AssignDirect is not set and the hit
    // index is negative. With an index of 0 or more on something other than a channel, the target
    // stays null and the drop ends without a change.
    const bool adds = !target && !direct && object->GetHitIndex() < 0;
    // A dropped source changes the project like any edit in the list: one step that Undo takes back.
    // A drop that creates its channel is undone with the Add, whose saved list holds no such channel.
    IUndoManager* undo = GetUndoManager();
    TUndoEditScope edit(undo, adds ? GetActionCaption(1, nullptr)
                                   : QStringLiteral("Set ") + GetElementName() + QStringLiteral(" Source"));
    // AssignDirect sends the source to the channel selected before the drop. When a channel is
    // created, the same call returns the new one, since Add selects it; a failed Add leaves the
    // target null.
    if (direct)
        target = SelectedChannel();
    else if (adds && ExecuteAction(1, nullptr))
        target = SelectedChannel();
    if (!target)
        return;
    if (undo && !adds)
        undo->SaveObject(target->AsBO(), QStringLiteral("Set"), QStringLiteral("Source"),
                         carried->GetDisplayName(true, true, false, false));
    // Dropping the source a channel already has changes nothing, so the record saved just before
    // is discarded; otherwise Undo would gain a step without effect. After an Add nothing was
    // saved here, so there is nothing to discard.
    if (SetSource(target, *carried))
        UpdateObjectsList();
    else if (undo && !adds)
        undo->DiscardLastSaved();
}

void TEditControllerFaderChs::OnEditModeChanged(int32_t& mode, int32_t&)
{
    // When the list goes to sleep, the audio-source window is aimed at the empty source, so it no
    // longer refers to a channel of this list.
    if (mode == cmSleep)
        SendToApp(kMsgAimAudioSource, 0, intptr_t(&TAudioID::Empty()));
}

void TEditControllerFaderChs::InitOptions()
{
    FOptions.set(3);
    FOptions.set(15);
    FOptions.set(17);
    FUndoActions.set(kActionSetLogic);
    FUndoActions.set(kActionCleanFeed);
}

// Reports whether the list, the mixer or the limit differs from before. All three are assigned in
// any case, and in this order, because each is derived from the one before it. Without a channel
// list the mixer is null and the limit 0, which disables adding.
bool TEditControllerFaderChs::InitContext(TQuorEditControllerBase*)
{
    auto* channels = dynamic_cast<IKRRedirector*>(GetContext());
    bool changed = channels != FChannels;
    FChannels = channels;

    IVirtualMixer* mixer = MixerOfList(FChannels);
    changed = changed || mixer != FMixer;
    FMixer = mixer;

    const uint32_t limit = FMixer ? FMixer->AsKRO()->GetConst(QStringLiteral("RESOURCE.MAX_FADER_CHS"), nullptr, 0) : 0;
    changed = changed || limit != FLimit;
    FLimit = limit;
    return changed;
}

bool TEditControllerFaderChs::DoAddElement(IQuorEditObject*& object, TQuorEditCtrlDragObject* params, void*)
{
    // Cleared first so that a failed add does not leave the caller with an old pointer.
    object = nullptr;
    if (!FMixer || !IsActionEnabled(1, nullptr))
        return false;
    // New channels are created at the end; OnInsert moves them to their place afterwards.
    IFaderCh* made = FMixer->AddFaderChannel(BO_END_POS);
    auto* channel = made ? dynamic_cast<TFaderCh*>(made) : nullptr;
    if (!channel)
        return false;
    if (TAudioID* carried = TKRSourceCells::CarriedAudio(params))
        SetSource(channel, *carried);
    object = channel->AsEditObject();
    return true;
}

bool TEditControllerFaderChs::DoRemoveElement(TListObject* entry)
{
    IBlockObject* element = entry ? GetBlockObject(entry) : nullptr;
    if (!FMixer || !element)
        return false;
    // The ID is read while the element is still held. The entry then lets go of its object before
    // the mixer deletes the channel, so the row does not keep a reference to something deleted;
    // element must not be used after that.
    const quint32 id = element->GetID();
    entry->ReleaseObject();
    FMixer->DeleteFaderChannel(id);
    return true;
}

IBlockObject* TEditControllerFaderChs::GetElementContainer()
{
    IKRRedirector* list = FMixer ? FMixer->GetFaderChannels() : nullptr;
    return list ? list->AsBlockObject() : nullptr;
}

void TEditControllerFaderChs::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    // The rows come straight from the context's list and form one flat level, so parent and level
    // are not used. Without a context the list is left as it was passed in.
    if (FChannels && list)
        FChannels->AddItemsToList(list);
}
