#pragma once
// The view side of an edit controller: fills one control from the controller's
// lists and turns the user's actions on it into controller calls. The
// controller owns its visualizer and deletes it; the control belongs to its form.
#include <cstdint>
#include <set>

class QObject;
class TQuorEditControllerBase;

// Flat indices of listed entries.
using TQuorECIndexSet = std::set<uint32_t>;

class IVisualizer
{
public:
    // View state bits.
    static constexpr uint32_t vsVisible = 0x1;
    static constexpr uint32_t vsTree = 0x2;
    static constexpr uint32_t vsOwnerDraw = 0x4;
    static constexpr uint32_t vsVariableHeight = 0x8;

    virtual ~IVisualizer() = default;
    virtual void UpdateView(TQuorEditControllerBase *controller) = 0;
    // Null: every entry.
    virtual void UpdateObjects(const TQuorECIndexSet *indices) = 0;
    virtual void BeginUpdateView(TQuorEditControllerBase *controller) = 0;
    virtual void EndUpdateView(TQuorEditControllerBase *controller) = 0;
    virtual void SetViewState(uint32_t state) = 0;
    virtual uint32_t GetViewState() = 0;
    virtual void ReleaseController() = 0;
    virtual void RefreshImages() = 0;
    virtual QObject *GetControl() = 0;
    virtual void ScrollToObject(uint32_t flatIndex) = 0;
    virtual uint32_t GetItemCount() = 0;
    virtual uint32_t QueryReserved() = 0;
};
