/*
 * Presents a vector of clock logics as an editable list, leaving nearly all the work to two
 * helpers. FList holds the context state that InitContext sets up and that the caption, action
 * checks and adding then use, so InitContext has to run before them. TKRListShape supplies the
 * stateless parts: cell text, paste check and action rows.
 */
#include "TEditControllerClockLogic.h"

#include "TKRListShape.h"

#include "ClockLogic.h"

using namespace Bo_ns;
using namespace Krd_ns;

TEditControllerClockLogic::TEditControllerClockLogic(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    for (TQuorEditControllerAction action : {1, 3, 4, 5, 7, 50, 52, 53, 54})
        FSupportedActions.set(action);
}

TEditControllerClockLogic::~TEditControllerClockLogic() = default;

bool TEditControllerClockLogic::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    const bool found = TEditControllerKRBOBase::GetDefaultContext(context, remote);
    // Runs after the base has filled in the context, as it replaces that in place; the result
    // remains the base's own.
    TKRListShape::MapElementToVector<IClockLogic>(context);
    return found;
}

QString TEditControllerClockLogic::GetContextCaption()
{
    return FList.Caption(QStringLiteral(", Clock Logics"));
}

bool TEditControllerClockLogic::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    // FList sets this flag when it has decided on the action. Its result counts only then;
    // otherwise the base decides.
    bool answered = false;
    const bool enabled = FList.ActionEnabled(this, action, true, answered);
    return answered ? enabled : TEditControllerKRBOBase::IsActionEnabled(action, params);
}

QString TEditControllerClockLogic::GetCellText(IQuorEditObject* object, int column)
{
    return TKRListShape::NumberAndLabel(this, object, column);
}

bool TEditControllerClockLogic::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TClockLogic::ClassID);
}

void TEditControllerClockLogic::RegisterActions()
{
    TKRListShape::RegisterStandardRows(this, [this](QObject* sender) { OnAdd(sender); });
}

void TEditControllerClockLogic::OnAdd(QObject*)
{
    FList.Add(this, 1, kLimitMessage);
}

void TEditControllerClockLogic::InitOptions()
{
    FOptions.set(2);
}

bool TEditControllerClockLogic::InitContext(TQuorEditControllerBase*)
{
    return FList.Init(FContext, QStringLiteral("RESOURCE.MAX_CLOCK_LOGICS"));
}
