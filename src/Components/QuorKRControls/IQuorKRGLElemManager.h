#pragma once
// The bookkeeping of the elements a TFT drawing keeps in the rendering library: records by element
// id, found again on every drawing. Used under the drawing control's lock only.
#include <cstdint>

class ITFTElem;

namespace Quor::Signalslot {
class ISlot;
}

namespace Quorkrgl {

class TGLElemInfo;

// An element id: the owner's number (a control's block id or a fixed number of the view) × 16 plus
// the number 0..15 of the owner's sub-element (0: its main element).
constexpr uint32_t GLElemID(uint32_t major, uint32_t minor)
{
    return major * 16 + minor;
}
constexpr uint32_t GLElemMajor(uint32_t id)
{
    return id / 16;
}
constexpr uint32_t GLElemMinor(uint32_t id)
{
    return id % 16;
}
inline constexpr uint32_t kGLViewRootMajor = 4096;
inline constexpr uint32_t kGLViewRootID = GLElemID(kGLViewRootMajor, 0);

// The element kinds a record can be made of besides the controls' own kinds 1 to 27.
inline constexpr int kGLKindRect = 1000;
inline constexpr int kGLKindText = 1001;

class IQuorKRGLElemManager
{
public:
    virtual ~IQuorKRGLElemManager() = default;
    // Deletes the view root's record, and with it every record below it.
    virtual void Clear() = 0;
    // Stores the record under a free id; a taken id keeps its record (the other stays the caller's).
    // Answers the record stored under id.
    virtual TGLElemInfo* InsertElem(uint32_t id, TGLElemInfo* info) = 0;
    // The record of id, made with a new element of the kind under the parent (none: the renderer's
    // root) when there is none yet; null when the library makes no element.
    virtual TGLElemInfo* CreateElem(uint32_t id, ITFTElem* parent, int kind) = 0;
    virtual TGLElemInfo* FindElem(uint32_t id) = 0;
    // Removes the record, then destroys it with its element; an unknown id does nothing.
    virtual void DeleteElem(uint32_t id) = 0;
    // Bit 0: a colour fade still runs, the drawing must be repeated.
    virtual void SetChanged() = 0;
    virtual void ResetChanged() = 0;
    virtual bool IsChanged() = 0;
    // A slot that cannot be released where it is (inside its own call) waits here.
    virtual void QueueSlotRelease(Quor::Signalslot::ISlot* slot) = 0;
    // The tick count in milliseconds that fades are timed by.
    virtual uint32_t GetTickCount() = 0;
};

} // namespace Quorkrgl
