#pragma once
// A selectable command of the painter's view bound to a data object of whoever shows the view:
// a copy of the command with the command it stands for and the handler's binding. Nodes live in
// the painter's node queue until the next view. Used under the painter's lock.
#include "TPaintCmd.h"

namespace Krd_ns {

class TQuorUPDataNode : public TPaintCmd
{
public:
    // Flags.
    enum : quint32
    {
        nfLinked = 0x01,
        // Made in the running linking pass.
        nfNew = 0x02,
        // The bound object was selected when the node was made.
        nfSelected = 0x04,
    };

    TQuorUPDataNode() = default;
    TQuorUPDataNode(TPaintCmd* command, qint32 index)
        : TPaintCmd(*command), LinkedCmd(command), Index(index), Flags(nfNew | nfLinked)
    {
        LinkedNodeIndex = index;
    }

    // The command in the storage; not owned.
    TPaintCmd* LinkedCmd = nullptr;
    // The handler's binding; owned by the handler, null when unbound.
    void* Data = nullptr;
    qint32 Index = -1;
    quint32 Flags = 0;
};

} // namespace Krd_ns
