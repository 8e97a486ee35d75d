/*
 * Keeps a grid in step with a controller's list of objects, using the same count for rows and
 * columns. The grid calls back for drawing and cell text, and both calls find the row's object
 * through RowObject and pass it to the controller. Mouse events come through a filter on the
 * viewport: presses change the selection and then go to the action manager, moves only set the
 * cursor. The grid may die before the visualizer, so FGrid is a guarded pointer that is tested
 * before use.
 */
#include "TGridVisualizer.h"

#include "TQuorEditControllerBase.h"
#include "TQuorGrid.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

using Bo_ns::IQuorEditObject;
using Quor_ctrls::TQuorGrid;

namespace {
// The action manager's cursor codes are the class library's: 0 the control's own, -2 arrow,
// -3 cross, -4 text beam, -21 pointing hand.
Qt::CursorShape CursorShape(int16_t code)
{
    switch (code) {
    case -3:
        return Qt::CrossCursor;
    case -4:
        return Qt::IBeamCursor;
    case -21:
        return Qt::PointingHandCursor;
    // 0 and -2 end here, as does any code not listed above.
    default:
        return Qt::ArrowCursor;
    }
}
} // namespace

// Passes the viewport's mouse presses and moves to the visualizer; the grid still gets them.
class TGridVisualizer::TFilter : public QObject
{
public:
    TFilter(TGridVisualizer *owner, QObject *parent) : QObject(parent), m_owner(owner) {}
    bool eventFilter(QObject *watched, QEvent *event) override { return m_owner->eventFilter(watched, event); }

private:
    TGridVisualizer *m_owner;
};

TGridVisualizer::TGridVisualizer(TQuorEditControllerBase *controller, TQuorGrid *grid)
    : TVisualizerBase(controller), FGrid(grid)
{
    if (!grid)
        return;
    // Both callbacks capture this, so the destructor has to clear them while the grid still lives.
    grid->OnDrawCell = [this](TQuorGrid *, int column, int row, const QRect &rect, TQuorGrid::TGridDrawState) {
        DrawCell(column, row, rect);
    };
    grid->OnGetCellText = [this](TQuorGrid *, int column, int row, QString &text) {
        if (IQuorEditObject *object = RowObject(row))
            text = FController->GetCellHint(object, column, uint32_t(row));
    };
    FFilter = new TFilter(this, Binder());
    grid->viewport()->installEventFilter(FFilter);
    // Without tracking, Qt sends moves only while a button is held, and the cursor would not
    // follow a plain hover.
    grid->viewport()->setMouseTracking(true);
    WatchFocus(grid);
}

TGridVisualizer::~TGridVisualizer()
{
    if (FGrid) {
        FGrid->OnDrawCell = nullptr;
        FGrid->OnGetCellText = nullptr;
        FGrid->viewport()->removeEventFilter(FFilter);
    }
}

QObject *TGridVisualizer::GetControl()
{
    return FGrid.data();
}

IQuorEditObject *TGridVisualizer::RowObject(int row) const
{
    // Null stands for no controller or a negative row, such as the -1 from FindCellPart; callers
    // test for it.
    return FController && row >= 0 ? FController->GetObject(nullptr, uint32_t(row)) : nullptr;
}

void TGridVisualizer::DoClearView(TQuorEditControllerBase *) {}

void TGridVisualizer::DoUpdateView(TQuorEditControllerBase *)
{
    if (!FGrid || !FController)
        return;
    TQuorGrid *grid = FGrid.data();
    const int count = int(FController->GetObjectCount(FController->GetRootEntry(), false, false));
    {
        // The destructor calls EndUpdate even when one of the setters throws, so the grid is not
        // left in its update state.
        struct TUpdateBracket
        {
            TQuorGrid *grid;
            ~TUpdateBracket() { grid->EndUpdate(); }
        } bracket{grid};
        grid->BeginUpdate();
        grid->SetRowCount(count);
        grid->SetColCount(count);
        // With a single object the grid has one cell, and fixing its row or column would leave no
        // ordinary cell.
        grid->SetFixedCols(count > 1 ? 1 : 0);
        grid->SetFixedRows(count > 1 ? 1 : 0);
        // Index 0 leaves the current row where it is.
        const int32_t selected = FController->GetSelectedIndex();
        if (selected > 0)
            grid->SetRow(selected);
    }
    grid->viewport()->update();
}

void TGridVisualizer::DrawCell(int column, int row, const QRect &rect)
{
    IQuorEditObject *object = RowObject(row);
    QPainter *canvas = FGrid ? FGrid->Canvas() : nullptr;
    if (!object || !canvas)
        return;
    bool handled = false;
    FController->DrawCell(object, uint32_t(row), *canvas, column, QString(), rect, handled);
}

QRect TGridVisualizer::GetCellPart(QRect cell, int part, int minWidth, int minHeight)
{
    if (cell.width() < minWidth)
        cell.setWidth(minWidth);
    if (cell.height() < minHeight)
        cell.setHeight(minHeight);
    // A cell at (0, 0) of 90 by 40 gives third 30 and middle 20. The left zone covers x 0 to 29
    // and y 0 to 39, the upper right x 30 to 88 and y 0 to 19, the lower right x 30 to 88 and y 20
    // to 38. The last pixel column, and the last pixel row right of the third, belong to no zone.
    const int left = cell.left(), top = cell.top();
    const int right = left + cell.width(), bottom = top + cell.height();
    const int third = left + cell.width() / 3;
    const int middle = top + cell.height() / 2;
    // Rectangles as (left, top, right, bottom), the right and bottom edges outside.
    auto span = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); };
    switch (part) {
    case cpLeft:
        return span(left, top, third, bottom);
    case cpUpperRight:
        return span(third, top, right - 1, middle);
    case cpLowerRight:
        return span(third, middle, right - 1, bottom - 1);
    default:
        return span(left, top, right, bottom);
    }
}

void TGridVisualizer::FindCellPart(const QPoint &point, int &column, int &row, int &part) const
{
    part = 0;
    if (FGrid && FGrid->MouseToCell(point, column, row)) {
        // Zones are computed from the cell widened to the default sizes, so in a narrower cell the
        // visible part may lie wholly in the left zone.
        const QRect cell = FGrid->CellRect(column, row);
        for (int zone = cpLeft; zone <= cpLowerRight; ++zone)
            if (GetCellPart(cell, zone, FGrid->DefaultColWidth, FGrid->DefaultRowHeight).contains(point)) {
                part = zone;
                return;
            }
    }
    // Also reached when the point is in a cell but between its zones, so the indexes MouseToCell
    // filled in are discarded.
    column = row = -1;
}

void TGridVisualizer::MouseDown(const QPoint &point)
{
    if (!FController)
        return;
    int column = -1, row = -1, part = 0;
    FindCellPart(point, column, row, part);
    if (row >= 0) {
        if (IQuorEditObject *object = RowObject(row)) {
            // A press on the only selected object keeps the selection; with several selected, or
            // another one, it is cleared first so that just this object remains.
            if (!FController->IsObjectSelected(object) || FController->GetSelectedCount() > 1)
                FController->ClearSelection(false);
            FController->Select(object, true);
        }
        NotifyFocusedObject(FGrid.data());
    }
    // Runs after the selection has changed, and also for a press that hit no cell.
    FActionMgr.HandleClick(point.x(), point.y(), 1);
    NotifyFocusedObject(FGrid.data());
}

void TGridVisualizer::MouseMove(const QPoint &point)
{
    const int16_t cursor = FActionMgr.GetCursor(point.x(), point.y());
    if (FGrid && cursor != -1) // -1 keeps the cursor shown
        FGrid->viewport()->setCursor(CursorShape(cursor));
}

bool TGridVisualizer::eventFilter(QObject *, QEvent *event)
{
    // The second press of a double click arrives as MouseButtonDblClick and does not reach
    // MouseDown.
    if (event->type() == QEvent::MouseButtonPress)
        MouseDown(static_cast<QMouseEvent *>(event)->position().toPoint());
    else if (event->type() == QEvent::MouseMove)
        MouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
    return false;
}
