#pragma once
// The data object of an edit controller: its name, the saved context path, the
// links, the filled lists with their position records and the selection.
#include "IQuorEditControllerSlave.h"
#include "IVisualizer.h"
#include "QuorEditControllerTypes.h"

#include "BVarString2.h"
#include "ListObject.h"
#include "UID.h"

#include <deque>
#include <map>
#include <memory>
#include <set>

class TQuorEditControllerBase;
class TQuorEditCtrlDragObject;

namespace EC_ns {

// The list filled for one entry.
struct TLOChilds
{
    Bo_ns::TListObject *Owner = nullptr;
    Bo_ns::TObjectsList List;
};

using TActionsQueue = std::deque<TQuorEditCtrlDragObject *>;

struct TQuorECBaseData
{
    explicit TQuorECBaseData(TQuorEditControllerBase *owner);
    ~TQuorECBaseData();

    Bo_ns::TBVarString2 FName;
    std::unique_ptr<Bo_ns::TUID> FContextUID;
    TQuorECSlaveSet FSlaves;
    TListObjectInfo FRootLOInfo;
    Bo_ns::TListObject FRootLO;
    Bo_ns::TObjectsList FDummyList;
    std::deque<TLOChilds> FChildLists;
    std::map<const Bo_ns::TListObject *, Bo_ns::TObjectsList *> FChildListOf;
    std::map<const Bo_ns::IQuorEditObject *, TListObjectInfo *> FInfoByObject;
    std::map<const Bo_ns::TListObject *, TListObjectInfo *> FInfoByEntry;
    std::deque<TListObjectInfo> FFlatInfos;
    std::map<TQuorEditControllerBase *, TECUpdateInfo> FMasters;
    Bo_ns::TObjectsList FSelectedList;
    Bo_ns::TObjectsList FReselectOL;
    TQuorECIndexSet FGUIUpdtObjIndcs;
    std::map<TQuorEditControllerAction, TActionsQueue> FRunningActions;
    std::set<TQuorEditCtrlDragObject *> FFreeParams;
    std::set<TQuorEditCtrlDragObject *> FUsedParams;
    Bo_ns::TListObject FContextRef;
    TQuorECIndexSet FPlaceholderIndices;
    TQuorECIndexSet FCustomObjIndices;
    std::map<uint32_t, uint32_t> FSortModes;
};

} // namespace EC_ns
