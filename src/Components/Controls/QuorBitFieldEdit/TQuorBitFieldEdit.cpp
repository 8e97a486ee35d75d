#include "TQuorBitFieldEdit.h"

#include "IQuorApp.h"
#include "QuorColorConverter.h"
#include "TBAutoLock.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using Quorutil_ns::TBAutoLock;

namespace {

const QString& UnknownBitText()
{
    static const QString text = QStringLiteral("(unknown)");
    return text;
}

int Cut(double v)
{
    return int(std::trunc(v));
}

} // namespace

TQuorBitFieldEdit::TQuorBitFieldEdit(QWidget* parent)
    : TQuorBaseControl(parent), m_background(Quorpaint_ns::ToQColor(Quorpaint_ns::clBtnFace)),
      m_textColor(Quorpaint_ns::ToQColor(Quorpaint_ns::clWindowText)),
      m_grayText(Quorpaint_ns::ToQColor(Quorpaint_ns::clGrayText)), m_font(font()), m_enabled(isEnabled())
{
    setFocusPolicy(Qt::StrongFocus);
    AfterConstruction();
}

TQuorBitFieldEdit::~TQuorBitFieldEdit()
{
    // No frame may run while the data goes.
    StopRendering();
}

uint32_t TQuorBitFieldEdit::GetUsedBits()
{
    TBAutoLock guard(&m_data.Lock, false);
    return m_usedBits;
}

uint64_t TQuorBitFieldEdit::GetDataBits()
{
    TBAutoLock guard(&m_data.Lock, false);
    return m_dataBits;
}

void TQuorBitFieldEdit::SetDataBits(uint64_t value)
{
    TBAutoLock guard(&m_data.Lock, true, QUOR_LOCK_SITE("TQuorBitFieldEdit::SetDataBits"));
    if (value == m_dataBits)
        return;
    m_dataBits = value;
    if (!UpdateOpen())
        DoRepaint();
}

void TQuorBitFieldEdit::SetUsedBits(uint32_t count)
{
    TBAutoLock guard(&m_data.Lock, true, QUOR_LOCK_SITE("TQuorBitFieldEdit::SetUsedBits"));
    if (count == m_usedBits || count < 1 || count > 64)
        return;
    m_usedBits = count;
    Relayout();
}

void TQuorBitFieldEdit::SetColumns(uint32_t columns)
{
    TBAutoLock guard(&m_data.Lock, true, QUOR_LOCK_SITE("TQuorBitFieldEdit::SetColumns"));
    if (columns == m_columns)
        return;
    m_columns = columns;
    Relayout();
}

void TQuorBitFieldEdit::SetTextColor(Quorpaint_ns::TColor colour)
{
    const QColor c = Quorpaint_ns::ToQColor(colour);
    TBAutoLock guard(&m_data.Lock, true, QUOR_LOCK_SITE("TQuorBitFieldEdit::SetTextColor"));
    if (c == m_textColor)
        return;
    m_textColor = c;
    if (!UpdateOpen())
        DoRepaint();
}

void TQuorBitFieldEdit::SetInnerMargin(int margin)
{
    TBAutoLock guard(&m_data.Lock, true, QUOR_LOCK_SITE("TQuorBitFieldEdit::SetInnerMargin"));
    m_innerMargin = Cut(margin * m_scale);
}

void TQuorBitFieldEdit::SetBitText(uint32_t bit, const QString& text)
{
    if (bit >= 64)
        return;
    TBAutoLock guard(&m_data.Lock, true, QUOR_LOCK_SITE("TQuorBitFieldEdit::SetBitText"));
    m_data.Texts[bit] = text;
    AutoSize();
    if (!UpdateOpen())
        DoRepaint();
}

QString TQuorBitFieldEdit::GetBitText(uint32_t bit)
{
    if (bit > 63)
        return UnknownBitText();
    TBAutoLock guard(&m_data.Lock, true, QUOR_LOCK_SITE("TQuorBitFieldEdit::GetBitText"));
    return m_data.Texts[bit];
}

void TQuorBitFieldEdit::ClearBitTexts()
{
    TBAutoLock guard(&m_data.Lock, true, QUOR_LOCK_SITE("TQuorBitFieldEdit::ClearBitTexts"));
    m_data.Texts.clear();
    if (!UpdateOpen())
        DoRepaint();
}

void TQuorBitFieldEdit::BeginUpdate()
{
    TBAutoLock guard(&m_data.Lock, true, QUOR_LOCK_SITE("TQuorBitFieldEdit::BeginUpdate"));
    ++m_updates;
}

void TQuorBitFieldEdit::EndUpdate()
{
    TBAutoLock guard(&m_data.Lock, true, QUOR_LOCK_SITE("TQuorBitFieldEdit::EndUpdate"));
    if (m_updates > 0)
        --m_updates;
    if (m_updates == 0) {
        AutoSize();
        DoRepaint();
    }
}

void TQuorBitFieldEdit::ToggleBit(uint32_t bit)
{
    if (bit > 63)
        return;
    {
        TBAutoLock guard(&m_data.Lock, true, QUOR_LOCK_SITE("TQuorBitFieldEdit::ToggleBit"));
        m_dataBits ^= uint64_t(1) << bit;
        if (!UpdateOpen())
            DoRepaint();
    }
    if (OnBitToggled)
        OnBitToggled(this, bit);
}

QString TQuorBitFieldEdit::GetControlName()
{
    const QString name = TQuorBaseControl::GetControlName();
    return name == QLatin1String("QUORBASECTRL") ? QStringLiteral("QUORBITFLDEDT") : name;
}

int TQuorBitFieldEdit::BoxSize()
{
    TBAutoLock guard(&m_data.Lock, false);
    return m_boxSize;
}

int TQuorBitFieldEdit::TextGap()
{
    TBAutoLock guard(&m_data.Lock, false);
    return m_textGap;
}

int TQuorBitFieldEdit::DefaultColumnWidth()
{
    TBAutoLock guard(&m_data.Lock, false);
    return m_defaultColumnWidth;
}

int TQuorBitFieldEdit::InnerMargin()
{
    TBAutoLock guard(&m_data.Lock, false);
    return m_innerMargin;
}

double TQuorBitFieldEdit::Scale() const
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    return app ? app->GetScaleFactor() : m_scale;
}

void TQuorBitFieldEdit::Relayout()
{
    TBAutoLock guard(&m_data.Lock, true, QUOR_LOCK_SITE("TQuorBitFieldEdit::Relayout"));
    // Every step below divides by the columns.
    if (m_columns == 0)
        return;
    m_scale = Scale();
    m_boxSize = Cut(13 * m_scale + 0.5);
    m_textGap = Cut(5 * m_scale + 0.5);
    m_defaultColumnWidth = Cut((width() - 2 * m_outerMargin * m_scale) / m_columns + 0.5);
    AutoSize();
    if (!UpdateOpen())
        DoRepaint();
}

void TQuorBitFieldEdit::AutoSize()
{
    TBAutoLock guard(&m_data.Lock, true, QUOR_LOCK_SITE("TQuorBitFieldEdit::AutoSize"));
    if (m_columns == 0)
        return;
    m_columnWidths.clear();
    // Measured on an image like the layers the frames draw on, so widths fit the drawn texts.
    static const QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    const QFontMetricsF metrics(font(), &probe);
    uint32_t v = 0;
    for (uint32_t i = 0; i < m_usedBits; ++i) {
        const auto text = m_data.Texts.find(i);
        if (text == m_data.Texts.end() || text->second.isEmpty())
            continue;
        const uint32_t c = v % m_columns;
        const int needed = Cut(metrics.horizontalAdvance(text->second) * m_scale + m_textGap + m_boxSize);
        int& w = m_columnWidths[c];
        w = std::max(w, needed);
        ++v;
    }
    int sum = 0;
    for (const auto& [column, w] : m_columnWidths)
        sum += w;
    const int w =
        sum == 0 ? 0 : Cut(sum + 2 * m_outerMargin * m_scale + (int(m_columns) - 1) * m_innerMargin);
    int h = 0;
    if (v > 0) {
        const uint32_t rows = (v + m_columns - 1) / m_columns;
        h = Cut((int(rows) - 1) * m_innerMargin + int(rows) * m_boxSize + 2 * m_outerMargin * m_scale);
    }
    setGeometry(x(), y(), w, h);
}

void TQuorBitFieldEdit::DoRender(Basecontrol::IQuorBaseControlRender* renderer)
{
    TBAutoLock guard(&m_data.Lock, false, QUOR_LOCK_SITE("TQuorBitFieldEdit::DoRender"));
    QPainter* canvas = renderer->GetCanvas();
    if (!canvas || !canvas->isActive())
        return;
    int width = 0;
    int height = 0;
    GetControlSize(width, height);
    canvas->setPen(m_background);
    canvas->setBrush(m_background);
    canvas->drawRect(0, 0, width, height);
    canvas->setFont(m_font);
    const QColor textColor = m_enabled ? m_textColor : m_grayText;

    m_actions.Clear();
    if (m_columns == 0)
        return;
    const QFontMetricsF metrics = QFontMetricsF(canvas->fontMetrics());
    const int outer = Cut(m_outerMargin * m_scale);
    const int box = m_boxSize;
    int x = outer;
    int y = outer;
    int previousWidth = 0;
    uint32_t v = 0;
    canvas->setRenderHint(QPainter::Antialiasing, false);
    for (uint32_t i = 0; i < m_usedBits; ++i) {
        const auto text = m_data.Texts.find(i);
        if (text == m_data.Texts.end() || text->second.isEmpty())
            continue;
        const uint32_t c = v % m_columns;
        const auto recorded = m_columnWidths.find(c);
        const int w = recorded != m_columnWidths.end() ? recorded->second : m_defaultColumnWidth;
        if (c == 0)
            x = outer;
        else
            x = x + m_innerMargin + previousWidth;
        if (v < m_columns)
            y = outer;
        else if (c == 0)
            y = y + m_innerMargin + box;

        canvas->setPen(textColor);
        canvas->drawText(
            QRectF(x + box + m_textGap, y, std::max(1, w - box - m_textGap) + 1000, metrics.height()),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text->second);

        // The check box, drawn here: styles belong to the main thread.
        const QRect frame(x, y, box, box);
        const QColor border = m_enabled ? QColor(0x33, 0x33, 0x33) : m_grayText;
        canvas->setPen(border);
        canvas->setBrush(m_enabled ? QColor(Qt::white) : m_background);
        canvas->drawRect(frame.adjusted(0, 0, -1, -1));
        if (m_dataBits & (uint64_t(1) << i)) {
            QPen tick(m_enabled ? textColor : m_grayText, std::max(1.5, box / 7.0));
            canvas->setPen(tick);
            canvas->setRenderHint(QPainter::Antialiasing, true);
            const QPointF points[3] = {{x + box * 0.22, y + box * 0.52},
                                       {x + box * 0.42, y + box * 0.72},
                                       {x + box * 0.78, y + box * 0.28}};
            canvas->drawPolyline(points, 3);
            canvas->setRenderHint(QPainter::Antialiasing, false);
        }
        canvas->setBrush(Qt::NoBrush);

        m_actions.AddAction(
            i, 0, QRect(QPoint(x, y), QPoint(x + w, y + box)),
            [this](uint32_t id, uint32_t) { HandleBitClick(id); }, kBitCellKind, 0);
        previousWidth = w;
        ++v;
    }
}

void TQuorBitFieldEdit::HandleBitClick(uint32_t bit)
{
    ToggleBit(bit);
    m_text = GetBitText(bit);
}

void TQuorBitFieldEdit::DoHandleResize()
{
    TBAutoLock guard(&m_data.Lock, true, QUOR_LOCK_SITE("TQuorBitFieldEdit::DoHandleResize"));
    Relayout();
}

void TQuorBitFieldEdit::DoHandleMouseDown(Qt::MouseButton, Basecontrol::TShiftState, int, int)
{
    if (focusPolicy() != Qt::NoFocus && isEnabled())
        setFocus(Qt::MouseFocusReason);
}

void TQuorBitFieldEdit::DoHandleMouseUp(Qt::MouseButton, Basecontrol::TShiftState, int x, int y)
{
    m_actions.HandleClick(x, y, kBitCellKind);
}

void TQuorBitFieldEdit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange) {
        {
            TBAutoLock guard(&m_data.Lock, true, QUOR_LOCK_SITE("TQuorBitFieldEdit::changeEvent"));
            m_enabled = isEnabled();
            m_font = font();
        }
        DoRepaint();
    }
    TQuorBaseControl::changeEvent(event);
}
