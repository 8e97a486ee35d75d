/*
 * Carries the working data of a pass in public fields that its users read and write directly. The
 * constructor takes the target, selection, scale, size and offsets; the other fields start from
 * the defaults given here. The context owns only its formatters and the optional transform. Unit,
 * painter, storage, cell actions, canvas and part are borrowed, so they must outlive their use
 * through the context.
 */
#pragma once
// The state of one drawing or hit-testing pass of a unit painter over a storage: scale, offsets,
// flags, the formatters and the marks that make commands rebuild their look. Used under the
// painter's lock.
#include "TUPCmdFormatters.h"

#include "UnitItemIdent.h"

#include <QRectF>
#include <QTransform>

#include <memory>
#include <optional>
#include <set>
#include <vector>

class QPainter;

namespace Bo_ns {
class IBlockObject;
}
namespace Hwinfo_ns {
class IHWPartInfo;
}

namespace Krd_ns {

class TPaintCmd;
class TPaintCmdStorage;
class TQuorUnitPainter;
struct TUPCellAction;

class TPaintCmdListContext
{
public:
    // Change marks of Restyle.
    enum : quint32
    {
        rsBlinkRestart = 0x02000000,
        rsCompatibleChanged = 0x04000000,
        rsViewBuilt = 0x08000000,
        rsResized = 0x20000000,
        // Covers the whole top byte, so it is wider than the four marks above, which together make
        // 0x2E000000.
        rsMarks = 0xFF000000,
    };

    TPaintCmdListContext(Bo_ns::IBlockObject* unit, TQuorUnitPainter* painter, TPaintCmdStorage* storage,
                         std::vector<TUPCellAction>* cellActions, const TUnitItemIdent& ident,
                         const TUnitItemIdent& subIdent, qint32 selectedType, qint32 dragDestType,
                         float scale, qint32 paintWidth, qint32 paintHeight, qint32 offsetX, qint32 offsetY);
    ~TPaintCmdListContext();
    // Deleting the copies also suppresses the implicit moves, so a context is handed on by
    // reference or pointer.
    TPaintCmdListContext(const TPaintCmdListContext&) = delete;
    TPaintCmdListContext& operator=(const TPaintCmdListContext&) = delete;

    QTransform& CreateTransform();
    void FreeTransform();

    Bo_ns::IBlockObject* Unit = nullptr;
    TQuorUnitPainter* Painter = nullptr;
    TPaintCmdStorage* Storage = nullptr;
    // Ordered by address, so walking the set does not give the order in which commands were added.
    std::set<TPaintCmd*> KeptCmds;
    std::vector<TUPCellAction>* CellActions = nullptr;
    TUnitItemIdent Ident;
    TUnitItemIdent SubIdent;
    qint32 SelectedType = 0;
    qint32 DragDestType = 0;
    float Scale = 1.0f;
    qint32 PaintWidth = 0;
    qint32 PaintHeight = 0;
    qint32 OffsetX = 0;
    qint32 OffsetY = 0;
    QRectF Extent;
    QRectF UnitBounds;
    float Zoom = 1.0f;
    qint32 ConCircleWidth = 0;
    QPainter* Canvas = nullptr;
    quint32 SelectMask = 0;
    quint32 Restyle = 0;
    std::set<quint32> CompatibleIdents;
    // Empty until CreateTransform, which keeps "no transform" distinct from an identity transform.
    std::optional<QTransform> Transform;
    bool HighQuality = false;
    bool ScrollHNeeded = false;
    bool ScrollVNeeded = false;
    bool CacheImages = true;
    Hwinfo_ns::IHWPartInfo* Part = nullptr;
    std::unique_ptr<TUPCmdFormatters> Formatters;
    quint32 ActiveModes = 0;
};

} // namespace Krd_ns
