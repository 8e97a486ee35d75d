/*
 * Shows a TFT view on a grid of cells and turns mouse, wheel and drag input into selection
 * changes, zoom steps and events for the code that owns the data. Pixel positions pass through
 * CellAt before the view or the drag events see them, so handlers work in cells whatever the zoom.
 * A press selects and prepares a drag object, a later move starts the platform's drag, and EndDrag
 * cleans up after it. Drawing runs in DoRender under m_drawLock, while the selection and the
 * current drag object have a lock each. Where two locks are held together, as in SetView, the
 * drawing lock is taken first.
 */
#include "TTFTConfigCtrl.h"

#include "TQuorTFTCtrlDragObject.h"
#include "TTFTControlGLDrawer.h"

#include "TQuorBaseControlRenderGL.h"
#include "TQuorDragMimeData.h"
#include "TPaintBufferInfo.h"

#include "GlobalData.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "ITFTControl.h"
#include "ITFTView.h"
#include "KRIDProvider.h"
#include "KRObjectVec.h"

#include "QuorEditObject.h"
#include "QuorPropertyManager.h"

#include "TBAutoLock.h"
#include "TQuorFI.h"
#include "ThreadTrace.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QDrag>
#include <QWheelEvent>

#include <cmath>

using Krd_ns::ITFTControl;
using Krd_ns::ITFTView;
using Quorutil_ns::TBAutoLock;

namespace {

// A drag whose IDSchemaType parameter has this value carries a control type, and DragOver switches
// it to creating a new control.
constexpr quint32 kElementListSchemaType = 28;

// Passes a null at either step on as null, so callers need one check for both no control and a
// control without an edit object.
Bo_ns::IQuorEditObject* EditObjectOf(ITFTControl* control)
{
    Krd_ns::IKRObject* object = control ? control->AsKRO() : nullptr;
    return object ? object->AsEditObject() : nullptr;
}

} // namespace

// The colours and the size are set before the renderer and the drawer are used. The start size is
// 255 cells of 4 pixels at zoom 1, so 1020 by 1020 pixels, which matches the default row and
// column counts.
TTFTConfigCtrl::TTFTConfigCtrl(QWidget* parent, TTFTConfigCtrlEnvironment environment)
    : TQuorBaseControl(parent), m_environment(std::move(environment)),
      m_selection(nullptr, QStringLiteral("TFTCtrlSelObjs"))
{
    // Tells Qt that the control paints all its pixels itself, so Qt does not erase the background
    // before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setAcceptDrops(true);
    GetCursorKeys = true;
    m_settings.ColorBG = Quorpaint_ns::clGray;
    m_settings.ColorGrid = Quorpaint_ns::clGray;
    m_settings.ColorSelect = Quorpaint_ns::clHighlight;
    m_settings.ColorDrop = Quorpaint_ns::clHighlight;
    m_settings.ColorTrack = Quorpaint_ns::clSkyBlue;
    m_settings.ColorDeny = 0x0000FF;
    m_settings.ColorAllow = 0x00FF00;
    resize(int(255 * 4.0 * 1.0), int(255 * m_cellHeight * m_zoom));
    // Must come before the drawer is made, because the drawer is given the renderer that
    // GetRenderer returns at that moment. Virtual calls made from here reach this class's
    // overrides, which they would not from the base constructor.
    AfterConstruction();
    m_drawer = std::make_unique<TTFTControlGLDrawer>(this, TQuorBaseControl::GetRenderer(), m_environment.TickCount);
}

// Rendering stops first, then the drawer goes under the drawing lock, so no frame can be using it.
// SetView(nullptr) follows while the locks and the selection still exist, and the own drag object
// is released last.
TTFTConfigCtrl::~TTFTConfigCtrl()
{
    StopRendering();
    {
        TBAutoLock guard(&m_drawLock, true, "TTFTConfigCtrl::~TTFTConfigCtrl");
        m_drawer.reset();
    }
    SetView(nullptr);
    m_ownDrag.reset();
}

// Hands on the environment given to the constructor, so a host can choose the application, the
// threading and the rendering surroundings.
Basecontrol::IQuorBaseControlRender* TTFTConfigCtrl::CreateRenderer()
{
    return new Basecontrol::TQuorBaseControlRenderGL(this, m_environment.Threaded, m_environment.App,
                                                     m_environment.Render);
}

// ---- view and selection ---------------------------------------------------------------------

uint32_t TTFTConfigCtrl::PreviewPaletteNumber()
{
    Krd_ns::IKRObject* object = m_view ? m_view->AsKRO() : nullptr;
    Krd_ns::IKRProject* project = object ? object->GetProject() : nullptr;
    auto* global = project ? dynamic_cast<Bo_ns::TQuorPropertyManager*>(project->GetGlobalData()) : nullptr;
    const QString name = QStringLiteral("TFTPreviewPalette");
    // The project's choice counts only if a palette with that number exists. A project that names
    // palette 7 but has no such palette therefore gets 0, as does one without the property.
    if (global && global->HasProperty(name, true)) {
        const uint32_t chosen = global->GetPropUInt32(name);
        if (FindColorPalette(object, chosen))
            return chosen;
    }
    return 0;
}

// Swaps the view, its grid extent and its palette table in one locked step, so a frame never sees
// the new view with the old sizes. A null view leaves the last rows and columns in place. The
// selection is emptied without raising OnSelectionChanged.
void TTFTConfigCtrl::SetView(ITFTView* view)
{
    {
        TBAutoLock guard(&m_drawLock, true, "TTFTConfigCtrl::SetView");
        m_view = view;
        // Kept beside m_view so that GetControlSize can ask whether a view is shown without taking
        // the drawing lock.
        m_showsView.store(view != nullptr);
        if (view) {
            m_columns = view->GetWidth();
            m_rows = view->GetHeight();
            FillPaletteTable(m_settings, FindColorPalette(view->AsKRO(), PreviewPaletteNumber()));
        }
        if (Basecontrol::IQuorBaseControlRender* renderer = TQuorBaseControl::GetRenderer())
            renderer->SetOption(Basecontrol::kRenderOptionRebuild, true);
        TBAutoLock selection(&m_selectionLock, true, "TTFTConfigCtrl::SetView");
        // The selected objects belong to the previous view and must not outlive the switch.
        m_selection.Clear();
    }
    // Resizing and repainting wait until both locks are released, so neither runs inside them.
    if (view) {
        int width = 0, height = 0;
        GetControlSize(width, height);
        if (width > 0 && height > 0)
            resize(width, height);
    }
    DoRepaint();
}

// Empty entries of the view's list are left out, so an index into the result need not equal the
// index in the view.
std::vector<ITFTControl*> TTFTConfigCtrl::GetControls()
{
    std::vector<ITFTControl*> controls;
    Krd_ns::TKRObjectVec* list = m_view ? m_view->GetControls() : nullptr;
    const quint32 count = list ? list->Size() : 0;
    for (quint32 i = 0; i < count; ++i)
        if (ITFTControl* control = m_view->GetControl(i))
            controls.push_back(control);
    return controls;
}

// Answers for the position that the last mouse move or press recorded, not for the pointer's
// position at the time of the call.
ITFTControl* TTFTConfigCtrl::GetCurrentControl()
{
    if (!m_view)
        return nullptr;
    const QPoint cell = CellAt(m_lastMouse.x(), m_lastMouse.y());
    return m_view->GetControlAt(cell.x(), cell.y());
}

// Only the call that closes the outermost BeginUpdate repaints: after two BeginUpdate calls the
// first EndUpdate just lowers the count to 1. A call without a matching BeginUpdate does nothing,
// so the count cannot go negative.
void TTFTConfigCtrl::EndUpdate()
{
    if (m_updateCount > 0 && --m_updateCount == 0)
        DoRepaint();
}

// The caller must already hold m_selectionLock for changing.
void TTFTConfigCtrl::ClearSelectionLocked()
{
    m_selection.Clear();
}

// A plain click on an unselected control replaces the selection, while toggle adds or removes just
// that control. The work is done under the selection lock, but the event is raised after its
// release, because handlers are likely to call back into methods that take the same lock.
bool TTFTConfigCtrl::Select(ITFTControl* control, bool toggle, bool silent)
{
    bool changed = false;
    {
        TBAutoLock guard(&m_selectionLock, true, "TTFTConfigCtrl::Select");
        Bo_ns::IQuorEditObject* object = EditObjectOf(control);
        if (!control || !object) {
            // No control empties the selection and always counts as a change. A control without an
            // edit object empties it too, but counts as a change only if something was selected.
            changed = m_selection.Size() > 0 || !control;
            ClearSelectionLocked();
        } else {
            bool cleared = false;
            const bool selected = m_selection.ContainsEditObject(object);
            if (!toggle && !selected && m_selection.Size() > 0) {
                ClearSelectionLocked();
                cleared = true;
            }
            // Without toggle, a click on a control that is already selected keeps the whole
            // selection and answers false. DoHandleMouseDown relies on this to drag several
            // selected controls together.
            if (selected) {
                if (toggle) {
                    const bool removed = m_selection.RemoveEditObject(object, false);
                    changed = removed || cleared;
                } else {
                    changed = cleared;
                }
            } else {
                m_selection.Add(Bo_ns::TListObject(object));
                changed = true;
            }
        }
    }
    if (changed && !silent) {
        if (m_events.OnSelectionChanged)
            m_events.OnSelectionChanged();
        DoRepaint();
    }
    return changed;
}

// The path for selecting from code: unlike Select it raises no OnSelectionChanged. A null control
// with add false just empties the selection.
void TTFTConfigCtrl::SelectControl(ITFTControl* control, bool add)
{
    Bo_ns::IQuorEditObject* object = EditObjectOf(control);
    {
        TBAutoLock guard(&m_selectionLock, true, "TTFTConfigCtrl::SelectControl");
        if (!add)
            ClearSelectionLocked();
        if (object && !m_selection.ContainsEditObject(object))
            m_selection.Add(Bo_ns::TListObject(object));
    }
    DoRepaint();
}

bool TTFTConfigCtrl::IsSelected(ITFTControl* control)
{
    Bo_ns::IQuorEditObject* object = EditObjectOf(control);
    TBAutoLock guard(&m_selectionLock, false, "TTFTConfigCtrl::IsSelected");
    return object && m_selection.ContainsEditObject(object);
}

int TTFTConfigCtrl::SelectionCount()
{
    TBAutoLock guard(&m_selectionLock, false, "TTFTConfigCtrl::SelectionCount");
    return m_selection.Size();
}

// The list is emptied first, and each control of the view is then visited once, so no check for
// duplicates is made. The event is raised even if the resulting selection equals the earlier one.
void TTFTConfigCtrl::SelectSameType(ITFTControl* control)
{
    {
        TBAutoLock guard(&m_selectionLock, true, "TTFTConfigCtrl::SelectSameType");
        ClearSelectionLocked();
        const quint16 type = control ? control->GetElemType() : 0;
        for (ITFTControl* other : GetControls())
            if (other->GetElemType() == type)
                if (Bo_ns::IQuorEditObject* object = EditObjectOf(other))
                    m_selection.Add(Bo_ns::TListObject(object));
    }
    if (m_events.OnSelectionChanged)
        m_events.OnSelectionChanged();
    DoRepaint();
}

// ---- geometry and properties ----------------------------------------------------------------

QAbstractScrollArea* TTFTConfigCtrl::ScrollingParent() const
{
    // A scroll area places its content inside its viewport widget, so the area is the grandparent.
    // Comparing the viewport excludes widgets that sit elsewhere in a scroll area, such as in a
    // nested panel.
    QWidget* viewport = parentWidget();
    auto* area = viewport ? qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
    return area && area->viewport() == viewport ? area : nullptr;
}

// Positions are saved before m_zoom changes, because they are divided by the old zoom to get
// positions at zoom 1. A scroll bar at 150 with zoom 1.5 is saved as 100. They are applied only
// after a frame has been drawn, through DoRenderFinished.
void TTFTConfigCtrl::SetZoom(double zoom)
{
    if (QAbstractScrollArea* area = ScrollingParent()) {
        const auto saved = [this](int value) { return int(double(value) / m_zoom + 0.5); };
        m_savedScroll = QPoint(saved(area->horizontalScrollBar()->value()), saved(area->verticalScrollBar()->value()));
        m_savedMouse = QPoint(saved(m_lastMouse.x()), saved(m_lastMouse.y()));
    }
    {
        TBAutoLock guard(&m_drawLock, true, "TTFTConfigCtrl::SetZoom");
        // Values outside the limits are clamped, not refused: 2.1 becomes 2.0 and 0.05 becomes
        // 0.1.
        m_zoom = zoom > kMaxZoom ? kMaxZoom : zoom < kMinZoom ? kMinZoom : zoom;
    }
    int width = 0, height = 0;
    GetControlSize(width, height);
    if (width > 0 && height > 0)
        resize(width, height);
    DoRepaint();
}

void TTFTConfigCtrl::GetControlSize(int& width, int& height)
{
    // Without a view there is no extent to take: the designer keeps the size it is given (a
    // preview's 300 x 200 pixels), so that its picture is the one that is shown.
    if (!m_showsView.load()) {
        TQuorBaseControl::GetControlSize(width, height);
        return;
    }
    // The width is cut to whole pixels first and the height follows from that width, so both share
    // one ratio. With 2 columns, 100 rows, cells of 4 and zoom 1.1, the width 8.8 becomes 8, the
    // ratio 1 and the height 400 instead of 440.
    width = int(GetOriginalWidth() * m_zoom);
    if (m_rows == 0 || m_columns == 0) {
        // Without rows or columns the view has no extent: no ratio by zero.
        width = m_columns == 0 ? 0 : width;
        height = 0;
        return;
    }
    const float ratio = float(width) / (float(m_columns) * m_cellWidth);
    height = int(float(m_rows) * m_cellHeight * ratio);
}

// An unchanged size returns early and costs no repaint. The size scales the corner area that
// GripHit tests.
void TTFTConfigCtrl::SetGripSize(int size)
{
    if (size == m_gripSize)
        return;
    m_gripSize = size;
    DoRepaint();
}

// Shared by the colour setters that need nothing beyond storing the value. Setting the same colour
// again causes no repaint.
void TTFTConfigCtrl::SetColour(Quorpaint_ns::TColor& field, Quorpaint_ns::TColor colour)
{
    if (field == colour)
        return;
    field = colour;
    DoRepaint();
}

void TTFTConfigCtrl::SetColorBG(Quorpaint_ns::TColor colour)
{
    if (colour == m_settings.ColorBG)
        return;
    m_settings.ColorBG = colour;
    // DoRender passes this converted value to the drawer, so it has to be derived anew whenever
    // the background colour changes.
    m_backgroundARGB = Quorpaint_ns::ColorToARGB(colour);
    DoRepaint();
}

void TTFTConfigCtrl::SetColorSelect(Quorpaint_ns::TColor colour)
{
    SetColour(m_settings.ColorSelect, colour);
}

// One cell covers cell size times zoom pixels, and the fraction is dropped. With cells of 4 pixels
// at zoom 1.5 a cell is 6 pixels wide, so x = 13 lies in cell 2.
QPoint TTFTConfigCtrl::CellAt(int x, int y) const
{
    return QPoint(int(double(x) / (double(m_cellWidth) * m_zoom)), int(double(y) / (double(m_cellHeight) * m_zoom)));
}

// The grip is a triangle in the lower right corner, found by comparing x + y with the corner's own
// sum. With grip size 1, cells of 4, zoom 1 and a control ending at cell 10 both ways, the corner
// is (40, 40) and the inner point (20, 20). Pixel (35, 30) has the sum 65, between 40 and 80, and
// hits; pixel (10, 10) has 20 and does not.
bool TTFTConfigCtrl::GripHit(ITFTControl* control, int x, int y) const
{
    if (!control)
        return false;
    const Krd_ns::TTFTRect rect = control->GetRect(0);
    const QPoint cell = CellAt(x, y);
    // The sum alone describes a diagonal band across the whole view; this test limits it to the
    // control.
    if (!rect.Contains(cell.x(), cell.y()))
        return false;
    const double right = std::trunc(rect.Right * m_cellWidth * m_zoom);
    const double bottom = std::trunc(rect.Bottom * m_cellHeight * m_zoom);
    const double gx = std::trunc(right - m_gripSize * m_cellWidth * m_zoom * 5);
    const double gy = std::trunc(bottom - m_gripSize * m_cellHeight * m_zoom * 5);
    const double sum = double(x) + double(y);
    return gx + gy < sum && sum < right + bottom;
}

// ---- drawing --------------------------------------------------------------------------------

void TTFTConfigCtrl::DoRender(Basecontrol::IQuorBaseControlRender* renderer)
{
    TBAutoLock guard(&m_drawLock, true, "TTFTConfigCtrl::DoRender");
    // The destructor releases the drawer under this same lock, so a frame that comes later finds
    // none and draws nothing.
    if (!m_drawer)
        return;
    // The paint buffer's size is preferred, as it is what is really drawn into; the widget's size
    // stands in while there is no buffer.
    const Quorpaint_ns::TPaintBufferInfo* buffer = renderer ? renderer->GetDrawBuffer() : nullptr;
    m_drawer->SetDrawSettings(m_settings);
    m_drawer->SetPaintSize(buffer ? buffer->Width : width(), buffer ? buffer->Height : height());
    m_drawer->SetGrid(int(m_cellWidth), int(m_cellHeight), int(4.0f * m_cellWidth));
    if (m_drawer->GetPaintToMode() != 0)
        m_drawer->SetZoom(float(m_zoom));
    else
        m_drawer->SetZoomUnscaled(float(m_zoom));
    m_drawer->SetBackgroundColor(m_backgroundARGB);
    m_drawer->BeginDraw();
    bool final = true;
    try {
        if (m_view)
            m_drawer->SetColorPalette(m_view->AsKRO(), PreviewPaletteNumber());
        final = m_drawer->DrawView(m_view);
    } catch (...) {
        // BeginDraw must be paired with EndDraw even when drawing fails; the exception then goes
        // on to the caller.
        m_drawer->EndDraw();
        throw;
    }
    m_drawer->EndDraw();
    // A fade still runs: the next frame is asked for now.
    if (!final)
        DoRepaint();
}

// Two zero points mean that no zoom change is waiting, so ordinary frames queue nothing.
void TTFTConfigCtrl::DoRenderFinished()
{
    // Scroll bars are the main thread's: the saved positions are applied there.
    if (m_savedScroll != QPoint() || m_savedMouse != QPoint())
        QMetaObject::invokeMethod(this, [this] { ApplySavedScroll(); }, Qt::QueuedConnection);
}

// Runs later from the event queue, so the parent is looked up again: the designer may have left
// its scroll area since the call was queued.
void TTFTConfigCtrl::ApplySavedScroll()
{
    QAbstractScrollArea* area = ScrollingParent();
    if (!area)
        return;
    const auto apply = [this](QScrollBar* bar, int& scroll, int& mouse) {
        if (scroll <= 0 && mouse <= 0)
            return;
        bar->setValue(int(double(mouse - scroll) * m_zoom + 0.5));
        // Clearing the values makes them count once; otherwise each later frame would move the
        // bars again and undo the user's scrolling.
        scroll = 0;
        mouse = 0;
    };
    apply(area->horizontalScrollBar(), m_savedScroll.rx(), m_savedMouse.rx());
    apply(area->verticalScrollBar(), m_savedScroll.ry(), m_savedMouse.ry());
}

// Draws a frame at once in the calling thread's flow, then shows it on the canvas. Without a
// canvas or a renderer nothing happens.
void TTFTConfigCtrl::PaintTo(int x, int y, double, QPainter* canvas)
{
    Basecontrol::IQuorBaseControlRender* renderer = TQuorBaseControl::GetRenderer();
    if (!canvas || !renderer)
        return;
    {
        TBAutoLock guard(&m_drawLock, true, "TTFTConfigCtrl::PaintTo");
        if (m_drawer)
            m_drawer->SetPaintToMode(1);
    }
    {
        // Not under the draw lock: the frame waits for one the render thread may be drawing,
        // which takes the draw lock inside it.
        Quorinfo_ns::TQuorFI trace(u"TTFTConfigCtrl::PaintTo", ControlsTrace::Engine());
        renderer->DoRender();
    }
    const QRect target(x, y, width(), height());
    // The renderer is given a rectangle that starts at (0, 0), so the canvas origin is moved to
    // the target instead. Save and restore keep that shift from reaching the caller's later
    // painting.
    canvas->save();
    canvas->translate(x, y);
    const QRect local(0, 0, target.width(), target.height());
    renderer->Show(canvas, &local);
    canvas->restore();
}

// ---- input ----------------------------------------------------------------------------------

bool TTFTConfigCtrl::ControlHasFocus()
{
    return m_environment.HasFocus ? m_environment.HasFocus() : hasFocus();
}

// The selection is drawn in the highlight colour while the control has focus and in grey
// otherwise. Other messages answer false and leave result untouched.
bool TTFTConfigCtrl::DoHandleMessage(uint32_t msg, quintptr wParam, intptr_t, intptr_t& result)
{
    if (msg != kMsgFocusChanged)
        return false;
    SetColorSelect(wParam ? Quorpaint_ns::clHighlight : Quorpaint_ns::clGrayText);
    result = 0;
    return true;
}

void TTFTConfigCtrl::focusInEvent(QFocusEvent* event)
{
    TQuorBaseControl::focusInEvent(event);
    intptr_t result = 0;
    DoHandleMessage(kMsgFocusChanged, 1, 0, result);
}

void TTFTConfigCtrl::focusOutEvent(QFocusEvent* event)
{
    TQuorBaseControl::focusOutEvent(event);
    intptr_t result = 0;
    DoHandleMessage(kMsgFocusChanged, 0, 0, result);
}

// Starts the platform's drag once the pointer has gone far enough from the press. The distance is
// the sum of both axes, so 3 pixels right and 2 down reach the threshold of 5.
void TTFTConfigCtrl::DoHandleMouseMove(Basecontrol::TShiftState shift, int x, int y)
{
    m_lastMouse = QPoint(x, y);
    if (m_dragPending && (shift.Buttons & Qt::LeftButton) &&
        (QPoint(x, y) - m_pressPoint).manhattanLength() >= kDragThreshold) {
        // Cleared before the drag starts, because the platform's drag handles events while it runs
        // and a further move must not start a second one.
        m_dragPending = false;
        StartPlatformDrag();
        return;
    }
    // A move without the left button means that the press ended without a drag, so the prepared
    // one is dropped.
    if (!(shift.Buttons & Qt::LeftButton))
        m_dragPending = false;
    if (!m_view)
        return;
    const QPoint cell = CellAt(x, y);
    ITFTControl* control = m_view->GetControlAt(cell.x(), cell.y());
    setCursor(control && GripHit(control, x, y) ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
}

void TTFTConfigCtrl::DoHandleMouseDown(Qt::MouseButton, Basecontrol::TShiftState shift, int x, int y)
{
    if (!m_view)
        return;
    if (!ControlHasFocus()) {
        // The first click only focuses.
        setFocus(Qt::MouseFocusReason);
        return;
    }
    if (!(shift.Buttons & Qt::LeftButton))
        return;
    m_lastMouse = QPoint(x, y);
    const QPoint cell = CellAt(x, y);
    ITFTControl* control = m_view->GetControlAt(cell.x(), cell.y());
    if (!control) {
        Select(nullptr, false, false);
        return;
    }
    // With Ctrl the control is toggled. The answer decides below whether a drag may move or
    // resize.
    const bool changed = Select(control, (shift.Keys & Qt::ControlModifier) != 0, false);
    if (shift.Keys & Qt::ShiftModifier)
        SelectSameType(control);
    int32_t mode = TQuorTFTCtrlDragObject::dmNone;
    QPoint offset;
    // A press that leaves the selection as it was may drag the whole group; one that changed it
    // gets a mode only if a single control is selected. Otherwise the mode stays dmNone.
    if (!changed || SelectionCount() == 1) {
        if (GripHit(control, x, y)) {
            mode = TQuorTFTCtrlDragObject::dmResize;
        } else {
            mode = TQuorTFTCtrlDragObject::dmMove;
            const Krd_ns::TTFTRect rect = control->GetRect(0);
            // Remembers which cell of the control was grabbed, so it need not jump to the pointer
            // when dropped. A press on cell (7, 5) of a control at (5, 4) gives (2, 1).
            offset = cell - QPoint(rect.Left, rect.Top);
        }
    }
    // Dragging is refused by default: without an OnStartDragQuery handler that sets this to true,
    // a press only selects.
    bool allow = false;
    if (m_events.OnStartDragQuery)
        m_events.OnStartDragQuery(allow);
    if (allow) {
        m_pressPoint = QPoint(x, y);
        BeginControlDrag(mode, offset, control);
    }
}

void TTFTConfigCtrl::BeginControlDrag(int32_t mode, QPoint offset, ITFTControl* control)
{
    // The platform's drag starts once the mouse moved 5 pixels; its start hook takes the drag
    // object at once.
    m_dragPending = true;
    TQuorTFTCtrlDragObject* drag = GetDragObject();
    if (!drag)
        return;
    drag->ControlType = nullptr;
    drag->StartControl = control;
    // The drag object is reused from drag to drag, so the objects of the last one must go before
    // the current selection is added.
    drag->ClearObjects();
    {
        TBAutoLock guard(&m_selectionLock, false, "TTFTConfigCtrl::BeginControlDrag");
        for (const Bo_ns::TListObject& entry : m_selection)
            drag->AddObject(entry.GetEditObject(), &entry);
    }
    drag->EnsureDropRect();
    const Krd_ns::TTFTRect rect = control ? control->GetRect(0) : Krd_ns::TTFTRect();
    drag->Left = rect.Left;
    drag->Top = rect.Top;
    // A move starts from a drop position of zero and a resize from the control's present width and
    // height. With dmNone neither is set.
    if (mode == TQuorTFTCtrlDragObject::dmMove) {
        drag->SetDropX(0);
        drag->SetDropY(0);
    } else if (mode == TQuorTFTCtrlDragObject::dmResize) {
        drag->SetDropW(uint32_t(rect.Width()));
        drag->SetDropH(uint32_t(rect.Height()));
    }
    drag->Mode = mode;
    drag->GrabOffset = offset;
}

// The drag object is made current before exec, since DragOver and DragDrop can run while exec
// blocks. EndDrag follows in each case, whether the drag was dropped or cancelled.
void TTFTConfigCtrl::StartPlatformDrag()
{
    TQuorTFTCtrlDragObject* drag = GetDragObject();
    SetCurrentDragObject(drag);
    auto* platformDrag = new QDrag(this);
    platformDrag->setMimeData(new TQuorDragMimeData(drag));
    QObject* target = nullptr;
    platformDrag->exec(Qt::MoveAction | Qt::CopyAction);
    target = platformDrag->target();
    EndDrag(target, m_lastMouse.x(), m_lastMouse.y());
}

// Made once and then kept: EndDrag resets it but does not delete it, so the pointer stays valid
// until the designer is destroyed.
TQuorTFTCtrlDragObject* TTFTConfigCtrl::GetDragObject()
{
    if (!m_ownDrag)
        m_ownDrag = std::make_unique<TQuorTFTCtrlDragObject>(this, nullptr);
    return m_ownDrag.get();
}

TQuorEditCtrlDragObject* TTFTConfigCtrl::GetCurrentDragObject()
{
    TBAutoLock guard(&m_dragLock, false, "TTFTConfigCtrl::GetCurrentDragObject");
    return m_currentDrag;
}

// Only the pointer is stored; the object stays the property of whoever made it.
void TTFTConfigCtrl::SetCurrentDragObject(TQuorEditCtrlDragObject* object)
{
    TBAutoLock guard(&m_dragLock, true, "TTFTConfigCtrl::SetCurrentDragObject");
    m_currentDrag = object;
}

// Without a handler the call returns at once and accept keeps the caller's value. Otherwise the
// handler decides about it.
void TTFTConfigCtrl::DragOver(TQuorEditCtrlDragObject* source, int x, int y, Basecontrol::TDragState state,
                              bool& accept)
{
    if (!m_events.OnDragOver)
        return;
    if (source)
        SetCurrentDragObject(source);
    else if (!GetCurrentDragObject())
        SetCurrentDragObject(GetDragObject());
    const QPoint cell = CellAt(x, y);
    auto* own = dynamic_cast<TQuorTFTCtrlDragObject*>(source);
    // Checked only on entering, so the mode is set and the sizes are read once per entry and not
    // on each move. A source of another class gives a null here and keeps its own behaviour.
    if (state == Basecontrol::dsDragEnter && own && own->Objects().Size() > 0 && own->HasParams()) {
        Bo_ns::TQuorPropertyManager* params = own->GetParams();
        const QString schema = QStringLiteral("IDSchemaType");
        if (params->HasProperty(schema, false) && params->GetPropUInt32(schema) == kElementListSchemaType)
            if (auto* type = dynamic_cast<Krd_ns::IKRIDProvider*>(own->Objects()[0].GetEditObject())) {
                own->Mode = TQuorTFTCtrlDragObject::dmNewControl;
                own->ReadControlTypeSizes(type->AsKRO());
            }
    }
    m_events.OnDragOver(GetCurrentDragObject(), cell.x(), cell.y(), accept);
    DoRepaint();
}

void TTFTConfigCtrl::DragDrop(TQuorEditCtrlDragObject* source, int x, int y)
{
    if (!m_events.OnDragDrop)
        return;
    if (source)
        SetCurrentDragObject(source);
    else if (!GetCurrentDragObject())
        SetCurrentDragObject(GetDragObject());
    const QPoint cell = CellAt(x, y);
    m_events.OnDragDrop(GetCurrentDragObject(), cell.x(), cell.y());
    // Forgotten only after the handler has returned, because the handler works with the current
    // drag object.
    SetCurrentDragObject(nullptr);
    DoRepaint();
}

// The own drag object is reset after OnEndDrag, so the handler can still read what was dragged.
void TTFTConfigCtrl::EndDrag(QObject* target, int x, int y)
{
    SetCurrentDragObject(nullptr);
    m_dragPending = false;
    if (m_events.OnEndDrag)
        m_events.OnEndDrag(target, x, y);
    if (m_ownDrag)
        m_ownDrag->Reset();
    DoRepaint();
}

void TTFTConfigCtrl::DoHandleDragOver(const QMimeData* source, int x, int y, Basecontrol::TDragState state,
                                      bool& accept)
{
    // No data means there is no drag to follow, so the current object is forgotten and accept
    // stays as it was.
    if (!source) {
        SetCurrentDragObject(nullptr);
        return;
    }
    DragOver(TQuorDragMimeData::DragObject(source), x, y, state, accept);
}

// Missing data is passed on as a null source, and DragDrop then falls back to the current drag
// object or the designer's own.
void TTFTConfigCtrl::DoHandleDragDrop(const QMimeData* source, int x, int y)
{
    DragDrop(source ? TQuorDragMimeData::DragObject(source) : nullptr, x, y);
}

void TTFTConfigCtrl::DoHandleDragCanceled()
{
    SetCurrentDragObject(nullptr);
    DoRepaint();
}

void TTFTConfigCtrl::DoHandleMouseWheel(QWheelEvent& event)
{
    const int delta = event.angleDelta().y();
    // Only the vertical wheel zooms.
    if (delta == 0 && event.angleDelta().x() != 0)
        return;
    // Each step multiplies the zoom, so steps feel alike at any size. One step up and one down
    // from 1.0 gives 1.05 and then 0.9975, not exactly the start value. SetZoom keeps the result
    // within its limits.
    SetZoom(delta > 0 ? m_zoom * 1.05 : m_zoom * 0.95);
}

// The designer gives keys no meaning of its own here; they go to the event's handler.
void TTFTConfigCtrl::DoHandleKeyDown(int& key, Basecontrol::TShiftState shift)
{
    if (m_events.OnKeyDown)
        m_events.OnKeyDown(key, shift.Keys);
}
