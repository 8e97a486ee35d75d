#pragma once
// A hit area that a paint command registers while it is drawn: where it lies on the screen,
// which pointer action it answers and what it runs.
#include <QPointF>
#include <QRect>

#include <functional>

namespace Krd_ns {

class TPaintCmd;
class TQuorUnitPainter;

struct TUPCellAction
{
    static constexpr quint16 kPainterCellID = 0xFFEB;
    static constexpr quint16 kBlankCellID = 0x8000;

    using TAction =
        std::function<bool(TQuorUnitPainter* painter, TPaintCmd* command, quint32 param1, bool run)>;

    // Client pixels.
    QRect Rect;
    quint32 Reserved1 = 0;
    quint32 Reserved2 = 0;
    // For connectors and net connections the index of the connection point.
    quint32 Param1 = 0;
    quint32 Reserved3 = 0;
    quint32 ActionType = 0;
    quint16 CellID = kBlankCellID;
    // Actions in the list before this one.
    quint32 Index = 0;
    TAction UPAction;
    TPaintCmd* Cmd = nullptr;
    // The rotated mouse point of the last successful connector hit.
    QPointF HitPoint;
    bool IsEnabled = true;
};

} // namespace Krd_ns
