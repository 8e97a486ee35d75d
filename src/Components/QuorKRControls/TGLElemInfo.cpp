/*
 * Keeps the drawing flags and timed colour fades of one element and ties the record's life to that
 * element. SetFlags turns flag changes into fades of the marks, which SetFade stores as colours
 * and times; GetFadeValue later works out the colour from them and marks the manager changed while
 * a fade is pending. The constructor enters the record in the manager and connects a slot to the
 * element's destroy signal, and OnElemDestroy takes both back through the manager.
 */
#include "TGLElemInfo.h"

#include "IQuorKRGLElemManager.h"
#include "ISignal.h"
#include "ITFTElem.h"
#include "TSlot.h"

#include "Colortools.h"
#include "ThreadTrace.h"

namespace Quorkrgl {

namespace {

constexpr uint32_t kTraceElem = 0x406;
constexpr uint32_t kFastFadeMs = 150;
constexpr uint32_t kFadeOutDelayMs = 4000;
constexpr uint32_t kSlowFadeMs = 2500;

// The marks: a blue between transparent and half transparent, white between transparent and opaque.
constexpr uint32_t kBlueShown = 0x800000FF;
// The two colours of a mark differ only in the alpha byte, so a fade changes the opacity and not
// the hue.
constexpr uint32_t kBlueHidden = 0x000000FF;
constexpr uint32_t kWhiteShown = 0xFFFFFFFF;
constexpr uint32_t kWhiteHidden = 0x00FFFFFF;

} // namespace

TGLElemInfo::TGLElemInfo(IQuorKRGLElemManager* manager, uint32_t id, ITFTElem* element)
    : m_manager(manager),
      m_slot(new Quor::Signalslot::TSlot<TGLElemInfo>(this, &TGLElemInfo::OnElemDestroy, "OnElemDestroy")),
      m_id(id), m_element(element)
{
    ControlsTrace::Print(kTraceElem, u"GLRender: Added elem %x/%x (%p), slot(0x%p)", GLElemMajor(id), GLElemMinor(id),
                         static_cast<void*>(element), static_cast<void*>(m_slot));
    m_manager->InsertElem(id, this);
    if (m_element)
        m_slot->Connect(m_element->GetDestroySignal());
}

// After OnElemDestroy both pointers are null and nothing is released here. Otherwise the slot goes
// first, and m_element is cleared before Release, so a call coming back into this record finds no
// element.
TGLElemInfo::~TGLElemInfo()
{
    if ((ControlsTrace::Engine().MessageLevel() & 0xF) >= 6)
        ControlsTrace::Print(kTraceElem, u"GLRender: Deleting elem %x/%x (%p), slot(0x%p)", GLElemMajor(m_id),
                             GLElemMinor(m_id), static_cast<void*>(m_element), static_cast<void*>(m_slot));
    if (m_slot) {
        m_slot->Release();
        m_slot = nullptr;
    }
    if (ITFTElem* element = m_element) {
        m_element = nullptr;
        element->Release();
    }
}

int32_t TGLElemInfo::OnElemDestroy(int32_t, int32_t)
{
    ITFTElem* element = m_element;
    m_element = nullptr;
    // The slot is inside its own call: it is let go of the signal now and released later by the
    // manager, not by this record's end.
    if (Quor::Signalslot::TSlot<TGLElemInfo>* slot = m_slot) {
        m_slot = nullptr;
        if (element)
            slot->Disconnect(element->GetDestroySignal());
        m_manager->QueueSlotRelease(slot);
    }
    // This comes last because it ends the record; no member may be used after it.
    m_manager->DeleteElem(m_id);
    return 0;
}

void TGLElemInfo::StartMarksFade(uint32_t delay, uint32_t duration, bool in)
{
    SetFade(0, in ? kBlueHidden : kBlueShown, in ? kBlueShown : kBlueHidden, delay, duration);
    SetFade(1, in ? kWhiteHidden : kWhiteShown, in ? kWhiteShown : kWhiteHidden, delay, duration);
    SetFade(2, in ? kBlueHidden : kBlueShown, in ? kBlueShown : kBlueHidden, delay, duration);
}

// From 0, SetFlags(0x2) stores 0x82 and fades the marks in over 150 ms. SetFlags(0x2) on 0x82 then
// drops 0x80 alone: the marks stay for 4000 ms and fade out over 2500 ms. SetFlags(0) on 0x82
// fades them out at once in 150 ms.
void TGLElemInfo::SetFlags(uint32_t flags)
{
    const uint32_t old = m_flags;
    if ((flags ^ old) & kFlagSelected) {
        if (flags & kFlagSelected) {
            flags |= kFlagMarksShown;
        } else {
            flags &= ~kFlagMarksShown;
            StartMarksFade(0, kFastFadeMs, false);
        }
    }
    // This test sees the flags as adjusted above, so a new selection starts its fade-in here. A
    // deselection has started its quick fade already, and the check for 0x2 keeps the slow one
    // from replacing it.
    if ((flags ^ old) & kFlagMarksShown) {
        if (flags & kFlagMarksShown)
            StartMarksFade(0, kFastFadeMs, true);
        else if (flags & kFlagSelected)
            StartMarksFade(kFadeOutDelayMs, kSlowFadeMs, false);
    }
    if (flags != old)
        m_flags = flags;
}

void TGLElemInfo::SetFade(int index, uint32_t from, uint32_t to, uint32_t delay, uint32_t duration)
{
    if (index < 0 || index >= kFadeCount)
        return;
    TFade& fade = m_fades[std::size_t(index)];
    fade.From = from;
    fade.To = to;
    fade.Start = m_manager->GetTickCount() + delay;
    fade.Duration = duration;
}

uint32_t TGLElemInfo::GetFadeValue(int index, uint32_t now)
{
    if (index < 0 || index >= kFadeCount)
        return 0;
    const TFade& fade = m_fades[std::size_t(index)];
    // A fade that was never set has duration 0 and gives 0, fully transparent. The test also keeps
    // the division below from dividing by zero.
    if (fade.Duration == 0)
        return fade.To;
    if (now < fade.Start) {
        m_manager->SetChanged();
        return fade.From;
    }
    if (now >= fade.Start + fade.Duration)
        return fade.To;
    m_manager->SetChanged();
    // The weight runs from 0 to 255: 75 ms into a fade of 150 ms it is 75 * 256 / 150 = 128, about
    // half way. The end colour itself comes from the return above.
    const uint32_t t = ((now - fade.Start) * 256u) / fade.Duration;
    return Quorpaint_ns::BlendARGB(fade.From, fade.To, int(t));
}

} // namespace Quorkrgl
