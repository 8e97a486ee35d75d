#include "TTFTElem.h"

#include "Windows1252.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace Quortft {

namespace {

constexpr int kRect = 1000;
constexpr int kText = 1001;
constexpr int kButton = 2;
constexpr int kMeter = 4;
constexpr int kLoudnessMeter = 22;
// Pixels of a view unit at scale 1 (the renderer's).
constexpr double kUnitPixels = 4.0;
constexpr int kMeter51 = 23;

QColor Argb(uint32_t argb)
{
    return QColor::fromRgba(QRgb(argb));
}

} // namespace

TTFTElem::TTFTElem(int kind, TTFTElem* parent) : m_kind(kind), m_parent(parent)
{
    if (m_parent)
        m_parent->m_children.push_back(this);
}

TTFTElem::~TTFTElem()
{
    // Told first, while the element is still whole: a listener may look it up once more.
    m_destroy.Fire();
    while (!m_children.empty())
        delete m_children.back(); // unlinks itself
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TTFTElem::Release()
{
    delete this;
}

void TTFTElem::SetPosition(float x, float y)
{
    m_x = x;
    m_y = y;
}

void TTFTElem::SetSize(float width, float height)
{
    m_width = width;
    m_height = height;
}

uint32_t TTFTElem::Color(int role, uint32_t fallback) const
{
    const auto it = m_colors.find(role);
    return it == m_colors.end() ? fallback : it->second;
}

void TTFTElem::TTextValue::SetText(const char* text)
{
    // The drawers' texts are Windows-1252; a single backslash is a line break.
    QString decoded = text ? platform::Windows1252::toUnicode(QByteArrayView(text, qsizetype(std::strlen(text))))
                           : QString();
    decoded.replace(QLatin1Char('\\'), QLatin1Char('\n'));
    Owner.m_text = decoded;
}

void TTFTElem::TPicture::SetImage(const void* data, uint32_t size)
{
    // A picture that is too big or not an image leaves the element empty.
    if (!data || size == 0 || size > kMaxImageBytes) {
        Owner.m_image = QImage();
        return;
    }
    Owner.m_image = QImage::fromData(QByteArray(static_cast<const char*>(data), qsizetype(size)));
}

void TTFTElem::PaintText(QPainter& painter, const QRectF& box, uint32_t argb, bool wrapInPicture) const
{
    if (m_text.isEmpty() || (argb >> 24) == 0)
        return;
    // Laid out in device pixels: a font of a few points scaled up by the view's transform would
    // be measured at its tiny size and land off centre.
    const QTransform transform = painter.worldTransform();
    QRectF target = transform.mapRect(box);
    int flags = Qt::AlignCenter;
    if (wrapInPicture && painter.device()) {
        // As wide as the picture lets it be around its centre, less a small margin.
        constexpr double kMargin = 4.0;
        const QPointF centre = target.center();
        const double half = std::min(centre.x(), double(painter.device()->width()) - centre.x()) - kMargin;
        if (half > 0) {
            target = QRectF(centre.x() - half, target.top(), 2 * half, target.height());
            flags |= Qt::TextWordWrap;
        }
    }
    const double zoom = transform.m11() / double(kUnitPixels);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, int(m_fontSize * double(m_textFactor) * 96.0 / 72.0 * zoom + 0.5)));
    painter.save();
    painter.resetTransform();
    painter.setFont(font);
    painter.setPen(Argb(argb));
    painter.drawText(target, flags, m_text);
    painter.restore();
}

void TTFTElem::PaintMeter(QPainter& painter, const QRectF& box) const
{
    // Two bars of segments, green up to three quarters, then yellow and red, lit to two thirds.
    const int segments = 12;
    const double gap = box.width() * 0.1;
    const double barWidth = (box.width() - 3 * gap) / 2;
    const double segmentHeight = box.height() / segments;
    for (int bar = 0; bar < 2; ++bar) {
        const double left = box.left() + gap + bar * (barWidth + gap);
        for (int i = 0; i < segments; ++i) {
            const double top = box.bottom() - (i + 1) * segmentHeight;
            QColor colour = i < 9 ? QColor(0, 200, 0) : i < 11 ? QColor(230, 220, 0) : QColor(230, 0, 0);
            if (i >= 8)
                colour = colour.darker(250);
            painter.fillRect(QRectF(left, top + segmentHeight * 0.1, barWidth, segmentHeight * 0.8), colour);
        }
    }
}

void TTFTElem::Paint(QPainter& painter) const
{
    const QRectF box(0, 0, m_width, m_height);
    if (m_kind == kText) {
        // Alignment 4: the position is the text's centre.
        const QRectF around = m_alignment == kAlignCentre ? QRectF(-m_width, -m_height, 2 * m_width, 2 * m_height)
                                                           : QRectF(0, 0, std::max(m_width, 1000.0f), m_height);
        PaintText(painter, around.isEmpty() ? QRectF(-500, -500, 1000, 1000) : around, Color(4, 0xFF000000),
                  around.isEmpty());
        return;
    }
    if (box.isEmpty())
        return;
    const uint32_t fill = Color(2, m_kind == kRect ? 0 : 0xFFFFFFFF);
    if (m_kind == kRect) {
        if (fill >> 24)
            painter.fillRect(box, Argb(fill));
        return;
    }
    if (m_kind == kKindPicture) {
        if (!m_image.isNull())
            painter.drawImage(box, m_image);
        return;
    }
    // A control: its face, a frame, and its text or meter. In colour mode the colour is the
    // text's and the face stays dark.
    const QColor face = m_colorMode ? QColor(24, 24, 24) : Argb(fill);
    painter.setPen(QPen(QColor(40, 40, 40), 0.25));
    painter.setBrush(face);
    if (m_kind == kButton)
        painter.drawRoundedRect(box.adjusted(0.2, 0.2, -0.2, -0.2), 1.5, 1.5);
    else
        painter.drawRect(box);
    const double pixelsPerPoint = 96.0 / 72.0 * painter.worldTransform().m11() / kUnitPixels;
    if (m_signals.Paint(painter, box, fill, int(m_fontSize * pixelsPerPoint + 0.5)))
        return;
    if (m_kind == kMeter || m_kind == kMeter51 || m_kind == kLoudnessMeter) {
        PaintMeter(painter, box.adjusted(0, 0, 0, m_text.isEmpty() ? 0 : -box.height() * 0.15));
        PaintText(painter, QRectF(0, box.height() * 0.85, box.width(), box.height() * 0.15), Color(4, 0xFFFFFFFF));
        return;
    }
    PaintText(painter, box, m_colorMode ? fill | 0xFF000000 : Color(4, 0xFF000000));
}

void TTFTElem::PaintTree(QPainter& painter) const
{
    if (!m_visible)
        return;
    painter.save();
    painter.translate(m_x, m_y);
    std::vector<const TTFTElem*> order(m_children.begin(), m_children.end());
    std::stable_sort(order.begin(), order.end(),
                     [](const TTFTElem* a, const TTFTElem* b) { return a->m_depth < b->m_depth; });
    // Children of negative depth lie behind their element (a selection frame behind its control).
    auto child = order.begin();
    for (; child != order.end() && (*child)->m_depth < 0; ++child)
        (*child)->PaintTree(painter);
    Paint(painter);
    for (; child != order.end(); ++child)
        (*child)->PaintTree(painter);
    painter.restore();
}

} // namespace Quortft
