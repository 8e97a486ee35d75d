#pragma once
// The element manager of one GL drawer, on the off-screen renderer of one control. No lock of its
// own: it is used under the drawing control's lock; destroy signals arrive on the thread that
// releases an element.
#include "IQuorKRGLElemManager.h"

#include <functional>
#include <memory>
#include <vector>

class ITFTOffScreen;

namespace Quorkrgl {

struct TQuorKRGLElemManagerData;

class TQuorKRGLElemManager final : public IQuorKRGLElemManager
{
public:
    using TTickCount = std::function<uint32_t()>;

    // renderer: not owned, may be null (nothing is then made). tickCount: the clock of the fades
    // (unset: the message engine's milliseconds).
    explicit TQuorKRGLElemManager(ITFTOffScreen* renderer, TTickCount tickCount = {});
    // Every record goes, with its element, and no slot is left connected.
    ~TQuorKRGLElemManager() override;
    TQuorKRGLElemManager(const TQuorKRGLElemManager&) = delete;
    TQuorKRGLElemManager& operator=(const TQuorKRGLElemManager&) = delete;

    void Clear() override;
    TGLElemInfo* InsertElem(uint32_t id, TGLElemInfo* info) override;
    TGLElemInfo* CreateElem(uint32_t id, ITFTElem* parent, int kind) override;
    TGLElemInfo* FindElem(uint32_t id) override;
    void DeleteElem(uint32_t id) override;
    void SetChanged() override { m_changed |= 0x1; }
    void ResetChanged() override { m_changed = 0; }
    bool IsChanged() override { return m_changed != 0; }
    void QueueSlotRelease(Quor::Signalslot::ISlot* slot) override;
    uint32_t GetTickCount() override;

    int Count() const;
    // The ids held, in ascending order (the element tree's dump in traces and tests).
    std::vector<uint32_t> GetIDs() const;
    int QueuedSlots() const;

private:
    void ReleaseQueuedSlots();

    uint8_t m_changed = 0;
    std::unique_ptr<TQuorKRGLElemManagerData> m_data;
    ITFTOffScreen* m_renderer;
    TTickCount m_tickCount;
};

} // namespace Quorkrgl
