#include "TQuorBitmap.h"

#include "ThreadTrace.h"

#include <QPainter>

namespace Quorpaint_ns {

namespace {
constexpr uint32_t kPaintWarning = 0x403;
constexpr uint32_t kPaintError = 0x402;
} // namespace

TQuorBitmap::TQuorBitmap() : m_name(QStringLiteral("QuorBitmap_") + QString::number(quintptr(this))) {}

TQuorBitmap::~TQuorBitmap()
{
    FreeImage();
}

void TQuorBitmap::InitImage()
{
    m_image = std::make_unique<QImage>();
    if (m_width > 0 && m_height > 0)
        *m_image = QImage(m_width, m_height, QImage::Format_ARGB32_Premultiplied);
}

void TQuorBitmap::FreeImage()
{
    m_width = 0;
    m_height = 0;
    m_image.reset();
}

void TQuorBitmap::FreeImageIfAny()
{
    if (m_image)
        FreeImage();
}

void TQuorBitmap::SetSize(int width, int height)
{
    if (!m_image)
        InitImage();
    if (width == m_width && height == m_height)
        return;
    if (width == 0 && height == 0) {
        FreeImage();
        return;
    }
    m_width = width;
    m_height = height;
    // A side of 0 leaves no pixels; the image is then null until a real size comes.
    *m_image =
        width > 0 && height > 0 ? QImage(width, height, QImage::Format_ARGB32_Premultiplied) : QImage();
    if (!m_image->isNull())
        m_image->fill(Qt::transparent);
    Handle_OnBitmapChanged();
}

void TQuorBitmap::DrawTo(QPainter& target, int x, int y)
{
    if (!m_image || m_image->isNull())
        ControlsTrace::Print(
            kPaintError,
            u"TQuorBitmap::DrawTo_2 -> Bitmap:\"%s\" SelectSelectObject failed! SrcDC(%p) Handle(%p)", m_name,
            static_cast<const void*>(this), static_cast<const void*>(m_image.get()));
    if (!target.isActive()) {
        ControlsTrace::Print(kPaintError, u"::Paint: BitBlt failed! DestDC(%p)",
                             static_cast<const void*>(&target));
        return;
    }
    if (!m_image || m_image->isNull())
        return;
    target.save();
    target.setClipRect(QRect(x, y, m_width, m_height));
    target.drawImage(QPoint(x, y), *m_image);
    target.restore();
}

void TQuorBitmap::StretchTo(QPainter* target, int x, int y, int width, int height)
{
    if (!target || !target->isActive() || !m_image || m_image->isNull())
        return;
    target->drawImage(QRect(x, y, width, height), *m_image);
}

void TQuorBitmap::Handle_OnBitmapChanged()
{
    if (m_changes.fetch_add(1) + 1 >= 2)
        ControlsTrace::Print(kPaintWarning,
                             u"TQuorBitmap::Handle_OnBitmapChanged(%s) -> Maybe device context of related "
                             u"bitmap has needs to be reintialized!",
                             m_name);
}

} // namespace Quorpaint_ns
