/*
 * Keeps one console for each console unit of a device, created lazily. Walk fills in the missing
 * consoles once and holds the lock during iteration; ExistingConsoleOf searches only what is there
 * and is used where creating consoles would be wrong. Unit events arrive through the IConsoleNets
 * methods, which create, delete or reassign the matching console. Adding or removing a console by
 * way of its unit goes through the device, whose reactions may change this list in the middle of a
 * call.
 */
#include "ConsoleNets.h"
#include "IBaseDevice.h"

#include "ConsoleNet.h"
#include "KRObjectVec.h"
#include "IIOUnit.h"

#include "BlockFilter.h"
#include "ListObject.h"

#include <vector>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

bool IsConsoleUnit(IIOUnit* unit)
{
    return unit && unit->GetPartClassCode() == TConsoleNet::ConsoleUnitClass;
}

} // namespace

// The lock is taken before m_created is tested and is held again inside CreateDeviceConsoles, so
// it has to be re-entrant.
TConsoleNets::TWalk::TWalk(TConsoleNets* list)
    : m_list(list), m_lock(list->GetSyncObject(), false, "TConsoleNets::Begin")
{
    if (!list->m_created)
        list->CreateDeviceConsoles(nullptr);
}

TConsoleNets::TConsoleNets(IBlockObject* parent, quint32 id)
    : TKRObjectVec(&TConsoleNet::ClassID, parent, id, u"ConsoleNet", 0)
{
}

TConsoleNets::~TConsoleNets() = default;

IBaseDevice* TConsoleNets::GetOwningDevice()
{
    // Only a device that was found is remembered; a list not yet under one searches its ancestors
    // again on the next call.
    if (m_device)
        return m_device;
    for (IBlockObject* parent = GetParent(); parent && !m_device; parent = parent->GetParent())
        m_device = dynamic_cast<IBaseDevice*>(parent);
    return m_device;
}

void TConsoleNets::FillList(TObjectsList* list)
{
    // The named walk keeps the lock until the base method returns; a temporary would release it at
    // the end of its own statement.
    TWalk walk(this);
    TKRObjectVec::FillList(list);
}

IBlockObject* TConsoleNets::FindFirst(const std::function<bool(IBlockObject*)>& predicate)
{
    TWalk walk(this);
    return TKRObjectVec::FindFirst(predicate);
}

TConsoleNet* TConsoleNets::WalkToConsoleOf(IIOUnit* unit)
{
    if (!unit)
        return nullptr;
    // The first walk may create consoles. The loop holds the temporary walk, and with it the lock,
    // until it ends or returns.
    for (IBlockObject* element : Walk())
        if (auto* console = dynamic_cast<TConsoleNet*>(element); console && console->GetConsoleUnit() == unit)
            return console;
    return nullptr;
}

// Reads m_elements directly instead of calling Walk, so it creates nothing even when m_created is
// still false.
TConsoleNet* TConsoleNets::ExistingConsoleOf(IIOUnit* unit)
{
    if (!unit)
        return nullptr;
    Quorutil_ns::TBAutoLock guard(GetSyncObject(), false, "TConsoleNets::ExistingConsoleOf");
    for (IBlockObject* element : m_elements)
        if (auto* console = dynamic_cast<TConsoleNet*>(element); console && console->GetConsoleUnit() == unit)
            return console;
    return nullptr;
}

IConsoleNet* TConsoleNets::FindConsoleByUnit(IIOUnit* unit)
{
    return WalkToConsoleOf(unit);
}

TConsoleNet* TConsoleNets::CreateConsole(IIOUnit* unit)
{
    // The vector's own insertion: the override adds a unit, not a console.
    auto* console = dynamic_cast<TConsoleNet*>(TBOBaseVector::InsertNew(BO_END_POS));
    if (!console)
        return nullptr;
    console->BindUnit(unit);
    // Console and unit share their number: the console of unit 12 gets ID 12.
    console->SetID(TConsoleNet::UnitNumber(unit), sidNormal);
    auto* member = dynamic_cast<IVirtualMixerVirtualChild*>(unit);
    // A unit that is no mixer child puts its console in no mixer.
    console->SetMixerID(member ? member->GetMixerKey() : TVirtualMixerVirtualChild::NoMixer);
    return console;
}

void TConsoleNets::CreateDeviceConsoles(IIOUnit* unit)
{
    Quorutil_ns::TBAutoLock guard(GetSyncObject(), true, "TConsoleNets::CreateDeviceConsoles");
    // With a unit given, only that one is handled. If the list was never walked, FindConsoleByUnit
    // first creates the consoles of the whole device, and the unit is added only if it is still
    // missing.
    if (unit) {
        if (IsConsoleUnit(unit) && !FindConsoleByUnit(unit))
            CreateConsole(unit);
        return;
    }
    // Must be set before the loop: FindConsoleByUnit walks the list, and a walk with the flag
    // still false would call this method again without end.
    m_created = true;
    IBaseDevice* device = GetOwningDevice();
    if (!device)
        return;
    for (IIOUnit* candidate : device->GetIOUnits())
        if (IsConsoleUnit(candidate) && !FindConsoleByUnit(candidate))
            CreateConsole(candidate);
}

// The requested position is ignored, as CreateConsole appends.
IBlockObject* TConsoleNets::InsertNew(quint32)
{
    if (!m_created)
        CreateDeviceConsoles(nullptr);
    IBaseDevice* device = GetOwningDevice();
    IKRObject* object = device ? device->AsKRO() : nullptr;
    if (!object)
        return nullptr;
    const quint32 partType = object->GetConst(QStringLiteral("PartType.PT_CONSOLE_DUMMY"), nullptr, 0);
    IIOUnit* unit = device->InsertIOUnit(false);
    if (!unit)
        return nullptr;
    // A part type the unit does not take leaves no unit behind.
    if (!unit->SetPartType(partType, nullptr, nullptr, nullptr)) {
        device->DeleteIOUnit(TConsoleNet::UnitNumber(unit));
        return nullptr;
    }
    // No console is made here. It is expected to have appeared while the part type was set, by way
    // of OnUnitClassChanged; otherwise the result is null although the unit remains.
    TConsoleNet* console = ExistingConsoleOf(unit);
    return console ? console->AsBO() : nullptr;
}

qint16 TConsoleNets::DoIOObject(TBlockFilter* filter)
{
    // Leaves the filter untouched and hands back its current state.
    if (filter->GetFlags() & bffValuesOnly)
        return filter->GetIOState();
    return TKRObjectVec::DoIOObject(filter);
}

void TConsoleNets::OnUnitClassChanged(IIOUnit* unit, qint32 newClass, qint32 oldClass)
{
    if (!unit)
        return;
    // Only a crossing of the class border counts: 1 to 5 creates a console, 5 to 2 deletes it, and
    // 5 to 5 does nothing.
    if (newClass == TConsoleNet::ConsoleUnitClass && oldClass != TConsoleNet::ConsoleUnitClass) {
        // At most one console per unit, whatever told the list before.
        if (!ExistingConsoleOf(unit))
            CreateConsole(unit);
    } else if (oldClass == TConsoleNet::ConsoleUnitClass && newClass != TConsoleNet::ConsoleUnitClass) {
        if (TConsoleNet* console = ExistingConsoleOf(unit))
            Delete(console->AsBO());
    }
}

void TConsoleNets::RemoveConsoleOfUnit(IIOUnit* unit)
{
    if (!IsConsoleUnit(unit))
        return;
    TConsoleNet* console = WalkToConsoleOf(unit);
    if (!console)
        return;
    // Unit numbers are collected before anything is deleted, because each deletion may alter the
    // units and this list. The inner block also drops the list with its object pointers before the
    // first unit goes.
    std::vector<quint32> mounted;
    {
        TObjectsList list(nullptr, QStringLiteral("SbMntUObjs"));
        // Sub-parts are not asked for, so units of class 7 are not in the list of units to delete.
        console->GetSubMountedUnits(unit, &list, false);
        for (const TListObject& entry : list)
            mounted.push_back(quint32(entry.GetValue()));
    }
    if (IBaseDevice* device = GetOwningDevice())
        for (quint32 number : mounted)
            device->DeleteIOUnit(number);
    // The mounted units' own clean-up may have taken the console along.
    if (TConsoleNet* still = ExistingConsoleOf(unit))
        Delete(still->AsBO());
}

void TConsoleNets::DeleteConsoleOfUnit(IIOUnit* unit)
{
    // Called while the unit is destroyed (possibly with its whole device): looks only at the
    // consoles that exist and creates none.
    if (TConsoleNet* console = ExistingConsoleOf(unit))
        Delete(console->AsBO());
}

void TConsoleNets::SetConsoleMixer(IIOUnit* unit, quint8 key)
{
    if (!IsConsoleUnit(unit))
        return;
    // On a list never walked, this creates the consoles first, each with its unit's current mixer
    // key; the given key is then set on this one.
    if (TConsoleNet* console = WalkToConsoleOf(unit))
        console->SetMixerID(key);
}

} // namespace Krd_ns
