// The unit painter's zoom and view position: the visible area, the clamped origin, fitting and
// centring, and the fit and centre modes.
#include "TQuorUnitPainter.h"

#include "TBAutoLock.h"
#include "TQuorFI.h"

#include <QCursor>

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

QPoint TQuorUnitPainter::ClientMousePoint()
{
    if (underMouse()) {
        const QPoint p = mapFromGlobal(QCursor::pos());
        if (rect().contains(p))
            return p;
    }
    return QPoint(width() / 2, height() / 2);
}

QPoint TQuorUnitPainter::ClientToDiagram(QPoint point)
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::ClientToDiagram");
    const float s = m_screenScale * m_zoom;
    if (s == 0)
        return QPoint();
    return QPoint(int(float(point.x()) / s - float(m_origin.x())),
                  int(float(point.y()) / s - float(m_origin.y())));
}

void TQuorUnitPainter::UpdateVisibleArea(float scale)
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::UpdateVisibleArea");
    m_scrollHNeeded = width() < int(m_extent.width() * scale);
    m_scrollVNeeded = height() < int(m_extent.height() * scale);
    m_visibleWidth = width() - (m_scrollVNeeded ? m_vScrollWidth : 0);
    m_visibleHeight = height() - (m_scrollHNeeded ? m_hScrollHeight : 0);
}

bool TQuorUnitPainter::ClampOrigin(QPoint origin)
{
    TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::ClampOrigin");
    if (origin == m_origin)
        return false;
    const float s = m_screenScale * m_zoom;
    if (s == 0)
        return false;
    const auto clamp = [s](float g, bool scroll, float visible, float extent) {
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

float TQuorUnitPainter::FitZoom(float width, float height)
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::FitZoom");
    const float pw = width * m_screenScale;
    const float ph = height * m_screenScale;
    const float zx = pw != 0 ? float(m_visibleWidth) / pw : m_zoom;
    const float zy = ph != 0 ? float(m_visibleHeight) / ph : m_zoom;
    return std::min(zx, zy);
}

QPoint TQuorUnitPainter::CenterOffset(const QRectF& rect)
{
    TBAutoLock guard(&m_lock, false, "TQuorUnitPainter::CenterOffset");
    const float s = m_screenScale * m_zoom;
    if (s == 0)
        return QPoint();
    return QPoint(int((float(m_visibleWidth) / s - float(rect.width())) * 0.5f),
                  int((float(m_visibleHeight) / s - float(rect.height())) * 0.5f));
}

void TQuorUnitPainter::FitView(bool zoomToo)
{
    bool moved = DoPositionView(QPoint(0, 0));
    if (zoomToo) {
        const float z = FitZoom(float(GetExtent().width()), float(GetExtent().height()));
        if (z > 0) {
            TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::FitView");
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
    return QRect(QPoint(int(ox * s), int(oy * s)),
                 QPoint(int((float(m_extent.width()) + ox) * s), int((float(m_extent.height()) + oy) * s)));
}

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
    if (z == m_zoom)
        return false;
    const float s = m_zoom * m_screenScale;
    const float s2 = z * m_screenScale;
    const QPoint p = ClientMousePoint();
    const QPointF q = s != 0 ? QPointF(int(float(p.x()) / s - float(m_origin.x())),
                                       int(float(p.y()) / s - float(m_origin.y())))
                             : QPointF();
    m_zoom = z;
    UpdateVisibleArea(s2);
    if (s2 != 0)
        ClampOrigin(QPoint(int(float(p.x()) / s2 - float(q.x())), int(float(p.y()) / s2 - float(q.y()))));
    if (autoFitOff)
        SwitchAutoFitOff();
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

} // namespace Krd_ns
