#pragma once
// A drawn grid with fixed header rows and columns that can highlight the current cell's headers,
// texts supplied cell by cell, a paint lock around bulk changes, and scroll bars whose thumbs show
// the visible share of the rows and columns. A text that its cell cannot hold is drawn shortened
// and shown whole as the cell's tip.
//
// Threads: main thread only.
#include <QAbstractScrollArea>
#include <QColor>
#include <QFlags>
#include <QString>

class QPainter;

#include <functional>
#include <vector>

namespace Quor_ctrls {

class TQuorGrid : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum TQuorGridOption
    {
        dgoHighlightFixedRow = 0x01,
        dgoHighlightFixedCol = 0x02,
        dgoCenterCellEdit = 0x04, // no effect
        dgoProportionalScroll = 0x08,
    };
    Q_DECLARE_FLAGS(TQuorGridOptions, TQuorGridOption)
    enum TGridDrawStateFlag
    {
        gdSelected = 0x01,
        gdFocused = 0x02,
        gdFixed = 0x04
    };
    Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateFlag)

    // The scroll range of the platform's grid: positions 0 to 127 over the scrollable lines.
    static constexpr int kScrollMax = 127;

    explicit TQuorGrid(QWidget* parent = nullptr);

    TQuorGridOptions Options2 = dgoProportionalScroll;
    std::function<void(TQuorGrid* sender, int column, int row, QString& text)> OnGetCellText;
    std::function<void(TQuorGrid* sender, int column, int row, const QRect& rect, TGridDrawState state)>
        OnDrawCell;
    bool DefaultDrawing = true;
    QColor FixedColor;
    QColor Color;
    int GridLineWidth = 1;
    int DefaultRowHeight = 24;
    int DefaultColWidth = 64;

    int RowCount() const { return int(m_rowHeights.size()); }
    int ColCount() const { return int(m_colWidths.size()); }
    void SetRowCount(int count);
    void SetColCount(int count);
    int FixedRows() const { return m_fixedRows; }
    int FixedCols() const { return m_fixedCols; }
    void SetFixedRows(int count);
    void SetFixedCols(int count);
    int RowHeight(int row) const { return m_rowHeights[size_t(row)]; }
    int ColWidth(int column) const { return m_colWidths[size_t(column)]; }
    void SetRowHeight(int row, int height);
    void SetColWidth(int column, int width);
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    void SetRow(int row);
    void SetCol(int column);
    int TopRow() const { return m_topRow; }
    int LeftCol() const { return m_leftCol; }
    void SetTopRow(int row);
    void SetLeftCol(int column);

    virtual void GetCellText(int column, int row, QString& text);
    virtual void DrawCellEvent(int column, int row, const QRect& rect, TGridDrawState state);
    virtual bool IsHandleAllocated() const;

    void BeginUpdate() { m_paintLock = true; }
    void EndUpdate();
    bool PaintLocked() const { return m_paintLock; }
    // The painter of the paint running now (what a draw-cell handler draws with); none outside it.
    QPainter* Canvas() const { return m_canvas; }

    // The cell's rectangle in the viewport; empty when it is scrolled out of view.
    QRect CellRect(int column, int row) const;
    bool MouseToCell(const QPoint& point, int& column, int& row) const;
    // The fill, line and text colours default drawing uses for a cell.
    void CellColours(int column, int row, QColor& brush, QColor& pen, QColor& text) const;
    // Recomputes both scroll bars from the line sizes.
    void UpdateScrollBars();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    void ClampPositions();
    // Where default drawing puts a cell's text.
    static QRect TextRect(const QRect& cell) { return cell.adjusted(2, 2, -2, 0); }
    void DrawCell(QPainter& painter, int column, int row, const QRect& rect);
    static void UpdateBar(QScrollBar* bar, bool proportional, int fixed, int total, int above, int extent);
    int LastTopRow() const;
    int LastLeftCol() const;

    std::vector<int> m_rowHeights;
    std::vector<int> m_colWidths;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_row = 1;
    int m_col = 1;
    int m_topRow = 1;
    int m_leftCol = 1;
    bool m_paintLock = false;
    bool m_scrolling = false;
    QPainter* m_canvas = nullptr;
};

} // namespace Quor_ctrls

Q_DECLARE_OPERATORS_FOR_FLAGS(Quor_ctrls::TQuorGrid::TQuorGridOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(Quor_ctrls::TQuorGrid::TGridDrawState)
