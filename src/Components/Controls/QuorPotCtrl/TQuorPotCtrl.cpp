/*
 * Draws a rotary knob with tick scale, caption and value field, and turns mouse, wheel and key
 * input into an integer position. The input handlers change m_position, then call DoChange, which
 * raises OnChange, and Repaint, which notifies accessibility clients and schedules a paint. With
 * qpsNormal input is clamped to the bounds; qpsPulse works as an endless encoder that also leaves
 * a step in m_difference. RangeChanged derives m_range, m_span and m_start from the bounds, and
 * the painter and both angle conversions read them, so a new bound has to go through SetMin or
 * SetMax. paintEvent renders into m_buffer and copies that to the window.
 */
#include "TQuorPotCtrl.h"

#include "TQuorPotCtrlAccessible.h"

#include "QuorColorConverter.h"
#include "TQuorExceptionStruct.h"
#include "ThreadTrace.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Quorpaint_ns;

namespace {

// The control's own degree conversion.
constexpr float kPi = 3.14f;

// Truncates toward zero: 2.9 gives 2 and -2.9 gives -2. Callers that want the nearest pixel add
// 0.5 first.
int Cut(double v)
{
    return int(std::trunc(v));
}

// Takes 64 bits so that callers can add a step to a position near the limits of int without
// overflow.
int SaturatedInt(int64_t v)
{
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QColor Shade(TColor colour, double percent)
{
    return ARGBToQColor(ColorToARGB(LightenColor(colour, percent)));
}

} // namespace

// A throw skips the rest of fn, but code after the Guarded call still runs. That is why the focus
// handlers repaint outside it.
template <typename Fn> void TQuorPotCtrl::Guarded(const char16_t* handler, Fn&& fn)
{
    // Nothing thrown (by an event handler of the user's) may leave a Qt event handler.
    try {
        fn();
    } catch (...) {
        ControlsTrace::Print(0x20002, u"%s - %s", QString::fromUtf16(handler),
                             ControlsTrace::ExceptionText(std::current_exception()));
    }
}

TQuorPotCtrl::TQuorPotCtrl(QWidget* parent) : QWidget(parent)
{
    InstallSystemColors();
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the widget before painting, so paintEvent has to cover the whole area; it
    // does so by copying the full buffer.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(100, 30);
    TQuorPotCtrlAccessible::Install();
}

TQuorPotCtrl::~TQuorPotCtrl() = default;

// std::clamp needs low <= high, so the bounds are ordered first and a range with m_min above m_max
// still clamps. Styles other than qpsNormal have no bounds and are only held within int.
int TQuorPotCtrl::ClampPosition(int64_t value) const
{
    if (m_style == qpsNormal)
        value = std::clamp<int64_t>(value, std::min(m_min, m_max), std::max(m_min, m_max));
    return SaturatedInt(value);
}

// Intermediate steps pass false and reach OnChange only with m_changeImmediate set. Releasing the
// mouse, Enter or losing the focus passes true, so the final value is reported in either mode.
void TQuorPotCtrl::DoChange(bool forced)
{
    if (OnChange && (forced || m_changeImmediate))
        OnChange(this);
}

void TQuorPotCtrl::SetPosition(int value)
{
    const int v = ClampPosition(value);
    // The early return also ends a recursion: an OnChange handler that sets the same position
    // again comes back at once.
    if (v == m_position)
        return;
    m_position = v;
    DoChange(false);
    Repaint();
}

// Some input handlers write m_position directly, so the accessibility event is raised here, where
// they all end up. m_toldPosition limits it to one event per change, however often the control
// repaints.
void TQuorPotCtrl::Repaint()
{
    if (m_position != m_toldPosition) {
        m_toldPosition = m_position;
        QAccessibleValueChangeEvent event(this, m_position);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void TQuorPotCtrl::RangeChanged()
{
    // The subtraction is done in 64 bits because the distance between two int bounds can exceed
    // int.
    m_range = std::abs(int64_t(m_max) - int64_t(m_min));
    // Equal bounds count as a range of 1, since m_range is a divisor in ValueToPoint, TickAngles
    // and the marker code.
    if (m_range == 0)
        m_range = 1;
    if (m_position < m_min)
        m_position = m_min;
    if (m_position > m_max)
        m_position = m_max;
    // Fewer than five steps get 30 degrees each instead of the full 270, so the steps stay small.
    // A range of 3 gives a span of 90 and a start of 135; a range of 100 gives 270 and 45. The
    // start is chosen so that the arc lies symmetrically around the top.
    m_span = m_range < 5 ? int(m_range) * 30 : 270;
    m_start = (360 - m_span) / 2;
    // Raised for a new bound even when the position itself did not move.
    DoChange(false);
    Repaint();
}

void TQuorPotCtrl::SetMin(int value)
{
    if (value == m_min)
        return;
    m_min = value;
    RangeChanged();
}

void TQuorPotCtrl::SetMax(int value)
{
    if (value == m_max)
        return;
    m_max = value;
    RangeChanged();
}

void TQuorPotCtrl::SetScaling(int value)
{
    m_scaling = value;
    Repaint();
}

// These setters store and repaint without comparing first. SetEnabled sets only the control's own
// flag, not QWidget's, so Qt keeps delivering input and the press, move, release, wheel, key and
// focus handlers test m_enabled themselves.
#define QUOR_POT_SETTER(name, member, type)                                                                  \
    void TQuorPotCtrl::name(type value)                                                                      \
    {                                                                                                        \
        member = value;                                                                                      \
        Repaint();                                                                                           \
    }

// System colours are resolved when set, the background's when painted.
QUOR_POT_SETTER(SetBGColor, m_bgColor, TColor)
QUOR_POT_SETTER(SetDisableHideValue, m_disableHideValue, bool)
QUOR_POT_SETTER(SetBG, m_bg, const QImage*)
QUOR_POT_SETTER(SetStyle, m_style, TQuorPotCtrlStyle)
QUOR_POT_SETTER(SetCaption, m_caption, const QString&)
QUOR_POT_SETTER(SetUnits, m_units, const QString&)
QUOR_POT_SETTER(SetMinStr, m_minStr, const QString&)
QUOR_POT_SETTER(SetPotSize, m_potSize, int)
QUOR_POT_SETTER(SetPotX, m_potX, int)
QUOR_POT_SETTER(SetPotY, m_potY, int)
QUOR_POT_SETTER(SetScalaSize, m_scalaSize, int)
QUOR_POT_SETTER(SetSimpleMarker, m_simpleMarker, bool)
QUOR_POT_SETTER(SetChangeImmediate, m_changeImmediate, bool)
QUOR_POT_SETTER(SetEnabled, m_enabled, bool)
#undef QUOR_POT_SETTER

void TQuorPotCtrl::SetFGColor(TColor colour)
{
    m_fgColor = TColor(ColorToRGB(colour));
    Repaint();
}

void TQuorPotCtrl::SetCtrlColor(TColor colour)
{
    m_ctrlColor = TColor(ColorToRGB(colour));
    Repaint();
}

void TQuorPotCtrl::SetBorderColor(TColor colour)
{
    m_borderColor = TColor(ColorToRGB(colour));
    Repaint();
}

void TQuorPotCtrl::SetMarkerColor(TColor colour)
{
    m_markerColor = TColor(ColorToRGB(colour));
    Repaint();
}

void TQuorPotCtrl::SetMarkerColorSelected(TColor colour)
{
    m_markerColorSelected = TColor(ColorToRGB(colour));
    Repaint();
}

void TQuorPotCtrl::SetEffect3D(int value)
{
    // PaintBuffer uses the value with both signs for the two ends of its gradients, so a negative
    // effect swaps the light and the dark side.
    m_effect3D = std::clamp(value, -100, 100);
    Repaint();
}

void TQuorPotCtrl::SetValueFieldLength(int value)
{
    if (value == m_valueFieldLength)
        return;
    m_valueFieldLength = value;
    Repaint();
}

void TQuorPotCtrl::SetBorderStyle(int value)
{
    if (value == m_borderStyle)
        return;
    m_borderStyle = value;
    Repaint();
}

void TQuorPotCtrl::SetBorderVisible(bool on)
{
    if (on == m_borderVisible)
        return;
    m_borderVisible = on;
    Repaint();
}

std::vector<float> TQuorPotCtrl::TickAngles() const
{
    std::vector<float> ticks;
    // One tick per value, but never closer than 15 degrees. A range of 10 gives steps of 27
    // degrees and 11 ticks; a range of 100 would need 2.7 degrees and gets 15, which makes 19
    // ticks from 45 to 315.
    const float step = std::max(15.0f, float(m_span) / float(m_range));
    for (float e = float(m_start); e <= float(360 - m_start); e += step)
        ticks.push_back(e);
    return ticks;
}

QString TQuorPotCtrl::ValueText() const
{
    // The text for the minimum wins over number and units, and OnGetValueStr is not asked in that
    // case.
    if (!m_minStr.isEmpty() && m_position == m_min)
        return m_minStr;
    QString text = QString::number(m_position) + u' ' + m_units;
    // The handler may replace the text. Its sender parameter is not const, hence the cast.
    if (OnGetValueStr)
        OnGetValueStr(const_cast<TQuorPotCtrl*>(this), text);
    return text;
}

QString TQuorPotCtrl::ShownValueText() const
{
    return m_enabled || m_disableHideValue ? ValueText() : QStringLiteral("-");
}

// Angles run clockwise from straight down: 90 is left, 180 is up, 270 is right. With bounds 0 and
// 100, value 50 becomes 50 * 2.7 + 45 = 180 degrees, the top of the knob. The optional angle is
// returned in radians.
QPoint TQuorPotCtrl::ValueToPoint(int value, double radius, float* angle) const
{
    const float perValue = float(m_span) / float(m_range);
    const float a = (float(int64_t(value) - int64_t(m_min)) * perValue + float(m_start)) * kPi / 180.0f;
    if (angle)
        *angle = a;
    return QPoint(Cut(std::sin(-a) * radius + m_potX + 0.5), Cut(std::cos(-a) * radius + m_potY + 0.5));
}

// The inverse of ValueToPoint: finds the angle of a point around the knob's centre, turns it into
// a value and stores that in m_position. It raises no change itself; the caller does that.
int TQuorPotCtrl::PointToValue(Qt::KeyboardModifiers shift, int x, int y)
{
    const double cx = m_potX - x;
    const double cy = m_potY - y;
    // Over the knob itself the angle would jump with the smallest move, so the position only
    // follows the mouse outside the knob's radius.
    if (std::sqrt(cx * cx + cy * cy) < m_potSize)
        return m_position;
    int h = 0;
    // atan covers only half a circle, so points left of the centre get another 180, and 270 turns
    // the result to the zero at the bottom. A point as far left as below has cx > 0 and a quotient
    // of -1: l = -45, and (-45 + 180 + 270) % 360 = 45. Points exactly level with or in line with
    // the centre are handled apart, which also avoids dividing by zero.
    if (x != m_potX && cy != 0) {
        const int l = Cut(std::atan(cy / cx) * 180.0 / double(kPi));
        h = ((cx <= 0 ? l : l + 180) + 270) % 360;
    } else if (x == m_potX) {
        h = cy > 0 ? 180 : 0;
    } else {
        h = cx <= 0 ? 270 : 90;
    }
    // Shift snaps to the start, the middle or the end of the arc.
    if (shift & Qt::ShiftModifier)
        h = h < 90 ? m_start : h <= 270 ? 180 : 360 - m_start;
    const float perDegree = float(m_range) / float(m_span);
    // With bounds 0 and 100, an angle of 180 gives (180 - 45) * 100 / 270 = 50. Angles in the gap
    // below the arc fall outside the bounds, and ClampPosition pulls them to the nearer end of the
    // scale for qpsNormal.
    const int64_t value = int64_t(std::trunc(double(m_min) + double(h - m_start) * double(perDegree) + 0.5));
    m_position = SaturatedInt(value);
    m_position = ClampPosition(m_position);
    return m_position;
}

void TQuorPotCtrl::resizeEvent(QResizeEvent*)
{
    Repaint();
}

void TQuorPotCtrl::mousePressEvent(QMouseEvent* e)
{
    if (!m_enabled)
        return;
    Guarded(u"TQuorPotCtrl::MouseDown", [&] {
        const QPoint p = e->position().toPoint();
        if (e->button() == Qt::RightButton) {
            setFocus(Qt::MouseFocusReason);
            if (OnRClick)
                OnRClick(this);
        } else if (e->button() == Qt::LeftButton) {
            // A drag starts anywhere in the square around the centre that encloses the scale. The
            // press leaves the position alone; the first move sets it.
            if (std::abs(p.x() - m_potX) <= m_scalaSize && std::abs(p.y() - m_potY) <= m_scalaSize) {
                setFocus(Qt::MouseFocusReason);
                m_captured = true;
                m_sliding = true;
                m_dragStart = p;
                m_lastX = p.x();
            }
        }
        Repaint();
    });
}

void TQuorPotCtrl::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_enabled)
        return;
    Guarded(u"TQuorPotCtrl::MouseMove", [&] {
        m_tracking = true;
        if (!m_sliding)
            return;
        const QPoint p = e->position().toPoint();
        // A move event names no single button, so the held buttons are tested. If the left one is
        // up although the drag was never ended, the drag stops here.
        if (e->buttons() & Qt::LeftButton) {
            PointToValue(e->modifiers(), p.x(), p.y());
            if (m_style == qpsPulse) {
                // A scaling of 0 would divide by zero: it counts as 1.
                const int scaling = m_scaling == 0 ? 1 : m_scaling;
                // Integer division: with a scaling of 4, a move of 10 pixels to the right gives 2.
                // m_lastX then advances, so the next event measures only its own distance.
                m_difference = (p.x() - m_lastX) / scaling;
                m_lastX = p.x();
            }
            DoChange(false);
            Repaint();
        } else {
            m_captured = false;
            m_sliding = false;
        }
    });
}

void TQuorPotCtrl::mouseReleaseEvent(QMouseEvent* e)
{
    if (!m_enabled)
        return;
    Guarded(u"TQuorPotCtrl::MouseUp", [&] {
        if (m_captured && e->button() == Qt::LeftButton) {
            // The flags are cleared before OnChange runs, so a handler already finds the drag
            // ended.
            m_captured = false;
            m_sliding = false;
            DoChange(true);
        }
        Repaint();
    });
}

void TQuorPotCtrl::wheelEvent(QWheelEvent* e)
{
    // Accepted before the enabled test, so that a disabled control does not pass the wheel on to a
    // scrolling parent.
    e->accept();
    if (!m_enabled)
        return;
    Guarded(u"TQuorPotCtrl::WndProc", [&] {
        // Without m_changeImmediate the wheel reports nothing itself. Taking the focus ensures
        // that focusOutEvent reports the value later.
        setFocus(Qt::MouseFocusReason);
        m_tracking = true;
        // Qt reports 120 per notch of an ordinary wheel; a smaller delta counts as 0.
        const int n = e->angleDelta().y() / 120;
        int64_t value;
        // With the left button held, the wheel jumps between minimum, zero and maximum. From -20 a
        // notch up goes to 0 and the next to m_max. ClampPosition below moves the 0 to a bound if
        // a qpsNormal range does not contain it.
        if (e->buttons() & Qt::LeftButton) {
            if (m_position < 0)
                value = n < 0 ? m_min : 0;
            else if (m_position == 0)
                value = n < 0 ? m_min : m_max;
            else
                value = n < 0 ? 0 : m_max;
        } else {
            value = int64_t(m_position) + n;
        }
        m_position = ClampPosition(value);
        DoChange(false);
        Repaint();
    });
}

void TQuorPotCtrl::leaveEvent(QEvent* e)
{
    m_tracking = false;
    if (!m_sliding && m_captured) {
        m_captured = false;
        Guarded(u"TQuorPotCtrl::WndProc", [&] { DoChange(true); });
        Repaint();
        return;
    }
    try {
        QuorGuardedCall(__FILE__, "TQuorPotCtrl::WndProc", __LINE__, "TCustomControl::WndProc(Msg)",
                        [&] { QWidget::leaveEvent(e); });
    } catch (...) {
        // Reported by the guard; the event loop goes on.
    }
}

void TQuorPotCtrl::keyPressEvent(QKeyEvent* e)
{
    if (!m_enabled) {
        e->ignore();
        return;
    }
    Guarded(u"TQuorPotCtrl::KeyDown", [&] {
        // Page keys move 5 percent of the range, at least 1: a range of 100 gives 5, a range of 10
        // gives 1.
        const int64_t step = std::max<int64_t>(1, m_range * 5 / 100);
        const int key = e->key();
        if (m_style == qpsNormal) {
            switch (key) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // The keys below report at once only with m_changeImmediate; Enter reports the
                // current value in any case.
                DoChange(true);
                break;
            case Qt::Key_PageUp:
                SetPosition(ClampPosition(int64_t(m_position) + step));
                break;
            case Qt::Key_PageDown:
                SetPosition(ClampPosition(int64_t(m_position) - step));
                break;
            case Qt::Key_Home:
                SetPosition(m_min);
                break;
            case Qt::Key_End:
                SetPosition(m_max);
                break;
            case Qt::Key_Up:
            case Qt::Key_Right:
                SetPosition(ClampPosition(int64_t(m_position) + 1));
                break;
            case Qt::Key_Down:
            case Qt::Key_Left:
                SetPosition(ClampPosition(int64_t(m_position) - 1));
                break;
            default:
                // Unused keys go on to the parent widget; the return keeps the accept below from
                // taking them.
                e->ignore();
                return;
            }
            e->accept();
            return;
        }
        // The encoder uses fixed steps of 10 and 1, and its position runs on past the bounds until
        // the limits of int.
        int delta = 0;
        switch (key) {
        case Qt::Key_PageUp:
            delta = 10;
            break;
        case Qt::Key_PageDown:
            delta = -10;
            break;
        case Qt::Key_Up:
        case Qt::Key_Right:
            delta = 1;
            break;
        case Qt::Key_Down:
        case Qt::Key_Left:
            delta = -1;
            break;
        default:
            break;
        }
        if (delta != 0) {
            m_difference = delta;
            m_position = SaturatedInt(int64_t(m_position) + delta);
        }
        // The encoder takes every key.
        e->accept();
        DoChange(false);
        Repaint();
    });
}

void TQuorPotCtrl::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    if (!m_enabled)
        return;
    m_focus = true;
    Guarded(u"TQuorPotCtrl::DoEnter", [&] {
        if (OnEnter)
            OnEnter(this);
    });
    Repaint();
}

void TQuorPotCtrl::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    if (!m_enabled)
        return;
    m_focus = false;
    Guarded(u"TQuorPotCtrl::DoExit", [&] {
        // Leaving the control reports the value before OnExit, whether or not it changed.
        DoChange(true);
        if (OnExit)
            OnExit(this);
    });
    Repaint();
}

void TQuorPotCtrl::paintEvent(QPaintEvent*)
{
    Guarded(u"TQuorPotCtrl::Paint", [&] {
        if (m_buffer.size() != size())
            m_buffer = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        if (m_buffer.isNull())
            return;
        {
            QPainter p(&m_buffer);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // The enclosing block ends this painter before the buffer is drawn to the window.
            PaintBuffer(p);
        }
        QPainter window(this);
        window.drawImage(0, 0, m_buffer);
    });
}

// Paints in layers, each over the one before, so the order matters: the knob may cover the value
// field, and the marker has to come last.
void TQuorPotCtrl::PaintBuffer(QPainter& p)
{
    const int w = width();
    const int h = height();
    // 1. Background; a set BG bitmap leaves the buffer as it was.
    if (!m_bg)
        p.fillRect(QRect(0, 0, w, h), ARGBToQColor(ColorToARGB(m_bgColor)));
    if (m_borderVisible) {
        const QColor dark = palette().color(QPalette::Dark);
        const QColor light = palette().color(QPalette::Light);
        p.setBrush(Qt::NoBrush);
        p.setPen(dark);
        // With antialiasing on, a line one pixel wide is sharp only on half coordinates. The light
        // frame lies one pixel right of and below the dark one, which gives an engraved look.
        p.drawRect(QRectF(0.5, 0.5, w - 2, h - 2));
        p.setPen(light);
        p.drawRect(QRectF(1.5, 1.5, w - 2, h - 2));
    }
    const QColor grey = ToQColor(clGrayText);
    p.setFont(font());
    const QFontMetrics metrics(font());
    const int textHeight = metrics.height();

    // 2. Caption.
    if (!m_caption.isEmpty()) {
        p.setPen(m_enabled ? palette().color(QPalette::WindowText) : grey);
        p.drawText(QRect(5, h / 2 - textHeight / 2, w, textHeight),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_caption);
    }

    // 3. Value field.
    QRect field;
    // setCoords takes inclusive corners. The field is 1.4 text heights tall and centred on the
    // knob's m_potY, not on the control.
    field.setCoords(w - m_valueFieldLength - 10, Cut(m_potY - 0.7 * textHeight), w - 10,
                    Cut(m_potY + 0.7 * textHeight));
    p.setPen(ARGBToQColor(ColorToARGB(m_fgColor)));
    p.setBrush(ARGBToQColor(ColorToARGB(m_bgColor)));
    p.drawRect(QRectF(field).adjusted(0.5, 0.5, -0.5, -0.5));
    p.setBrush(Qt::NoBrush);
    const bool showValue = m_enabled || m_disableHideValue;
    const QString text = showValue ? ValueText() : QStringLiteral("-");
    const int textWidth = metrics.horizontalAdvance(text);
    p.save();
    // The text ends 10 pixels before the field's right edge, so one that is too long loses its
    // beginning. The save and restore around this keep the clip from cutting off the knob.
    p.setClipRect(field);
    p.setPen(showValue ? palette().color(QPalette::WindowText) : grey);
    p.drawText(
        QRect(field.right() - textWidth - 10, Cut(m_potY - 0.6 * textHeight), textWidth + 1, textHeight),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    p.restore();

    // 4. Scale, knob and marker.
    const QPointF centre(m_potX, m_potY);
    if (m_style == qpsNormal) {
        p.setPen(QPen(ARGBToQColor(ColorToARGB(m_fgColor)), 1.0));
        for (float e : TickAngles()) {
            const float f = e * kPi / 180.0f;
            // The sine is not negated as in ValueToPoint, which mirrors the ticks left to right.
            // The arc is symmetrical and the ticks divide it evenly, so they still meet the
            // marker's positions.
            p.drawLine(QPointF(std::sin(f) * (m_potSize + 2), std::cos(f) * (m_potSize + 2)) + centre,
                       QPointF(std::sin(f) * m_scalaSize, std::cos(f) * m_scalaSize) + centre);
        }
    }

    // A disabled control uses 0, which makes both gradient colours equal and the knob flat.
    const int effect = m_enabled ? m_effect3D : 0;
    const QColor light = Shade(m_ctrlColor, effect);
    const QColor dark = Shade(m_ctrlColor, -effect);
    // The gradient runs over the rectangle it is given, so each bump gets its own highlight at the
    // top left.
    auto brushOver = [&](const QRectF& r) {
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, light);
        g.setColorAt(1, dark);
        return QBrush(g);
    };
    p.setPen(Qt::NoPen);
    const QRectF disc(m_potX - m_potSize, m_potY - m_potSize, 2.0 * m_potSize, 2.0 * m_potSize);
    p.setBrush(brushOver(disc));
    p.drawEllipse(disc);
    const double b = m_potSize * 0.33;
    const double d = m_potSize * 0.7;
    float a0 = 0;
    // Only the angle is wanted here. The bumps start from it, so the grip turns with the position.
    ValueToPoint(m_position, d, &a0);
    for (int i = 0; i < 7; ++i) {
        const double a = i * 360.0 / 7.0 * double(kPi) / 180.0 + a0;
        // Bumps sit at 0.7 of the radius with a radius of 0.33, so they reach just past the disc's
        // edge: for a size of 20, 14 + 6.6 = 20.6.
        const QRectF bump(std::sin(-a) * d + m_potX - b, std::cos(-a) * d + m_potY - b, 2 * b, 2 * b);
        p.setBrush(brushOver(bump));
        p.drawEllipse(bump);
    }
    const double inset = m_potSize * 0.1;
    p.setBrush(brushOver(disc));
    // The cap hides the inner part of the bumps and leaves only their outer edges as a grip.
    p.drawEllipse(disc.adjusted(inset, inset, -inset, -inset));

    if (m_style == qpsNormal) {
        const QPoint p1 = ValueToPoint(m_position, 4);
        const QPoint p2 = ValueToPoint(m_position, m_potSize - 4);
        if (m_simpleMarker) {
            p.setPen(QPen(QColor(0x80, 0x80, 0x80), 3));
            p.drawLine(p1, p2);
            p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1));
            p.drawLine(p1, p2);
        } else {
            const TColor base = m_focus ? m_markerColorSelected : m_markerColor;
            const double markerAngle =
                double(int64_t(m_position) - m_min) * m_span / double(m_range) + m_start;
            // The marker's two pens drift apart in brightness as it turns, and start again after
            // 180 degrees. With bounds 0 and 100, position 50 lies 135 degrees past the start: k =
            // 67, about 74 percent. At position 67 it is 180 degrees past, and k is 0 again.
            const int k = ((int(markerAngle) - m_start) % 180) / 2;
            QPen darkPen(Shade(base, -k * 1.1111), 3.0, Qt::SolidLine, Qt::RoundCap);
            QPen lightPen(Shade(base, k * 1.1111), 1.0, Qt::SolidLine, Qt::RoundCap);
            p.setPen(darkPen);
            p.drawLine(p1, p2);
            p.setPen(lightPen);
            p.drawLine(p1, p2);
        }
    } else {
        const QPoint c = ValueToPoint(m_position, m_potSize * 0.75);
        constexpr QRgb W = 0xFFFFFFFF, S = 0xFFC0C0C0, G = 0xFF808080, N = 0;
        static const QRgb dot[5][5] = {
            {N, W, W, S, N}, {W, W, S, S, G}, {W, S, S, S, G}, {W, S, S, G, G}, {N, G, G, G, N},
        };
        // The dot is set pixel by pixel, centred on c by the offset of 2. Its four corners are
        // left out, which makes it look round.
        p.setRenderHint(QPainter::Antialiasing, false);
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 5; ++col)
                if (dot[row][col] != N)
                    p.fillRect(QRect(c.x() + col - 2, c.y() + row - 2, 1, 1),
                               QColor::fromRgba(dot[row][col]));
    }
}
