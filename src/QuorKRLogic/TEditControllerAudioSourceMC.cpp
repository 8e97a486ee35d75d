/*
 * Turns drops and link field changes into assignments through SetSources, which writes the entries
 * inside one undo scope and then refreshes the view; the Select action instead hands the selected
 * entry to the audio frame. Rows and entries share one index, so a selected or hit row leads
 * straight to its entry through EntryAt. FSources points at the context's own vector, and the rows
 * point at its entries, so both are dropped before a format change resizes that vector and are set
 * up again afterwards.
 */
#include "TEditControllerAudioSourceMC.h"

#include "TQuorAudioFrm.h"
#include "TQuorAudioLink.h"
#include "TQuorEditCtrlInitTypeSingleSource.h"
#include "TUndoEditScope.h"

#include "AudioID.h"
#include "Downmix.h"
#include "IFaderCh.h"
#include "LevelDetect.h"

#include "IBlockObject.h"
#include "IUndoManager.h"
#include "ListObject.h"

#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

// The level detect's property whose change gives its source list another length.
const QString& FormatProperty()
{
    static const QString name = QStringLiteral("FORMAT");
    return name;
}

TAudioID* AudioOf(IQuorEditObject* object)
{
    return dynamic_cast<TAudioID*>(object);
}

} // namespace

TEditControllerAudioSourceMC::TEditControllerAudioSourceMC(IQuorEC_Container* container,
                                                           TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    FSupportedActions.set(kActionSelect);
    // With an init of another type both pointers stay null; the handlers test them before use.
    if (auto* sources = dynamic_cast<TQuorEditCtrlInitTypeSingleSource*>(init)) {
        FAudioFrame = sources->AudioFrame;
        FAudioLink = sources->AudioLink;
        if (FAudioLink)
            FAudioLink->OnIDChange = [this](QObject*) { OnLinkChanged(); };
    }
    SetOnMultiSelect([this](TQuorEditControllerBase*, TObjectsList*) { OnSelectionChanged(); });
}

TEditControllerAudioSourceMC::~TEditControllerAudioSourceMC()
{
    // The link field outlives this list: it must not call back into it.
    if (FAudioLink)
        FAudioLink->OnIDChange = nullptr;
}

quint32 TEditControllerAudioSourceMC::ChannelCount(quint32 format)
{
    switch (format) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 6;
    default:
        return 0;
    }
}

// Null for a negative index, an index past the end, or while there are no sources: with six
// entries, 0 to 5 give an entry and 6 gives null. The pointer leads into the vector, so it must
// not be kept across a resize.
TAudioID* TEditControllerAudioSourceMC::EntryAt(int32_t index) const
{
    if (!FSources || index < 0 || quint32(index) >= FSources->Size())
        return nullptr;
    return &(*FSources)[quint32(index)];
}

bool TEditControllerAudioSourceMC::IsActionEnabled(TQuorEditControllerAction action,
                                                   TQuorEditCtrlDragObject* params)
{
    if (action == kActionSelect)
        return GetSelectedCount() == 1;
    return TEditControllerKRBOBase::IsActionEnabled(action, params);
}

// Handles a format change in two halves paired by FFormatLocked: a second enter does not lock
// again, and a done without its enter unlocks nothing. The base class receives the notification in
// either case.
void TEditControllerAudioSourceMC::DoOnNotifyActionState(TQuorEditControllerBase* master,
                                                         TQuorEditControllerBase* sender,
                                                         TQuorEditControllerAction action, int32_t state,
                                                         TQuorEditCtrlDragObject* params)
{
    // The level detect names the property as it is declared; any spelling of it counts.
    if (sender && sender != this && sender->GetControllerTypeID() == kCtrlKindLevelDetect && action == 58 &&
        params &&
        GetActionParamStr(params, QStringLiteral("PropertyName"))
                .compare(FormatProperty(), Qt::CaseInsensitive) == 0) {
        if (state == eatActionEnter && !FFormatLocked) {
            LockGUI();
            FFormatLocked = true;
            FFormatSelection.clear();
            // Taken before the lists are cleared, and as indices, because the entries themselves
            // may not survive the resize.
            GetSelectionIndices(FFormatSelection);
            ClearObjectLists();
            ClearSelection(true);
            // The list lets go of the entries; the level detect's own sources are its to resize.
            FSources = nullptr;
        } else if (state == eatActionDone && FFormatLocked) {
            FFormatLocked = false;
            // The lock taken when the change began goes to a scope guard: it is let go on every path.
            TECGUILockScope unlock(this);
            // Releases the lock from the enter half while the scope is in place, so the rebuild
            // and the restored selection still happen under a lock.
            UnlockGUI();
            // Must come before the list update: OnFillObjectsList adds no rows while FSources is
            // null.
            FSources = dynamic_cast<TSources*>(GetContext());
            UpdateObjectsList();
            SelectByIndices(FFormatSelection, true, false);
        }
    }
    TEditControllerKRBOBase::DoOnNotifyActionState(master, sender, action, state, params);
}

QString TEditControllerAudioSourceMC::GetCellText(IQuorEditObject* object, int column)
{
    // The text is read from the vector by row index, so a row without an entry shows an empty
    // cell.
    TAudioID* entry = EntryAt(IndexOfObject(object));
    if (!entry)
        return QString();
    switch (column) {
    case 0:
        return entry->GetLabel();
    case 1:
        return entry->GetDisplayName(false, true, true, false);
    default:
        return QString();
    }
}

void TEditControllerAudioSourceMC::RegisterActions()
{
    RegisterAction(
        kActionSelect, QStringLiteral("ECA_SOURCE_SELECT"), QStringLiteral("Select..."),
        [this](QObject* sender) { OnSelect(sender); }, QKeySequence(), QString());
}

void TEditControllerAudioSourceMC::OnObjectClick(int32_t, int32_t)
{
    OnSelect(nullptr);
}

void TEditControllerAudioSourceMC::OnSelect(QObject*)
{
    const int32_t index = GetSelectedIndex();
    TAudioID* entry = EntryAt(index);
    if (!entry || index < 0 || quint32(index) >= GetFlatCount() || !FAudioFrame)
        return;
    // The frame gets the entry itself, not a copy, as its target, and gets it before the form is
    // shown.
    FAudioFrame->AssignTarget(int(entry->GetDeviceID()), FAudioLink, false, entry);
    FAudioFrame->ShowHostForm();
}

void TEditControllerAudioSourceMC::OnSelectionChanged()
{
    if (!FAudioLink)
        return;
    // The link field always shows the selected channel.
    if (TAudioID* entry = EntryAt(GetSelectedIndex()))
        FAudioLink->SetAudioID(entry);
}

void TEditControllerAudioSourceMC::OnLinkChanged()
{
    // In mode cmOff a change in the field assigns nothing.
    if (GetEditMode() == cmOff || !FAudioLink)
        return;
    // What was dropped on the field is its pending source; the field keeps it while it is used.
    TAudioID* source = FAudioLink->GetPendingID();
    SetSources(source ? *source : *FAudioLink->GetAudioID());
    // The field shows the selected entry again, now holding the source.
    if (TAudioID* entry = EntryAt(GetSelectedIndex()))
        FAudioLink->SetAudioID(entry);
}

void TEditControllerAudioSourceMC::SetSources(const TAudioID& source)
{
    const int32_t index = GetSelectedIndex();
    // Nothing selected, or an index past the entries: nothing to assign to.
    if (!FSources || index < 0 || quint32(index) >= FSources->Size())
        return;
    IUndoManager* undo = GetUndoManager();
    {
        TUndoEditScope edit(undo, QStringLiteral("Set Audio Sources"));
        // Filling several entries needs the first entry selected, a source at channel offset 0 and
        // not one entry assigned yet. A source of format 1 dropped on six free entries sets
        // entries 0 and 1 to its sub-channels 0 and 1 and leaves 2 to 5 free; had entry 4 been
        // assigned, only entry 0 would be written.
        bool whole = index == 0 && source.GetChannelOffset() == 0;
        for (quint32 i = 0; whole && i < FSources->Size(); ++i)
            whole = !(*FSources)[i].IsAssigned();
        const QString text = source.GetDisplayName(false, true, true, false);
        if (whole) {
            // The object is saved before the entries are written, so that undo has the old state
            // to return to.
            if (undo)
                undo->SaveObject(FSources->GetBlockObject(), QStringLiteral("Set"),
                                 QStringLiteral("Audio Sources"), text);
            // The loop stops at the shorter side: a six-channel source fills just two entries of a
            // two-entry list.
            const quint32 channels = ChannelCount(source.GetProviderFormat());
            for (quint32 i = 0; i < channels && i < FSources->Size(); ++i) {
                TAudioID channel(source);
                channel.SetSubChannel(i);
                (*FSources)[i].SetFromAudioID(channel);
            }
        } else {
            if (undo)
                undo->SaveObject(FSources->GetBlockObject(), QStringLiteral("Set"),
                                 QStringLiteral("Audio Source"), text);
            (*FSources)[quint32(index)].SetFromAudioID(source);
        }
    }
    UpdateGUI(true);
}

bool TEditControllerAudioSourceMC::OnDragOver(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return false;
    const int32_t hit = params->GetHitIndex();
    // A drag counts as over a target when it names target objects or its hit index has an entry.
    const bool target = params->Targets().Size() != 0 || (hit >= 0 && EntryAt(hit));
    const bool accept = params->Objects().Size() == 1 && AudioOf(params->Objects()[0].GetEditObject()) &&
                        target && params->GetSourceController() != this;
    params->SetAccepted(accept);
    // The verdict goes out through SetAccepted; the result is true for a refused drag too.
    return true;
}

void TEditControllerAudioSourceMC::OnDragDrop(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return;
    TECGUILockScope lock(this);
    const int32_t hit = params->GetHitIndex();
    TAudioID* carried =
        params->Objects().Size() != 0 ? AudioOf(params->Objects()[0].GetEditObject()) : nullptr;
    // Tested before the selection is touched, so a drop that cannot be used leaves it as it was.
    if (!carried || hit < 0 || quint32(hit) >= GetFlatCount() || !EntryAt(hit))
        return;
    // The carried source is the dragging list's: a copy survives the selection change.
    const TAudioID source(*carried);
    // SetSources writes to the selected entry, so the row that was hit must become the selection
    // first.
    ClearSelection(true);
    SelectByIndex(quint32(hit));
    SetSources(source);
}

// Reports whether the vector differs from the one held so far; a context that is no source vector
// gives null.
bool TEditControllerAudioSourceMC::InitContext(TQuorEditControllerBase*)
{
    auto* sources = dynamic_cast<TSources*>(GetContext());
    const bool changed = sources != FSources;
    FSources = sources;
    return changed;
}

bool TEditControllerAudioSourceMC::GetContextFromController(TQuorEditControllerBase* remote,
                                                            IBlockObject*& context)
{
    IBlockObject* found = nullptr;
    const bool base = TEditControllerKRBOBase::GetContextFromController(remote, found);
    TSources* sources = nullptr;
    if (auto* downmix = dynamic_cast<IDownmix*>(found))
        sources = downmix->GetMCSources();
    else if (auto* detect = dynamic_cast<ILevelDetect*>(found))
        sources = detect->GetMCSources();
    else if (auto* channel = dynamic_cast<IFaderCh*>(found))
        sources = channel->GetMCSources();
    // An object without a source vector is passed on as it was found, and the base class's result
    // then decides.
    context = sources ? sources->GetBlockObject() : found;
    return sources != nullptr || base;
}

void TEditControllerAudioSourceMC::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    if (!list || !FSources)
        return;
    // Rows are added in vector order with the index as identifier; EntryAt relies on row and entry
    // indices being equal.
    for (quint32 i = 0; i < FSources->Size(); ++i)
        list->Add(TListObject(static_cast<IQuorEditObject*>(&(*FSources)[i]), qint32(i), QString()));
}
