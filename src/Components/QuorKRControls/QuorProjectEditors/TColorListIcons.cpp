/*
 * Paints the colour lists' small pictures in code and keeps each one under its name. A request
 * goes through the hash in Picture; on a miss, Paint starts from a transparent canvas, picks the
 * drawing by name and the result is stored before it is returned. Coordinates are pixels of the 16
 * x 16 canvas with y growing downwards, so a change of kSize would not scale the drawings.
 */
#include "TColorListIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

QImage Blank()
{
    QImage image(TColorListIcons::kSize, TColorListIcons::kSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without the fill, the areas no drawing touches would show
    // garbage.
    image.fill(Qt::transparent);
    return image;
}

QImage Paint(const QString& name)
{
    QImage image = Blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (name == QLatin1String("COLORICON_NONE")) {
        // A white field crossed out in red.
        painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
        painter.setBrush(Qt::white);
        // The half-pixel offset keeps the antialiased frame sharp: the edges run at 1.5 and 13.5,
        // so a pen 1 wide covers exactly the pixels from 1 to 2 and from 13 to 14.
        painter.drawRect(QRectF(1.5, 1.5, 12, 12));
        painter.setPen(QPen(QColor(0xD0, 0x20, 0x20), 2));
        painter.drawLine(QPointF(3, 13), QPointF(13, 3));
    } else if (name == QLatin1String("COLORICON_NOSEL")) {
        // An empty dashed field.
        QPen pen(QColor(0x80, 0x80, 0x80), 1, Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(1.5, 1.5, 12, 12));
    } else if (name == QLatin1String("ICON_DROPDOWN")) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x30, 0x30, 0x30));
        // The apex at y = 11 lies below the base at y = 6, so the arrow points down.
        painter.drawPolygon(QPolygonF({QPointF(4, 6), QPointF(12, 6), QPointF(8, 11)}));
    } else if (name == QLatin1String("COLORICON_SELECTED")) {
        // A dark frame with a light inner line, readable on any colour.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawRect(QRect(1, 1, 13, 13));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(QRect(3, 3, 9, 9));
    } else if (name == QLatin1String("COLORICON_BLINK_OFF")) {
        painter.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
        painter.setBrush(QColor(0xD8, 0xD8, 0xD8));
        painter.drawEllipse(QRectF(4, 4, 8, 8));
    } else if (name == QLatin1String("COLORICON_BLINK_ON")) {
        // A lit lamp with rays.
        painter.setPen(QPen(QColor(0xC0, 0x80, 0x00), 1));
        // The straight rays end one unit short of the lamp, which spans 4 to 12: the upper one
        // stops at y = 3, the lower one starts at 13. The pen set for them also outlines the lamp.
        for (const QLineF& ray : {QLineF(8, 0.5, 8, 3), QLineF(8, 13, 8, 15.5), QLineF(0.5, 8, 3, 8),
                                  QLineF(13, 8, 15.5, 8), QLineF(2.5, 2.5, 4.5, 4.5), QLineF(11.5, 11.5, 13.5, 13.5),
                                  QLineF(2.5, 13.5, 4.5, 11.5), QLineF(11.5, 4.5, 13.5, 2.5)})
            painter.drawLine(ray);
        painter.setBrush(QColor(0xFF, 0xD0, 0x20));
        painter.drawEllipse(QRectF(4, 4, 8, 8));
    } else if (name == QLatin1String("COLORICON_COLORON")) {
        // A white field with a bright glow: the key's lamp switched on.
        painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
        QRadialGradient glow(QPointF(8, 8), 7);
        // The gradient reaches its pale yellow 7 units from the centre and keeps that colour
        // beyond, so the corners of the field, about 9 units away, are evenly tinted.
        glow.setColorAt(0, Qt::white);
        glow.setColorAt(1, QColor(0xFF, 0xF0, 0xA0));
        painter.setBrush(glow);
        painter.drawRect(QRectF(1.5, 1.5, 12, 12));
    } else {
        painter.end();
        return QImage();
    }
    // Ends painting before the image is handed out, so that the painter no longer refers to it
    // when it leaves the function.
    painter.end();
    return image;
}

} // namespace

QImage TColorListIcons::Picture(const QString& name)
{
    // Names that Paint does not know are kept too, as null images, so a repeated request for one
    // costs only a lookup. The returned QImage shares its pixels with the kept one until one of
    // them is modified, so callers cannot alter the kept picture.
    static QHash<QString, QImage> made;
    auto it = made.find(name);
    if (it == made.end())
        it = made.insert(name, Paint(name));
    return it.value();
}
