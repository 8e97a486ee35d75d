/*
 * Lists and edits the control links of a device's logic. InitContext loads FList, which then
 * supplies the caption, container and limit; cell texts, clipboard test and standard actions come
 * from TKRListShape. Enabling questions that the list rules leave open go to the KRBO base.
 */
#include "TEditControllerControlLink.h"

#include "TKRListShape.h"

#include "ControlLink.h"

using namespace Bo_ns;
using namespace Krd_ns;

TEditControllerControlLink::TEditControllerControlLink(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    for (TQuorEditControllerAction action : {1, 3, 4, 5, 7, 50, 52, 53, 54})
        FSupportedActions.set(action);
}

QString TEditControllerControlLink::GetContextCaption()
{
    return FList.Caption(QStringLiteral(", Control Links"));
}

bool TEditControllerControlLink::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    // Action 53 depends on the selection alone, not on container or limit.
    if (action == 53)
        return GetSelectedCount() != 0;
    // Separates a refusal by the list rules from no answer at all; only the latter is passed to
    // the base.
    bool answered = false;
    const bool enabled = FList.ActionEnabled(this, action, false, answered);
    return answered ? enabled : TEditControllerKRBOBase::IsActionEnabled(action, params);
}

QString TEditControllerControlLink::GetCellText(IQuorEditObject* object, int column)
{
    return TKRListShape::NumberAndLabel(this, object, column);
}

bool TEditControllerControlLink::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TControlLink::ClassID);
}

void TEditControllerControlLink::RegisterActions()
{
    TKRListShape::RegisterStandardRows(this, [this](QObject* sender) { OnAdd(sender); });
}

void TEditControllerControlLink::OnAdd(QObject*)
{
    // Adding does nothing while the list has no container.
    if (FList.GetContainer())
        TKRListShape::AddBelowLimit(this, FList.GetContainer(), FList.GetLimit(), kLimitMessage);
}

bool TEditControllerControlLink::InitContext(TQuorEditControllerBase*)
{
    return FList.Init(FContext, QStringLiteral("RESOURCE.MAX_CONTROL_LINKS"));
}
