#pragma once
// Draws tables on a printer's painter: each object of a table is a header line, a bold column
// header and rows, broken over pages with the header repeated. Cell texts, cell colours and new
// pages come from the caller. Sizes are layout units, turned into pixels with the scale and
// truncated toward zero. Main thread only.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QPainter;

class TTableDrawer
{
public:
    // One column: its width in layout units and its caption; each "_" of the caption starts a
    // further header line.
    struct TColumnDef
    {
        int32_t Width;
        const char16_t* Caption;
    };

    // Results of the drawing steps.
    enum : int
    {
        trDone = 0,
        trRowsFinished = 1,
        trPageFull = 2,
        trInvalid = 100,
        trTooWide = 102,
    };
    static constexpr unsigned kMaxColumns = 20;
    static constexpr int kMaxHeaderLines = 5;
    // Column -1 asks for an object's header, -2 for the header repeated on a new page.
    static constexpr int kObjectHeader = -1;
    static constexpr int kContinuedHeader = -2;

    // Answers 1 when the row does not exist, else 0 with the text set.
    using TCellText = std::function<int(void* object, int row, const TColumnDef* columns, QString& text, int column)>;
    using TNewPage = std::function<int(const QString& title)>;
    using TCellColor = std::function<void(void* object, int row, const TColumnDef* columns, QColor& color, int column)>;

    TTableDrawer(QPainter* canvas, float scale, QPoint maxSize, const TColumnDef* columns, unsigned columnCount,
                 const QString& title);

    TCellText OnCellText;
    TNewPage OnNewPage;
    TCellColor OnCellColor;

    // Draws one object at the origin (pixels), below what this page holds already.
    int DrawObject(void* object, QPoint origin);

    bool IsValid() const { return m_valid; }
    int HeaderLineCount() const { return int(m_headerLines); }
    int TotalWidth() const { return m_totalWidth; }
    // The height used so far on this page, in layout units.
    int CurrentY() const { return m_y; }

    // The platform's text calls: TextRect fills the rectangle with the brush and writes the text
    // from (x, y) inside it; TextOut writes the text with its top-left corner at (x, y).
    static void TextRect(QPainter& canvas, const QRect& rect, int x, int y, const QString& text);
    static void TextOut(QPainter& canvas, int x, int y, const QString& text);
    // TextOut within a width: a text wider than it is written smaller until it fits.
    static void FitTextOut(QPainter& canvas, int x, int y, int width, const QString& text);
    // A font height as the platform gives it: the height of a line of text (ascent and descent),
    // not the size of the letters, so that lines of that pitch do not run into each other.
    static void SetFontHeight(QPainter& canvas, int pixels);
    // A rectangle from its left-top to its right-bottom corner, the right and bottom edge outside.
    static QRect Corners(int left, int top, int right, int bottom);

private:
    struct TColumnLayout
    {
        std::array<QString, kMaxHeaderLines> Lines;
        int LineCount = 1;
        int X = 0;
    };

    int Px(double units) const { return int(units * m_scale); }
    bool Layout();
    void SetFontHeight();
    int DrawObjectHeader(void* object, int column);
    int DrawColumnHeader();
    int DrawRow(void* object, int row);
    int PageBreak(void* object);
    void CloseObject();

    QString m_title;
    int m_rowHeight = 30;
    int m_totalWidth = 0;
    int m_y = 0;
    unsigned m_headerLines = 0;
    int m_fontHeight = 30;
    int m_textOffsetX = 0;
    int m_textOffsetY = 0;
    unsigned m_columnCount = 0;
    const TColumnDef* m_columns = nullptr;
    float m_scale = 0;
    QPainter* m_canvas = nullptr;
    int m_maxWidth = 0;
    int m_maxHeight = 0;
    QPoint m_origin;
    std::array<TColumnLayout, kMaxColumns> m_layouts;
    bool m_valid = false;
};
