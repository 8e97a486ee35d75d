#pragma once
// What one build of a part view into a painter's storage carries down through the embedding
// of sub-parts, and the port offsets of an embedded sub-part's keys, encoders and displays.
#include "UnitItemIdent.h"

#include <QString>

#include <vector>

namespace Hwinfo_ns {
class IHWInfoDB;
}
namespace Quorutil_ns {
class TQuorSyncObject;
}

namespace Krd_ns {

class IIOUnit;
class TPaintCmdStorage;

struct TEmbedOffsets
{
    qint32 KeyOffset = 0;
    qint32 EncoderOffset = 0;
    qint32 DisplayOffset = 0;
    // The sub-part's number − 1, modulo the part's sub-part count.
    qint32 Index = 0;
};

struct TEmbedViewContext
{
    // Nested embeddings deeper than this are not followed: a database whose sub-parts embed each
    // other would otherwise recurse without end.
    static constexpr int kMaxDepth = 16;

    TPaintCmdStorage* Storage = nullptr;
    Hwinfo_ns::IHWInfoDB* Database = nullptr;
    quint32 ViewIndex = 0;
    QString IFTypeFilter;
    Quorutil_ns::TQuorSyncObject* Lock = nullptr;
    quint32 Reserved1 = 0;
    quint32 Reserved2 = 0;
    TUnitItemIdent Ident;
    quint32 Tag = 0;
    qint32 Count = 0;
    void* Listener = nullptr;
    double Scale = 1.0;
    // Embedding levels open in the current build.
    int Depth = 0;
    // The units whose views are being built, outermost first: a unit met again is not embedded.
    std::vector<IIOUnit*> UnitPath;
};

} // namespace Krd_ns
