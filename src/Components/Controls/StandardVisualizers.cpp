#include "StandardVisualizers.h"

#include "TCBVisualizer.h"
#include "TTABVisualizer.h"
#include "TVSTVisualizer.h"
#include "TVTFilterableStringTree.h"
#include "TVisualizerText.h"

#include <QComboBox>
#include <QTabBar>
#include <QTextEdit>

IVisualizer *CreateStandardVisualizer(TQuorEditControllerBase *controller, QObject *control)
{
    if (auto *tree = qobject_cast<TVTFilterableStringTree *>(control))
        return new TVSTVisualizer(controller, tree);
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return new TCBVisualizer(controller, combo);
    if (auto *tabs = qobject_cast<QTabBar *>(control))
        return new TTABVisualizer(controller, tabs);
    if (qobject_cast<QTextEdit *>(control))
        return new TVisualizerText(controller, control);
    return nullptr;
}
