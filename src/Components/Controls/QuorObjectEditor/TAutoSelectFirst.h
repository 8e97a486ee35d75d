#pragma once
// The auto-selector every controller makes for itself: after an Add the new element, after a
// Remove the neighbour of what went, after a wake-up or restore the selection the context had
// the last time, else the first real element. Selections are kept per context, by the CRC-32 key
// of the context's path, as flat indices: when the elements changed in between, the indices
// select what now stands there.
#include "IAutoSelectBase.h"

#include <memory>

class TAutoSelectFirst : public IAutoSelectBase
{
public:
    TAutoSelectFirst();
    ~TAutoSelectFirst() override;
    TAutoSelectFirst(const TAutoSelectFirst &) = delete;
    TAutoSelectFirst &operator=(const TAutoSelectFirst &) = delete;

    using IAutoSelectBase::PerformSelect;
    bool PerformSelect(TQuorEditControllerBase *controller, const TQuorECIndexSet &indices,
                       TQuorEditControllerAction action) override;
    int32_t FindSelectable(TQuorEditControllerBase *controller, int32_t start, int32_t lower, int32_t upper,
                           int32_t step) override;
    void SaveSelectionInfos(TQuorEditControllerBase *controller) override;
    bool GetSavedSelection(TQuorEditControllerBase *controller, TQuorECIndexSet &indices) override;
    void ClearSavedSelections() override;
    bool GetSavedSelectionByUID(const Bo_ns::TUID &uid, TQuorECIndexSet &indices) override;

private:
    struct TAutoSelectFirstData;
    std::unique_ptr<TAutoSelectFirstData> FData;
};
