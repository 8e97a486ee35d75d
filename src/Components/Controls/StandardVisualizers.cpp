#include "StandardVisualizers.h"

#include "TCBVisualizer.h"
#include "TGridVisualizer.h"
#include "TQuorGrid.h"
#include "TTABVisualizer.h"
#include "TVSTVisualizer.h"
#include "TVTFilterableStringTree.h"
#include "TVisualizerText.h"

#include <QComboBox>
#include <QTabBar>
#include <QTextEdit>

IVisualizer *CreateStandardVisualizer(TQuorEditControllerBase *controller, QObject *control)
{
    // Classes derived from a listed one get its visualizer, so the order counts where classes
    // derive from each other.
    if (auto *tree = qobject_cast<TVTFilterableStringTree *>(control))
        return new TVSTVisualizer(controller, tree);
    // The TFT view designer and the unit painter come next; their visualizers are not built yet,
    // so their controls get none.
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return new TCBVisualizer(controller, combo);
    if (auto *tabs = qobject_cast<QTabBar *>(control))
        return new TTABVisualizer(controller, tabs);
    if (auto *grid = qobject_cast<Quor_ctrls::TQuorGrid *>(control))
        return new TGridVisualizer(controller, grid);
    if (qobject_cast<QTextEdit *>(control))
        return new TVisualizerText(controller, control);
    return nullptr;
}
