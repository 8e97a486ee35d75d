/*
 * Implements a virtual mixer on top of its device's units: a unit belongs to the mixer when its
 * mixer key equals m_number. Default units are looked up or made in the device's high unit
 * numbers, and mounted units are pulled in by following port connections. Fader requests change no
 * unit and only add to a text record. Without a device, the unit operations do nothing and return
 * null or false.
 */
#include "IOUnitsStandin.h"

#include "DevicesStandin.h"
#include "IOUnitPortConnect.h"
#include "KRObjectVec.h"

#include "IHWInterface.h"

#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <deque>
#include <set>

namespace Krd_ns {

using namespace Bo_ns;

TVirtualMixerStandin::TVirtualMixerStandin(TNetDevice* device, quint8 number)
    : TKRObject(device, number, false, 0), m_device(device), m_number(number)
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("InvertFader"), *ttypUInt8(), tstor(&m_invertFader, 0, 8), taccDirect(), tpresDefault()},
        {QStringLiteral("ZerodBTop"), *ttypUInt8(), tstor(&m_zerodBTop, 0, 8), taccDirect(), tpresDefault()},
        {QStringLiteral("FaderSpeed"), *ttypUInt8(), tstor(&m_faderSpeed, 0, 8), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    if (m_device)
        m_device->RegisterVirtualMixer(this);
}

TVirtualMixerStandin::~TVirtualMixerStandin()
{
    // Ends the registration made in the constructor, so the device does not go on listing a
    // destroyed mixer.
    if (m_device)
        m_device->UnregisterVirtualMixer(this);
}

IIOUnit* TVirtualMixerStandin::GetDefaultUnit(quint32 typeID)
{
    if (!m_device || typeID == 0)
        return nullptr;
    quint32 freeNumber = 0;
    // The whole range is searched before anything is made, because a match may lie below a free
    // number. If 0xFFFF is taken by another type, 0xFFFE is free and 0xFFFD matches, the unit at
    // 0xFFFD is returned; without that match the new unit gets 0xFFFE. Zero can mean "none free"
    // since it lies outside the range.
    for (quint32 number = LastDefaultUnit; number >= FirstDefaultUnit; --number) {
        IIOUnit* unit = m_device->GetUnit(number);
        auto* found = dynamic_cast<TIOUnit*>(unit);
        if (found && found->GetPartType() == typeID && found->GetMixerKey() == m_number)
            return found;
        if (!unit && freeNumber == 0)
            freeNumber = number;
    }
    if (freeNumber == 0)
        return nullptr;
    TIOUnit* made = m_device->AddUnit(freeNumber);
    if (!made)
        return nullptr;
    const quint32 mode = 0;
    // Part type and mixer key are the two values the search compares, so both must be set for the
    // next call to find this unit rather than make another.
    made->SetPartType(typeID, &mode, nullptr, nullptr);
    made->SetMixerKey(m_number);
    return made;
}

void TVirtualMixerStandin::AdoptMountedUnits(IIOUnit* unit)
{
    auto* start = dynamic_cast<TIOUnit*>(unit);
    if (!m_device || !start)
        return;
    // Every unit reachable through interfaces that mount one unit on another joins the mixer.
    std::set<quint32> seen{start->GetID()};
    // The set of seen IDs ends the walk when mounts form a loop. If unit 1 mounts 2, and 2 mounts
    // 3 and 1, then 2 and 3 get the key once each; the start unit keeps the key it had.
    std::deque<TIOUnit*> pending{start};
    while (!pending.empty()) {
        TIOUnit* current = pending.front();
        pending.pop_front();
        TKRObjectVec* connects = current->GetConnects();
        for (quint32 i = 0; i < connects->Size(); ++i) {
            auto* connection = dynamic_cast<TIOUnitPortConnect*>(connects->GetKRObject(i));
            // The connection's ID selects the interface on this unit's side, and a connection
            // without the mount resource there is not followed.
            Hwinfo_ns::IHWInterface* own = connection ? current->GetHWInterface(connection->GetID()) : nullptr;
            if (!own || !own->HasResource(u"RESOURCE.MOUNT"))
                continue;
            auto* mounted = dynamic_cast<TIOUnit*>(m_device->GetUnit(connection->GetRemoteUnit()));
            if (!mounted || !seen.insert(mounted->GetID()).second)
                continue;
            mounted->SetMixerKey(m_number);
            pending.push_back(mounted);
        }
    }
}

bool TVirtualMixerStandin::InsertFaders(quint32 count)
{
    // A count of 0 is recorded too, but reported as false.
    m_faderChanges.push_back(QStringLiteral("Insert Faders %1").arg(count));
    return count != 0;
}

bool TVirtualMixerStandin::DeleteFaders(IIOUnit* unit)
{
    auto* found = dynamic_cast<TIOUnit*>(unit);
    if (!found)
        return false;
    m_faderChanges.push_back(QStringLiteral("Delete Faders %1").arg(found->GetID()));
    return true;
}

void TVirtualMixerStandin::RecalcFaderPositions()
{
    m_faderChanges.push_back(QStringLiteral("Recalc Faders"));
}

bool TVirtualMixerStandin::DeleteDefaultUnit(IIOUnit* unit)
{
    auto* leaving = dynamic_cast<TIOUnit*>(unit);
    if (!m_device || !leaving)
        return false;
    // A number below the meta units names no shared default unit, so there is nothing to delete.
    const quint32 shared = leaving->GetPropUInt16(QStringLiteral("DefaultUnitId"));
    if (shared < TIOUnit::FirstMetaUnit)
        return false;
    // Kept while another unit of the mixer still takes its settings from it.
    for (IIOUnit* entry : m_device->GetIOUnits()) {
        // The leaving unit may still be in the list and must not count as a user. If units 5 and 6
        // of this mixer both name 0xFFFF, the call for 5 is refused; once 6 names another unit, it
        // goes through.
        auto* other = dynamic_cast<TIOUnit*>(entry);
        if (other && other != leaving && !other->IsMetaUnit() && other->GetMixerKey() == m_number &&
            other->GetPropUInt16(QStringLiteral("DefaultUnitId")) == shared)
            return false;
    }
    // Only the shared default unit is deleted here; the leaving unit itself is left to the caller.
    return m_device->DeleteIOUnit(shared);
}

} // namespace Krd_ns
