/*
 * Draws a table on the viewport of a scroll area from two vectors of line sizes. Header lines stay
 * in place, while the other lines are shown from m_topRow and m_leftCol on. A change of counts or
 * sizes ends in ClampPositions, which brings the positions back into range, sets the scroll bars
 * and asks for a repaint. Painting goes from paintEvent through CellRect to DrawCell, which
 * fetches the text and then calls the draw handler. Positions and scroll bars drive each other:
 * UpdateScrollBars sets the bars from the lines, scrollContentsBy the lines from the bars, and
 * m_scrolling keeps the first from triggering the second.
 */
#include "TQuorGrid.h"

#include <QMouseEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QScrollBar>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <cmath>

namespace Quor_ctrls {

TQuorGrid::TQuorGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("TQuorGrid"));
    FixedColor = palette().color(QPalette::Button);
    Color = palette().color(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setRange(0, 0);
    horizontalScrollBar()->setRange(0, 0);
    // The lines must exist before ClampPositions runs: on empty vectors it would lower the header
    // counts from 1 to 0.
    m_rowHeights.assign(5, DefaultRowHeight);
    m_colWidths.assign(5, DefaultColWidth);
    ClampPositions();
}

void TQuorGrid::SetRowCount(int count)
{
    // Remaining rows keep their heights and new ones get the default. A header count lowered by
    // shrinking does not come back: after SetRowCount(0) and SetRowCount(5) the grid has no fixed
    // row until SetFixedRows is called.
    m_rowHeights.resize(size_t(std::max(count, 0)), DefaultRowHeight);
    ClampPositions();
}

void TQuorGrid::SetColCount(int count)
{
    m_colWidths.resize(size_t(std::max(count, 0)), DefaultColWidth);
    ClampPositions();
}

void TQuorGrid::SetFixedRows(int count)
{
    m_fixedRows = std::clamp(count, 0, RowCount());
    ClampPositions();
}

void TQuorGrid::SetFixedCols(int count)
{
    m_fixedCols = std::clamp(count, 0, ColCount());
    ClampPositions();
}

void TQuorGrid::SetRowHeight(int row, int height)
{
    if (row >= 0 && row < RowCount())
        m_rowHeights[size_t(row)] = std::max(height, 0);
    ClampPositions();
}

void TQuorGrid::SetColWidth(int column, int width)
{
    if (column >= 0 && column < ColCount())
        m_colWidths[size_t(column)] = std::max(width, 0);
    ClampPositions();
}

void TQuorGrid::SetRow(int row)
{
    // The current row is never a header row. If all rows are fixed, say 1 of 1, it rests at 1,
    // which is no row's index. The top row is left alone, so the new row may lie out of view.
    m_row = std::clamp(row, m_fixedRows, std::max(m_fixedRows, RowCount() - 1));
    viewport()->update();
}

void TQuorGrid::SetCol(int column)
{
    m_col = std::clamp(column, m_fixedCols, std::max(m_fixedCols, ColCount() - 1));
    viewport()->update();
}

int TQuorGrid::LastTopRow() const
{
    // Finds the top row at which the last rows just fill the view, by taking rows from the end
    // while they fit whole. With 20 rows of 24 plus a line of 1, one of them fixed, and a view 200
    // high, 175 remain for 7 rows, so the result is 13.
    int height = viewport()->height();
    for (int i = 0; i < m_fixedRows; ++i)
        height -= m_rowHeights[size_t(i)] + GridLineWidth;
    int top = RowCount();
    while (top > m_fixedRows && height >= m_rowHeights[size_t(top - 1)] + GridLineWidth)
        height -= m_rowHeights[size_t(--top)] + GridLineWidth;
    // If not even the last row fits, top is still RowCount() and the last row is taken. The outer
    // max keeps the result at or above m_fixedRows, as the std::clamp calls that use it as upper
    // bound require.
    return std::max(m_fixedRows, std::min(top, RowCount() - 1));
}

int TQuorGrid::LastLeftCol() const
{
    int width = viewport()->width();
    for (int i = 0; i < m_fixedCols; ++i)
        width -= m_colWidths[size_t(i)] + GridLineWidth;
    int left = ColCount();
    while (left > m_fixedCols && width >= m_colWidths[size_t(left - 1)] + GridLineWidth)
        width -= m_colWidths[size_t(--left)] + GridLineWidth;
    return std::max(m_fixedCols, std::min(left, ColCount() - 1));
}

void TQuorGrid::SetTopRow(int row)
{
    m_topRow = std::clamp(row, m_fixedRows, LastTopRow());
    UpdateScrollBars();
    viewport()->update();
}

void TQuorGrid::SetLeftCol(int column)
{
    m_leftCol = std::clamp(column, m_fixedCols, LastLeftCol());
    UpdateScrollBars();
    viewport()->update();
}

void TQuorGrid::ClampPositions()
{
    // The header counts come first: they are the lower bounds of all positions below, and
    // LastTopRow and LastLeftCol index the size vectors up to them, so a count larger than the
    // grid would read past the end.
    m_fixedRows = std::clamp(m_fixedRows, 0, RowCount());
    m_fixedCols = std::clamp(m_fixedCols, 0, ColCount());
    m_row = std::clamp(m_row, m_fixedRows, std::max(m_fixedRows, RowCount() - 1));
    m_col = std::clamp(m_col, m_fixedCols, std::max(m_fixedCols, ColCount() - 1));
    m_topRow = std::clamp(m_topRow, m_fixedRows, LastTopRow());
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, LastLeftCol());
    UpdateScrollBars();
    viewport()->update();
}

void TQuorGrid::GetCellText(int column, int row, QString& text)
{
    if (OnGetCellText)
        OnGetCellText(this, column, row, text);
}

void TQuorGrid::DrawCellEvent(int column, int row, const QRect& rect, TGridDrawState state)
{
    if (OnDrawCell)
        OnDrawCell(this, column, row, rect, state);
}

bool TQuorGrid::IsHandleAllocated() const
{
    // Reading the attribute does not create the native window, whereas asking for winId() would.
    return testAttribute(Qt::WA_WState_Created);
}

void TQuorGrid::EndUpdate()
{
    // The lock is a flag and does not count, so one EndUpdate ends any number of BeginUpdate
    // calls. The repaint is needed because paints during the lock drew nothing.
    m_paintLock = false;
    viewport()->update();
}

QRect TQuorGrid::CellRect(int column, int row) const
{
    if (column < 0 || row < 0 || column >= ColCount() || row >= RowCount())
        return QRect();
    // Lines between the headers and the first shown line are scrolled away. Cells beyond the right
    // or bottom edge still get a rectangle; paintEvent drops them by testing against the view.
    if ((column >= m_fixedCols && column < m_leftCol) || (row >= m_fixedRows && row < m_topRow))
        return QRect();
    int x = 0, y = 0;
    for (int c = 0; c < column; ++c)
        if (c < m_fixedCols || c >= m_leftCol)
            x += m_colWidths[size_t(c)] + GridLineWidth;
    // Only shown rows add height. With one fixed row, top row 5 and rows of 24 plus 1, row 6
    // starts at 50: 25 for row 0 and 25 for row 5.
    for (int r = 0; r < row; ++r)
        if (r < m_fixedRows || r >= m_topRow)
            y += m_rowHeights[size_t(r)] + GridLineWidth;
    // The cell with its right and bottom line.
    return QRect(x, y, m_colWidths[size_t(column)] + GridLineWidth,
                 m_rowHeights[size_t(row)] + GridLineWidth);
}

bool TQuorGrid::MouseToCell(const QPoint& point, int& column, int& row) const
{
    // A point beyond the last line leaves -1 for that direction, so one of the two can be set
    // although the result is false.
    column = row = -1;
    int x = 0;
    for (int c = 0; c < ColCount(); ++c) {
        if (c >= m_fixedCols && c < m_leftCol)
            continue;
        x += m_colWidths[size_t(c)] + GridLineWidth;
        // The line at a cell's right edge belongs to the cell: with a first column of 64 plus 1, x
        // = 64 is column 0 and x = 65 the next shown column.
        if (point.x() < x) {
            column = c;
            break;
        }
    }
    int y = 0;
    for (int r = 0; r < RowCount(); ++r) {
        if (r >= m_fixedRows && r < m_topRow)
            continue;
        y += m_rowHeights[size_t(r)] + GridLineWidth;
        if (point.y() < y) {
            row = r;
            break;
        }
    }
    return column >= 0 && row >= 0;
}

void TQuorGrid::CellColours(int column, int row, QColor& brush, QColor& pen, QColor& text) const
{
    text = palette().color(QPalette::WindowText);
    pen = palette().color(QPalette::WindowText);
    const bool fixed = column < m_fixedCols || row < m_fixedRows;
    if (fixed) {
        // As m_row and m_col never lie in the headers, this marks the headers beside and above the
        // current cell, never the corner.
        if (((Options2 & dgoHighlightFixedRow) && row == m_row) ||
            ((Options2 & dgoHighlightFixedCol) && column == m_col)) {
            brush = palette().color(QPalette::Highlight);
            text = palette().color(QPalette::HighlightedText);
        } else {
            brush = FixedColor;
        }
        pen = Color;
    } else if (column == m_col && row == m_row) {
        brush = palette().color(QPalette::Highlight);
        text = palette().color(QPalette::HighlightedText);
        pen = FixedColor;
    } else {
        brush = Color;
        pen = FixedColor;
    }
}

void TQuorGrid::DrawCell(QPainter& painter, int column, int row, const QRect& rect)
{
    TGridDrawState state;
    if (column < m_fixedCols || row < m_fixedRows)
        state |= gdFixed;
    else if (column == m_col && row == m_row)
        state |= gdSelected | (hasFocus() ? gdFocused : TGridDrawState());
    if (DefaultDrawing) {
        QColor brush, pen, textColour;
        CellColours(column, row, brush, pen, textColour);
        painter.fillRect(rect, brush);
        QString text;
        GetCellText(column, row, text);
        if (!text.isEmpty()) {
            // The saved state is restored so that the clip does not carry over to the grid lines,
            // the draw handler and the next cells.
            painter.save();
            painter.setClipRect(rect);
            painter.setPen(textColour);
            painter.setFont(font());
            const QRect area = TextRect(rect);
            painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                             painter.fontMetrics().elidedText(text, Qt::ElideRight, area.width()));
            painter.restore();
        }
        painter.setPen(pen);
        painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        painter.drawLine(rect.right(), rect.bottom(), rect.right(), rect.top() - 1);
        if (state & gdFocused) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = rect.adjusted(0, 0, -1, -1);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    }
    // The handler runs last and so paints over the default drawing. With DefaultDrawing off it is
    // the only one to draw the cell, on the background filled by paintEvent.
    DrawCellEvent(column, row, rect, state);
}

bool TQuorGrid::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    int column = -1;
    int row = -1;
    QString text;
    if (DefaultDrawing && MouseToCell(help->pos(), column, row))
        GetCellText(column, row, text);
    // The same TextRect as in DrawCell, so the tip appears just when the text was shortened. A
    // column of 64 has a cell of 65 with its line, which leaves 61 for the text.
    const QRect area = column >= 0 ? TextRect(CellRect(column, row)) : QRect();
    if (text.isEmpty() || fontMetrics().horizontalAdvance(text) <= area.width()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), text, viewport(), CellRect(column, row));
    event->accept();
    return true;
}

void TQuorGrid::paintEvent(QPaintEvent*)
{
    if (m_paintLock)
        return;
    QPainter painter(viewport());
    // Clears m_canvas on leaving, also when a handler throws, so Canvas() never returns a painter
    // that is gone.
    struct TCanvasScope
    {
        QPainter*& canvas;
        ~TCanvasScope() { canvas = nullptr; }
    } canvasScope{m_canvas};
    m_canvas = &painter;
    painter.fillRect(viewport()->rect(), Color);
    const QRect view = viewport()->rect();
    for (int row = 0; row < RowCount(); ++row) {
        if (row >= m_fixedRows && row < m_topRow)
            continue;
        for (int column = 0; column < ColCount(); ++column) {
            const QRect rect = CellRect(column, row);
            if (rect.isValid() && rect.intersects(view))
                DrawCell(painter, column, row, rect);
        }
    }
    // Painting ends before the bars are set, as a bar that appears changes the viewport's size.
    painter.end();
    UpdateScrollBars();
}

void TQuorGrid::mousePressEvent(QMouseEvent* event)
{
    int column = -1, row = -1;
    // A click in the corner, where header row and header column meet, moves nothing.
    if (event->button() == Qt::LeftButton && MouseToCell(event->position().toPoint(), column, row) &&
        !(column < m_fixedCols && row < m_fixedRows)) {
        // A row header moves the current row, any other cell the current column.
        if (column < m_fixedCols) {
            SetRow(row);
        } else {
            SetCol(column);
            if (row >= m_fixedRows)
                SetRow(row);
        }
        viewport()->update();
    }
    QAbstractScrollArea::mousePressEvent(event);
    UpdateScrollBars();
}

void TQuorGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mouseReleaseEvent(event);
    UpdateScrollBars();
}

void TQuorGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A higher view lowers the last possible top row: in the example at LastTopRow, growing from
    // 200 to 250 shows 9 rows instead of 7, and a top row of 13 goes back to 11.
    ClampPositions();
}

void TQuorGrid::scrollContentsBy(int, int)
{
    // The bars are being set from the lines; mapping their rounded values back would shift the top
    // row or left column.
    if (m_scrolling)
        return;
    const auto lineAt = [](QScrollBar* bar, int first, int last) {
        // Spreads the positions 0 to 127 evenly over the lines. From first 1 to last 13, value 64
        // gives 1 + round(6.05) = 7 and value 127 gives 13.
        return last <= first ? first
                             : first + int(std::lround(double(bar->value()) * (last - first) / kScrollMax));
    };
    m_topRow = std::clamp(lineAt(verticalScrollBar(), m_fixedRows, LastTopRow()), m_fixedRows, LastTopRow());
    m_leftCol =
        std::clamp(lineAt(horizontalScrollBar(), m_fixedCols, LastLeftCol()), m_fixedCols, LastLeftCol());
    viewport()->update();
}

void TQuorGrid::UpdateBar(QScrollBar* bar, bool proportional, int fixed, int total, int above, int extent)
{
    // The share of the scrollable lines that fits beside the headers. Leaving at nearly 1 also
    // keeps the division by 1 - r below away from zero.
    const float r = total > 0 ? float(extent - fixed) / float(total) : 1.0f;
    // Everything fits: the bar keeps the settings it has.
    if (r >= 0.9999f)
        return;
    if (!proportional) {
        bar->setRange(0, kScrollMax);
        bar->setPageStep(0);
        return;
    }
    // Chosen so that the page takes about the share r of the whole bar. With fixed 26, total 476
    // and extent 200, r is 0.366 and maximum 200, so page is 74, and 74 of 201 is about 0.37. Four
    // rows of 25 scrolled away make above 101 and the position 46, which scrollContentsBy maps
    // back to the same top row, 5.
    const float m = (127.0f + r) / (1.0f - r);
    const float position = extent < total ? float(above) / float(total - extent) * 128.0f : 0.0f;
    const int maximum = int(m);
    const int page = maximum - 127 + 1;
    // As a range without the page: the maximum position stays 127.
    bar->setRange(0, maximum - page + 1);
    bar->setPageStep(page);
    bar->setValue(std::min(int(position), kScrollMax));
}

void TQuorGrid::UpdateScrollBars()
{
    const int l = GridLineWidth;
    // Each sum starts with one line width and then adds every line with its own. The scrollable
    // total leaves out the headers, and above is the part of it scrolled away.
    int fixed = l, total = l, above = l;
    for (int r = 0; r < RowCount(); ++r) {
        const int line = l + m_rowHeights[size_t(r)];
        if (r < m_fixedRows)
            fixed += line;
        else {
            total += line;
            if (r < m_topRow)
                above += line;
        }
    }
    int fixedW = l, totalW = l, left = l;
    for (int c = 0; c < ColCount(); ++c) {
        const int line = l + m_colWidths[size_t(c)];
        if (c < m_fixedCols)
            fixedW += line;
        else {
            totalW += line;
            if (c < m_leftCol)
                left += line;
        }
    }
    m_scrolling = true;
    const bool proportional = Options2 & dgoProportionalScroll;
    UpdateBar(verticalScrollBar(), proportional, fixed, total, above, viewport()->height());
    UpdateBar(horizontalScrollBar(), proportional, fixedW, totalW, left, viewport()->width());
    m_scrolling = false;
}

} // namespace Quor_ctrls
