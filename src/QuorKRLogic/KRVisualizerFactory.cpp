/*
 * Picks the visualizer by the control's runtime class; the first matching test wins, and a control
 * that matches none goes to the standard factory.
 */
#include "KRVisualizerFactory.h"

#include "ITFTConfigCtrl.h"
#include "TTFTViewVisualizer.h"

#include "StandardVisualizers.h"
#include "TVTFilterableStringTree.h"

IVisualizer* CreateKRVisualizer(TQuorEditControllerBase* controller, QObject* control)
{
    if (!control)
        return nullptr;
    if (qobject_cast<TVTFilterableStringTree*>(control))
        return CreateStandardVisualizer(controller, control);
    // The designer interface is not a QObject class, so only dynamic_cast can reach it from the
    // control.
    if (auto* designer = dynamic_cast<ITFTConfigCtrl*>(control))
        return new TTFTViewVisualizer(controller, designer);
    // The framework's own: combo box, tab bar, grid and rich edit.
    return CreateStandardVisualizer(controller, control);
}
