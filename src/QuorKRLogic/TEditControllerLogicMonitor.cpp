/*
 * Lists the monitor sets of the active project's logic monitor and lets the user add, remove and
 * rename them. The context comes from the project and not from another controller. Actions 1, 7
 * and 8 run through the whole class: the constructor declares them supported, RegisterActions
 * gives them captions and handlers, and IsActionEnabled decides when they apply.
 */
#include "TEditControllerLogicMonitor.h"

#include "TQuorEditCtrlDragObject.h"

#include "IKRObject.h"
#include "IKRProject.h"
#include "KRLogicMonitor.h"
#include "KRObjectVec.h"

#include "BaseObjectVector.h"

#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

// The set is built at the first call and shared by all instances.
const TQuorECActionSet& SetListActions()
{
    static const TQuorECActionSet actions{1, 7, 8};
    return actions;
}

} // namespace

TEditControllerLogicMonitor::TEditControllerLogicMonitor(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    // The numbers are merged in, so whatever the base constructor has set stays supported.
    SupportedActions() |= SetListActions();
}

TEditControllerLogicMonitor::~TEditControllerLogicMonitor() = default;

bool TEditControllerLogicMonitor::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase*)
{
    // Project, monitor and sets may each be missing. The result is then false and the caller's
    // context stays unchanged.
    IKRProject* project = GetActiveProject();
    IKRLogicMonitor* monitor = project ? project->GetLogicMonitor() : nullptr;
    TKRObjectVec* sets = monitor ? monitor->GetMonitorSets() : nullptr;
    if (!sets)
        return false;
    context = sets->AsBaseObjectVector()->GetBlockObject();
    return true;
}

bool TEditControllerLogicMonitor::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    // Adding stops once the count reaches kMaxSets, while removing and renaming depend on the
    // selection alone.
    case 1: return GetElementCount() < kMaxSets;
    case 7:
    case 8: return GetSelectedCount() != 0;
    default: return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

void TEditControllerLogicMonitor::DoOnNotifyActionState(TQuorEditControllerBase* master,
                                                        TQuorEditControllerBase* sender,
                                                        TQuorEditControllerAction action, int32_t state,
                                                        TQuorEditCtrlDragObject* params)
{
    // The default new label is in place before the host asks the user for one.
    if (sender == this && action == 8 && state == eatActionBegin && params && params->ActionInfo().Enabled)
        InitRenameParams(params);
    TEditControllerKRBOBase::DoOnNotifyActionState(master, sender, action, state, params);
}

QString TEditControllerLogicMonitor::GetCellText(IQuorEditObject* object, int column)
{
    if (column != 0)
        return QString();
    // An object that is no IKRObject gives an empty cell.
    IKRObject* set = AsKRObject(object);
    return set ? set->AsEditObject()->GetName() : QString();
}

void TEditControllerLogicMonitor::RegisterActions()
{
    // The empty key sequence registers the entries without a shortcut. The handlers capture this,
    // so they must not run after the controller is gone.
    const QKeySequence none;
    RegisterAction(1, QStringLiteral("ECA_ADD"), QStringLiteral("Add"), [this](QObject* s) { OnAdd(s); }, none,
                   QString());
    RegisterAction(7, QStringLiteral("ECA_DEL"), QStringLiteral("Remove"), [this](QObject* s) { OnRemove(s); },
                   none, QString());
    RegisterAction(8, QStringLiteral("ECA_RENAME"), QStringLiteral("Rename"), [this](QObject* s) { OnAction(s); },
                   none, QString());
    RegisterAction(0, QStringLiteral("ECA_DUMMMY"), QStringLiteral("-"), {}, none, QString());
}
