#pragma once
// Shows a controller's top-level objects in a combo box; the user's choice selects.
#include "TVisualizerBase.h"

#include <QPointer>

class QComboBox;

class TCBVisualizer : public TVisualizerBase
{
public:
    TCBVisualizer(TQuorEditControllerBase *controller, QComboBox *comboBox);
    ~TCBVisualizer() override;

    QObject *GetControl() override;
    // The user chose the item at the index (-1: the empty state).
    void OnComboSelect(int index);

protected:
    void DoClearView(TQuorEditControllerBase *controller) override;
    void DoUpdateView(TQuorEditControllerBase *controller) override;
    uint32_t DoGetItemCount() override;

private:
    QPointer<QComboBox> FComboBox;
};
