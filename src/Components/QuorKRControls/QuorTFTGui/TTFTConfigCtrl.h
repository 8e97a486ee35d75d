#pragma once
// The TFT view designer: shows a TFT view on its grid of cells at a zoom, lets the engineer
// select controls, move and resize them by dragging, drop new ones from a list and zoom with the
// wheel. It draws through its GL drawer; the data changes are the TFT view elements' controller's,
// reached through the events. Input and properties on the main thread; drawing on the render
// thread, under the drawing lock.
#include "ITFTConfigCtrl.h"
#include "TTFTDrawSettings.h"

#include "TQuorBaseControl.h"
#include "TRenderEnvironment.h"

#include "ListObject.h"
#include "TQuorSyncObject.h"

#include <QPoint>

#include <atomic>
#include <functional>
#include <memory>

class QAbstractScrollArea;
class TQuorTFTCtrlDragObject;
class TTFTControlGLDrawer;

namespace Quorapp {
class IQuorApp;
}

// What the designer takes from its surroundings; empty members take the process's.
struct TTFTConfigCtrlEnvironment
{
    // The application that gives the rendering service.
    Quorapp::IQuorApp* App = nullptr;
    // A render thread; without one each frame is drawn where it is asked for.
    bool Threaded = true;
    Basecontrol::TRenderEnvironment Render;
    // The clock of the marks' fades, in milliseconds.
    std::function<uint32_t()> TickCount;
    // Whether the control has the keyboard focus (the first click only focuses).
    std::function<bool()> HasFocus;
};

class TTFTConfigCtrl : public Basecontrol::TQuorBaseControl, public ITFTConfigCtrl
{
    Q_OBJECT
public:
    static constexpr double kMinZoom = 0.1;
    static constexpr double kMaxZoom = 2.0;
    static constexpr int kDragThreshold = 5;
    // The platform's focus-change notification.
    static constexpr uint32_t kMsgFocusChanged = 0xB007;

    explicit TTFTConfigCtrl(QWidget* parent = nullptr, TTFTConfigCtrlEnvironment environment = {});
    ~TTFTConfigCtrl() override;

    // ITFTConfigCtrl
    QWidget* GetWidget() override { return this; }
    void SetView(Krd_ns::ITFTView* view) override;
    Krd_ns::ITFTView* GetView() override { return m_view; }
    void SelectControl(Krd_ns::ITFTControl* control, bool add) override;
    bool IsControlSelected(Krd_ns::ITFTControl* control) override { return IsSelected(control); }
    void BeginUpdate() override { ++m_updateCount; }
    void EndUpdate() override;
    std::vector<Krd_ns::ITFTControl*> GetControls() override;
    Krd_ns::ITFTControl* GetCurrentControl() override;
    void Repaint() override { DoRepaint(); }
    TTFTConfigCtrlEvents& Events() override { return m_events; }

    // Renders the view now and paints the picture at (x, y); scale is not used.
    void PaintTo(int x, int y, double scale, QPainter* canvas);

    // Answers whether the selection changed; not silent: OnSelectionChanged and a repaint.
    bool Select(Krd_ns::ITFTControl* control, bool toggle, bool silent);
    bool IsSelected(Krd_ns::ITFTControl* control);
    // Selects every control of the view of the control's type, and nothing else.
    void SelectSameType(Krd_ns::ITFTControl* control);
    int SelectionCount();

    double GetZoom() const override { return m_zoom; }
    // Kept within 0.1..2.0.
    void SetZoom(double zoom) override;
    float GetCellWidth() const { return m_cellWidth; }
    float GetCellHeight() const { return m_cellHeight; }
    float GetOriginalWidth() const { return float(m_columns) * m_cellWidth; }
    float GetOriginalHeight() const { return float(m_rows) * m_cellHeight; }
    int GetGripSize() const { return m_gripSize; }
    void SetGripSize(int size);
    bool UseAlpha = false;

    Quorpaint_ns::TColor GetColorBG() const { return m_settings.ColorBG; }
    void SetColorBG(Quorpaint_ns::TColor colour);
    Quorpaint_ns::TColor GetColorSelect() const { return m_settings.ColorSelect; }
    void SetColorSelect(Quorpaint_ns::TColor colour);
    void SetColorGrid(Quorpaint_ns::TColor colour) { SetColour(m_settings.ColorGrid, colour); }
    void SetColorDrop(Quorpaint_ns::TColor colour) { SetColour(m_settings.ColorDrop, colour); }
    void SetColorTrack(Quorpaint_ns::TColor colour) { SetColour(m_settings.ColorTrack, colour); }
    void SetColorDeny(Quorpaint_ns::TColor colour) { SetColour(m_settings.ColorDeny, colour); }
    void SetColorAllow(Quorpaint_ns::TColor colour) { SetColour(m_settings.ColorAllow, colour); }
    uint32_t GetBackgroundARGB() const { return m_backgroundARGB; }
    const TTFTDrawSettings& GetDrawSettings() const { return m_settings; }

    // The drag object of the drag in progress, or none (any thread: under the drag lock).
    TQuorEditCtrlDragObject* GetCurrentDragObject();
    // The designer's own drag object, made on first use.
    virtual TQuorTFTCtrlDragObject* GetDragObject();
    TTFTControlGLDrawer* GetDrawer() const { return m_drawer.get(); }

    // The drop target's direct path (the Qt drag handlers call it): X and Y in pixels; the
    // events receive cells. A source that is none keeps the current drag object, or takes the
    // designer's own.
    void DragOver(TQuorEditCtrlDragObject* source, int x, int y, Basecontrol::TDragState state, bool& accept);
    void DragDrop(TQuorEditCtrlDragObject* source, int x, int y);
    // The platform's end of a drag: the current drag object is forgotten and the own one reset.
    void EndDrag(QObject* target, int x, int y);

    // The cell of a pixel position.
    QPoint CellAt(int x, int y) const;
    // Whether the pixel position lies on the resize grip of the control.
    bool GripHit(Krd_ns::ITFTControl* control, int x, int y) const;

protected:
    Basecontrol::IQuorBaseControlRender* CreateRenderer() override;
    void GetControlSize(int& width, int& height) override;
    bool DoHandleMessage(uint32_t msg, quintptr wParam, intptr_t lParam, intptr_t& result) override;
    void DoRender(Basecontrol::IQuorBaseControlRender* renderer) override;
    void DoRenderFinished() override;
    void DoHandleMouseMove(Basecontrol::TShiftState shift, int x, int y) override;
    void DoHandleMouseDown(Qt::MouseButton button, Basecontrol::TShiftState shift, int x, int y) override;
    void DoHandleMouseWheel(QWheelEvent& event) override;
    void DoHandleDragDrop(const QMimeData* source, int x, int y) override;
    void DoHandleDragCanceled() override;
    void DoHandleDragOver(const QMimeData* source, int x, int y, Basecontrol::TDragState state,
                          bool& accept) override;
    void DoHandleKeyDown(int& key, Basecontrol::TShiftState shift) override;
    bool DoHandleMouseLeave() override { return true; }
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    virtual void BeginControlDrag(int32_t mode, QPoint offset, Krd_ns::ITFTControl* control);

private:
    void SetColour(Quorpaint_ns::TColor& field, Quorpaint_ns::TColor colour);
    // The scroll area whose viewport holds the designer, or none.
    QAbstractScrollArea* ScrollingParent() const;
    // Main thread: the positions saved across a zoom change, after the frame that shows it.
    void ApplySavedScroll();
    void SetCurrentDragObject(TQuorEditCtrlDragObject* object);
    bool ControlHasFocus();
    void ClearSelectionLocked();
    void StartPlatformDrag();
    // The preview palette's number of the view's project: "TFTPreviewPalette", else the palette
    // of ID 0; 0 without one.
    uint32_t PreviewPaletteNumber();

    TTFTConfigCtrlEnvironment m_environment;
    double m_zoom = 1.0;
    float m_cellWidth = 4.0f;
    float m_cellHeight = 4.0f;
    int m_columns = 255;
    int m_rows = 255;
    int m_gripSize = 1;
    TTFTDrawSettings m_settings;
    uint32_t m_backgroundARGB = 0xFF000000;
    Krd_ns::ITFTView* m_view = nullptr;
    // Whether a view is shown, for the render thread's size question.
    std::atomic<bool> m_showsView{false};
    Bo_ns::TObjectsList m_selection;
    std::unique_ptr<TQuorTFTCtrlDragObject> m_ownDrag;
    TQuorEditCtrlDragObject* m_currentDrag = nullptr;
    std::unique_ptr<TTFTControlGLDrawer> m_drawer;
    QPoint m_lastMouse;
    QPoint m_pressPoint;
    // Content positions at zoom 1 saved by SetZoom: the scroll bars' and the mouse's.
    QPoint m_savedScroll;
    QPoint m_savedMouse;
    bool m_dragPending = false;
    int m_updateCount = 0;
    TTFTConfigCtrlEvents m_events;
    Quorutil_ns::TQuorSyncObject m_drawLock;
    Quorutil_ns::TQuorSyncObject m_selectionLock;
    Quorutil_ns::TQuorSyncObject m_dragLock;
};
