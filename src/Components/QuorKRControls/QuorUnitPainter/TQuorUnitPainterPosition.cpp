// The unit painter's zoom and view position: the visible area, the clamped origin, fitting and
// centring, and the fit and centre modes.
#include "TQuorUnitPainter.h"

#include "TBAutoLock.h"
#include "TQuorFI.h"
#include "TUPCellAction.h"

#include <QCursor>
#include <QTimer>

#include <algorithm>

namespace Krd_ns {

namespace {

using Quorutil_ns::TBAutoLock;

constexpr float kMinZoom = 0.01f;
constexpr float kMaxZoom = 3.0f;

} // namespace

float TQuorUnitPainter::GetZoom()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetZoom");
    return m_zoom;
}

// SetZoomIntern keeps this point in place. If the mouse isn't over the control, as can happen with
// a zoom from the keyboard or from code, the middle of the client takes its role.
QPoint TQuorUnitPainter::ClientMousePoint()
{
    if (underMouse()) {
        const QPoint p = mapFromGlobal(QCursor::pos());
        if (rect().contains(p))
            return p;
    }
    return QPoint(width() / 2, height() / 2);
}

// Pixels are divided by the scale before the origin is taken off: x 300 at a scale of 1.5 with an
// origin of 20 gives 180. Fractions are cut toward zero.
QPoint TQuorUnitPainter::ClientToDiagram(QPoint point)
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::ClientToDiagram");
    const float s = m_screenScale * m_zoom;
    if (s == 0)
        return QPoint();
    return QPoint(int(float(point.x()) / s - float(m_origin.x())),
                  int(float(point.y()) / s - float(m_origin.y())));
}

// ClampOrigin, FitZoom and CenterOffset work from the values stored here, so this has to run after
// a change of size or scale and before any of them.
void TQuorUnitPainter::UpdateVisibleArea(float scale)
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::UpdateVisibleArea");
    m_scrollHNeeded = width() < int(m_extent.width() * scale);
    m_scrollVNeeded = height() < int(m_extent.height() * scale);
    m_visibleWidth = width() - (m_scrollVNeeded ? m_vScrollWidth : 0);
    m_visibleHeight = height() - (m_scrollHNeeded ? m_hScrollHeight : 0);
}

// Moves the origin silently and returns whether it really changed; telling OnModified and
// repainting are left to DoPositionView and SetViewPosition, which build on it.
bool TQuorUnitPainter::ClampOrigin(QPoint origin)
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::ClampOrigin");
    if (origin == m_origin)
        return false;
    const float s = m_screenScale * m_zoom;
    if (s == 0)
        return false;
    const auto clamp = [s](float g, bool scroll, float visible, float extent) {
        // With a visible width of 600, a diagram 1000 pixels wide may start from -400 to 0 and one
        // 200 wide from 0 to 400. The min and max keep the bounds in order, as std::clamp needs:
        // if the other bar narrows the view so that limit is -12 without scrolling, the range
        // shrinks to 0.
        const float limit = visible - extent * s;
        // A diagram larger than the client never shows empty space beside it; a smaller one
        // never leaves the client.
        return scroll ? std::clamp(g, std::min(limit, 0.0f), 0.0f)
                      : std::clamp(g, 0.0f, std::max(limit, 0.0f));
    };
    const float gx =
        clamp(s * float(origin.x()), m_scrollHNeeded, float(m_visibleWidth), float(m_extent.width()));
    const float gy =
        clamp(s * float(origin.y()), m_scrollVNeeded, float(m_visibleHeight), float(m_extent.height()));
    const QPoint moved(int(gx / s), int(gy / s));
    // Compared again after clamping: a request beyond the edge may end where the view already is,
    // and then no handler or repaint should follow.
    if (moved == m_origin)
        return false;
    m_origin = moved;
    return true;
}

bool TQuorUnitPainter::DoPositionView(QPoint origin)
{
    const bool moved = ClampOrigin(origin);
    if (moved && OnModified)
        OnModified(this);
    return moved;
}

bool TQuorUnitPainter::SetViewPosition(QPoint origin)
{
    const bool moved = DoPositionView(origin);
    if (moved) {
        SetRegisterAction(true);
        Invalidate();
    }
    return moved;
}

// The smaller factor wins, so the whole area fits: 300 by 100 in a view of 600 by 400 gives 2, not
// 4, at a screen scale of 1. A side of zero contributes the current zoom. The result isn't limited
// yet; SetZoomIntern does that.
float TQuorUnitPainter::FitZoom(float width, float height)
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::FitZoom");
    const float pw = width * m_screenScale;
    const float ph = height * m_screenScale;
    const float zx = pw != 0 ? float(m_visibleWidth) / pw : m_zoom;
    const float zy = ph != 0 ? float(m_visibleHeight) / ph : m_zoom;
    return std::min(zx, zy);
}

// Half of the free space in diagram units: 600 pixels at a scale of 2 and a width of 100 give (300
// - 100) / 2 = 100. For a larger diagram the result is negative, which hides equal parts on both
// sides. Only the size of rect counts, not its position.
QPoint TQuorUnitPainter::CenterOffset(const QRectF& rect)
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::CenterOffset");
    const float s = m_screenScale * m_zoom;
    if (s == 0)
        return QPoint();
    return QPoint(int((float(m_visibleWidth) / s - float(rect.width())) * 0.5f),
                  int((float(m_visibleHeight) / s - float(rect.height())) * 0.5f));
}

// Only a moved origin repaints here; after a change of zoom alone the repaint is up to the caller.
void TQuorUnitPainter::FitView(bool zoomToo)
{
    bool moved = DoPositionView(QPoint(0, 0));
    if (zoomToo) {
        const float z = FitZoom(float(GetExtent().width()), float(GetExtent().height()));
        if (z > 0) {
            TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::FitView");
            // Passing false leaves auto-fit on: this call may come from that very mode, and
            // SetZoom would switch it off.
            SetZoomIntern(false, z);
        }
    }
    if (moved) {
        SetRegisterAction(true);
        Invalidate();
    }
}

void TQuorUnitPainter::CenterView()
{
    if (DoPositionView(CenterOffset(GetExtent()))) {
        SetRegisterAction(true);
        Invalidate();
    }
}

bool TQuorUnitPainter::FitAndCenterView()
{
    Quorinfo_ns::TQuorFI trace(u"TQuorUnitPainter::FitAndCenterView");
    bool changed = false;
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::FitAndCenterView");
        if (m_extent.width() == 0 || m_extent.height() == 0)
            return false;
        const float z = FitZoom(float(m_extent.width()), float(m_extent.height()));
        if (z > 0)
            changed = SetZoomIntern(false, z);
        // DoPositionView stands first so that it runs even when the zoom has already changed; the
        // other way round || would skip it.
        changed = DoPositionView(CenterOffset(m_extent)) || changed;
    }
    if (changed) {
        SetRegisterAction(true);
        Invalidate();
    }
    return changed;
}

QRect TQuorUnitPainter::GetViewPaintRect()
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::GetViewPaintRect");
    const float s = m_screenScale * m_zoom;
    const float ox = float(m_origin.x());
    const float oy = float(m_origin.y());
    // QRect counts the second point as part of the rectangle: an origin of 10 and an extent of 100
    // at a scale of 2 give corners at 20 and 220 and so a width of 201.
    return QRect(QPoint(int(ox * s), int(oy * s)),
                 QPoint(int((float(m_extent.width()) + ox) * s), int((float(m_extent.height()) + oy) * s)));
}

// Takes no lock itself: SetZoomIntern and SetScreenScale call it with m_lock held, and
// OnAutoFitChanged thus runs under that lock.
void TQuorUnitPainter::SwitchAutoFitOff()
{
    if (!(m_activeModes & upeAutoFit))
        return;
    SetActivePainterModesIntern(m_activeModes & ~quint32(upeAutoFit));
    if (OnAutoFitChanged)
        OnAutoFitChanged(this);
}

bool TQuorUnitPainter::SetZoomIntern(bool autoFitOff, float zoom)
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetZoomIntern");
    const float z = std::clamp(zoom, kMinZoom, kMaxZoom);
    // A zoom that comes out equal after clamping ends here, so auto-fit stays on and the origin
    // stays put.
    if (z == m_zoom)
        return false;
    const float s = m_zoom * m_screenScale;
    const float s2 = z * m_screenScale;
    const QPoint p = ClientMousePoint();
    // The diagram point under the mouse is worked out with the old zoom, so this has to come
    // before m_zoom is set.
    const QPointF q = s != 0 ? QPointF(int(float(p.x()) / s - float(m_origin.x())),
                                       int(float(p.y()) / s - float(m_origin.y())))
                             : QPointF();
    m_zoom = z;
    // The scroll flags and visible size must match the new scale before ClampOrigin uses them as
    // limits.
    UpdateVisibleArea(s2);
    // The origin is chosen so that q lands under the mouse again: mouse at 300, scale going from 1
    // to 2 and origin 0 give q = 300 and a new origin of 150 - 300 = -150, unless the limits shift
    // it.
    if (s2 != 0)
        ClampOrigin(QPoint(int(float(p.x()) / s2 - float(q.x())), int(float(p.y()) / s2 - float(q.y()))));
    if (autoFitOff)
        SwitchAutoFitOff();
    // Auto-centre comes last and overrides the position kept for the mouse.
    if (m_activeModes & upeAutoCenter)
        CenterView();
    m_registerAction = true;
    return true;
}

void TQuorUnitPainter::SetZoom(float zoom)
{
    bool changed = false;
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetZoom");
        changed = SetZoomIntern(true, zoom);
    }
    if (changed) {
        if (OnModified)
            OnModified(this);
        Invalidate();
    }
}

void TQuorUnitPainter::SetDeltaZoom(float delta)
{
    if (delta == 0)
        return;
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::SetDeltaZoom");
    SetZoom(m_zoom + delta);
}

float TQuorUnitPainter::GetScreenScale()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetScreenScale");
    return m_screenScale;
}

void TQuorUnitPainter::SetScreenScale(float scale)
{
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetScreenScale");
        if (scale == m_screenScale)
            return;
        m_screenScale = scale;
        UpdateVisibleArea(scale * m_zoom);
        SwitchAutoFitOff();
        if (m_activeModes & upeAutoCenter)
            CenterView();
    }
    if (OnModified)
        OnModified(this);
    Invalidate();
}

bool TQuorUnitPainter::GetFitToView()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetFitToView");
    return (m_activeModes & upeAutoFit) != 0;
}

void TQuorUnitPainter::SetFitToView(bool on)
{
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetFitToView");
        if (on != ((m_activeModes & upeAutoFit) != 0)) {
            SetActivePainterModesIntern(on ? (m_activeModes | upeAutoFit)
                                           : (m_activeModes & ~quint32(upeAutoFit)));
            if (OnAutoFitChanged)
                OnAutoFitChanged(this);
        }
        // Placed outside the test for a change, so a repeated call with true fits the view again,
        // for example after the extent has changed.
        if (m_activeModes & upeAutoFit)
            FitView(true);
    }
    Invalidate();
}

bool TQuorUnitPainter::GetCenterViewOn()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetCenterViewOn");
    return (m_activeModes & upeAutoCenter) != 0;
}

void TQuorUnitPainter::SetCenterViewOn(bool on)
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetCenterViewOn");
    if (on != ((m_activeModes & upeAutoCenter) != 0)) {
        SetActivePainterModesIntern(on ? (m_activeModes | upeAutoCenter)
                                       : (m_activeModes & ~quint32(upeAutoCenter)));
        if (OnAutoCenterChanged)
            OnAutoCenterChanged(this);
    }
    if (m_activeModes & upeAutoCenter) {
        CenterView();
        Invalidate();
    }
}

void TQuorUnitPainter::DoHandleResize()
{
    TQuorBaseControl::DoHandleResize();
    // The visible area comes first, as fitting and centring work from it; with both modes on,
    // fitting precedes centring because centring needs the final zoom.
    UpdateVisibleArea(GetScreenScale() * GetZoom());
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::DoHandleResize");
        if (m_activeModes & upeAutoFit)
            FitView(true);
        if (m_activeModes & upeAutoCenter)
            CenterView();
    }
    Invalidate();
}

int TQuorUnitPainter::GetVisibleWidth()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetVisibleWidth");
    return m_visibleWidth;
}

int TQuorUnitPainter::GetVisibleHeight()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetVisibleHeight");
    return m_visibleHeight;
}

bool TQuorUnitPainter::GetScrollHNeeded()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetScrollHNeeded");
    return m_scrollHNeeded;
}

bool TQuorUnitPainter::GetScrollVNeeded()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetScrollVNeeded");
    return m_scrollVNeeded;
}

// ---- pan ----

bool TQuorUnitPainter::SwitchPan(bool on)
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SwitchPan");
    bool changed = false;
    if (on) {
        // Auto-centre has to go while panning, since it would pull the view back; the off branch
        // doesn't turn it on again.
        changed = SetActivePainterModesIntern((m_activeModes & ~quint32(upeAutoCenter)) | upePan);
        m_pannable = true;
        const quint32 exclusive = m_activeModes & kExclusiveModes;
        // Saved only if there is something to save: on a second call with pan already on, the
        // exclusive modes may be gone and an unconditional save would wipe the first one.
        if (exclusive) {
            m_panSavedExclusive = exclusive;
            m_panSavedSelectable = m_selectableTypes;
            SetActivePainterMode(exclusive, false, true);
        }
    } else {
        m_pannable = false;
        changed = SetActivePainterModesIntern(m_activeModes & ~quint32(upePan));
        if (m_panSavedExclusive) {
            SetActivePainterMode(m_panSavedExclusive, true, true);
            SetSelectableTypes(m_panSavedSelectable);
        }
        m_panSavedExclusive = 0;
        m_panSavedSelectable = 0;
    }
    return changed;
}

bool TQuorUnitPainter::GetPanOn()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetPanOn");
    return (m_activeModes & upePan) != 0;
}

void TQuorUnitPainter::SetPanOn(bool on)
{
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetPanOn");
        SwitchPan(on);
    }
    if (on)
        setCursor(Qt::OpenHandCursor);
    else
        unsetCursor();
}

// m_panningState isn't set here; DoHandleMouseMove sets it once the mouse leaves the threshold,
// which lets a press without movement remain a click. kPanGesture tells DoHandleMouseUp to end the
// pan with the release.
bool TQuorUnitPainter::StartPanning()
{
    setCursor(Qt::ClosedHandCursor);
    bool changed = SwitchPan(true);
    changed = ClampOrigin(GetOrigin()) || changed;
    changed = SetActivePainterMode(kPanGesture, true, false) || changed;
    if (changed) {
        SetRegisterAction(true);
        Invalidate();
    }
    return changed;
}

void TQuorUnitPainter::StopPanning()
{
    unsetCursor();
    m_panningState = false;
    SetActivePainterMode(kPanGesture, false, false);
    if (SwitchPan(false)) {
        SetRegisterAction(true);
        Invalidate();
    }
}

// ---- zoom rectangle ----

bool TQuorUnitPainter::GetZoomClipOn()
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::GetZoomClipOn");
    return (m_activeModes & upeZoomClipRect) != 0;
}

void TQuorUnitPainter::SetZoomClipOn(bool on)
{
    // A repeated call is ignored, so a second switch-on can't overwrite the saved modes.
    if (on == ((m_activeModes & upeZoomClipRect) != 0))
        return;
    if (on) {
        SetActivePainterModesIntern(m_activeModes | upeZoomClipRect);
        SetSelectableTypes(0);
        const quint32 exclusive = m_activeModes & kExclusiveModes;
        if (exclusive) {
            m_zoomSavedExclusive = exclusive;
            m_zoomSavedEnabled = m_enabledModes;
            SetActivePainterMode(exclusive, false, true);
            SetEnabledPainterModes(upeZoomClipRect);
        }
        return;
    }
    SetActivePainterModesIntern(m_activeModes & ~quint32(upeZoomClipRect));
    if (m_zoomSavedExclusive)
        SetActivePainterMode(m_zoomSavedExclusive, true, true);
    if (m_zoomSavedEnabled)
        SetEnabledPainterModes(*m_zoomSavedEnabled);
    m_zoomSavedExclusive = 0;
    m_zoomSavedEnabled.reset();
    StopZoom2ClipRect();
}

// The band starts with no size at the press point, in diagram units, and replaces any earlier
// band. X2 and Y2 are width and height, not a second corner.
bool TQuorUnitPainter::AddZoom2ClipRectCmd()
{
    const QPoint corner = ClientToDiagram(m_mouseDown);
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::AddZoom2ClipRectCmd");
    auto band = std::make_unique<TPaintCmd>();
    band->SetType(TPaintCmd::pcRect);
    band->X1 = float(corner.x());
    band->Y1 = float(corner.y());
    band->X2 = 0;
    band->Y2 = 0;
    band->BColor = 0x40FFFFFF;
    band->PColor = 0xFF000000;
    band->Order = 100;
    band->Angle = 0;
    band->Pen = std::make_unique<QPen>(QColor::fromRgba(band->PColor), 1);
    m_zoomBand = std::move(band);
    return true;
}

bool TQuorUnitPainter::UpdateZoom2ClipRectCmd()
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::UpdateZoom2ClipRectCmd");
    const float s = m_screenScale * m_zoom;
    if (!m_zoomBand || s == 0)
        return false;
    // Taking the smaller coordinate lets the band be drawn in any direction: pressed at 300 and
    // now at 100, with a scale of 2 and origin 0, it starts at 50 and is 100 wide.
    m_zoomBand->X1 = float(std::min(m_mouseDown.x(), m_mousePoint.x())) / s - float(m_origin.x());
    m_zoomBand->Y1 = float(std::min(m_mouseDown.y(), m_mousePoint.y())) / s - float(m_origin.y());
    m_zoomBand->X2 = float(int(float(std::abs(m_mousePoint.x() - m_mouseDown.x())) / s));
    m_zoomBand->Y2 = float(int(float(std::abs(m_mousePoint.y() - m_mouseDown.y())) / s));
    return true;
}

void TQuorUnitPainter::StopZoom2ClipRect()
{
    if (!m_zoomBand)
        return;
    const float w = m_zoomBand->X2, h = m_zoomBand->Y2;
    const float bandX = m_zoomBand->X1, bandY = m_zoomBand->Y1;
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::StopZoom2ClipRect");
        // A band without width or height keeps the zoom in that direction.
        const float z = FitZoom(w, h);
        if (z > 0)
            SetZoomIntern(true, z);
    }
    const QPoint origin = GetOrigin();
    // Diagram units don't depend on the zoom, so the band's corner is still valid after it. For an
    // origin at or below zero the sum yields minus the corner: origin -150 and corner 40 give -150
    // - (40 - 150) = -40, which brings that corner to the client's edge, within ClampOrigin's
    // limits.
    DoPositionView(QPoint(int(float(origin.x()) - (bandX - float(std::abs(origin.x())))),
                          int(float(origin.y()) - (bandY - float(std::abs(origin.y()))))));
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::StopZoom2ClipRect");
    // Only the band goes: the view's commands stay as they are.
    m_zoomBand.reset();
    m_activeContext = m_mainContext.get();
}

// ---- blinking ----

void TQuorUnitPainter::SetBlinkIdents(const std::set<quint32>& idents)
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::SetBlinkIdents");
    // Stored only; the commands that blink change when StartBlink has set rsBlinkRestart and the
    // timer next fires.
    m_blinkIdents = idents;
}

void TQuorUnitPainter::StartBlink()
{
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::StartBlink");
        if (m_blinkIdents.empty())
            return;
        // The list is rebuilt by the next tick, half a second after the start below.
        m_activeContext->Restyle |= TPaintCmdListContext::rsBlinkRestart;
    }
    if (!m_blinkTimer) {
        m_blinkTimer = new QTimer(this);
        m_blinkTimer->setInterval(500);
        connect(m_blinkTimer, &QTimer::timeout, this, [this] { OnTimerBlink(); });
    }
    m_blinkTimer->start();
}

void TQuorUnitPainter::OnTimerBlink()
{
    bool repaint = false;
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::OnTimerBlink");
        TPaintCmdStorage& storage = *m_activeContext->Storage;
        TPaintCmdsGroup& blink = storage.BlinkGroup;
        if (m_activeContext->Restyle & TPaintCmdListContext::rsBlinkRestart) {
            const bool hadCommands = !blink.Cmds.empty();
            // The old commands lose their blink state before the list is dropped, otherwise one no
            // longer listed would stay in whatever phase it had.
            for (TPaintCmd* command : blink.Cmds)
                command->SetBlink(false);
            blink.Cmds.clear();
            // Idents without a port group are skipped. The blink group shares pointers with the
            // port groups, so its entries are valid only while those commands exist.
            for (quint32 ident : m_blinkIdents)
                if (TPaintCmdsGroup* port = storage.FindPortGroup(ident))
                    for (TPaintCmd* command : port->Cmds) {
                        command->SetBlink(true);
                        blink.Cmds.push_back(command);
                    }
            m_activeContext->Restyle &= ~quint32(TPaintCmdListContext::rsBlinkRestart);
            // Old commands count too, because switching their blinking off also changes the
            // picture.
            repaint = hadCommands || !blink.Cmds.empty();
        } else {
            for (TPaintCmd* command : blink.Cmds)
                command->ToggleBlink();
            repaint = !blink.Cmds.empty();
        }
    }
    if (repaint)
        Invalidate();
}

// ---- design-time look ----

void TQuorUnitPainter::InitDesignmodeBackground()
{
    {
        TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::InitDesignmodeBackground");
        // Only the main context is filled; with another one active the method returns without a
        // repaint.
        if (m_activeContext != m_mainContext.get())
            return;
        TPaintCmdStorage& storage = m_storage;
        // Nothing may point into the commands that go.
        m_cellActions->clear();
        m_selection.clear();
        m_activeContext->KeptCmds.clear();
        m_selectedCmd = m_highlightedCmd = m_dragDestCmd = m_movingCmd = TPaintCmd::NullCmd();
        storage.Clear();
        const QRectF bounds(0, 0, 150, 100);
        storage.AddUnitGroup(0, nullptr)->Bounds = bounds;
        m_extent = bounds;
        TPaintCmd rect;
        rect.SetType(TPaintCmd::pcRect);
        rect.X1 = float(bounds.left());
        rect.Y1 = float(bounds.top());
        rect.X2 = float(bounds.width());
        rect.Y2 = float(bounds.height());
        rect.BColor = 0xFFFFFF99;
        rect.PColor = 0xFF000000;
        storage.AddCmd(0, rect, false);
        TPaintCmd text;
        text.SetType(TPaintCmd::pcText);
        text.X1 = float(bounds.left()) + 10;
        text.Y1 = float(bounds.top()) + 10;
        // Ten units off the width make up for the inset on the left: the text runs from 10 to 150.
        text.X2 = float(bounds.width()) - 10;
        text.Y2 = 15;
        text.BColor = 0xFF0000FF;
        text.Text = QStringLiteral("Quor Unitpainter");
        storage.AddCmd(0, text, false);
        // The second line starts at 32, 7 units below the end of the first at 25.
        text.Y1 += 22;
        text.Text = u'"' + objectName() + u'"';
        storage.AddCmd(0, text, false);
    }
    Invalidate();
}

} // namespace Krd_ns
