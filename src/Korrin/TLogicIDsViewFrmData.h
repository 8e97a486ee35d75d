#pragma once
// What the ID view shows between two refreshes: the audio providers and range rows of both
// directions and the rows of the logic and pot lists, and the container of the view's editors.
#include "TLogicIDsViewFrm.h"
#include "TQuorECContainerKR5.h"
#include "TTreeText.h"

#include <vector>

class TLogicIDsViewFrmData
{
public:
    explicit TLogicIDsViewFrmData(QObject* owner) : Container(owner) {}

    // Index 0 sources, 1 sinks.
    std::vector<TLogicIDsViewFrm::TAPIDProviderRef> AudioProviders[2];
    std::vector<TLogicIDsViewFrm::TAPIDRangeNodeData> AudioRanges[2];
    std::vector<TTreeText> LogicRanges;
    std::vector<TTreeText> LogicSources;
    std::vector<TTreeText> PotRanges;
    std::vector<TTreeText> PotSources;
    TQuorECContainerKR5 Container;
};
