#pragma once
// One candidate part of a parts browser: a part type in one of its modes, with its definition.
#include <QtGlobal>

#include <vector>

namespace Hwinfo_ns {
class IHWPartInfo;
}

namespace Krd_ns {

struct TPartIDModeID
{
    quint32 TypeID = 0;
    quint32 ModeID = 0;
    // Not owned.
    Hwinfo_ns::IHWPartInfo* PartInfo = nullptr;

    // The definition does not count: one part type and mode is one candidate.
    friend bool operator==(const TPartIDModeID& a, const TPartIDModeID& b)
    {
        return a.TypeID == b.TypeID && a.ModeID == b.ModeID;
    }
};

using TPartIDModeIDList = std::vector<TPartIDModeID>;

} // namespace Krd_ns
