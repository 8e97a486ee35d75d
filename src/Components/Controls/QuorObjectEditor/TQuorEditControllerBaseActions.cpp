// Actions: the parameter pool, the one execution path with its states and undo step, the
// default dispatch and the platform actions.
#include "TQuorEditControllerBase.h"
#include "TQuorEditCtrlDragObject.h"

#include "EditControllerTrace.h"
#include "IECActionButtonBinder.h"
#include "IQuorEditClipboard.h"
#include "PropertyText.h"

#include "BBaseStringIntf.h"
#include "Exception.h"
#include "IBlockObject.h"
#include "IQuorApp.h"
#include "IQuorProperty.h"
#include "IQuorPropertyManager.h"
#include "IUndoManager.h"
#include "MsgTarget.h"
#include "WideFormat.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QObject>

#include <exception>

using namespace Bo_ns;

// The parameter pool.

bool TQuorEditControllerBase::AcquireParamObject(TQuorEditCtrlDragObject* params)
{
    if (!FData->FFreeParams.erase(params))
        return false;
    FData->FUsedParams.insert(params);
    return true;
}

// The reverse of AcquireParamObject. The FData test lets a late release be refused once the
// controller's data is gone, and a second release of the same object also returns false.
bool TQuorEditControllerBase::ReleaseParamObject(TQuorEditCtrlDragObject* params)
{
    if (!FData || !FData->FUsedParams.erase(params))
        return false;
    FData->FFreeParams.insert(params);
    return true;
}

void TQuorEditControllerBase::DeleteParamObjects()
{
    // Objects still lent out belong to the pool too: they go with the controller.
    std::set<TQuorEditCtrlDragObject*> all = FData->FFreeParams;
    all.insert(FData->FUsedParams.begin(), FData->FUsedParams.end());
    // Both sets are emptied before the deletes run, so a ReleaseParamObject call made while an
    // object is being destroyed finds nothing and can't put a dying pointer back. Merging into one
    // set also means that each pointer is deleted once.
    FData->FFreeParams.clear();
    FData->FUsedParams.clear();
    for (TQuorEditCtrlDragObject* params : all)
        delete params;
}

// Fills the slot only when it is empty. A caller that passes in an object keeps it, and the result
// tells whether the slot holds one afterwards.
bool TQuorEditControllerBase::CreateDragObject(QObject* control, TQuorEditCtrlDragObject*& object)
{
    if (!object)
        object = new TQuorEditCtrlDragObject(control, this);
    return object != nullptr;
}

// Brings a parameter object into a usable state for an action. The dofPrepared flag guards the
// contents: an object that already carries it keeps its object list, and only its master, control
// and missing action id are touched.
void TQuorEditControllerBase::PrepareDragObject(TQuorEditCtrlDragObject* object, QObject* control,
                                                TQuorEditControllerAction action, bool reset,
                                                bool withSelection)
{
    if (!object)
        return;
    object->ActionInfo().Master = this;
    if (control && object->GetControl() != control)
        object->SetControl(control);
    if (!(object->GetFlags() & TQuorEditCtrlDragObject::dofPrepared)) {
        if (reset) {
            // Owner, master and the ownership flags are written after Reset, so they hold whatever
            // Reset does to them. Option 5 decides whether the object owns both its objects and
            // its targets; the two flags are switched together.
            object->Reset();
            object->SetFlags(TQuorEditCtrlDragObject::dofObjectsOwned |
                                 TQuorEditCtrlDragObject::dofTargetsOwned,
                             FOptions.test(5));
            object->SetOwner(this);
            object->ActionInfo().Master = this;
        }
        if (withSelection) {
            // The current selection: while the GUI is locked (an in-place edit holds the lock) it
            // is the one kept for the reselection.
            CopyObjectList(*GetSelectedList(), object->Objects());
            // The flag is set only when the selection was copied. An object prepared without a
            // selection stays unmarked, so the next call with reset set clears it again.
            object->SetFlags(TQuorEditCtrlDragObject::dofPrepared, true);
        }
    }
    // An id that the object already carries wins over the argument.
    if (object->GetActionID() == 0)
        object->SetActionID(action);
}

// Takes the first object of the free set, or creates one and adds it there. The object stays in
// the free set: this method doesn't lend it out, which is the job of AcquireParamObject. Returns
// null when no object could be created.
TQuorEditCtrlDragObject* TQuorEditControllerBase::CreateActionParams(TQuorEditControllerAction action,
                                                                     QObject* control, bool withSelection,
                                                                     bool autoReset)
{
    TQuorEditCtrlDragObject* params = FData->FFreeParams.empty() ? nullptr : *FData->FFreeParams.begin();
    if (!params) {
        if (!CreateDragObject(control, params) || !params)
            return nullptr;
        FData->FFreeParams.insert(params);
    }
    params->SetOwner(this);
    PrepareDragObject(params, control, action, true, withSelection);
    // Read by TRunningActionScope when the execution ends: 1 makes it reset the parameters, 0
    // leaves their contents to the caller, who can then read results from them.
    params->ActionInfo().AutoReset = autoReset ? 1 : 0;
    return params;
}

TQuorEditControllerBase* TQuorEditControllerBase::GetParamsController(TQuorEditCtrlDragObject* params)
{
    return params ? params->ActionInfo().Master : nullptr;
}

// Queries.

bool TQuorEditControllerBase::IsActionRunning(TQuorEditControllerAction action) const
{
    const auto& running = FData->FRunningActions;
    if (action == 0)
        return !running.empty();
    const auto queue = running.find(action);
    return queue != running.end() && !queue->second.empty();
}

// Returns the parameters that were queued last for this id, or null when it isn't running.
TQuorEditCtrlDragObject* TQuorEditControllerBase::GetRunningParams(TQuorEditControllerAction action) const
{
    const auto queue = FData->FRunningActions.find(action);
    return queue == FData->FRunningActions.end() || queue->second.empty() ? nullptr : queue->second.back();
}

// Names the object that BeginElementAction saves before the action changes it. Action 8 needs the
// whole container only with several objects selected: with one selected the result is null, the
// undo step is opened with nothing saved here, and an object has to be saved during the action or
// EndElementAction logs a warning.
IBlockObject* TQuorEditControllerBase::GetActionUndoObject(TQuorEditControllerAction action)
{
    if (action == 1 || action == 7 || (action == 8 && GetSelectedCount() > 1))
        return GetElementContainer();
    return nullptr;
}

// Builds the text of the undo step. EndElementAction calls it after the action has run, so a
// property value read here is the one in force by then.
QString TQuorEditControllerBase::GetActionCaption(TQuorEditControllerAction action,
                                                  TQuorEditCtrlDragObject* params)
{
    QString text;
    if ((action == 58 || action == 59) && params) {
        const QString name = GetActionParamStr(params, QStringLiteral("PropertyName"));
        // Action 58 shows the value of the changed property itself, while action 59 takes the name
        // of the property to show from a parameter of its own.
        const QString property = action == 59 ? GetActionParamStr(params, QStringLiteral("Property")) : name;
        // The first object that yields a non-empty value supplies the caption and ends the loop.
        // With element name "Signal" and value "Red", action 58 gives "Set Signal 'Red'", and
        // action 59 gives "Assign Signal 'Red'" or "Unassign Signal 'Red'" depending on its Value
        // parameter.
        for (TListObject& entry : params->Objects()) {
            auto* manager = dynamic_cast<IQuorPropertyManager*>(GetActionTarget(&entry, action));
            if (!manager)
                continue;
            const QString value = ::GetPropertyText(manager, property, true);
            if (value.isEmpty())
                continue;
            if (action == 58)
                text = QStringLiteral("Set ") + GetElementName() + QStringLiteral(" '") + value +
                       QStringLiteral("'");
            else
                text = platform::WideFormat::sprintf(u"%s %s '%s'",
                                                     GetActionParam<bool>(params, QStringLiteral("Value"))
                                                         ? QStringLiteral("Assign")
                                                         : QStringLiteral("Unassign"),
                                                     GetElementName(), value);
            break;
        }
    }
    // The paste's own step nests in the action's, whose caption is the one kept: it names a cut too.
    if (text.isEmpty() && action == 4 && FClipboard && FClipboard->GetMode() == 5)
        text = QStringLiteral("Cut/Paste ") + GetElementName();
    // The fallback for all other cases, including a property action for which no object gave a
    // value.
    if (text.isEmpty())
        text = GetActionName(action) + QLatin1Char(' ') + GetElementName();
    return text;
}

// The selected object's properties.

bool TQuorEditControllerBase::SelectedHasProperty(const QString& name)
{
    auto* manager = dynamic_cast<IQuorPropertyManager*>(GetSelectedObject());
    return manager && manager->HasProperty(name, true);
}

IQuorClass* TQuorEditControllerBase::GetSelectedPropObject(const QString& name)
{
    auto* manager = dynamic_cast<IQuorPropertyManager*>(GetSelectedObject());
    return manager ? manager->GetPropObject(name, true) : nullptr;
}

QString TQuorEditControllerBase::GetSelectedPropText(const QString& name)
{
    auto* manager = dynamic_cast<IQuorPropertyManager*>(GetSelectedObject());
    return manager ? ::GetPropertyText(manager, name, true) : QString();
}

// Execution.

bool TQuorEditControllerBase::ExecuteAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    TQuorEditControllerBase* handler = nullptr;
    return ExecuteAction(this, action, params, nullptr, handler);
}

namespace {
// Ends an execution on every path: the parameters leave the id's queue and, when asked, are reset.
class TRunningActionScope
{
public:
    TRunningActionScope(std::map<TQuorEditControllerAction, EC_ns::TActionsQueue>& running,
                        TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
        : m_running(running), m_action(action), m_params(params)
    {
        // The map is changed here and in Leave alone within this scope, so the reference to it
        // must stay valid until the destructor has run.
        m_running[action].push_back(params);
    }
    ~TRunningActionScope()
    {
        Leave();
        // AutoReset is read at the end, so a change made to it during the action counts. The reset
        // comes after EndElementAction, which still needs the parameters for the caption.
        if (m_params->ActionInfo().AutoReset)
            m_params->Reset();
    }
    // Can be called before the destructor, which then skips this part thanks to m_left.
    // ExecuteAction does so to free the id before the undo step is closed.
    void Leave()
    {
        if (m_left)
            return;
        m_left = true;
        const auto queue = m_running.find(m_action);
        if (queue == m_running.end())
            return;
        // Removes a single entry by identity rather than popping the last one, so the order in
        // which executions end doesn't matter. The loop must stop after the erase because the
        // iterator is no longer valid.
        for (auto it = queue->second.begin(); it != queue->second.end(); ++it)
            if (*it == m_params) {
                queue->second.erase(it);
                break;
            }
        if (queue->second.empty())
            m_running.erase(queue);
    }
    TRunningActionScope(const TRunningActionScope&) = delete;
    TRunningActionScope& operator=(const TRunningActionScope&) = delete;

private:
    std::map<TQuorEditControllerAction, EC_ns::TActionsQueue>& m_running;
    TQuorEditControllerAction m_action;
    TQuorEditCtrlDragObject* m_params;
    bool m_left = false;
};

// Rethrows the current exception to find its type, so it may be called only from within a catch
// block: without an active exception the bare throw ends the program.
QString ExceptionText()
{
    try {
        throw;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}
} // namespace

// The single path that every action takes, for the master and, by a nested call, for its slaves.
// The order is: resolve the id, check permission, open the undo step, let observers veto,
// dispatch, ask slaves, report, close the step, refresh the view. On return, handler names the
// controller that took the action, even if it failed there, and is left as passed in if none did.
bool TQuorEditControllerBase::ExecuteAction(TQuorEditControllerBase* master, TQuorEditControllerAction action,
                                            TQuorEditCtrlDragObject* params, QObject* sender,
                                            TQuorEditControllerBase*& handler)
{
    if (ControllerMode != cmEdit)
        return false;
    EditControllerTrace::NamedScope scope(u"TQuorEditControllerBase::ExecuteAction", GetName());
    const bool isMaster = master == this;
    auto* platformAction = qobject_cast<QAction*>(sender);
    // The id stored in the triggering platform action comes before the one in the parameters. If
    // neither supplies one it stays 0, and the block below is then skipped and the call returns
    // false.
    if (action == 0)
        action = platformAction ? platformAction->data().toInt() : params ? params->GetActionID() : 0;
    // An action can't be started again from inside itself on the same controller, while a
    // different id may nest.
    if (action != 0 && IsActionRunning(action))
        return false;
    // The enabled state decides for the master only. A slave is let through by HasMasterAction
    // instead, and its own enabled state is merely recorded in the parameters.
    const bool enabled = IsActionEnabled(action, params);
    if (!((isMaster && enabled) || (!isMaster && HasMasterAction(master, action))))
        return false;
    if (!params) {
        // Parameters made here are reset when the execution ends. Those passed in by a caller
        // follow their own AutoReset value.
        params = CreateActionParams(action, sender, true, true);
        if (!params)
            return false;
        params->SetSender(sender);
    }
    params->ActionInfo().Enabled = enabled ? 1 : 0;
    params->ActionInfo().ActionID = action;
    // A slave leaves this field alone, so during a nested call the parameters still name the
    // controller that started the action.
    if (isMaster)
        params->ActionInfo().Master = this;

    bool success = false;
    bool updateView = false;
    {
        // Declared before endGuard, so it is destroyed after it: on an exception the undo step is
        // closed first, and only then are the parameters reset.
        TRunningActionScope running(FData->FRunningActions, action, params);
        if (action != 0) {
            EditControllerTrace::Print(EditControllerTrace::kMsgGUIDebug, u"%s - actionid(%i/%s)", GetName(),
                                       int(action), GetActionName(action));
            BeginElementAction(action, params, GetElementName());
            // The undo step and the running flag end on every path, an exception's too.
            bool ended = false;
            struct TEndGuard
            {
                TQuorEditControllerBase* self;
                TQuorEditControllerAction action;
                TQuorEditCtrlDragObject* params;
                bool& success;
                bool& ended;
                ~TEndGuard()
                {
                    if (!ended)
                        self->EndElementAction(action, params, success);
                }
            } endGuard{this, action, params, success, ended};

            // Accepted starts as true so that an observer of eatActionBegin can veto by clearing
            // it. The callback is asked only if none did, and can stop the action by returning
            // false or by clearing the flag itself. Both ways lead to eatActionStopped, with
            // success still false.
            params->SetAccepted(true);
            NotifyActionState(master, this, action, eatActionBegin, params);
            bool refused = false;
            if (params->GetAccepted() && FOnBeginElementAction)
                refused = !FOnBeginElementAction(this, action, params);
            const bool cleared = !params->GetAccepted();
            if (!refused && !cleared) {
                params->SetAccepted(false);
                NotifyActionState(master, this, action, eatActionEnter, params);
                bool handled = false;
                params->ActionInfo().Target = this;
                params->ActionInfo().Asked = this;
                try {
                    success = DoOnAction(action, params, handled, updateView);
                } catch (...) {
                    EditControllerTrace::Print(
                        EditControllerTrace::kMsgActionFailed,
                        u"%s\n\nEC::Action(%s) FAILED for Element(%s), EditController(%s)", ExceptionText(),
                        GetActionName(action), GetElementName(), GetName());
                    success = false;
                    // A failed attempt counts as handled, so neither the default dispatch nor a
                    // slave repeats an action that may already have done part of its work.
                    handled = true;
                }
                if (!handled) {
                    try {
                        // The qualified call runs this class's own dispatch even where DoOnAction
                        // is overridden, so an override can leave an id it doesn't know unhandled
                        // and still get the default behaviour.
                        success = TQuorEditControllerBase::DoOnAction(action, params, handled, updateView);
                    } catch (...) {
                        EditControllerTrace::Print(
                            EditControllerTrace::kMsgActionFailed,
                            u"%s\n\nEC::Action(%s) FAILED-Second Chance for Element(%s), EditController(%s)",
                            ExceptionText(), GetActionName(action), GetElementName(), GetName());
                        success = false;
                        handled = true;
                    }
                }
                if (handled) {
                    handler = this;
                } else if (isMaster) {
                    // Only the master passes an unhandled action on; a slave that can't handle it
                    // doesn't ask slaves of its own. The set is ordered by pointer value, so no
                    // slave may count on being asked before another.
                    std::set<TQuorEditControllerBase*> slaves;
                    CollectSlaves(slaves, surExecActions, this, action);
                    for (TQuorEditControllerBase* slave : slaves) {
                        // The first slave that takes the action ends the search, whether it
                        // succeeded or not.
                        if (handler)
                            break;
                        params->ActionInfo().Target = slave;
                        success |= slave->ExecuteAction(this, action, params, sender, handler);
                    }
                }
                // The outcome is reported once, by the master. If a slave took the action and
                // failed, handler is set and success is false, which gives eatActionFailed; with
                // no taker at all it is eatActionNotHandled.
                if (isMaster)
                    NotifyActionState(master, this, action,
                                      success   ? eatActionSucceded
                                      : handler ? eatActionFailed
                                                : eatActionNotHandled,
                                      params);
            }
            if (refused || cleared)
                NotifyActionState(master, this, action, eatActionStopped, params);
            bool afterHandled = false;
            // Runs after a veto too, as does the eatActionDone notice, so observers get a closing
            // event for every begin that returns normally.
            DoAfterExecuteAction(action, params, afterHandled, success, updateView);
            NotifyActionState(master, this, action, eatActionDone, params);
            // The id is released before the step is closed, so code called from EndElementAction,
            // such as OnElementActionDone, may start the same action again.
            running.Leave();
            // Set before the call, not after it: should EndElementAction throw, the guard must not
            // close the same undo step a second time.
            ended = true;
            EndElementAction(action, params, success);
        }
    }
    // The refresh waits until the scope above has ended, when the undo step is closed and the id
    // no longer counts as running.
    if (updateView) {
        ChangeStateBits(esObjectsChanged, true);
        UpdateGUI(true);
    }
    EditControllerTrace::Engine().FlushLog();
    return success;
}

// The default meaning of the action ids. An id without a case returns with handled untouched,
// which is what sends ExecuteAction on to the slaves. For the others handled is set even when the
// work failed, and the view is updated only after a success.
bool TQuorEditControllerBase::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                         bool& handled, bool& updateView)
{
    bool success = false;
    switch (action) {
    case 1:
        success = AddElement(GetElementName(), params, nullptr);
        break;
    case 3:
        CopyToClipboard();
        success = true;
        break;
    case 4:
        success = Paste(params);
        break;
    case 5:
        CutToClipboard();
        success = true;
        break;
    case 7:
        success = RemoveElement(GetElementName(), params);
        break;
    case 8:
        success = DoRename(params);
        break;
    case 58:
        // Changing the string that serves as an object's label is a rename, so it takes the same
        // route as action 8 instead of a plain property write.
        success = IsLabelChange(params) ? ChangeLabel(params) : DoChangeProperty(params);
        break;
    case 59:
        success = AssignProperty(params, 59, GetActionParamStr(params, QStringLiteral("Property")));
        break;
    default:
        updateView = false;
        return false;
    }
    handled = true;
    updateView = success;
    return success;
}

// Looks at the first object only, and its answer decides the route for the whole list.
bool TQuorEditControllerBase::IsLabelChange(TQuorEditCtrlDragObject* params)
{
    if (!params || params->Objects().Size() == 0)
        return false;
    auto* manager = dynamic_cast<IQuorPropertyManager*>(GetActionTarget(&params->Objects()[0], 58));
    const QString name = GetActionParamStr(params, QStringLiteral("PropertyName"));
    if (!manager || !manager->HasProperty(name, true))
        return false;
    // A text property whose string reports itself as the label and holds the object's name: data
    // classes may flag more than one string as a label.
    auto* text = dynamic_cast<TBBaseStringIntf*>(manager->GetPropObject(name, true));
    auto* object = dynamic_cast<IQuorEditObject*>(manager);
    // Both the label flag and the equal text are required. For an object named "Pump", a label
    // string holding "Pump" leads to a rename, while a second label string holding "Main" is
    // changed as an ordinary property.
    return text && text->IsObjectLabel() && object && text->GetTextRef() == object->GetName();
}

// Passes the new property value to DoRename as LabelText, then stores the result as ResProperty, 1
// or 0, so that the caller of a property change finds an answer in the parameters.
bool TQuorEditControllerBase::ChangeLabel(TQuorEditCtrlDragObject* params)
{
    SetActionParam<QString>(params, QStringLiteral("LabelText"),
                            GetActionParamData(params, QStringLiteral("PropertyValue")).AsText());
    const bool renamed = DoRename(params);
    SetActionParam<int>(params, QStringLiteral("ResProperty"), renamed ? 1 : 0);
    return renamed;
}

bool TQuorEditControllerBase::BeginElementAction(TQuorEditControllerAction action,
                                                 TQuorEditCtrlDragObject* params, const QString& elementName)
{
    if (params)
        params->SetElementActionRunning(true);
    // EndElementAction tests the same condition before it closes the step. The two must stay
    // alike, and the undo manager must not be exchanged in between, or an edit operation would be
    // left open or closed without having been opened.
    if (GetUndoActions()->test(action) && FUndoManager) {
        FUndoManager->BeginEditOperation();
        if (IBlockObject* object = GetActionUndoObject(action))
            FUndoManager->SaveObject(object, GetActionName(action) + QLatin1Char(' '),
                                     QLatin1Char('"') + elementName + QLatin1Char('"'), QString());
    }
    return true;
}

// Closes what BeginElementAction opened. A failed action still ends its edit operation, with
// "ERROR - " in front of the caption, because an open one would swallow the steps that follow.
void TQuorEditControllerBase::EndElementAction(TQuorEditControllerAction action,
                                               TQuorEditCtrlDragObject* params, bool success)
{
    if (GetUndoActions()->test(action) && FUndoManager) {
        // The caption is taken before a failure resets the parameters it is made from.
        const QString caption = GetActionCaption(action, params);
        if (success) {
            // Counted before the operation is closed, while the saved objects still belong to the
            // current step.
            const bool saved = FUndoManager->GetObjectCount(false) != 0;
            if (!saved)
                EditControllerTrace::Print(
                    EditControllerTrace::kMsgWarning,
                    u"No saved UNDO-object found for Action(%s/%s) in EC - \"%s\"!", GetActionName(action),
                    action == 58 ? GetActionParamStr(params, QStringLiteral("PropertyName")) : QString(),
                    GetName());
            else
                ChangeStateBits(esObjectsChanged, true);
            FUndoManager->EndEditOperation(caption);
            // Asked after the operation has ended: the manager is idle then only if no enclosing
            // operation is still open, so a nested step doesn't announce itself as done.
            if (saved && FUndoManager->IsIdle())
                OnElementActionDone(action, params);
        } else {
            if (params)
                params->Reset();
            FUndoManager->EndEditOperation(QStringLiteral("ERROR - ") + caption);
        }
    }
    if (params)
        params->SetElementActionRunning(false);
}

// The platform actions.

QObject* TQuorEditControllerBase::GetActionList()
{
    if (!FActionList) {
        FActionList = std::make_unique<QObject>();
        FActionList->setObjectName(QStringLiteral("ActionList"));
        RegisterActions();
    }
    return FActionList.get();
}

// Doesn't create the list, so it returns null for every id until GetActionList has been called
// once.
QAction* TQuorEditControllerBase::GetAction(TQuorEditControllerAction action) const
{
    if (!FActionList)
        return nullptr;
    for (QAction* entry : FActionList->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        if (entry->data().toInt() == action)
            return entry;
    return nullptr;
}

// Registers at most one entry per id: for an id already present the existing action is returned,
// and the caption, handler and shortcut passed in are ignored. The new action is a child of the
// list and is deleted with it.
QAction* TQuorEditControllerBase::RegisterAction(TQuorEditControllerAction action, const QString& nameKey,
                                                 const QString& caption, TActionHandler handler,
                                                 const QKeySequence& shortcut, const QString& category)
{
    if (QAction* existing = GetAction(action))
        return existing;
    auto* entry = new QAction(caption, GetActionList());
    entry->setObjectName(nameKey);
    entry->setData(int(action));
    entry->setShortcut(shortcut);
    entry->setProperty("category", category);
    if (!handler)
        handler = [this](QObject* sender) { OnAction(sender); };
    // The action is also the context object of the connection, so the connection ends with it and
    // the captured pointer can't outlive its target.
    QObject::connect(entry, &QAction::triggered, entry, [entry, handler = std::move(handler)] {
        // No exception crosses the event loop: ExecuteAction ends its own, this catches the rest.
        try {
            handler(entry);
        } catch (...) {
            EditControllerTrace::Print(EditControllerTrace::kMsgActionFailed, u"%s - %s",
                                       QStringLiteral("TQuorEditControllerBase::OnAction"),
                                       entry->objectName());
        }
    });
    return entry;
}

// The id is passed as 0 so that ExecuteAction reads it from the data of the sending action.
void TQuorEditControllerBase::OnAction(QObject* sender)
{
    TQuorEditControllerBase* handler = nullptr;
    ExecuteAction(this, 0, nullptr, sender, handler);
}

void TQuorEditControllerBase::OnRemove(QObject* sender)
{
    // The removal runs first, so the entry announced as focused is one from the selection that is
    // left afterwards. With nothing selected no message is sent.
    OnAction(sender);
    if (TListObject* entry = GetFirstSelectedEntry())
        SendToApp(QUOR_WM_EC_FOCUSED_OBJECT, quintptr(this), intptr_t(GetBlockObject(entry)));
}

// Brings one platform action in line with the controller. Values are compared before they are set,
// so an action that is already right isn't touched.
void TQuorEditControllerBase::OnActionUpdate(QAction* action)
{
    if (!action)
        return;
    const TQuorEditControllerAction id = action->data().toInt();
    const bool enabled = IsActionEnabled(id, nullptr);
    if (action->isEnabled() != enabled)
        action->setEnabled(enabled);
    if (id == 4) {
        // The bare word also replaces an earlier, longer caption once pasting is no longer
        // possible.
        QString caption = QStringLiteral("Paste");
        if (enabled && FClipboard)
            caption = platform::WideFormat::sprintf(u"Paste %s", GetClipboardDescription());
        if (action->text() != caption)
            action->setText(caption);
    }
}

QString TQuorEditControllerBase::GetClipboardDescription()
{
    return FClipboard ? FClipboard->GetDescription() : QString();
}

void TQuorEditControllerBase::UpdateActions()
{
    if (!FActionList)
        return;
    for (QAction* entry : FActionList->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        OnActionUpdate(entry);
}

// Assigning actions to controls.

namespace {

std::unique_ptr<IECActionButtonBinder>& ButtonBinder()
{
    // One binder is shared by all controllers. Being local to the function, it exists from the
    // first call on, whatever the order of static initialization.
    static std::unique_ptr<IECActionButtonBinder> binder;
    return binder;
}

} // namespace

// Takes ownership and destroys the binder set before. After a null pointer is passed, the button
// methods below return false.
void SetActionButtonBinder(std::unique_ptr<IECActionButtonBinder> binder)
{
    ButtonBinder() = std::move(binder);
}

// Needs a registered action, a control and a binder, and reports false if one of them is absent.
// The speed button variant differs only in the last flag.
bool TQuorEditControllerBase::AssignActionToButton(TQuorEditControllerAction action, QObject* control)
{
    QAction* entry = GetAction(action);
    return entry && control && ButtonBinder() && ButtonBinder()->BindButton(entry, control, false);
}

bool TQuorEditControllerBase::AssignActionToSpeedButton(TQuorEditControllerAction action, QObject* control)
{
    QAction* entry = GetAction(action);
    return entry && control && ButtonBinder() && ButtonBinder()->BindButton(entry, control, true);
}

// Puts the controller's action in the place of an existing menu item and carries over the item's
// group and check state. True means that both actions exist; it doesn't depend on a binder being
// set.
bool TQuorEditControllerBase::AssignActionToMenuItem(TQuorEditControllerAction action, QAction* item)
{
    QAction* entry = GetAction(action);
    if (!entry || !item)
        return false;
    if (entry == item)
        return true;
    // The state is read before the item leaves its group and is replaced, since either step may
    // alter it.
    const bool checkable = item->isCheckable();
    const bool checked = item->isChecked();
    if (QActionGroup* group = item->actionGroup()) {
        item->setActionGroup(nullptr);
        entry->setActionGroup(group);
    }
    if (ButtonBinder())
        ButtonBinder()->ReplaceAction(item, entry);
    // Checkable is set first, because a checked state has meaning only for a checkable action.
    entry->setCheckable(checkable);
    entry->setChecked(checked);
    return true;
}
