#pragma once
// What a unit edit controller calls on a view of its units (the unit painter): selection,
// drag destination, rebuilds and the bracket around a unit's deletion.
#include "UnitItemIdent.h"

namespace Krd_ns {

class TQuorUnitsEditViewCBInterf;

class TQuorUnitsEditViewInterf
{
public:
    // Leaves the previous controller (UnregisterView) and joins the new one (RegisterView, whose
    // answer is returned); none clears the view.
    virtual int SetEditController(TQuorUnitsEditViewCBInterf* callback) = 0;
    virtual void OnEditControllerShutdown(TQuorUnitsEditViewCBInterf* callback) = 0;
    virtual void OnSelectedUnitPortChanged(const TUnitItemIdent& ident) = 0;
    virtual TUnitItemIdent GetSelectedIdent() = 0;
    virtual int GetSelectedType() = 0;
    virtual TUnitItemIdent GetDestDraggedID() = 0;
    virtual int GetDestDraggedType() = 0;
    virtual int UpdateView() = 0;
    virtual void BeginDeleteUnit() = 0;
    virtual void EndDeleteUnit() = 0;

protected:
    ~TQuorUnitsEditViewInterf() = default;
};

} // namespace Krd_ns
