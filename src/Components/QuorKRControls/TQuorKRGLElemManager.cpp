/*
 * Keeps one record per element id for one renderer and makes the elements behind them through the
 * renderer's factory. CreateElem makes an element and wraps it in a record, which counts as made
 * once the map holds it; DeleteElem takes a record out of the map and then deletes it. Slots
 * handed to QueueSlotRelease wait until the next CreateElem or the destructor releases them.
 */
#include "TQuorKRGLElemManager.h"

#include "ISlot.h"
#include "ITFTElem.h"
#include "ITFTElemFactory.h"
#include "ITFTOffScreen.h"
#include "TGLElemInfo.h"
#include "TQuorKRGLElemManagerData.h"

#include "TQuorFI.h"
#include "ThreadTrace.h"

namespace Quorkrgl {

namespace {

constexpr uint32_t kTraceElem = 0x406;

// The factory's operation for an element kind; kinds it has none for are made as labels.
ITFTElem* MakeElem(ITFTElemFactory& factory, int kind, ITFTElem* parent)
{
    switch (kind) {
    case kGLKindRect: return factory.CreateRect(parent);
    case 27: return factory.CreatePicture(parent);
    case kGLKindText: return factory.CreateText(parent);
    case 2: return factory.CreateButton(parent);
    case 4: return factory.CreateMeter(parent);
    case 23: return factory.CreateMeter51(parent);
    case 22: return factory.CreateLoudnessMeter(parent);
    case 25: return factory.CreateFader(parent);
    case 3: return factory.CreateClock(parent);
    case 8: return factory.CreateFilterGraph(parent);
    case 9: return factory.CreateDynGraph(parent);
    case 12: return factory.CreateAux(parent);
    case 24: return factory.CreateButtonList(parent);
    case 21: return factory.CreateDisplayButton(parent);
    case 13: return factory.CreateCompressor(parent);
    case 10:
    case 16: return factory.CreateParamDisplay(parent);
    case 26: return factory.CreateSlider(parent);
    case 17: return factory.CreateEncoder(parent);
    case 14: return factory.CreateUpDown(parent);
    default: return factory.CreateLabel(parent);
    }
}

} // namespace

TQuorKRGLElemManager::TQuorKRGLElemManager(ITFTOffScreen* renderer, TTickCount tickCount)
    : m_data(std::make_unique<TQuorKRGLElemManagerData>()), m_renderer(renderer), m_tickCount(std::move(tickCount))
{
    Clear();
}

// Slots already waiting go first, then the root's record, then whatever records are left. The loop
// asks for the last entry afresh each time, since deleting one record can take others out of the
// map.
TQuorKRGLElemManager::~TQuorKRGLElemManager()
{
    ReleaseQueuedSlots();
    Clear();
    // Records outside the view root's tree go too, so no slot stays on a signal of the library.
    while (!m_data->Elems.empty())
        DeleteElem(m_data->Elems.rbegin()->first);
    // Deleting the records may have queued further slots, and the queue itself goes with m_data in
    // the next step.
    ReleaseQueuedSlots();
    m_data.reset();
    ControlsTrace::Engine().FlushLog();
}

uint32_t TQuorKRGLElemManager::GetTickCount()
{
    // The count has 32 bits: in milliseconds it wraps after 2^32, about 49.7 days, so a span has
    // to be taken as an unsigned difference.
    return m_tickCount ? m_tickCount() : uint32_t(ControlsTrace::NowMs());
}

void TQuorKRGLElemManager::Clear()
{
    Quorinfo_ns::TQuorFI trace(u"TQuorKRGLElemManager::Clear", ControlsTrace::Engine());
    // Names the root's record alone; those below it leave as their own elements' destroy signals
    // arrive.
    DeleteElem(kGLViewRootID);
}

TGLElemInfo* TQuorKRGLElemManager::InsertElem(uint32_t id, TGLElemInfo* info)
{
    // An id already present keeps its first record: with A held under 5, inserting B under 5
    // stores nothing and returns A, so the caller must compare the result with what it passed.
    const auto [it, inserted] = m_data->Elems.emplace(id, info);
    if (!inserted)
        ControlsTrace::Print(kTraceElem, u"GLElemMngr::InsertElem -> STILL in list, ElemID: 0x%08x", id);
    return it->second;
}

TGLElemInfo* TQuorKRGLElemManager::CreateElem(uint32_t id, ITFTElem* parent, int kind)
{
    ReleaseQueuedSlots();
    // A known id answers with its present record; parent and kind are then ignored.
    if (TGLElemInfo* found = FindElem(id))
        return found;
    if (!m_renderer)
        return nullptr;
    if (!parent)
        parent = m_renderer->GetRootElem();
    ITFTElemFactory* factory = m_renderer->GetElemFactory();
    ITFTElem* element = factory && parent ? MakeElem(*factory, kind, parent) : nullptr;
    // Without an element a record would have nothing to draw and no destroy signal to end it.
    if (!element)
        return nullptr;
    // Not inserted here: the record gets this manager and its id, and must be in the map by the
    // lookup below, or the result is null.
    auto* info = new TGLElemInfo(this, id, element);
    element->SetPosition(0, 0);
    element->SetSize(0, 0);
    return FindElem(id) == info ? info : nullptr;
}

TGLElemInfo* TQuorKRGLElemManager::FindElem(uint32_t id)
{
    const auto it = m_data->Elems.find(id);
    return it == m_data->Elems.end() ? nullptr : it->second;
}

void TQuorKRGLElemManager::DeleteElem(uint32_t id)
{
    const auto it = m_data->Elems.find(id);
    if (it == m_data->Elems.end())
        return;
    TGLElemInfo* info = it->second;
    // Gone from the map first: the children's destroy signals, which arrive while the element is
    // released, must not meet this record again.
    m_data->Elems.erase(it);
    delete info;
}

void TQuorKRGLElemManager::QueueSlotRelease(Quor::Signalslot::ISlot* slot)
{
    if (slot)
        m_data->SlotsToRelease.push_back(slot);
}

void TQuorKRGLElemManager::ReleaseQueuedSlots()
{
    auto& queue = m_data->SlotsToRelease;
    while (!queue.empty()) {
        Quor::Signalslot::ISlot* slot = queue.back();
        ControlsTrace::Print(kTraceElem, u"GLElemMngrr: destroy Slot(0x%p)", static_cast<void*>(slot));
        // Taken off before Release, so that a slot queued during that call is handled by the same
        // loop and this one is not met twice. The last one queued goes first.
        queue.pop_back();
        slot->Release();
    }
}

int TQuorKRGLElemManager::Count() const
{
    return int(m_data->Elems.size());
}

std::vector<uint32_t> TQuorKRGLElemManager::GetIDs() const
{
    std::vector<uint32_t> ids;
    ids.reserve(m_data->Elems.size());
    for (const auto& entry : m_data->Elems)
        ids.push_back(entry.first);
    return ids;
}

int TQuorKRGLElemManager::QueuedSlots() const
{
    return int(m_data->SlotsToRelease.size());
}

} // namespace Quorkrgl
