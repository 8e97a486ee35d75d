#pragma once
// What the fitting report's frame keeps between its events: the bars of the graph, the function
// keys counted per DSP while the tree sums resources, the graph's row numbers during one drawing
// and the record helper of its tree.
#include "TFitTreeNodeData.h"
#include "TProcDrawInfo.h"
#include "TVSTNodeDataHlpr.h"

#include "IDSPProcessBlock.h"

#include <map>
#include <memory>

// The DSP function keys whose shared memory has been counted on one DSP.
using TElemIndexSet = Krd_ns::TDSPPluginSet;

struct TFittingTreeFrmData
{
    explicit TFittingTreeFrmData(QTreeView* tree) : NodeData(tree) {}

    TProcDrawInfos DrawList;
    // By the DSP's sibling ID.
    std::map<quint32, TElemIndexSet> Sets;
    // By (module << 16) | (DSP << 8) | header flag.
    std::map<quint32, int> RowCache;
    TVSTNodeDataHlpr<TFitTreeNodeData> NodeData;
};
