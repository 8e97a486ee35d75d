// The unit painter's keyboard, wheel and mouse handlers and its scroll bars: zoom keys, view
// position keys, panning, the zoom rectangle, the start of a drag and the click.
#include "TQuorUnitPainter.h"

#include "TUPCellAction.h"

#include "MainThread.h"
#include "TBAutoLock.h"
#include "ThreadTrace.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>

namespace Krd_ns {

namespace {

using Basecontrol::TShiftState;
using Quorutil_ns::TBAutoLock;

// Zoom steps are added to the zoom factor, not multiplied: a wheel step takes 1.0 to 1.05 and a
// key step takes it to 1.1.
constexpr float kWheelStep = 0.05f;
constexpr int kWheelNotch = 120;
constexpr float kKeyZoomStep = 0.1f;
constexpr int kViewPosStep = 50;
// Both thresholds are in client pixels and tested on each axis: 3 pixels still count as a click
// and 4 pan the view, while a drag needs 6.
constexpr int kPanThreshold = 3;
constexpr int kDragThreshold = 5;

// The key codes as the base control hands them on; Insert and Delete have codes of their own.
constexpr int kKeyZoomIn = 0x2A;
constexpr int kKeyZoomOut = 0x5F;
constexpr int kKeyZoomReset = 90; // 'Z'
constexpr int kKeyLeft = 65;      // 'A'
constexpr int kKeyRight = 68;     // 'D'
constexpr int kKeyUp = 83;        // 'S'
constexpr int kKeyDown = 87;      // 'W'

// The keypad flag is dropped because Qt sets it for where a key sits, not for a modifier being
// held; left in, it would make Exactly fail.
Qt::KeyboardModifiers Keys(const TShiftState& shift)
{
    return shift.Keys & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
}

// The shift state holds exactly these buttons and no keys.
bool Exactly(const TShiftState& shift, Qt::MouseButtons buttons, bool isDouble = false)
{
    return Keys(shift) == Qt::NoModifier && shift.Buttons == buttons && shift.Double == isDouble;
}

} // namespace

// The guard stays alive while the cases call methods that lock m_lock again, so the lock has to
// admit the same thread more than once.
void TQuorUnitPainter::DoHandleKeyDown(int& key, TShiftState)
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::DoHandleKeyDown");
    const bool zoom = m_enabledModes & upeZoom;
    const bool viewPos = m_enabledModes & upeSetViewPos;
    // No null test here: when nothing is selected the pointer holds TPaintCmd::NullCmd(), and code
    // that clears the selection must keep it that way.
    const quint32 type = m_selectedCmd->TypeMask;
    switch (key) {
    case kKeyZoomIn:
        if (zoom)
            SetDeltaZoom(kKeyZoomStep);
        break;
    case kKeyZoomOut:
        if (zoom)
            SetDeltaZoom(-kKeyZoomStep);
        break;
    case kKeyZoomReset:
        if (zoom) {
            key = 0;
            CenterView();
            SetZoom(1.0f);
            Invalidate();
        }
        break;
    case Qt::Key_Insert:
        if (type == TPaintCmd::tmPort && OnInsert)
            OnInsert(this);
        break;
    case Qt::Key_Delete:
        if ((type == TPaintCmd::tmPort || type == TPaintCmd::tmKey || type == TPaintCmd::tmDisplay ||
             type == TPaintCmd::tmEncoder || type == 16 || type == TPaintCmd::tmConnector) &&
            OnDelete)
            OnDelete(this);
        break;
    case kKeyLeft:
        // The origin is in diagram units, so a step of 50 shifts the picture by 100 pixels at a
        // scale of 2. Raising x moves the diagram right and uncovers what lies to its left.
        if (viewPos)
            SetViewPosition(m_origin + QPoint(kViewPosStep, 0));
        break;
    case kKeyRight:
        if (viewPos)
            SetViewPosition(m_origin - QPoint(kViewPosStep, 0));
        break;
    case kKeyUp:
        if (viewPos)
            SetViewPosition(m_origin - QPoint(0, kViewPosStep));
        break;
    case kKeyDown:
        if (viewPos)
            SetViewPosition(m_origin + QPoint(0, kViewPosStep));
        break;
    default:
        break;
    }
}

void TQuorUnitPainter::WheelZoom(int delta)
{
    if (!(GetEnabledPainterModes() & upeZoom))
        return;
    // A message of several notches still zooms by one step.
    if (delta <= -kWheelNotch)
        SetDeltaZoom(-kWheelStep);
    else if (delta >= kWheelNotch)
        SetDeltaZoom(kWheelStep);
}

void TQuorUnitPainter::DoHandleMouseWheel(QWheelEvent& event)
{
    // The vertical wheel only; a tilt is another message.
    WheelZoom(event.angleDelta().y());
}

// The press is handled in a fixed order: the press point is stored, a pan or zoom rectangle
// begins, Ctrl sets its mode, and then the click action runs, which thus finds the modes already
// set. Beginning a pan or a rectangle doesn't end the method, so the click action runs after it
// too.
void TQuorUnitPainter::DoHandleMouseDown(Qt::MouseButton button, TShiftState shift, int x, int y)
{
    if (focusPolicy() != Qt::NoFocus && isEnabled())
        setFocus(Qt::MouseFocusReason);
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::DoHandleMouseDown");
        // m_mouseDown stays at the press and is the base for both thresholds and the rectangle's
        // fixed corner, while m_mousePoint follows the mouse.
        m_mouseDown = m_mousePoint = QPoint(x, y);
    }
    m_dragPending = false;
    if (button != Qt::LeftButton) {
        if (Exactly(shift, Qt::RightButton)) {
            if (!RunActions(x, y, Basecontrol::caRClick))
                RClickAction(TPaintCmd::NullCmd());
        } else if (Exactly(shift, Qt::MiddleButton, true)) {
            // Fitting comes before centring, because CenterOffset divides by the zoom that FitView
            // sets.
            FitView(true);
            CenterView();
            Invalidate();
        }
        return;
    }
    const bool ctrl = Keys(shift) & Qt::ControlModifier;
    const bool shiftKey = Keys(shift) & Qt::ShiftModifier;
    if (Exactly(shift, Qt::LeftButton)) {
        const quint32 active = GetActivePainterModes();
        const quint32 enabled = GetEnabledPainterModes();
        // upePan means panning is already on; upePanOnKey lets a plain left press switch it on. A
        // modifier key or a double click keeps both pan and rectangle from starting.
        if ((active & upePan) || (enabled & upePanOnKey)) {
            StartPanning();
        } else if ((active & upeZoomClipRect) && (enabled & upeZoomClipRect)) {
            if (AddZoom2ClipRectCmd())
                Invalidate();
        }
    }
    // kAddToSelection lasts just for the click action and is removed at the end of this method;
    // kDragMode stays on until DoHandleMouseUp removes it for a release that still counts as a
    // click.
    if (ctrl) {
        if (shiftKey)
            SetActivePainterMode(kAddToSelection, true, false);
        else
            SetActivePainterMode(kDragMode, true, true);
    }
    if (RunFirstAction(x, y, Basecontrol::caClick)) {
        const quint32 editMode = GetEditMode();
        const quint32 enabled = GetEnabledPainterModes();
        if ((ctrl && !shiftKey && editMode == upeMounting && (enabled & upeMounting)) ||
            (editMode == upeNetConnect && (enabled & upeNetConnect))) {
            ControlsTrace::Print(0x406, u"UP::DoHandleMouseDown - init dragging m-pos(%i,%i) ...", x, y);
            // The drag starts once the mouse has moved beyond the threshold.
            m_dragPending = true;
        } else if ((enabled & upeMoveCmdsInten) || (editMode == upeMoveCmds && (enabled & upeMoveCmds))) {
            TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::DoHandleMouseDown");
            SetMovingCmd(m_selectedCmd);
        }
    } else {
        DoSelect(TPaintCmd::NullCmd(), true);
    }
    if (ctrl && shiftKey)
        SetActivePainterMode(kAddToSelection, false, false);
}

void TQuorUnitPainter::DoHandleMouseMove(TShiftState shift, int x, int y)
{
    bool changed = false;
    if (QGuiApplication::applicationState() == Qt::ApplicationActive && focusPolicy() != Qt::NoFocus &&
        (GetActivePainterModes() & kProgressMode))
        setFocus(Qt::MouseFocusReason);
    const quint32 active = GetActivePainterModes();
    const quint32 enabled = GetEnabledPainterModes();
    const bool moveCmds =
        (enabled & upeMoveCmdsInten) || (GetEditMode() == upeMoveCmds && (enabled & upeMoveCmds));
    if (m_dragPending && (shift.Buttons & Qt::LeftButton) &&
        (std::abs(x - m_mouseDown.x()) > kDragThreshold || std::abs(y - m_mouseDown.y()) > kDragThreshold)) {
        // Cleared before the call, so that moves arriving during or after the drag don't start a
        // second one.
        m_dragPending = false;
        RunPlatformDrag();
    }
    if (!(active & upePan)) {
        if ((active & upeZoomClipRect) && (enabled & upeZoomClipRect)) {
            {
                TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::DoHandleMouseMove");
                m_mousePoint = QPoint(x, y);
            }
            changed = UpdateZoom2ClipRectCmd();
        } else if (shift.Buttons & Qt::LeftButton) {
            if (moveCmds)
                changed = DoCommandMove();
        } else if (RunFirstAction(x, y, Basecontrol::caMove)) {
            changed = true;
        } else {
            DoHighlight(TPaintCmd::NullCmd());
        }
    } else if (Exactly(shift, Qt::LeftButton)) {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::DoHandleMouseMove");
        QPoint delta;
        bool moves = true;
        if (m_panningState) {
            delta = QPoint(x, y) - m_mousePoint;
        } else if (std::abs(x - m_mouseDown.x()) <= kPanThreshold &&
                   std::abs(y - m_mouseDown.y()) <= kPanThreshold) {
            moves = false;
        } else {
            m_panningState = true;
            // The first step counts from the press, so the pixels spent on the threshold aren't
            // lost: pressed at 100 and now at 104, the view moves by 4 pixels. Later steps count
            // from m_mousePoint.
            delta = QPoint(x, y) - m_mouseDown;
        }
        if (moves) {
            const float scale = m_activeContext->Scale;
            if (scale != 0)
                changed |= ClampOrigin(QPoint(int(float(m_origin.x()) + float(delta.x()) / scale),
                                              int(float(m_origin.y()) + float(delta.y()) / scale)));
            // The point moves on even when ClampOrigin stops at an edge, so turning back moves the
            // view at once instead of first making up the overshoot.
            m_mousePoint = QPoint(x, y);
        }
    }
    if (changed)
        Invalidate();
    if (OnDiagramPosChanged && m_activeContext) {
        float dx = 0, dy = 0;
        {
            TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::DoHandleMouseMove");
            const float scale = m_activeContext->Scale;
            if (scale != 0) {
                // The same conversion as in ClientToDiagram, with fractions kept: x 200 at a scale
                // of 2 and an origin of -30 gives 130. A zero scale reports 0, 0. The guard ends
                // before the handler is called.
                dx = float(x) / scale - float(m_origin.x());
                dy = float(y) / scale - float(m_origin.y());
            }
        }
        OnDiagramPosChanged(dx, dy);
    }
}

void TQuorUnitPainter::DoHandleMouseUp(Qt::MouseButton button, TShiftState shift, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    m_dragPending = false;
    // The left button is up by now unless the platform still reports it held.
    bool clickable = !(shift.Buttons & Qt::LeftButton);
    const quint32 active = GetActivePainterModes();
    const quint32 enabled = GetEnabledPainterModes();
    if (active & upePan) {
        QPoint target;
        {
            TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::DoHandleMouseUp");
            const float scale = m_activeContext->Scale;
            target = m_origin;
            if (scale != 0)
                target = QPoint(int(float(m_origin.x()) + float(x - m_mousePoint.x()) / scale),
                                int(float(m_origin.y()) + float(y - m_mousePoint.y()) / scale));
        }
        // Unlike the ClampOrigin calls during the move, this one calls OnModified if the origin
        // changes, hence its place after the locked block.
        DoPositionView(target);
        if (GetActivePainterModes() & kPanGesture) {
            // Read before StopPanning clears it. A press that stayed within the threshold still
            // counts as a click; a real pan doesn't.
            const bool wasPanning = m_panningState;
            StopPanning();
            clickable = clickable && !wasPanning;
        } else {
            SetPanOn(true);
        }
    } else if ((active & upeZoomClipRect) && (enabled & upeZoomClipRect)) {
        // Switching the mode off is what applies the zoom: it ends in StopZoom2ClipRect, which
        // reads the band.
        SetZoomClipOn(false);
        Invalidate();
        clickable = false;
    } else if ((enabled & upeMoveCmdsInten) || (GetEditMode() == upeMoveCmds && (enabled & upeMoveCmds))) {
        DoCommandMove();
    }
    if ((GetActivePainterModes() & kDragMode) && clickable)
        SetActivePainterMode(kDragMode, false, true);
    if (m_dragging) {
        DoEndDrag(false);
        clickable = false;
    } else {
        quint32 requested = 0;
        {
            TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::DoHandleMouseUp");
            requested = m_requestedEnabledModes;
        }
        SetEnabledPainterModes(requested);
    }
    // Called last, when modes and drag are settled. A pan beyond the threshold, a zoom rectangle,
    // a finished drag or a left button still reported as held gives no click.
    if (OnClick && clickable)
        OnClick(this);
}

void TQuorUnitPainter::DoHandleDblClick()
{
    TPaintCmd copy;
    {
        TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::DoHandleDblClick");
        copy = *m_selectedCmd;
    }
    DblClickAction(&copy);
}

void TQuorUnitPainter::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A middle double click is a mouse down of its own: it fits and centres the view.
    if (event->button() == Qt::MiddleButton) {
        // DoHandleMouseDown compares the double flag, the keys and the buttons, so a modifier key
        // or another button held at the same time keeps the view from being fitted.
        const TShiftState shift{event->modifiers(), event->buttons(), true};
        DoHandleMouseDown(Qt::MiddleButton, shift, int(event->position().x()), int(event->position().y()));
        event->accept();
        return;
    }
    TQuorBaseControl::mouseDoubleClickEvent(event);
}

// ---- scroll bars ----

void TQuorUnitPainter::UpdateScrollBars()
{
    // Window controls are only touched on the main thread.
    if (!platform::MainThread::isCurrent() || !m_hScrollBar || !m_vScrollBar || !parentWidget())
        return;
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::UpdateScrollBars");
    const float s = m_screenScale * m_zoom;
    const auto place = [&](QScrollBar* bar, bool needed, float extent, int position, const QRect& bounds,
                           int page) {
        // The bar is disconnected while its values are set, otherwise setValue could call
        // ScrollBarChange and write a rounded position back into the origin. This also keeps
        // repeated updates from piling up connections.
        QObject::disconnect(bar, &QScrollBar::valueChanged, this, nullptr);
        if (!(m_scrollbarsEnabled && needed && extent != 0)) {
            bar->hide();
            return;
        }
        bar->setGeometry(bounds);
        // The bar's range ends one page before the extent: the page shows the rest.
        const int max = int(extent * s);
        bar->setPageStep(page);
        // With an extent of 1000 at a scale of 1.5 and a page of 600 the range is 0 to 900.
        bar->setRange(0, std::max(0, max - page));
        bar->setValue(position);
        bar->show();
        bar->raise();
        connect(bar, &QScrollBar::valueChanged, this, [this, bar](int) { ScrollBarChange(bar); });
        bar->update();
    };
    // The origin is negative when the diagram is scrolled, so its sign is turned: an origin of
    // -100 at a scale of 1.5 puts the bar at 150.
    place(m_vScrollBar, m_scrollVNeeded, float(m_extent.height()), int(-s * float(m_origin.y())),
          QRect(m_visibleWidth, 0, m_vScrollWidth, m_visibleHeight), m_visibleHeight);
    place(m_hScrollBar, m_scrollHNeeded, float(m_extent.width()), int(-s * float(m_origin.x())),
          QRect(0, m_visibleHeight, m_visibleWidth, m_hScrollHeight), m_visibleWidth);
}

// The reverse of the position given in UpdateScrollBars: a value of 150 at a scale of 1.5 sets the
// origin to -100. Only the moved bar's axis changes; the other keeps its exact origin.
void TQuorUnitPainter::ScrollBarChange(QScrollBar* bar)
{
    QPoint origin;
    {
        TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::ScrollBarChange");
        const float s = m_screenScale * m_zoom;
        if (s == 0)
            return;
        origin = m_origin;
        if (bar == m_hScrollBar)
            origin.setX(int(-float(bar->value()) / s));
        else
            origin.setY(int(-float(bar->value()) / s));
    }
    SetViewPosition(origin);
}

} // namespace Krd_ns
