/*
 * Keeps a picture and its drawing options; each setter stores its value and schedules a repaint.
 * Painting asks DestRect for the place, which is worked out afresh from the control's current
 * size, so a resize leaves no stored layout to correct.
 */
#include "TQuorImage.h"

#include <QPainter>

TQuorImage::TQuorImage(QWidget* parent) : QWidget(parent) {}

void TQuorImage::SetPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void TQuorImage::SetTransparent(bool on)
{
    m_transparent = on;
    update();
}

void TQuorImage::SetProportional(bool on)
{
    m_proportional = on;
    update();
}

void TQuorImage::SetCenter(bool on)
{
    m_center = on;
    update();
}

void TQuorImage::SetStretch(bool on)
{
    m_stretch = on;
    update();
}

QRect TQuorImage::DestRect() const
{
    if (m_picture.isNull())
        return QRect();
    QSize size = m_picture.size();
    const QSize area = this->size();
    // Proportional also shrinks a picture that is too large without stretching.
    const bool fit = m_stretch || (m_proportional && (size.width() > area.width() || size.height() > area.height()));
    // A 400x200 picture in a 100x100 control, proportional without stretch, becomes 100x50;
    // centred, it then lands at (0, 25).
    if (fit)
        size = m_proportional ? size.scaled(area, Qt::KeepAspectRatio) : area;
    QPoint at(0, 0);
    if (m_center)
        at = QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
    return QRect(at, size);
}

void TQuorImage::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    if (!m_transparent) {
        painter.drawImage(DestRect(), m_picture);
        return;
    }
    // ARGB32 gives the pixels of a picture without alpha an alpha of 0xFF, so they can equal the
    // transparent colour. m_picture itself stays unmasked.
    QImage masked = m_picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if (line[x] == kTransparentColor)
                line[x] = 0;
    }
    painter.drawImage(DestRect(), masked);
}
