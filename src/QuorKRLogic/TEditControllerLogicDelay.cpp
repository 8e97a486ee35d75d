/*
 * Edits the logic delays of a device's logic and points the logic-source frame at the selected
 * one. InitContext sets FList up from FContext and the delay limit; the caption, the enabling of
 * actions and adding then work from FList, so they depend on that call. Cell texts, the clipboard
 * test and the action rows come from TKRListShape. The frame and its callback arrive once, through
 * the constructor's init object.
 */
#include "TEditControllerLogicDelay.h"

#include "TKRListShape.h"
#include "TQuorEditCtrlInitTypeSingleLogic.h"


#include "LogicDelay.h"
#include "LogicID.h"

#include "IBlockObject.h"
#include "QuorPropertyManager.h"

using namespace Bo_ns;
using namespace Krd_ns;

TEditControllerLogicDelay::TEditControllerLogicDelay(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    for (TQuorEditControllerAction action : {1, 3, 4, 5, 7, 50, 52, 53, 54, 100})
        FSupportedActions.set(action);
    // With an init object of another type both pointers stay null, and OnSourceSelect hands them
    // on as they are.
    if (auto* logicInit = dynamic_cast<TQuorEditCtrlInitTypeSingleLogic*>(init)) {
        FLogicFrame = logicInit->LogicFrame;
        FFrameCallback = logicInit->FrameCallback;
    }
}

bool TEditControllerLogicDelay::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    // The mapping runs after the base call because it works on the context the base may have put
    // in place. It changes only the context; the result stays the base's answer.
    const bool found = TEditControllerKRBOBase::GetDefaultContext(context, remote);
    TKRListShape::MapElementToVector<ILogicDelay>(context);
    return found;
}

QString TEditControllerLogicDelay::GetContextCaption()
{
    return FList.Caption(QStringLiteral(", Logic Delays"));
}

bool TEditControllerLogicDelay::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    // FList is asked first, and its result counts only when it sets answered. A plain false with
    // answered unset means "not my action", not "disabled".
    bool answered = false;
    const bool enabled = FList.ActionEnabled(this, action, true, answered);
    if (answered)
        return enabled;
    if (action == kActionSourceSelect)
        return FList.GetContainer() && GetSelectedCount() != 0;
    return TEditControllerKRBOBase::IsActionEnabled(action, params);
}

bool TEditControllerLogicDelay::IsOwnElement(IBlockObject*& object)
{
    return dynamic_cast<ILogicDelay*>(object) != nullptr;
}

QString TEditControllerLogicDelay::GetCellText(Bo_ns::IQuorEditObject* object, int column)
{
    return TKRListShape::NumberAndLabel(this, object, column);
}

bool TEditControllerLogicDelay::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TLogicDelay::ClassID);
}

void TEditControllerLogicDelay::RegisterActions()
{
    TKRListShape::RegisterStandardRows(this, [this](QObject* sender) { OnAdd(sender); });
    TKRListShape::RegisterRows(this, {{kActionSourceSelect, u"ECA_SOURCE_SEL", u"Source..."}}, {},
                               [this](QObject* sender) { OnSourceSelect(sender); });
}

void TEditControllerLogicDelay::OnAdd(QObject*)
{
    FList.Add(this, 1, kLimitMessage);
}

void TEditControllerLogicDelay::OnSourceSelect(QObject*)
{
    // The cast yields null for a selected object that is not a delay, so the frame keeps its
    // present target in that case, as it does with an empty selection.
    auto* delay = GetSelectedCount() != 0 ? dynamic_cast<ILogicDelay*>(GetSelectedObject()) : nullptr;
    if (delay)
        TKRListShape::AimLogicFrame(FLogicFrame, FFrameCallback, delay->AsKRO(), QStringLiteral("Source"),
                                    FList.GetOwnerObject());
}

void TEditControllerLogicDelay::InitOptions()
{
    FOptions.set(2);
}

bool TEditControllerLogicDelay::InitContext(TQuorEditControllerBase*)
{
    return FList.Init(FContext, QStringLiteral("RESOURCE.MAX_LOGIC_DELAYS"));
}
