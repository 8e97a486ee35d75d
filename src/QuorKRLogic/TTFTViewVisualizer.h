#pragma once
// Shows the TFT view that is a controller's context in the TFT view designer, with the
// controller's selected elements selected; the designer's selection, keys and drags go back to
// the controller, and to the TFT element controller's move, resize and drop rules. Main thread
// only.
#include "TVisualizerBase.h"

#include <QPointer>

class ITFTConfigCtrl;
class TEditControllerTFTViewElems;
class TQuorEditCtrlDragObject;

class TTFTViewVisualizer : public TVisualizerBase
{
public:
    // The names of the two lists a selection change in the designer hands over.
    static constexpr const char* kSelectedListName = "TFTV_SelTFTFs";
    static constexpr const char* kDeselectedListName = "TFTV_DesTFTFs";

    TTFTViewVisualizer(TQuorEditControllerBase* controller, ITFTConfigCtrl* designer);
    ~TTFTViewVisualizer() override;

    QObject* GetControl() override;
    void BeginUpdateView(TQuorEditControllerBase* controller) override;

    // The designer's events.
    void OnSelectionChanged();
    void OnKeyDown(int& key, Qt::KeyboardModifiers modifiers);
    bool OnStartDragQuery();
    bool OnDragOver(TQuorEditCtrlDragObject* source, int x, int y);
    void OnDragDrop(TQuorEditCtrlDragObject* source, int x, int y);
    void OnEndDrag(QObject* target);

protected:
    void DoClearView(TQuorEditControllerBase* controller) override;
    void DoUpdateView(TQuorEditControllerBase* controller) override;
    uint32_t DoGetItemCount() override;

private:
    ITFTConfigCtrl* Designer() const;
    TEditControllerTFTViewElems* ElementController() const;

    ITFTConfigCtrl* FDesigner;
    QPointer<QObject> FDesignerObject;
    // The drag whose first drag-over was seen.
    TQuorEditCtrlDragObject* FDragSeen = nullptr;
};
