#pragma once
// The view side of an IO unit controller in a unit painter: rebuilds the painter's view of the
// controller's unit when the controller updates, binds the view's selectable commands to the
// controller's list objects, mirrors the selection both ways, routes drag and drop to the
// controller, and brings every edited object back with the zoom and scroll position it had.
// The painter belongs to its form and outlives nothing here: the visualizer takes over the
// painter's events and gives them back when it goes. Main thread only.
#include "IUnitPainterView.h"
#include "TVisualizerBase.h"

#include "UID.h"

#include <QPoint>

#include <functional>
#include <map>

class QMimeData;
class TEditControllerKRIOUnit;
class TQuorEditCtrlDragObject;

namespace Basecontrol {
class TQuorBaseControl;
struct TShiftState;
} // namespace Basecontrol

namespace Krd_ns {

class TQuorUnitPainter;
class TQuorUPDataNode;

// The zoom and origin an edited object was last shown with, and whether the painter was fitting
// its views then (a fitted view is fitted again, not frozen at the zoom the fit happened to give).
struct TUPVViewSetupData
{
    float Zoom = 1.0f;
    qint32 OriginY = 0;
    qint32 OriginX = 0;
    bool Fitted = false;
};
using TUPVData = std::map<Bo_ns::TUID, TUPVViewSetupData>;

class TUPVisualizer : public TVisualizerBase, public IUnitPainterView
{
public:
    // What a node's Data holds: the node, the object's flat index in the controller's lists and
    // the object.
    struct TNodeBinding
    {
        qint32 NodeIndex = -1;
        qint32 ListIndex = -1;
        Bo_ns::IQuorEditObject* Object = nullptr;
    };

    TUPVisualizer(TQuorEditControllerBase* controller, TQuorUnitPainter* painter);
    ~TUPVisualizer() override;

    QObject* GetControl() override;
    void ReleaseController() override;
    // Whether the controller's context object has a remembered view setup.
    bool HasViewSetup();

    TQuorUnitPainter* GetPainter() const { return m_painter; }
    // The controller as an IO unit controller; none when it is no such controller.
    TEditControllerKRIOUnit* GetIOUnitController();
    const TUPVData& ViewSetups() const { return m_viewSetups; }

    // The painter as the controllers see it.
    bool HasPainter() const override { return m_painter != nullptr; }
    quint32 GetActivePainterModes() const override;
    void SetActivePainterModes(quint32 modes) override;
    bool FitAndCenterView() override;
    TQuorUnitsEditViewInterf* GetUnitsEditView() override;

    // The painter's events.
    bool Handle_OnLinkedNodeInit(TQuorUnitPainter* painter, TQuorUPDataNode* node);
    bool Handle_OnLinkedNodeFree(TQuorUnitPainter* painter, TQuorUPDataNode* node);
    void Handle_OnLinkedNodeSelect(TQuorUnitPainter* sender);
    void Handle_OnStartDrag(TQuorUnitPainter* sender, TQuorEditCtrlDragObject*& object);
    void Handle_OnDragOver(TQuorUnitPainter* painter, const QMimeData* source, int state,
                           const Basecontrol::TShiftState& shift, bool& accept);
    bool Handle_OnEndDrag(QObject* target);
    void Handle_OnDragDrop(const QMimeData* source);

protected:
    void DoUpdateView(TQuorEditControllerBase* controller) override;
    // The first BeginUpdateView: the painter drops its view but keeps its position.
    void DoClearView(TQuorEditControllerBase* controller) override;

private:
    void SaveViewSetup();
    void BindPainter();
    void UnbindPainter();
    // The controller's compatible idents and selectable types go to the painter whenever they
    // change; handlers the controller had before are kept and still called.
    void RegisterControllerCallbacks(TEditControllerKRIOUnit* controller);
    void UnregisterControllerCallbacks();

    TQuorUnitPainter* m_painter = nullptr;
    TEditControllerKRIOUnit* m_ioUnitController = nullptr;
    bool m_ioUnitControllerLooked = false;
    bool m_callbacksRegistered = false;
    std::function<void(TEditControllerKRIOUnit*)> m_previousMarksChanged;
    std::function<bool(TEditControllerKRIOUnit*, TEditControllerKRIOUnit*)> m_previousKindsChanged;
    TUPVData m_viewSetups;
};

} // namespace Krd_ns
