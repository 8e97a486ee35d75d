#pragma once
// Shows a controller's top-level objects as a square matrix on a drawn grid: row r and column c
// both stand for object r (c). The controller draws the cells and gives their hints; a press in a
// cell selects the row's object and goes to the graphical action manager, which also picks the
// cursor. Main thread only.
#include "TVisualizerBase.h"

#include "TQuorActionMgr.h"

#include <QPointer>
#include <QRect>

namespace Quor_ctrls {
class TQuorGrid;
}

class TGridVisualizer : public TVisualizerBase
{
public:
    // The hit zones of a cell: the left third, the upper and the lower half of the rest.
    enum TCellPart { cpLeft = 0, cpUpperRight = 1, cpLowerRight = 2 };

    TGridVisualizer(TQuorEditControllerBase *controller, Quor_ctrls::TQuorGrid *grid);
    ~TGridVisualizer() override;

    QObject *GetControl() override;
    TQuorActionMgr &GetActionMgr() { return FActionMgr; }

    // The rectangle of a part of a cell (right and bottom exclusive), the cell first widened to at
    // least the default sizes; any other part is the whole (widened) cell.
    static QRect GetCellPart(QRect cell, int part, int minWidth, int minHeight);
    // The cell and zone under a point of the grid's viewport; row and column -1 and zone 0 when no
    // zone of any cell holds it.
    void FindCellPart(const QPoint &point, int &column, int &row, int &part) const;

    // The grid's mouse events, in viewport coordinates.
    void MouseDown(const QPoint &point);
    void MouseMove(const QPoint &point);

protected:
    void DoClearView(TQuorEditControllerBase *controller) override;
    void DoUpdateView(TQuorEditControllerBase *controller) override;

private:
    Bo_ns::IQuorEditObject *RowObject(int row) const;
    void DrawCell(int column, int row, const QRect &rect);
    bool eventFilter(QObject *watched, QEvent *event);

    QPointer<Quor_ctrls::TQuorGrid> FGrid;
    TQuorActionMgr FActionMgr;
    class TFilter;
    TFilter *FFilter = nullptr;
};
