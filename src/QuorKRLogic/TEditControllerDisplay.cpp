/*
 * Fills a one-row list with the display picked in another controller's list and switches that
 * display between shared and independent. GetContextFromController settles on the unit as context,
 * InitContext derives the unit pointer and display index from it, and OnFillObjectsList turns
 * those two into the row. The switch takes a separate path: DoOnAction hands it to
 * SwitchIndependent, which finds unit and display from the action's parameters alone and never
 * reads FUnit or FDisplayIndex.
 */
#include "TEditControllerDisplay.h"

#include "IDataObjRef.h"

#include "KeyCarrierRequest.h"

#include "Display.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IKeyCarrier.h"
#include "IOUnit.h"

#include "IBlockObject.h"
#include "ListObject.h"

using namespace Bo_ns;
using Krd_ns::IIOUnit;
using Krd_ns::IKRObject;
using Krd_ns::TIOUnit;

namespace {

TIOUnit* AsUnit(IIOUnit* unit)
{
    return unit ? dynamic_cast<TIOUnit*>(unit) : nullptr;
}

} // namespace

TEditControllerDisplay::TEditControllerDisplay(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    // The action's number, 100, is the position set in both collections, so the action counts as
    // supported and as one that can be undone.
    FSupportedActions.set(kActSwitchIndependent);
    FUndoActions.set(kActSwitchIndependent);
}

TEditControllerDisplay::~TEditControllerDisplay() = default;

bool TEditControllerDisplay::RemoteSelectsDisplay(TQuorEditControllerBase* remote)
{
    // Each step guards the next, so a null remote, an empty selection or an entry without an
    // object ends in false. Further selected entries are not looked at.
    auto* lists = dynamic_cast<TEditControllerKRBOBase*>(remote);
    TListObject* entry = lists && lists->GetSelectedCount() != 0 ? lists->GetFirstSelectedEntry() : nullptr;
    IKRObject* object = entry ? lists->GetKRObject(entry) : nullptr;
    return object && dynamic_cast<Krd_ns::IDisplay*>(object->AsBO()) != nullptr;
}

bool TEditControllerDisplay::GetContextFromController(TQuorEditControllerBase* remote, IBlockObject*& context)
{
    Krd_ns::IKeyCarrier* carrier = GetKeyCarrierContextFromEC(remote, this);
    IKRObject* kr = carrier ? carrier->AsKRO() : nullptr;
    IIOUnit* unit = kr ? kr->GetIOUnit() : nullptr;
    // On this way out the caller's context has not been touched.
    if (!unit || !unit->AsKRO() || remote->GetSelectedCount() == 0)
        return false;
    // A key or an encoder chosen in the element list leaves the context as it is.
    context = RemoteSelectsDisplay(remote) ? unit->AsKRO()->AsBO() : GetContext();
    return true;
}

bool TEditControllerDisplay::InitContext(TQuorEditControllerBase* remote)
{
    FUnit = dynamic_cast<IIOUnit*>(GetContext());
    // Reset before the selection is looked at: otherwise the index of an earlier display would
    // survive when a key or an encoder is selected now. OnFillObjectsList takes -1 as nothing to
    // show.
    FDisplayIndex = -1;
    // In the unit element list a display's value is its zero-based index.
    if (FUnit && remote && RemoteSelectsDisplay(remote))
        FDisplayIndex = remote->GetFirstSelectedEntry()->GetValue();
    return true;
}

void TEditControllerDisplay::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    TIOUnit* unit = AsUnit(FUnit);
    // The sign is tested before the conversion below, where -1 would turn into 4294967295.
    if (!list || !unit || FDisplayIndex < 0)
        return;
    Krd_ns::TKRObject* display = unit->GetDisplay(quint32(FDisplayIndex));
    if (display)
        list->Add(TListObject(display->AsEditObject(), qint32(display->GetID()), QString(), 0));
}

bool TEditControllerDisplay::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    if (action == kActSwitchIndependent)
        return true;
    return TEditControllerKRBOBase::IsActionEnabled(action, params);
}

QString TEditControllerDisplay::GetActionName(TQuorEditControllerAction action)
{
    if (action == kActSwitchIndependent)
        return QStringLiteral("Switch Independante");
    return TEditControllerKRBOBase::GetActionName(action);
}

// Without parameters the direction of the switch is unknown, so the base class names the step.
QString TEditControllerDisplay::GetActionCaption(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    // The step is named after what the unit did.
    if (action == kActSwitchIndependent && params)
        return GetActionParam<bool>(params, QStringLiteral("Value")) ? QStringLiteral("Make Display independent")
                                                                     : QStringLiteral("Make Display default");
    return TEditControllerKRBOBase::GetActionCaption(action, params);
}

bool TEditControllerDisplay::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                        bool& handled, bool& updateView)
{
    if (action != kActSwitchIndependent)
        return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
    // The action counts as handled even when the switch fails; only a successful switch asks for a
    // new view.
    handled = true;
    const bool switched = SwitchIndependent(params);
    updateView = switched;
    return switched;
}

bool TEditControllerDisplay::SwitchIndependent(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return false;
    // Selection and rows go first, because the row refers to the display's edit object and the
    // switch below may put another display in its place.
    ClearSelection(true);
    ClearObjectLists();
    const bool independent = GetActionParam<bool>(params, QStringLiteral("Value"));
    const qint32 number = GetActionParam<qint32>(params, QStringLiteral("DisplayID"));
    // "PIOUnit" carries a reference to the unit, not the unit itself.
    auto* reference = dynamic_cast<Bo_ns::IDataObjRef*>(GetActionParam<IQuorClass*>(params, QStringLiteral("PIOUnit")));
    auto* unit = reference ? dynamic_cast<TIOUnit*>(reference->GetDataObject()) : nullptr;
    // A missing unit or a negative number gives a null display, so the unit is not asked with a
    // wrapped index.
    Krd_ns::TKRObject* display = unit && number >= 0 ? unit->GetDisplay(quint32(number)) : nullptr;
    if (!display)
        return false;
    const bool switched =
        independent ? unit->MakeDisplayIndependent(quint32(number), display) : unit->MakeDisplayDefault(display);
    // The list was emptied above and is filled again from the unit's new state.
    if (switched)
        UpdateObjectsList();
    return switched;
}
