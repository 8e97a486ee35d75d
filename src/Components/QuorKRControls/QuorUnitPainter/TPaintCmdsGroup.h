#pragma once
// The commands of one identifier in an index of a paint-command storage; the storage owns the
// commands, a group only points at them.
#include "UnitItemIdent.h"

#include <QRectF>
#include <QString>

#include <set>
#include <vector>

namespace Bo_ns {
class IBlockObject;
}

namespace Krd_ns {

class TPaintCmd;

struct TPaintCmdsGroup
{
    // Kinds.
    enum : int
    {
        gkUnit = 1,
        gkTool = 2,
        gkOnDemand = 4,
        gkElement = 8,
        gkFixed16 = 16,
        gkFormat = 32,
        gkPort = 64,
        gkCompatible = 128,
        gkBlink = 256,
    };

    QString Name;
    int Kind = 0;
    std::vector<TPaintCmd*> Cmds;
    TUnitItemIdent Ident;
    // The data object of a unit group (the IO unit or the part), not owned.
    Bo_ns::IBlockObject* Unit = nullptr;
    // The bounding box of a unit group, diagram units.
    QRectF Bounds;
    // Port words (unit << 16 | item) met in the group.
    std::set<quint32> PortIdents;
    double Scale = 1.0;
    // The number of groups in the index when this one was made.
    int Sequence = 0;
};

} // namespace Krd_ns
