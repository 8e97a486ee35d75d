// Modes, hibernation, the GUI lock, the message sink and the action states.
#include "TQuorEditControllerBase.h"
#include "TQuorEditCtrlDragObject.h"

#include "EditControllerTrace.h"
#include "IAutoSelectBase.h"
#include "IQuorEditClipboard.h"

#include "IBlockObject.h"
#include "IQuorApp.h"
#include "MsgTarget.h"
#include "QuorClass.h"
#include "TQuorExceptionStruct.h"
#include "TQuorFI.h"
#include "WideFormat.h"

using namespace Bo_ns;
using EditControllerTrace::NamedScope;


// Modes.

void TQuorEditControllerBase::SetEditMode(int32_t mode)
{
    // The handlers, the visualizer and the slaves called below may ask for a mode themselves. Such
    // a nested request is dropped, not queued, so a change runs to its end before another can
    // begin. Asking for the current mode does nothing either, and no handler runs.
    if ((FState & esInSetEditMode) || mode == ControllerMode)
        return;
    if (IsHibernating()) {
        // While hibernating, only the steps of the sleep cycle pass: cmSleep, cmWakeUp, the saved
        // mode out of cmWakeUp, and cmOff out of cmSleep. A request for cmEdit in cmSleep is
        // ignored, which is why WakeUp has to go through cmWakeUp first.
        const bool accepted = mode == cmSleep || mode == cmWakeUp
                              || (ControllerMode == cmWakeUp && mode == FModeBeforeHibernate)
                              || (ControllerMode == cmSleep && mode == cmOff);
        if (!accepted)
            return;
    }
    EditControllerTrace::NamedProfile prof(u"TQuorEditControllerBase::SetEditMode", GetName());
    TECStateBitScope bit(this, esInSetEditMode);
    int32_t old = ControllerMode;
    // The saved mode lives exactly as long as the sleep. From cmEdit, cmHibernate stores cmEdit,
    // the steps to cmSleep and cmWakeUp leave it alone, and the step back to cmEdit resets it to
    // -1, meaning nothing is saved.
    if (mode == cmHibernate)
        FModeBeforeHibernate = old;
    else if (old == cmWakeUp || (old == cmSleep && mode == cmOff))
        FModeBeforeHibernate = -1;
    // Going from off to editing, the context is set while the mode reads cmRestore, so code
    // reached through SetContext sees neither cmOff nor cmEdit. The new mode replaces cmRestore a
    // few lines further down.
    if (old == cmOff && mode == cmEdit) {
        ControllerMode = cmRestore;
        if (IBlockObject *context = ResolveContext(ECSelect))
            SetContext(context, true, ECSelect);
    }
    // OnEditModeChanged runs before the new mode is stored and gets both modes as arguments; the
    // FOnEditModeChanged handler runs after it and can read the new mode from the controller.
    OnEditModeChanged(mode, old);
    ControllerMode = mode;
    if (FOnEditModeChanged)
        FOnEditModeChanged(this);
    if (mode == cmOff || mode == cmHibernate) {
        // The UID and the selection have to be saved before SetContext(nullptr) lets the context
        // go, since DoWakeUp finds the object again by this UID. Without a context nothing is
        // saved, and the UID stored earlier stays.
        if (FContext) {
            FContext->GetUID(FData->FContextUID.get());
            GetAutoSelector()->SaveSelectionInfos(this);
        }
        SetContext(nullptr, true, nullptr);
    }
    if (FVisualizer) {
        // Only cmOff hides the view. A hibernating or sleeping controller has given up its context
        // but keeps the visible bit set.
        const uint32_t state = FVisualizer->GetViewState();
        TECStateBitScope inVisualizer(this, esInVisualizer);
        FVisualizer->SetViewState(mode == cmOff ? (state & ~IVisualizer::vsVisible)
                                                : (state | IVisualizer::vsVisible));
    }
    UpdateSlaves(surModeChangeFMM);
}

// Sleep is reached in two steps: cmHibernate saves the mode and releases the context, then the
// slaves are put to sleep, and cmSleep closes the sequence. The lock spans all of it, so the GUI
// catches up once, at the outermost unlock. As the lock is declared after the state bit, that
// unlock still runs with esInHibernate set.
void TQuorEditControllerBase::Hibernate()
{
    NamedScope fi(u"TQuorEditControllerBase::Hibernate", GetName());
    if (ControllerMode == cmSleep)
        return;
    TECStateBitScope bit(this, esInHibernate);
    TECGUILockScope lock(this);
    EditControllerTrace::Print(EditControllerTrace::kMsgDebug, u"%s hibernate from %s", GetName(),
                               GetEditModeName(ControllerMode));
    SetEditMode(cmHibernate);
    DoHibernate();
    SetEditMode(cmSleep);
}

bool TQuorEditControllerBase::DoHibernate()
{
    // The loop walks a copy because a hibernating slave may change the links and so invalidate an
    // iterator into FSlaves. A slave that has left the live set in the meantime is passed over.
    const TQuorECSlaveSet slaves = FData->FSlaves;
    for (IQuorEditControllerSlave *slave : slaves) {
        TQuorEditControllerBase *controller = AsController(slave);
        if (!controller || !FData->FSlaves.count(slave))
            continue;
        if (controller->GetMasterLinkFlags(this, 0) & surModeChangeFMM)
            QUOR_GUARDED_CALL(controller->Hibernate());
    }
    return true;
}

void TQuorEditControllerBase::WakeUp(TQuorEditControllerBase *requester)
{
    NamedScope fi(u"TQuorEditControllerBase::WakeUp", GetName());
    {
        TECGUILockScope lock(this);
        EditControllerTrace::Print(EditControllerTrace::kMsgDebug, u"%s wakeup from %s", GetName(),
                                   GetEditModeName(ControllerMode));
        // Leaving here skips the slaves as well: a controller that is not asleep wakes nobody.
        if (ControllerMode != cmSleep)
            return;
        // Put to sleep directly, without a saved mode, the controller returns to editing; the
        // invalid mode -1 is never stored.
        if (FModeBeforeHibernate < cmEdit || FModeBeforeHibernate > cmWakeUp)
            FModeBeforeHibernate = cmEdit;
        // The target is kept in a local and written back before the last step, since the calls in
        // between can lead to code that changes the member. Out of cmWakeUp, SetEditMode accepts
        // the saved mode, so the two have to agree at that point.
        const int32_t target = FModeBeforeHibernate;
        SetEditMode(cmWakeUp);
        DoWakeUp(requester);
        // A selection is made only when the context was found again and nothing is selected yet,
        // so one restored by DoWakeUp is not replaced.
        if (FContext && GetSelectedCount() == 0)
            GetAutoSelector()->PerformSelect(this);
        FModeBeforeHibernate = target;
        SetEditMode(target);
    }
    // The sleeping slaves wake once this controller's unlock has told its selection: woken
    // before it, a slave would give back its own selection and lose it again to that notice,
    // which makes it list afresh what it listed already. Asleep, it lets the notice pass.
    const TQuorECSlaveSet slaves = FData->FSlaves;
    for (IQuorEditControllerSlave *slave : slaves) {
        TQuorEditControllerBase *controller = AsController(slave);
        if (!controller || !FData->FSlaves.count(slave) || controller->GetEditMode() != cmSleep)
            continue;
        // Only a slave that takes its context from this controller gets it as requester. The
        // others get null and go back to the object of their stored UID.
        if (controller->GetMasterLinkFlags(this, 0) & surModeChangeFMM)
            QUOR_GUARDED_CALL(controller->WakeUp(controller->ECSelect == this ? this : nullptr));
    }
}

bool TQuorEditControllerBase::DoWakeUp(TQuorEditControllerBase *requester)
{
    // Across the sleep the object is known by its UID alone, not by a pointer, so it is looked up
    // afresh here.
    IBlockObject *context = IBlockObject::GetObjectByUID(FData->FContextUID.get());
    // Woken by its master, which is awake and has told its selection, the controller lists what
    // that selection gives now: the undo may have taken the object it listed.
    if (requester && requester->GetEditMode() == cmEdit)
        if (IBlockObject *given = ResolveContext(requester))
            context = given;
    SetContext(context, false, requester);
    return true;
}

void TQuorEditControllerBase::OnHibernateRequest(quintptr, uint32_t kind)
{
    // The kind is the low 16 bits of the message's lParam, so 0x10003 arrives as 3. Kinds 3 and 4
    // put the controller to sleep, 5 and 6 wake it, and others are ignored. Falling asleep is
    // refused at any stage of hibernation, while waking needs cmSleep itself.
    if (kind == 3 || kind == 4) {
        if (!IsHibernating())
            Hibernate();
    } else if (kind == 5 || kind == 6) {
        if (ControllerMode == cmSleep)
            WakeUp(nullptr);
    }
}

// The GUI lock.

void TQuorEditControllerBase::CollectGUIUpdateSlaves(TQuorECSlaveSet &slaves)
{
    CollectDirectSlaves(this, slaves, surGUIUpdateBE, this, 0);
}

void TQuorEditControllerBase::LockGUI()
{
    // During the final unlock neither LockGUI nor UnlockGUI touches the level, so pairs opened by
    // the updates it runs stay balanced and cannot start a second final unlock.
    if (FState & esInFinalUnlock)
        return;
    NamedScope fi(u"TQuorEditControllerBase::LockGUI", GetName());
    EditControllerTrace::NamedProfile prof(u"TQuorEditControllerBase::LockGUI", GetName());
    ++FGUILockLevel;
    // Only the step from 0 to 1 does the work; deeper locks just count. With levels 1, 2, 1, 0 the
    // view is told to begin once and the update comes once, at 0.
    if (FGUILockLevel == 1) {
        TQuorECSlaveSet slaves;
        CollectGUIUpdateSlaves(slaves);
        if (FVisualizer || !slaves.empty()) {
            ChangeStateBits(esViewUpdateBegun, true);
            if (FVisualizer) {
                QUOR_GUARDED_CALL(FVisualizer->BeginUpdateView(this));
                prof.Step(u"FVisualizer->BeginUpdateView(this)");
            }
            if (!slaves.empty())
                UpdateSlaves(surGUIUpdateBE, &slaves);
        }
        // The selection is parked in FReselectOL for the time of the lock, because the list
        // entries may be replaced meanwhile. UnlockGUI finds them again by their objects. The copy
        // has to come before the clear.
        CopyObjectList(FData->FSelectedList, FData->FReselectOL);
        prof.Step(u"CopyObjectList(FData->FSelectedList, FData->FReselectOL)");
        FData->FSelectedList.Clear();
        prof.Step(u"FData->FSelectedList.clear()");
    }
    EditControllerTrace::Print(EditControllerTrace::kMsgGUIDebug, u"%s(%s) New GUI LockLevel: %d",
                               u"TQuorEditControllerBase::LockGUI", GetName(), int(FGUILockLevel));
}

void TQuorEditControllerBase::UnlockGUI()
{
    if (FState & esInFinalUnlock)
        return;
    NamedScope fi(u"TQuorEditControllerBase::UnlockGUI", GetName());
    // An unlock without a lock does not take the level below zero, but it still goes on to the
    // final part and so acts as a plain update.
    if (FGUILockLevel != 0) {
        --FGUILockLevel;
        EditControllerTrace::Print(EditControllerTrace::kMsgGUIDebug, u"%s New GUI LockLevel: %d",
                                   u"TQuorEditControllerBase::UnlockGUI", int(FGUILockLevel));
    }
    if (FGUILockLevel != 0)
        return;
    TECStateBitScope bit(this, esInFinalUnlock);
    EditControllerTrace::NamedProfile prof(u"TQuorEditControllerBase::UnlockGUI", GetName());
    // The destructor clears the bits even if OnUpdateGUI throws. They must last until that call is
    // over, so the guard is created just before it.
    struct ClearPending
    {
        TQuorEditControllerBase *controller;
        ~ClearPending()
        {
            controller->ChangeStateBits(esObjectsChanged | esSelectionChanged | esViewUpdateBegun, false);
        }
    };
    if (FData->FReselectOL.Size() != 0) {
        for (const TListObject &saved : FData->FReselectOL) {
            IQuorEditObject *object = saved.GetEditObject();
            if (!object)
                continue;
            int32_t flat = -1;
            // The saved entry serves only to name the object; the selection is rebuilt from the
            // entry now in the list. An object that is no longer listed drops out of the
            // selection.
            TListObject *found = FindListEntry(object, flat, nullptr, false);
            // The reselected entry refers to the listed object, also when the list owns it.
            if (found && found->GetEditObject() && IsRealObject(found->GetEditObject()))
                FData->FSelectedList.Add(found->OwnsObject() ? TListObject(found->GetEditObject(), found, false)
                                                             : *found);
        }
        prof.Step(u"Reselection");
        ClearObjectList(FData->FReselectOL);
        prof.Step(u"ClearObjectList(FData->FReselectOL)");
    }
    // A hibernating controller leaves the collected indices in place for a later final unlock,
    // such as the one at the end of WakeUp.
    if (!FData->FGUIUpdtObjIndcs.empty() && !IsHibernating()) {
        // The set is taken over before it is worked off, and cleared explicitly because a
        // moved-from container is not guaranteed to be empty.
        const TQuorECIndexSet pending = std::move(FData->FGUIUpdtObjIndcs);
        FData->FGUIUpdtObjIndcs.clear();
        OnUpdateGUI(pending);
        prof.Step(u"OnUpdateGUI(FData->FGUIUpdtObjIndcs)");
    }
    ClearPending clear{this};
    OnUpdateGUI();
    prof.Step(u"OnUpdateGUI()");
}

void TQuorEditControllerBase::UpdateGUI(bool markChanged)
{
    if (FState & esInFinalUnlock)
        return;
    if (markChanged)
        ChangeStateBits(esObjectsChanged | esSelectionChanged, true);
    OnUpdateGUI();
}

void TQuorEditControllerBase::RefreshObjects(const TQuorECIndexSet &indices)
{
    if (FState & esInFinalUnlock)
        return;
    // Under a lock the indices merge into one set: {1, 2} followed by {2, 5} gives a single update
    // of {1, 2, 5} at the final unlock.
    if (IsGUILocked())
        FData->FGUIUpdtObjIndcs.insert(indices.begin(), indices.end());
    else
        OnUpdateGUI(indices);
}

void TQuorEditControllerBase::OnUpdateGUI(const TQuorECIndexSet &indices)
{
    // Updating an object or the view can lead back here. The nested call is dropped, and its
    // indices are not kept.
    if (FInGUIUpdate)
        return;
    EditControllerTrace::NamedProfile prof(u"TQuorEditControllerBase::OnUpdateGUI", GetName());
    TECFlagScope inUpdate(FInGUIUpdate);
    if (!FVisualizer)
        return;
    // The objects are brought up to date before the view is told. An index without an object is
    // skipped here but remains in the set handed to the visualizer.
    for (uint32_t index : indices)
        if (IQuorEditObject *object = GetObject(nullptr, index))
            DoUpdateObject(object);
    TECStateBitScope bit(this, esInVisualizer);
    FVisualizer->UpdateObjects(&indices);
}

// The message sink.

intptr_t TQuorEditControllerBase::HandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    return QUOR_GUARDED_CALL(DoHandleECMsg(msg, wParam, lParam));
}

intptr_t TQuorEditControllerBase::DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    switch (msg) {
    case QUOR_WM_EC_IGNORED:
        return 0;
    case QUOR_WM_EC_HIBERNATE:
        OnHibernateRequest(wParam, uint32_t(lParam) & 0xFFFF);
        return 0;
    case QUOR_WM_EC_SET_CHECK_STATE:
        SetCheckState(uint32_t(wParam));
        return 0;
    case QUOR_WM_EC_NOTIFY_CHANGES:
        if (wParam != 0) {
            // Option 14 remembers that the change was announced. Repeated messages with a nonzero
            // wParam send one QUOR_WM_EC_DATA_CHANGED until a zero wParam resets it. It is set
            // before sending, so a message coming back meanwhile does not announce again.
            if (!FOptions.test(14)) {
                FOptions.set(14);
                SendToApp(QUOR_WM_EC_DATA_CHANGED, quintptr(this), 0);
            }
        } else {
            FOptions.reset(14);
        }
        return 1;
    case QUOR_WM_EC_EXECUTE_ACTION:
        return ExecuteAction(TQuorEditControllerAction(wParam), nullptr) ? 1 : 0;
    // Messages not handled above go to the application's window; without an application or a
    // window the answer is 0.
    default: {
        Quorapp::IQuorApp *app = Quorapp::GetProcessQuorApp();
        platform::MsgTarget *window = app ? app->GetHandle() : nullptr;
        return window ? window->send(msg, wParam, lParam) : 0;
    }
    }
}

// Actions: names, enabling and the distribution of their states.

bool TQuorEditControllerBase::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject *params)
{
    // The editing actions need objects to work on: those of the parameters, else the selection.
    if (action == 8 || action == 58 || action == 59)
        return params ? params->Objects().Size() != 0 : GetSelectedCount() != 0;
    // Actions 8, 58 and 59 do not get this far: the number of objects alone decides for them.
    // Parameters with an empty list disable them even when something is selected.
    return IsActionSupported(action);
}

QString TQuorEditControllerBase::GetActionName(TQuorEditControllerAction action)
{
    switch (action) {
    case 1: return QStringLiteral("Add");
    case 2: return QStringLiteral("Insert");
    case 4: return QStringLiteral("Copy/Paste");
    case 6: return QStringLiteral("Replace");
    case 7: return QStringLiteral("Delete");
    case 8: return QStringLiteral("Rename");
    case 58:
    case 59: return QStringLiteral("Change Property");
    default: return platform::WideFormat::sprintf(u"Unkown ActionType(%i) from %s", int(action), GetName());
    }
}

int TQuorEditControllerBase::GetActionType(TQuorEditControllerAction action)
{
    switch (action) {
    case 1: return 1;
    case 7: return 2;
    case 8: return 3;
    default: return 0;
    }
}

namespace {
// The result is the mask CollectSlaves tests link flags against. A state without a reason gives 0,
// which matches no link, so no slave is told.
uint32_t ReasonOfState(int32_t state)
{
    switch (state) {
    case eatActionBegin:
    case eatActionEnter: return surBeginAction;
    case eatActionSucceded:
    case eatActionDone: return surDoneAction;
    case eatActionNotHandled:
    case eatActionFailed:
    case eatActionStopped: return surStopedAction;
    default: return 0;
    }
}
} // namespace

// Spreading happens at one level only. The acting controller passes itself as master and reaches
// its indirect slaves through CollectSlaves; each slave then sees a foreign master and does not
// pass the state on, so no controller is told twice in one round.
void TQuorEditControllerBase::NotifyActionState(TQuorEditControllerBase *master, TQuorEditControllerBase *sender,
                                                TQuorEditControllerAction action, int32_t state,
                                                TQuorEditCtrlDragObject *params)
{
    EditControllerTrace::Print(EditControllerTrace::kMsgGUIDebug,
                               u"EC::Action(%s) state(%s) for Element(%s), Master/Sender: \"%s\"/\"%s\"",
                               GetActionName(action), GetActionStateName(state), GetElementName(),
                               master ? master->GetName() : QString(), sender ? sender->GetName() : QString());
    // A failure in the hook or the handler is traced and ends here, so the slaves below still hear
    // of the state.
    try {
        if (FOptions.test(17))
            SendToApp(QUOR_WM_EC_ACTION_STATE, quintptr(params), intptr_t(state));
        DoOnNotifyActionState(master, sender, action, state, params);
        if (OnNotifyActionState)
            OnNotifyActionState(this, master, params, state, action);
    } catch (...) {
        EditControllerTrace::Print(EditControllerTrace::kMsgActionFailed,
                                   u"EC::NotifyActionState(%i) for Action(%s) FAILED, EditController(%s)",
                                   int(state), GetActionName(action), GetName());
    }
    if (master == this && state >= 0 && state < 8) {
        std::set<TQuorEditControllerBase *> slaves;
        CollectSlaves(slaves, ReasonOfState(state), this, action);
        for (TQuorEditControllerBase *slave : slaves)
            slave->NotifyActionState(this, this, action, state, params);
    }
}

bool TQuorEditControllerBase::NotifyActionStateIfActive(TQuorEditControllerBase *master,
                                                        TQuorEditControllerBase *sender,
                                                        TQuorEditControllerAction action, int32_t state,
                                                        TQuorEditCtrlDragObject *params)
{
    // A sleeping controller has no context but must still hear the states, since the end of a
    // delete is what wakes it.
    if (ControllerMode == cmOff || (!FContext && ControllerMode != cmSleep))
        return false;
    // This calls the hook directly, without the application message, the handler or the catch of
    // NotifyActionState, so an exception reaches the caller.
    DoOnNotifyActionState(master, sender, action, state, params);
    return true;
}

void TQuorEditControllerBase::DoOnNotifyActionState(TQuorEditControllerBase *master, TQuorEditControllerBase *,
                                                    TQuorEditControllerAction action, int32_t state,
                                                    TQuorEditCtrlDragObject *params)
{
    if (!master)
        return;
    if (master == this) {
        // The clipboard knows a paste runs, so that removals inside it leave its content.
        if (action == 4 && FClipboard && (state == eatActionEnter || state == eatActionDone))
            FClipboard->SetPasteRunning(state == eatActionEnter);
        return;
    }
    const uint32_t pending = master->GetState() & (esObjectsChanged | esSelectionChanged);
    // Once the action is done, the master's change bits are taken over, and just those: a master
    // with only esObjectsChanged set passes on only that. They are set inside a lock so that its
    // final unlock updates with them and then clears them.
    if (state == eatActionDone && pending) {
        TECGUILockScope lock(this);
        ChangeStateBits(pending, true);
    }
    // When the direct master enters a delete, the context is let go before anything is removed. A
    // master further up the chain does not cause this.
    if (AsController(FMaster) == master && action == 7 && state == eatActionEnter)
        SetContext(nullptr, false, nullptr);
    HibernateOnActionState(action, state, params);
}

// One test serves both directions, and the current mode picks which. For a delete, an awake
// controller showing the same class as the acting one sleeps on eatActionEnter, and being asleep
// is enough to wake it on eatActionDone. For other actions NeedsHibernate decides, and without an
// acting controller nothing happens.
void TQuorEditControllerBase::HibernateOnActionState(TQuorEditControllerAction action, int32_t state,
                                                     TQuorEditCtrlDragObject *params)
{
    TQuorEditControllerBase *acting = params ? GetParamsController(params) : nullptr;
    bool applies = false;
    if (action != 7) {
        applies = acting && NeedsHibernate(action, state, params);
    } else if (state == eatActionEnter) {
        const QUuid own = GetSelectionClassID();
        // A null class ID does not count as a match, so two controllers that both lack a class do
        // not affect each other.
        applies = acting && !own.isNull() && own == acting->GetSelectionClassID();
    } else if (state == eatActionDone) {
        applies = ControllerMode == cmSleep;
    }
    if (!applies)
        return;
    if (ControllerMode == cmSleep)
        WakeUp(nullptr);
    else
        Hibernate();
}

QUuid TQuorEditControllerBase::GetSelectionClassID()
{
    // With nothing selected, the first root entry stands for the class of the list. An empty list
    // gives a null ID.
    TListObject *entry = GetFirstSelectedEntry();
    if (!entry && GetRootObjectList()->Size() > 0)
        entry = &(*GetRootObjectList())[0];
    if (!entry)
        return QUuid();
    // The first candidate that implements IQuorClass wins: the action's target, then the entry's
    // own object, then its block object. One without class info or ID also ends in a null ID.
    IQuorClass *cls = dynamic_cast<IQuorClass *>(GetActionTarget(entry, 0));
    if (!cls)
        cls = dynamic_cast<IQuorClass *>(entry->GetEditObject());
    if (!cls)
        cls = dynamic_cast<IQuorClass *>(GetBlockObject(entry));
    const TQuorClassInfo *info = cls ? cls->GetClassInfo() : nullptr;
    const TQuorClassID *id = info ? info->GetClassID() : nullptr;
    return id ? *id : QUuid();
}

uint32_t TQuorEditControllerBase::CollectSlaves(std::set<TQuorEditControllerBase *> &slaves, uint32_t mask,
                                                TQuorEditControllerBase *except, TQuorEditControllerAction action)
{
    for (IQuorEditControllerSlave *slave : FData->FSlaves) {
        TQuorEditControllerBase *controller = AsController(slave);
        // The mask is tested on each link, so a chain is followed only as far as its links carry
        // the reason: if B's link to A lacks it, C below B is not reached through B. The excepted
        // controller is left out, and its slaves are not visited through it.
        if (!controller || controller == except || !(slave->GetMasterLinkFlags(this, action) & mask))
            continue;
        // Descending only after a first insertion keeps a slave reachable by two paths from being
        // walked twice, and ends the recursion if the links form a ring.
        if (slaves.insert(controller).second)
            controller->CollectSlaves(slaves, mask, except, action);
    }
    // The count covers the whole set, including entries the caller had already put in.
    return uint32_t(slaves.size());
}
