#pragma once
// Stand-in for the auto-selector until it is built: after a rebuild it selects
// again what was selected for the same context path, else the first real
// object. Compiled into the edit-controller library, which creates it.
#include "IAutoSelectBase.h"

#include <map>

class TAutoSelectFirst : public IAutoSelectBase
{
public:
    void SaveSelectionInfos(TQuorEditControllerBase *controller) override;
    bool PerformSelect(TQuorEditControllerBase *controller) override;
    bool PerformSelect(TQuorEditControllerBase *controller, const TQuorECIndexSet &indices,
                       TQuorEditControllerAction action) override;
    bool RestoreSelection(TQuorEditControllerBase *controller, TQuorECIndexSet &indices) override;
    int32_t FindSelectable(TQuorEditControllerBase *controller, int32_t from, int32_t to, int32_t step) override;

private:
    // Selected flat indices by the key of the context path.
    std::map<uint32_t, TQuorECIndexSet> m_saved;
};
