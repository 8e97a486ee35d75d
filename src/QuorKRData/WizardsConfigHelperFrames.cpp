// The applier's core size choice and its search for the 19-inch frames the core and the boxes
// hang on.
#include "WizardsConfigHelper.h"

#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "KRTrace.h"
#include "WizardData.h"

namespace Krd_ns {

namespace {

constexpr quint32 TraceDebug = 0x2005;
constexpr quint32 TraceHeavyDebug = 0x2006;

// The size value of the small core, and the core it selects.
constexpr int SmallCoreSize = 4;
constexpr int LargeCoreSize = 16;
constexpr quint32 SmallCoreType = 2962;
constexpr quint32 FrameType = 3044;
// The mount port of a core or a box, and the two places of a frame.
constexpr quint32 MountPort = 255;
constexpr quint32 FramePlaces[] = {1, 2};

T19InchFrmInfo* FindFrameEntry(T19IFrmInfos& frames, IIOUnit* frame)
{
    for (T19InchFrmInfo& entry : frames)
        if (entry.frame == frame)
            return &entry;
    return nullptr;
}

// An entry is added once per frame unit, and a member only to an entry with room.
void AddFrameEntry(T19IFrmInfos& frames, IIOUnit* frame, IIOUnit* member)
{
    if (!frame || FindFrameEntry(frames, frame))
        return;
    frames.push_back(T19InchFrmInfo{frame, {member}});
}

IIOUnit* FrameWithFreePlace(IBaseDevice* device)
{
    for (IIOUnit* unit : device->GetIOUnits()) {
        if (!unit || unit->GetPartType() != FrameType)
            continue;
        for (quint32 place : FramePlaces)
            if (!unit->GetConnectedUnit(place))
                return unit;
    }
    return nullptr;
}

} // namespace

void TWizardsConfigHelper::SetDSPType(int size)
{
    m_data->SetPropUInt8(QStringLiteral("SetDSPType_UseDefaultMode"), 1);
    if (size == SmallCoreSize) {
        for (quint32 n = m_data->GetMaxMultiIOBoxes(0); n >= 1 && m_data->GetMultiIOBoxCount() > 1; --n)
            if (m_data->GetMultiIOBox(n))
                m_data->RemoveMultiIOBox(n);
        m_data->SetPropUInt32(QStringLiteral("DSPControllerType"), SmallCoreType);
    } else if (size >= LargeCoreSize) {
        // Without a first box there is no type to give box 2: the core size alone was asked for.
        if (IIOUnit* first = m_data->GetMultiIOBox(1))
            m_data->UpdateMultiIOBox(2, first->GetPartType(), 0);
    }
}

bool TWizardsConfigHelper::Connect19InchFrames()
{
    IIOUnit* core = m_data->m_core;
    if (!core || !m_device)
        return false;
    T19IFrmInfos& frames = m_data->m_frames;
    const quint32 capacity = frames.GetUnitsPerFrame();
    bool result = false;
    if (IIOUnit* frame = core->GetConnectedUnit(MountPort)) {
        result = true;
        AddFrameEntry(frames, frame, core);
    } else {
        TraceFormat(TraceDebug, "Wizard Warning: PTCore not connected to a 19\" frame. Try to reconnect...");
        frame = FrameWithFreePlace(m_device);
        if (!frame) {
            frame = m_device->InsertIOUnit(FrameType, 0);
            TraceFormat(TraceDebug,
                        "Wizard Warning: Couldn't not reconnect, create a new 19\" frame and connecting again.");
        }
        if (frame) {
            m_device->ConnectPartsInterfaces(frame, core, QString(), false);
            AddFrameEntry(frames, frame, core);
        }
        result = m_data->ReconnectBoxesToFrames();
        if (result)
            return result;
    }

    for (IIOUnit* box : m_data->m_multiIOBoxes) {
        if (!box || m_data->IsInterlinkBox(box))
            continue;
        IIOUnit* frame = box->GetConnectedUnit(MountPort);
        // A box that hangs on no frame has nothing to be recorded under; it is no frame's member
        // and the validity check reports the missing frame.
        if (!frame)
            continue;
        if (T19InchFrmInfo* entry = FindFrameEntry(frames, frame)) {
            if (entry->units.size() < capacity)
                entry->units.push_back(box);
            else
                result = false;
        } else {
            AddFrameEntry(frames, frame, box);
            TraceFormat(TraceHeavyDebug, "Wizard: Found 19InchFrame Unit %d.", frame->GetPartType());
        }
    }
    return result;
}

} // namespace Krd_ns
