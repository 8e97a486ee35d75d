#pragma once
// What the TFT view visualizer drives of the TFT view designer control, which lives above this
// library: the shown view, the selection of its controls, an update bracket and repaints, and
// the designer's events. The designer implements it on its widget. Main thread only.
#include <Qt>

#include <functional>
#include <vector>

class QObject;
class QWidget;
class TQuorEditCtrlDragObject;
namespace Krd_ns {
class ITFTControl;
class ITFTView;
} // namespace Krd_ns

// The designer's events; a handler left empty is not called.
struct TTFTConfigCtrlEvents
{
    std::function<void()> OnSelectionChanged;
    // The key may be cleared to consume it.
    std::function<void(int& key, Qt::KeyboardModifiers modifiers)> OnKeyDown;
    std::function<void(bool& allow)> OnStartDragQuery;
    // The editors' drag object a drag carries; none for any other drag.
    std::function<void(TQuorEditCtrlDragObject* source, int x, int y, bool& accept)> OnDragOver;
    std::function<void(TQuorEditCtrlDragObject* source, int x, int y)> OnDragDrop;
    std::function<void(QObject* target, int x, int y)> OnEndDrag;
    std::function<void()> OnClick;
};

class ITFTConfigCtrl
{
public:
    virtual QWidget* GetWidget() = 0;
    // None clears the designer.
    virtual void SetView(Krd_ns::ITFTView* view) = 0;
    virtual Krd_ns::ITFTView* GetView() = 0;
    // Selects a control without telling the events, adding to the selection or replacing it.
    virtual void SelectControl(Krd_ns::ITFTControl* control, bool add) = 0;
    virtual bool IsControlSelected(Krd_ns::ITFTControl* control) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    // The controls of the shown view, in the designer's order.
    virtual std::vector<Krd_ns::ITFTControl*> GetControls() = 0;
    // The control under the mouse, where a drag starts; none outside every control.
    virtual Krd_ns::ITFTControl* GetCurrentControl() = 0;
    virtual void Repaint() = 0;
    virtual TTFTConfigCtrlEvents& Events() = 0;
    // The drawing's scale; a new one is clamped to the designer's range and redrawn.
    virtual double GetZoom() const = 0;
    virtual void SetZoom(double zoom) = 0;

protected:
    ~ITFTConfigCtrl() = default;
};
