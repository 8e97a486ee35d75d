#pragma once
// Shows a controller's top-level objects as the tabs of a tab bar; the tab chosen selects.
#include "TVisualizerBase.h"

#include <QPointer>

class QTabBar;

class TTABVisualizer : public TVisualizerBase
{
public:
    TTABVisualizer(TQuorEditControllerBase *controller, QTabBar *tabControl);
    ~TTABVisualizer() override;

    QObject *GetControl() override;
    void OnTabChange(int index);

protected:
    void DoClearView(TQuorEditControllerBase *controller) override;
    void DoUpdateView(TQuorEditControllerBase *controller) override;
    uint32_t DoGetItemCount() override;

private:
    QPointer<QTabBar> FTabControl;
};
