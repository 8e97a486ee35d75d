/*
 * Sets up the context of one pass from the caller's arguments and manages its one optional
 * transform. Pointers are stored as given and not owned, while the formatters are created here, so
 * each context starts with its own.
 */
#include "TPaintCmdListContext.h"

namespace Krd_ns {

TPaintCmdListContext::TPaintCmdListContext(Bo_ns::IBlockObject* unit, TQuorUnitPainter* painter,
                                           TPaintCmdStorage* storage, std::vector<TUPCellAction>* cellActions,
                                           const TUnitItemIdent& ident, const TUnitItemIdent& subIdent,
                                           qint32 selectedType, qint32 dragDestType, float scale,
                                           qint32 paintWidth, qint32 paintHeight, qint32 offsetX,
                                           qint32 offsetY)
    : Unit(unit), Painter(painter), Storage(storage), CellActions(cellActions), Ident(ident),
      SubIdent(subIdent), SelectedType(selectedType), DragDestType(dragDestType), Scale(scale),
      PaintWidth(paintWidth), PaintHeight(paintHeight), OffsetX(offsetX), OffsetY(offsetY),
      Formatters(std::make_unique<TUPCmdFormatters>())
{
}

TPaintCmdListContext::~TPaintCmdListContext()
{
    FreeTransform();
}

QTransform& TPaintCmdListContext::CreateTransform()
{
    // An existing transform comes back with its contents, not reset to identity; FreeTransform has
    // to run first for a fresh one, and it ends the life of references handed out earlier.
    if (!Transform)
        Transform.emplace();
    return *Transform;
}

void TPaintCmdListContext::FreeTransform()
{
    Transform.reset();
}

} // namespace Krd_ns
