/*
 * Draws one object per DrawObject call: its header, the column captions, then rows asked from
 * OnCellText until it answers that a row does not exist. Layout runs once in the constructor, and
 * DrawObject draws nothing if it failed. m_y, in layout units, carries the used height from step
 * to step and from one object to the next. When a row finds the page full, PageBreak calls
 * OnNewPage, sets m_y back to 0 and repeats the headers. The callbacks must be set before
 * DrawObject.
 */
#include "TTableDrawer.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

// The column array is kept by pointer and read again for each row, so it must outlive the drawer.
TTableDrawer::TTableDrawer(QPainter* canvas, float scale, QPoint maxSize, const TColumnDef* columns,
                           unsigned columnCount, const QString& title)
    : m_title(title), m_columnCount(columnCount), m_columns(columns), m_scale(scale), m_canvas(canvas),
      m_maxWidth(maxSize.x()), m_maxHeight(maxSize.y())
{
    m_textOffsetX = Px(0);
    m_textOffsetY = Px(m_rowHeight / 2 - m_fontHeight / 2);
    m_valid = Layout();
}

bool TTableDrawer::Layout()
{
    // Written as a negated comparison so that a NaN scale is refused too. The upper column limit
    // is the size of m_layouts.
    if (!m_canvas || !(m_scale > 0) || m_maxWidth <= 0 || m_maxHeight <= 0 || !m_columns || m_columnCount < 1 ||
        m_columnCount > kMaxColumns)
        return false;
    m_totalWidth = 0;
    m_headerLines = 0;
    for (unsigned c = 0; c < m_columnCount; ++c) {
        TColumnLayout& layout = m_layouts[c];
        // Each column starts where the one before ends: widths 100 and 50 give X 0 and 100 and a
        // total of 150.
        layout.X = m_totalWidth;
        m_totalWidth += m_columns[c].Width;
        const QStringList parts = QString::fromUtf16(m_columns[c].Caption ? m_columns[c].Caption : u"")
                                      .split(QLatin1Char('_'));
        // Caption parts past kMaxHeaderLines are dropped. The caption with the most lines sets the
        // header height for all columns.
        layout.LineCount = int(std::min<qsizetype>(parts.size(), kMaxHeaderLines));
        for (int j = 0; j < layout.LineCount; ++j)
            layout.Lines[j] = parts[j];
        m_headerLines = std::max(m_headerLines, unsigned(layout.LineCount));
    }
    m_y = 0;
    SetFontHeight();
    return true;
}

void TTableDrawer::SetFontHeight()
{
    SetFontHeight(*m_canvas, Px(m_fontHeight));
}

void TTableDrawer::SetFontHeight(QPainter& canvas, int pixels)
{
    QFont font = canvas.font();
    font.setPixelSize(std::max(1, pixels));
    // The pixel size leaves out part of the line height, so the line is measured and the size
    // scaled down by the same ratio: 30 pixels asked and a line of 36 measured give 30 * 30 / 36 =
    // 25.
    const qreal line = QFontMetricsF(font, canvas.device()).height();
    if (line > 0)
        font.setPixelSize(std::max(1, int(pixels * qreal(pixels) / line)));
    canvas.setFont(font);
}

namespace {

// The smallest share of the font a text is written at to fit its room; below it the text is
// cut short with an ellipsis.
constexpr qreal kSmallestFit = 0.5;

// Writes the text left and top in the area, smaller where it is wider than the area.
void DrawFitted(QPainter& canvas, const QRect& area, const QString& text)
{
    const QFont font = canvas.font();
    QFontMetricsF metrics(font, canvas.device());
    const qreal width = metrics.horizontalAdvance(text);
    QString shown = text;
    // A font set in points reports a pixel size of -1 and is not shrunk.
    if (width > area.width() && width > 0 && font.pixelSize() > 0) {
        QFont smaller = font;
        // Room 100 and text width 160 give a share of 0.625, so a 24 pixel font becomes 15. At a
        // width of 300 the share stops at 0.5, and the text, still about 150 wide, gets the
        // ellipsis. The width is measured again because letters do not scale exactly with the font
        // size.
        const qreal share = std::max(kSmallestFit, qreal(area.width()) / width);
        smaller.setPixelSize(std::max(1, int(font.pixelSize() * share)));
        canvas.setFont(smaller);
        metrics = QFontMetricsF(smaller, canvas.device());
        if (metrics.horizontalAdvance(text) > area.width())
            shown = metrics.elidedText(text, Qt::ElideRight, area.width());
    }
    canvas.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    canvas.setFont(font);
}

} // namespace

// Built from a size because QRect's two-point constructor counts the second corner as inside:
// edges 10 and 30 would give a width of 21 instead of 20, and neighbouring cells would overlap.
QRect TTableDrawer::Corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

void TTableDrawer::TextRect(QPainter& canvas, const QRect& rect, int x, int y, const QString& text)
{
    // Filled before the test for empty text, so that an empty cell still gets its colour.
    if (canvas.brush().style() != Qt::NoBrush)
        canvas.fillRect(rect, canvas.brush());
    const QRect area = Corners(x, y, rect.x() + rect.width(), rect.y() + rect.height()) & rect;
    if (text.isEmpty() || area.isEmpty())
        return;
    // A text wider than its cell is written smaller inside it, a gap short of the next column:
    // clipped, its letters would run on under the next column's text, and cut short it would
    // lose what it says.
    const int gap = QFontMetrics(canvas.font(), canvas.device()).averageCharWidth() / 2;
    QRect room = area;
    room.setWidth(std::max(1, area.width() - gap));
    DrawFitted(canvas, room, text);
}

void TTableDrawer::FitTextOut(QPainter& canvas, int x, int y, int width, const QString& text)
{
    if (text.isEmpty() || width <= 0)
        return;
    const QFontMetrics metrics(canvas.font(), canvas.device());
    DrawFitted(canvas, QRect(x, y, width, metrics.height()), text);
}

void TTableDrawer::TextOut(QPainter& canvas, int x, int y, const QString& text)
{
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(canvas.font(), canvas.device());
    // drawText at a point takes the baseline, so the ascent is added to make y the top of the
    // text.
    canvas.drawText(QPoint(x, y + metrics.ascent()), text);
}

int TTableDrawer::DrawObject(void* object, QPoint origin)
{
    // An invalid set-up draws nothing: without a canvas or columns there is nowhere to draw.
    if (!m_valid)
        return trInvalid;
    m_origin = origin;
    if (DrawObjectHeader(object, kObjectHeader) == trPageFull) {
        // Even a fresh page may not hold the object: it stops after this one break.
        const int broken = PageBreak(object);
        if (broken == trPageFull)
            return broken;
    } else {
        DrawColumnHeader();
    }
    int result = trDone;
    for (int row = 0;; ++row) {
        result = DrawRow(object, row);
        if (result == trPageFull) {
            result = PageBreak(object);
            // A break that cannot place the column header again ends the table; trying the row
            // again would break pages without end.
            if (result != trDone)
                break;
            // Undoes the loop's increment: row 7 becomes 6 here and 7 again on the next turn.
            --row; // the same row again, on the new page
            continue;
        }
        if (result != trDone)
            break;
    }
    // A table drawn to its end returns trRowsFinished, not trDone.
    if (result == trRowsFinished)
        CloseObject();
    return result;
}

int TTableDrawer::DrawObjectHeader(void* object, int column)
{
    if (m_totalWidth * double(m_scale) > m_maxWidth)
        return trTooWide;
    // Asks for room for the caption lines and four more rows, so a header does not start at the
    // very foot of a page. With two caption lines that is 6 * 30 = 180 units; at scale 2 and a
    // height of 1000 pixels, the header may start at m_y 320 at the latest.
    if (m_maxHeight < ((int(m_headerLines) + 4) * m_rowHeight + m_y) * double(m_scale))
        return trPageFull;
    QString text;
    // Without a callback, or when it answers 1, there is no header line and no height is used.
    if (!OnCellText || OnCellText(object, 0, m_columns, text, column) == trRowsFinished)
        return trDone;
    const QRect rect = Corners(m_origin.x(), m_origin.y() + Px(m_y), m_origin.x() + Px(m_totalWidth),
                               m_origin.y() + Px(m_y + m_rowHeight));
    TextRect(*m_canvas, rect, rect.x(), rect.y(), text);
    m_y += m_rowHeight;
    return trDone;
}

int TTableDrawer::DrawColumnHeader()
{
    if (m_maxHeight < ((int(m_headerLines) + 4) * m_rowHeight + m_y) * double(m_scale))
        return trPageFull;
    QFont font = m_canvas->font();
    font.setBold(true);
    m_canvas->setFont(font);
    for (unsigned c = 0; c < m_columnCount; ++c) {
        const TColumnLayout& layout = m_layouts[c];
        for (int j = 0; j < layout.LineCount; ++j) {
            // Each caption line's rectangle starts one row lower and all end at the same bottom,
            // so filling the one for line j leaves the lines above it standing.
            const QRect rect =
                Corners(m_origin.x() + Px(layout.X), m_origin.y() + Px(m_y + j * m_rowHeight),
                        m_origin.x() + Px(layout.X + m_columns[c].Width),
                        m_origin.y() + Px(m_y + m_rowHeight + int(m_headerLines) * m_rowHeight));
            TextRect(*m_canvas, rect, rect.x(), rect.y(), layout.Lines[j]);
        }
    }
    font.setBold(false);
    m_canvas->setFont(font);
    m_y += int(m_headerLines) * m_rowHeight;
    return trDone;
}

int TTableDrawer::DrawRow(void* object, int row)
{
    QString text;
    // Asks whether the row exists before testing for room, so a table that ends at the foot of a
    // page does not break for a row it does not have. Column 0 is therefore asked more than once
    // per row, and again after a break, so the callback must answer the same each time.
    if (!OnCellText || OnCellText(object, row, m_columns, text, 0) == trRowsFinished)
        return trRowsFinished;
    if (m_y * double(m_scale) > m_maxHeight)
        return trPageFull;
    for (unsigned c = 0; c < m_columnCount; ++c) {
        text.clear();
        if (OnCellText(object, row, m_columns, text, int(c)) == trRowsFinished)
            return trRowsFinished;
        const QBrush saved = m_canvas->brush();
        if (OnCellColor) {
            QColor color = saved.color();
            OnCellColor(object, row, m_columns, color, int(c));
            // A brush made from a colour is solid, so with OnCellColor set a cell is filled even
            // when the callback leaves the colour as it came.
            m_canvas->setBrush(color);
        }
        const TColumnLayout& layout = m_layouts[c];
        const QRect rect = Corners(m_origin.x() + Px(layout.X), m_origin.y() + Px(m_y),
                                   m_origin.x() + Px(layout.X + m_columns[c].Width),
                                   m_origin.y() + Px(m_y + m_rowHeight));
        TextRect(*m_canvas, rect, rect.x() + m_textOffsetX, rect.y() + m_textOffsetY, text);
        m_canvas->setBrush(saved);
    }
    m_y += m_rowHeight;
    return trDone;
}

int TTableDrawer::PageBreak(void* object)
{
    if (!OnNewPage)
        return trTooWide;
    // Written before OnNewPage, while the painter is still on the old page, just under the last
    // row.
    TextOut(*m_canvas, m_origin.x(), m_origin.y() + Px(m_y), QStringLiteral("Continued on next page..."));
    OnNewPage(m_title);
    m_y = 0;
    // Set again because the caller's callback has run in between and may have changed the
    // painter's font.
    SetFontHeight();
    DrawObjectHeader(object, kContinuedHeader);
    // This result decides whether the table goes on: the room is tested again after the repeated
    // object header has taken its row.
    return DrawColumnHeader();
}

void TTableDrawer::CloseObject()
{
    // With m_y at 200 the line is drawn at 230 and the next object starts at 260. With two rows or
    // less left, both the line and the gap are dropped; the next object's header needs more room
    // than that anyway.
    if (!(m_maxHeight > (2 * m_rowHeight + m_y) * double(m_scale)))
        return;
    m_y += m_rowHeight;
    const int y = m_origin.y() + Px(m_y);
    m_canvas->drawLine(m_origin.x(), y, m_origin.x() + Px(m_totalWidth), y);
    m_y += m_rowHeight;
}
