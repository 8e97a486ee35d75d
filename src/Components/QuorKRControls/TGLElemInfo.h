#pragma once
// One element of the rendering library as its manager keeps it: the element, its drawing flags and
// five colour fades. Made by the manager (its construction stores it there); the library's destroy
// signal deletes it.
#include <array>
#include <cstddef>
#include <cstdint>

class ITFTElem;

namespace Quor::Signalslot {
template <class T> class TSlot;
}

namespace Quorkrgl {

class IQuorKRGLElemManager;

class TGLElemInfo
{
public:
    static constexpr int kFadeCount = 5;
    // Drawing flags that start the marks' fades.
    static constexpr uint32_t kFlagSelected = 0x2;
    static constexpr uint32_t kFlagMarksShown = 0x80;

    struct TFade
    {
        uint32_t From = 0;
        uint32_t To = 0;
        uint32_t Start = 0;
        uint32_t Duration = 0;
    };

    // Inserts itself into the manager and listens for the element's end.
    TGLElemInfo(IQuorKRGLElemManager* manager, uint32_t id, ITFTElem* element);
    // Releases the element, if the library has not destroyed it already.
    ~TGLElemInfo();
    TGLElemInfo(const TGLElemInfo&) = delete;
    TGLElemInfo& operator=(const TGLElemInfo&) = delete;

    ITFTElem* GetElem() const { return m_element; }
    uint32_t GetID() const { return m_id; }
    uint32_t GetFlags() const { return m_flags; }
    const TFade& Fade(int index) const { return m_fades[std::size_t(index)]; }

    // Stores the flags; setting or clearing 0x2 and 0x80 starts the marks' fades in or out.
    void SetFlags(uint32_t flags);
    // An index of 5 or more is ignored; the fade starts delay ms from now.
    void SetFade(int index, uint32_t from, uint32_t to, uint32_t delay, uint32_t duration);
    // The fade's colour at the tick count now; marks the manager changed while it is still to run.
    uint32_t GetFadeValue(int index, uint32_t now);

    // The slot's call: the library destroyed the element.
    int32_t OnElemDestroy(int32_t, int32_t);

private:
    void StartMarksFade(uint32_t delay, uint32_t duration, bool in);

    IQuorKRGLElemManager* m_manager;
    Quor::Signalslot::TSlot<TGLElemInfo>* m_slot;
    uint32_t m_id;
    ITFTElem* m_element;
    uint32_t m_flags = 0;
    std::array<TFade, kFadeCount> m_fades{};
};

} // namespace Quorkrgl
