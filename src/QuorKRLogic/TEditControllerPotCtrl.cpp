/*
 * Lists potentiometer controls and lets the logic source of the selected one be chosen. FList
 * holds the context: InitContext fills it, and the caption and the enabled state of the actions
 * are answered from it. The frame and callback taken from the init object in the constructor are
 * used later by OnSourceSelect.
 */
#include "TEditControllerPotCtrl.h"

#include "TKRListShape.h"
#include "TQuorEditCtrlInitTypeSingleLogic.h"


#include "LogicID.h"
#include "PotControl.h"

#include "IBlockObject.h"
#include "QuorPropertyManager.h"

using namespace Bo_ns;
using namespace Krd_ns;

TEditControllerPotCtrl::TEditControllerPotCtrl(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    for (TQuorEditControllerAction action : {1, 3, 4, 5, 7, 50, 52, 53, 54, 100})
        FSupportedActions.set(action);
    // With any other kind of init object both pointers stay null, and OnSourceSelect passes them
    // on as null.
    if (auto* logicInit = dynamic_cast<TQuorEditCtrlInitTypeSingleLogic*>(init)) {
        FLogicFrame = logicInit->LogicFrame;
        FFrameCallback = logicInit->FrameCallback;
    }
}

bool TEditControllerPotCtrl::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    const bool found = TEditControllerKRBOBase::GetDefaultContext(context, remote);
    // The mapping runs whether or not the base class found a context, but the result reports the
    // base class's answer alone.
    TKRListShape::MapElementToVector<IPotControl>(context);
    return found;
}

QString TEditControllerPotCtrl::GetContextCaption()
{
    return FList.Caption(QStringLiteral(", Potentiometer Control"));
}

bool TEditControllerPotCtrl::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    bool answered = false;
    const bool enabled = FList.ActionEnabled(this, action, true, answered);
    // The list rules come first; only an action they leave unanswered reaches the checks below.
    if (answered)
        return enabled;
    if (action == kActionSourceSelect)
        return FList.GetContainer() && GetSelectedCount() != 0;
    return TEditControllerKRBOBase::IsActionEnabled(action, params);
}

QString TEditControllerPotCtrl::GetCellText(Bo_ns::IQuorEditObject* object, int column)
{
    return TKRListShape::NumberAndLabel(this, object, column);
}

bool TEditControllerPotCtrl::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TPotControl::ClassID);
}

void TEditControllerPotCtrl::RegisterActions()
{
    TKRListShape::RegisterStandardRows(this, [this](QObject* sender) { OnAdd(sender); });
    // "Select ..." is registered apart from the standard rows because it needs its own handler
    // instead of OnAdd.
    TKRListShape::RegisterRows(this, {{kActionSourceSelect, u"ECA_SOURCE_SELECT", u"Select ..."}}, {},
                               [this](QObject* sender) { OnSourceSelect(sender); });
}

void TEditControllerPotCtrl::OnSourceSelect(QObject*)
{
    // The selection is checked again here, and a selected entry that is no pot control leaves the
    // frame as it was.
    auto* control = GetSelectedCount() != 0 ? dynamic_cast<IPotControl*>(GetSelectedObject()) : nullptr;
    if (control)
        TKRListShape::AimLogicFrame(FLogicFrame, FFrameCallback, control->AsKRO(), QStringLiteral("LogicID"),
                                    control->AsKRO());
}

void TEditControllerPotCtrl::InitOptions()
{
    FOptions.set(2);
}

bool TEditControllerPotCtrl::InitContext(TQuorEditControllerBase*)
{
    return FList.Init(FContext, QStringLiteral("RESOURCE.MAX_POTCONTROLS_ENH"));
}
