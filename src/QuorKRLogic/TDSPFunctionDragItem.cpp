/*
 * Names a dragged item by the display text of the DSP function it carries.
 */
#include "TDSPFunctionDragItem.h"

TDSPFunctionDragItem::TDSPFunctionDragItem(const Dspfunctions_ns::TDSPFunction& function)
    : FFunction(function)
{
}

TDSPFunctionDragItem::~TDSPFunctionDragItem() = default;

QString TDSPFunctionDragItem::GetName() const
{
    return FFunction.GetDisplayText();
}
