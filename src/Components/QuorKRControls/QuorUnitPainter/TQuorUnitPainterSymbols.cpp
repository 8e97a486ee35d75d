// The drawing of the painter's panel symbols: slots, holes, screws, sockets, speakers, connectors
// and its own tool lines and texts. Sizes are diagram units (0.1 mm) unless named pixels.
#include "TQuorUnitPainter.h"

#include "Colortools.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace Krd_ns {

namespace {

// The word is read as 0xAARRGGBB with its alpha kept, so 0x40FF0000 further down gives a red at
// alpha 64 of 255, not a solid one.
QColor Argb(quint32 value)
{
    return QColor::fromRgba(QRgb(value));
}

// Options byte 3 of the sockets: 0x20 vertical, 0x40 facing the other way.
constexpr quint32 kVertical = 0x20000000u;
constexpr quint32 kFacing = 0x40000000u;

// A gradient from the pen colour lightened by 20 % to it darkened by 20 %, over the body, at 45°.
QBrush RingBrush(const TPaintCmd& command, const QRectF& body)
{
    // The callers pass the square box of a Circle, which is what makes the corner-to-corner line
    // run at 45°. The gradient is laid over the whole body, so a smaller shape filled with this
    // brush shows only the middle part of the ramp.
    QLinearGradient gradient(body.topLeft(), body.bottomRight());
    gradient.setColorAt(0, Argb(Quorpaint_ns::LightenARGB(command.PenColor, 20)));
    gradient.setColorAt(1, Argb(Quorpaint_ns::LightenARGB(command.PenColor, -20)));
    return QBrush(gradient);
}

// x and y are the centre, while QRectF wants the top left corner and the size: Circle(100, 100,
// 45) is the box from (55, 55), 90 wide and 90 high.
QRectF Circle(float x, float y, float r)
{
    return QRectF(x - r, y - r, 2 * r, 2 * r);
}

// The point d units from p at angle a (degrees, counter-clockwise, y downwards).
QPointF Toward(QPointF p, float d, float a)
{
    // The sine is subtracted because y grows downwards: d = 10 at a = 90 gives (x, y - 10), a
    // point above p.
    const double rad = double(a) * M_PI / 180.0;
    return QPointF(p.x() + d * std::cos(rad), p.y() - d * std::sin(rad));
}

} // namespace

// Draws the command if its type is one of the symbols here and tells the caller so: true means
// handled, even when colour or scale left nothing to draw, and false means that nothing was
// touched. Symbols that can be picked hand their outline to RegisterHit whether or not they have a
// colour. Pen and brush stay changed afterwards, so each branch sets its own before it draws.
bool TQuorUnitPainter::PaintSymbol(TPaintCmdListContext& context, TPaintCmd& command, QPainter& painter,
                                   float x, float y)
{
    // What X2 and Y2 mean depends on the type: width and height for a slot or speaker, the
    // diameter in X2 for round bodies, length and angle for a connector or tool line, and a text
    // height in Y2 for a tool text.
    const float w = command.X2;
    const float h = command.Y2;
    const QPen noPen(Qt::NoPen);
    // A colour word of 0 stands for "none". The pen and brush pointers are followed only when
    // their colour is set, and with both colours 0 the shape is not drawn at all.
    const auto fillAndDraw = [&](auto drawShape) {
        painter.setPen(command.PColor ? *command.Pen : noPen);
        painter.setBrush(command.BColor ? *command.Brush : QBrush());
        if (command.PColor || command.BColor)
            drawShape();
    };
    switch (command.Type) {
    case TPaintCmd::pcSlot: {
        RegisterHit(context, command, QRectF(x, y, w, h), false);
        // The two rails keep a fixed size of 100 by 50 units, and the slot's height only moves
        // them apart: with y = 0 and h = 300 the upper one covers 0 to 50 and the lower one, its
        // mirror image, 250 to 300.
        const float b = y + h;
        const QPolygonF bottom{{x, b},           {x, b - 50},      {x + 10, b - 50}, {x + 10, b - 20},
                               {x + 40, b - 20}, {x + 40, b - 50}, {x + 50, b - 50}, {x + 50, b - 25},
                               {x + 100, b - 25}, {x + 100, b}};
        const QPolygonF top{{x, y},           {x, y + 50},      {x + 10, y + 50}, {x + 10, y + 20},
                            {x + 40, y + 20}, {x + 40, y + 50}, {x + 50, y + 50}, {x + 50, y + 25},
                            {x + 100, y + 25}, {x + 100, y}};
        fillAndDraw([&] {
            painter.drawPolygon(bottom);
            painter.drawPolygon(top);
        });
        return true;
    }
    case TPaintCmd::pcHole:
        if (command.BColor) {
            // The clip is part of the painter's state and would cut the following commands without
            // save and restore. With w = 60 and h = 40 a circle of radius 30 is cut to the band
            // from y - 20 to y + 20; IntersectClip also respects a clip that is already set.
            painter.save();
            // A hole lower than wide is a circle cut flat at top and bottom.
            if (h < w)
                painter.setClipRect(QRectF(x - w / 2, y - h / 2, w, h), Qt::IntersectClip);
            painter.setPen(noPen);
            painter.setBrush(*command.Brush);
            painter.drawEllipse(Circle(x, y, w / 2));
            painter.restore();
        }
        return true;
    case TPaintCmd::pcScrew: {
        const float r = w / 2;
        if (command.BColor) {
            painter.setPen(noPen);
            painter.setBrush(*command.Brush);
            painter.drawEllipse(Circle(x, y, r));
        }
        if (command.PColor) {
            painter.setPen(*command.Pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(Circle(x, y, r));
            painter.drawLine(QPointF(x - r, y), QPointF(x + r, y));
            painter.drawLine(QPointF(x, y - r), QPointF(x, y + r));
        }
        return true;
    }
    case TPaintCmd::pcBnc: {
        const QRectF body = Circle(x, y, w / 2);
        RegisterHit(context, command, body, false);
        painter.setPen(noPen);
        painter.setBrush(*command.Brush);
        painter.drawEllipse(body);
        const QBrush ring = RingBrush(command, body);
        // The bar reaches 50 units from the centre and the ring 45, so its ends stand out by 5
        // units above and below. The order matters: ring and inner disc are painted over the bar
        // and hide its middle.
        painter.fillRect(QRectF(x - 5, y - 50, 10, 100), ring);
        painter.setBrush(ring);
        painter.drawEllipse(Circle(x, y, 45));
        // A disc of radius 40 in the body's colour over one of radius 45 leaves a ring 5 units
        // wide.
        painter.setBrush(*command.Brush);
        painter.drawEllipse(Circle(x, y, 40));
        painter.setPen(*command.Pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(Circle(x, y, 10));
        return true;
    }
    case TPaintCmd::pcRJ45: {
        // The sign mirrors the offsets across the socket. With the facing bit the narrow recess
        // lies at dx -50 to -35 and the contacts start at +45; without it both change sides.
        const float p = (command.Options & kFacing) ? 1.0f : -1.0f;
        const bool vertical = (command.Options & kVertical) != 0;
        // Drawn upright; the horizontal form exchanges x and y of every offset.
        const auto at = [&](float dx, float dy) {
            // One list of points serves both forms: at(-50, -27) is (x - 50, y - 27) upright and
            // (x - 27, y - 50) lying.
            return vertical ? QPointF(x + dx, y + dy) : QPointF(x + dy, y + dx);
        };
        const QRectF body = vertical ? QRectF(x - 65, y - 80, 130, 160) : QRectF(x - 80, y - 65, 160, 130);
        RegisterHit(context, command, body, false);
        painter.setBrush(*command.Brush);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(body);
        // The outline is an opening of 80 by 130 units with a recess of 15 by 54 in the middle of
        // one long side.
        const QPolygonF socket{at(-50 * p, -27), at(-35 * p, -27), at(-35 * p, -65), at(45 * p, -65),
                               at(45 * p, 65),   at(-35 * p, 65),  at(-35 * p, 27),  at(-50 * p, 27)};
        painter.setPen(noPen);
        painter.setBrush(Argb(0xFF404040));
        painter.drawPolygon(socket);
        const QColor led = Argb(0xFF004000);
        if (vertical) {
            // The two lamps stand on the side of the recess, one on either side of it, so they
            // have to follow the sign of p as the outline does.
            const float lx = p < 0 ? x + 40 : x - 60;
            painter.fillRect(QRectF(lx, y - 75, 20, 40), led);
            painter.fillRect(QRectF(lx, y + 35, 20, 40), led);
        } else {
            const float ly = p < 0 ? y + 40 : y - 60;
            painter.fillRect(QRectF(x - 75, ly, 40, 20), led);
            painter.fillRect(QRectF(x + 35, ly, 40, 20), led);
        }
        // Contacts: upright only with high quality, lying always.
        if (!vertical || context.HighQuality) {
            painter.setPen(QPen(Argb(0xFFF0E01E), 1));
            // The steps from -33 to 37 by 10 give eight contacts, each 10 units long, running
            // inwards from the side opposite the recess.
            for (int o = -33; o <= 37; o += 10)
                painter.drawLine(at(45 * p, float(o)), at(35 * p, float(o)));
        }
        return true;
    }
    case TPaintCmd::pcMadi: {
        const bool vertical = (command.Options & kVertical) != 0;
        // The size is fixed, and X2 and Y2 play no part here.
        const QRectF body = vertical ? QRectF(x - 60.5f, y - 132, 121, 264) : QRectF(x - 132, y - 60.5f, 264, 121);
        RegisterHit(context, command, body, false);
        painter.fillRect(body, *command.Brush);
        const QColor grey = Argb(0xFF404040);
        painter.setPen(noPen);
        // fillRect takes its own colour and leaves the painter's brush alone, so the brush set
        // here is still the body's when the two discs are drawn into the grey fields.
        painter.setBrush(*command.Brush);
        if (vertical) {
            painter.fillRect(QRectF(x - 50, y - 122, 101, 111), grey);
            painter.fillRect(QRectF(x - 50, y + 10, 101, 111), grey);
            painter.drawEllipse(Circle(x, y - 60, 10));
            painter.drawEllipse(Circle(x, y + 60, 10));
        } else {
            painter.fillRect(QRectF(x - 122, y - 50, 111, 101), grey);
            painter.fillRect(QRectF(x + 10, y - 50, 111, 101), grey);
            painter.drawEllipse(Circle(x - 60, y, 10));
            painter.drawEllipse(Circle(x + 60, y, 10));
        }
        return true;
    }
    case TPaintCmd::pcSpeaker: {
        const QRectF r(x - w / 2, y - h / 2, w, h);
        if (command.BColor) {
            painter.setPen(noPen);
            painter.setBrush(Argb(command.BrushColor));
            painter.drawEllipse(r);
            // The pattern brush paints only its lines, so the solid ellipse beneath it is needed
            // to keep the panel from showing between them.
            painter.setBrush(QBrush(Argb(command.PenColor), Qt::DiagCrossPattern));
            painter.drawEllipse(r);
        }
        if (command.PColor) {
            painter.setPen(*command.Pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(r);
        }
        return true;
    }
    case TPaintCmd::pcXLR3: {
        const QRectF body = Circle(x, y, w / 2);
        RegisterHit(context, command, body, false);
        painter.setPen(noPen);
        painter.setBrush(*command.Brush);
        painter.drawEllipse(body);
        painter.setBrush(RingBrush(command, body));
        // Radius 200 under radius 192 leaves a ring 8 units wide. Only the body follows X2.
        painter.drawEllipse(Circle(x, y, 200));
        painter.setBrush(*command.Brush);
        painter.drawEllipse(Circle(x, y, 192));
        return true;
    }
    case TPaintCmd::pcConnector: {
        const QPointF p0(x, y);
        const float half = float(context.ConCircleWidth) / 2;
        // The sensitive band is at least as thick as the circle, even with a small sensing offset.
        const float margin = std::max(half, float(m_conSensOffset));
        const float angle = h;
        const QPointF p1 = w > 0 ? Toward(p0, w, angle) : p0;
        painter.setPen(*command.Pen);
        painter.drawLine(p0, p1);
        if (half > 0) {
            painter.setBrush(*command.Brush);
            // The centre lies half a circle beyond the end of the line, so that the line stops at
            // the rim. With w = 100, a circle width of 20 and angle 0 the line ends at x + 100,
            // the centre is x + 110 and the far rim x + 120.
            const QPointF p2 = Toward(p1, half, angle);
            painter.drawEllipse(p2, half, half);
        }
        // The band is laid out as if the angle were 0. With the same numbers and a sensing offset
        // of 15 it is 100 + 10 + 15 = 125 units long and 30 high, 5 more than the circle's rim.
        const QRectF band(p0.x(), p0.y() - margin, w + half + margin, 2 * margin);
        if (command.State & (TPaintCmd::stHighlighted | TPaintCmd::stSelected)) {
            painter.save();
            if (angle != 0) {
                // Moving to p0, turning and moving back turns the frame about the connector's
                // start instead of the diagram's origin. Qt turns clockwise for positive angles,
                // hence the minus.
                painter.translate(p0);
                painter.rotate(-angle);
                painter.translate(-p0);
            }
            painter.setPen(QPen(Qt::black, 3));
            painter.setBrush(Argb(0x40FF0000));
            painter.drawRect(band);
            painter.restore();
        }
        if ((context.SelectMask & command.TypeMask) && command.PortIdent.Item != 0) {
            const QPointF screen = context.Transform ? context.Transform->map(p0) : p0;
            // The first connection point is reused from pass to pass and created only when there
            // is none. It is filled in before RegisterHit gets the command.
            if (command.ConnectionPoints.empty())
                command.ConnectionPoints.resize(1);
            TUPConnectionPoint& point = command.ConnectionPoints.front();
            point.Angle = -angle;
            point.DiagramPos = p0;
            point.ScreenPos = screen;
            RegisterHit(context, command, band, false);
        }
        return true;
    }
    case TPaintCmd::pcToolLine: {
        // A length in screen pixels at every zoom.
        const float length = context.Scale != 0 ? std::trunc(w / context.Scale) : 0;
        const QPointF end = Toward(QPointF(std::trunc(x), std::trunc(y)), length, h);
        if (command.PColor) {
            painter.setPen(*command.Pen);
            painter.drawLine(QPointF(x, y), QPointF(std::trunc(end.x()), std::trunc(end.y())));
        }
        return true;
    }
    case TPaintCmd::pcToolText: {
        if (context.Scale == 0)
            return true;
        painter.save();
        QFont font(QStringLiteral("Tahoma"));
        // Y2 screen pixels high at every zoom.
        font.setPixelSize(std::max(1, int(h / context.Scale)));
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        QRectF box = metrics.boundingRect(command.Text);
        // The command's point is the lower left corner of the box, so the text stands above it.
        box.moveTo(x, y - box.height());
        painter.fillRect(box, *command.Brush);
        painter.setPen(Argb(command.PColor));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, command.Text);
        painter.restore();
        return true;
    }
    case TPaintCmd::pcTFT:
        DrawTFT(context, painter, command, x, y);
        return true;
    default:
        return false;
    }
}

} // namespace Krd_ns
