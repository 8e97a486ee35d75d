// The table drawer on a recording printer: header lines, rows, the closing line, page breaks and
// the invalid set-ups, checked against positions worked out by hand.
#include "RecordedPage.h"
#include "TQuorRecordingPrintTarget.h"
#include "TTableDrawer.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using printtest::FindText;
using printtest::Lines;
using TCommand = TQuorRecordingPrintTarget::TCommand;
using TColumnDef = TTableDrawer::TColumnDef;

// A portrait page of 2100 x 2970 printable pixels.
IQuorPrintTarget::TPageValues Page()
{
    return {2100, 2970, 0, 0, 2100, 2970, 210, 297};
}

// An object of n rows whose cells read "r<row>c<column>"; the calls are noted.
struct TRows
{
    int Count = 0;
    std::vector<std::pair<int, int>> Asked; // (row, column)
    int operator()(void*, int row, const TColumnDef*, QString& text, int column)
    {
        Asked.push_back({row, column});
        if (column < 0) {
            if (row > 0)
                return 1;
            text = column == -2 ? QStringLiteral("Continued: Unit") : QStringLiteral("Unit");
            return 0;
        }
        if (row >= Count)
            return 1;
        text = QStringLiteral("r%1c%2").arg(row).arg(column);
        return 0;
    }
};

std::vector<TCommand> Texts(const TQuorRecordingPrintTarget::TPage& page)
{
    std::vector<TCommand> texts;
    for (const TCommand& c : page.Commands)
        if (c.Kind == TCommand::ckText)
            texts.push_back(c);
    return texts;
}



constexpr TColumnDef kTwoColumns[] = {{100, u"No"}, {300, u"Name"}};
constexpr TColumnDef kThreeLines[] = {{100, u"#"}, {300, u"Level_Adjust_dB"}};

} // namespace

// Scale 2, origin (100, 50): rows are 60 pixels high; the header takes one row, the column
// header as many rows as its deepest caption; after the last row one row is left free and the
// closing line drawn, then one more row.
TEST(TableDrawer, ObjectsPrintTheirHeaderLinesRowsAndClosingLine)
{
    const struct
    {
        const char* name;
        const TColumnDef* columns;
        int rows;
        int headerLines;
        // expected: y of the first row's cells and of the closing line (pixels)
        int firstRowY;
        int closingY;
    } cases[] = {
        // header 50..110, column header 110..170, rows 170 and 230; y = 4 rows, one free -> 50 + 5*60
        {"one header line, two rows", kTwoColumns, 2, 1, 170, 350},
        // three header lines: column header 110..290, row 290; y = 5 rows, one free -> 50 + 6*60
        {"two underscores, one row", kThreeLines, 1, 3, 290, 410},
        // no rows: y = 2 rows (header, column header), one free -> 50 + 3*60
        {"first row answers 1", kTwoColumns, 0, 1, -1, 230},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TQuorRecordingPrintTarget printer(Page());
        QPainter* canvas = printer.BeginDoc(QStringLiteral("Job"));
        TTableDrawer drawer(canvas, 2.0f, QPoint(2000, 2800), c.columns, 2, QStringLiteral("Table"));
        ASSERT_TRUE(drawer.IsValid());
        EXPECT_EQ(drawer.HeaderLineCount(), c.headerLines);
        TRows rows;
        rows.Count = c.rows;
        drawer.OnCellText = std::ref(rows);
        EXPECT_EQ(drawer.DrawObject(nullptr, QPoint(100, 50)), TTableDrawer::trRowsFinished);
        printer.EndDoc();

        ASSERT_EQ(printer.Jobs().size(), 1u);
        ASSERT_EQ(printer.Jobs()[0].Pages.size(), 1u);
        const auto& page = printer.Jobs()[0].Pages[0];
        const TCommand* header = FindText(page, QStringLiteral("Unit"));
        ASSERT_TRUE(header);
        EXPECT_NEAR(header->TopLeft.x(), 100, 1.5);
        EXPECT_NEAR(header->TopLeft.y(), 50, 1.5);
        EXPECT_FALSE(header->Bold);
        // The column header: each caption line one row further down, bold; the second column
        // starts at x 100 + 100 * 2.
        const QString second = QString::fromUtf16(c.columns[1].Caption);
        const QStringList parts = second.split(QLatin1Char('_'));
        for (int j = 0; j < parts.size(); ++j) {
            const TCommand* line = FindText(page, parts[j]);
            ASSERT_TRUE(line) << parts[j].toStdString();
            EXPECT_TRUE(line->Bold);
            EXPECT_NEAR(line->TopLeft.x(), 300, 1.5);
            EXPECT_NEAR(line->TopLeft.y(), 110 + 60 * j, 1.5);
        }
        if (c.firstRowY >= 0) {
            const TCommand* cell = FindText(page, QStringLiteral("r0c1"));
            ASSERT_TRUE(cell);
            EXPECT_FALSE(cell->Bold);
            EXPECT_NEAR(cell->TopLeft.x(), 300, 1.5);
            EXPECT_NEAR(cell->TopLeft.y(), c.firstRowY, 1.5);
        }
        const auto lines = Lines(page);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], QLineF(100, c.closingY, 100 + 400 * 2, c.closingY));
        // The font is 30 units high.
        EXPECT_NEAR(header->FontLineHeight, 60, 1);
    }
}

// The colour callback fills a cell; without one the cell keeps the brush it had.
TEST(TableDrawer, CellsAreFilledWithTheColourTheCallbackGives)
{
    TQuorRecordingPrintTarget printer(Page());
    QPainter* canvas = printer.BeginDoc(QStringLiteral("Job"));
    canvas->setBrush(QColor(Qt::white));
    TTableDrawer drawer(canvas, 1.0f, QPoint(2000, 2800), kTwoColumns, 2, QStringLiteral("Table"));
    TRows rows;
    rows.Count = 2;
    drawer.OnCellText = std::ref(rows);
    drawer.OnCellColor = [](void*, int row, const TColumnDef*, QColor& color, int) {
        if (row == 1)
            color = QColor::fromRgb(0xEEEEEE);
    };
    drawer.DrawObject(nullptr, QPoint(0, 0));
    printer.EndDoc();
    // Cell rectangles of the rows (y 60 and 90 at scale 1) and their fill.
    std::map<int, std::vector<QColor>> fills;
    for (const TCommand& c : printer.Jobs()[0].Pages[0].Commands)
        if (c.Kind == TCommand::ckRect && c.Rect.height() == 30 && c.Rect.top() >= 60)
            fills[int(c.Rect.top())].push_back(c.BrushColor);
    ASSERT_EQ(fills.size(), 2u);
    for (const QColor& color : fills[60])
        EXPECT_EQ(color.rgb() & 0xFFFFFF, 0xFFFFFFu);
    for (const QColor& color : fills[90])
        EXPECT_EQ(color.rgb() & 0xFFFFFF, 0xEEEEEEu);
    EXPECT_EQ(fills[90].size(), 2u);
}

// An object too long for the page: the old page ends with "Continued on next page...", the new
// page is asked for with the title and the object's header comes again with column -2, then the
// row that did not fit.
TEST(TableDrawer, AnOverflowingObjectContinuesOnTheNextPage)
{
    TQuorRecordingPrintTarget printer(Page());
    QPainter* canvas = printer.BeginDoc(QStringLiteral("Job"));
    // Scale 1, 300 pixels: rows end when y (units) exceeds 300, that is after row 7.
    TTableDrawer drawer(canvas, 1.0f, QPoint(2000, 300), kTwoColumns, 2, QStringLiteral("Table"));
    TRows rows;
    rows.Count = 12;
    drawer.OnCellText = std::ref(rows);
    QStringList newPages;
    drawer.OnNewPage = [&](const QString& title) {
        newPages << title;
        printer.NewPage();
        return 0;
    };
    EXPECT_EQ(drawer.DrawObject(nullptr, QPoint(0, 0)), TTableDrawer::trRowsFinished);
    printer.EndDoc();

    EXPECT_EQ(newPages, QStringList{QStringLiteral("Table")});
    const auto& pages = printer.Jobs()[0].Pages;
    ASSERT_EQ(pages.size(), 2u);
    // Header 0..30, column header 30..60, rows from 60: rows 0 to 8 fit while y <= 300.
    const TCommand* continued = FindText(pages[0], QStringLiteral("Continued on next page..."));
    ASSERT_TRUE(continued);
    EXPECT_NEAR(continued->TopLeft.y(), 330, 1.5);
    EXPECT_TRUE(FindText(pages[0], QStringLiteral("r8c0")));
    EXPECT_FALSE(FindText(pages[0], QStringLiteral("r9c0")));
    EXPECT_FALSE(FindText(pages[0], QStringLiteral("Continued: Unit")));
    const TCommand* again = FindText(pages[1], QStringLiteral("Continued: Unit"));
    ASSERT_TRUE(again);
    EXPECT_NEAR(again->TopLeft.y(), 0, 1.5);
    EXPECT_TRUE(FindText(pages[1], QStringLiteral("Name")));
    const TCommand* next = FindText(pages[1], QStringLiteral("r9c0"));
    ASSERT_TRUE(next);
    EXPECT_NEAR(next->TopLeft.y(), 60, 1.5);
    EXPECT_TRUE(FindText(pages[1], QStringLiteral("r11c1")));
    EXPECT_EQ(Lines(pages[0]).size(), 0u);
    EXPECT_EQ(Lines(pages[1]).size(), 1u);
    // The header was asked for with -1 first, with -2 after the break.
    int plain = 0, repeated = 0;
    for (const auto& [row, column] : rows.Asked) {
        plain += column == -1;
        repeated += column == -2;
    }
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(repeated, 1);
}

// A page break without a new-page callback cannot be made: the object ends with 102.
TEST(TableDrawer, ABreakWithoutANewPageCallbackAnswers102)
{
    TQuorRecordingPrintTarget printer(Page());
    QPainter* canvas = printer.BeginDoc(QStringLiteral("Job"));
    TTableDrawer drawer(canvas, 1.0f, QPoint(2000, 300), kTwoColumns, 2, QStringLiteral("Table"));
    TRows rows;
    rows.Count = 40;
    drawer.OnCellText = std::ref(rows);
    EXPECT_EQ(drawer.DrawObject(nullptr, QPoint(0, 0)), TTableDrawer::trTooWide);
    printer.EndDoc();
    EXPECT_EQ(printer.Jobs()[0].Pages.size(), 1u);
}

// An invalid set-up answers 100 and neither draws nor asks for texts.
TEST(TableDrawer, AnInvalidSetUpAnswers100AndDrawsNothing)
{
    TColumnDef many[21];
    for (auto& column : many)
        column = {50, u"C"};
    TQuorRecordingPrintTarget printer(Page());
    QPainter* canvas = printer.BeginDoc(QStringLiteral("Job"));
    const struct
    {
        const char* name;
        QPainter* canvas;
        float scale;
        QPoint max;
        const TColumnDef* columns;
        unsigned count;
    } cases[] = {
        {"21 columns", canvas, 1.0f, QPoint(2000, 2000), many, 21},
        {"scale 0", canvas, 0.0f, QPoint(2000, 2000), kTwoColumns, 2},
        {"no canvas", nullptr, 1.0f, QPoint(2000, 2000), kTwoColumns, 2},
        {"no columns", canvas, 1.0f, QPoint(2000, 2000), nullptr, 2},
        {"0 columns", canvas, 1.0f, QPoint(2000, 2000), kTwoColumns, 0},
        {"no width", canvas, 1.0f, QPoint(0, 2000), kTwoColumns, 2},
        {"no height", canvas, 1.0f, QPoint(2000, 0), kTwoColumns, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTableDrawer drawer(c.canvas, c.scale, c.max, c.columns, c.count, QStringLiteral("Table"));
        EXPECT_FALSE(drawer.IsValid());
        bool asked = false;
        drawer.OnCellText = [&](void*, int, const TColumnDef*, QString&, int) {
            asked = true;
            return 0;
        };
        EXPECT_EQ(drawer.DrawObject(nullptr, QPoint(0, 0)), TTableDrawer::trInvalid);
        EXPECT_FALSE(asked);
    }
    // Twenty columns are still a table.
    EXPECT_TRUE(TTableDrawer(canvas, 1.0f, QPoint(2000, 2000), many, 20, QStringLiteral("Table")).IsValid());
    printer.EndDoc();
    EXPECT_TRUE(printer.Jobs()[0].Pages[0].Commands.empty());
}

// A table wider than the page prints no object header, but its column header and rows.
TEST(TableDrawer, ATableWiderThanThePageSkipsOnlyTheObjectHeader)
{
    TQuorRecordingPrintTarget printer(Page());
    QPainter* canvas = printer.BeginDoc(QStringLiteral("Job"));
    TTableDrawer drawer(canvas, 1.0f, QPoint(399, 2000), kTwoColumns, 2, QStringLiteral("Table"));
    TRows rows;
    rows.Count = 1;
    drawer.OnCellText = std::ref(rows);
    EXPECT_EQ(drawer.DrawObject(nullptr, QPoint(0, 0)), TTableDrawer::trRowsFinished);
    printer.EndDoc();
    const auto& page = printer.Jobs()[0].Pages[0];
    EXPECT_FALSE(FindText(page, QStringLiteral("Unit")));
    const TCommand* name = FindText(page, QStringLiteral("Name"));
    ASSERT_TRUE(name);
    EXPECT_NEAR(name->TopLeft.y(), 0, 1.5);
    EXPECT_TRUE(FindText(page, QStringLiteral("r0c1")));
    EXPECT_EQ(Texts(page).size(), 4u);
}
