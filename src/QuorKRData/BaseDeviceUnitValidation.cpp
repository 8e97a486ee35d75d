// The check of a read device's IO units: console units belong to a virtual mixer, user-interface
// modules are mounted or held by the unit they belong to, and units that belong to no mixer go unless their part type may stand
// alone; and the deletion of every IO unit before the device goes, owners first.
#include "BaseDevice.h"
#include "IConsoleNet.h"
#include "IConsoleNets.h"
#include "IKRProject.h"
#include "IOUnit.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "KRObjectVec.h"

#include "IHWInfoDB.h"
#include "ListObject.h"

#include "WideFormat.h"

#include <set>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

constexpr qint32 UIModuleClass = 1;
constexpr qint32 UIDisplayClass = 2;
constexpr qint32 ConsoleUnitClass = 5;
constexpr qint32 NeverRemovedClass = 6;
constexpr quint8 NoMixerKey = 255;

quint32 UnitNumber(IIOUnit* unit)
{
    return unit->AsKRO()->AsBO()->GetID();
}

quint8 MixerKeyOf(IIOUnit* unit)
{
    auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(unit);
    return child ? child->GetMixerKey() : NoMixerKey;
}

} // namespace

void TBaseDevice::ValidateUnits()
{
    const auto hasMixer = [this](IIOUnit* unit) {
        const quint8 key = MixerKeyOf(unit);
        return key != NoMixerKey && GetVirtualMixerByKey(key) != nullptr;
    };
    const auto report = [this](const QString& line) {
        if (IKRProject* project = GetProject())
            project->GetPendingMessage() += line;
    };
    // Units are noted by number and looked up again when their turn comes: deleting one unit can
    // take others (its sub-units, its components, what is mounted on it) along.
    const auto deleteNoted = [this, &report](const std::vector<quint32>& numbers, const char16_t* format) {
        for (quint32 number : numbers) {
            IIOUnit* unit = GetUnit(number);
            if (!unit)
                continue;
            report(platform::WideFormat::sprintf(format, number, unit->GetPartType(), unsigned(MixerKeyOf(unit))));
            DestroyUnit(unit);
        }
    };

    IVirtualMixer* fallback = GetVirtualMixers().empty() ? nullptr : GetVirtualMixerByKey(0);
    const quint8 defaultKey = fallback ? fallback->GetMixerNumber() : NoMixerKey;
    std::vector<quint32> unmounted;
    // By number as well: a unit that changes its mixer can take the old mixer's default unit along.
    std::vector<quint32> all;
    for (IIOUnit* unit : GetIOUnits())
        all.push_back(UnitNumber(unit));
    for (quint32 number : all) {
        IIOUnit* unit = GetUnit(number);
        if (!unit)
            continue;
        const qint32 partClass = unit->GetPartClassCode();
        if (partClass == ConsoleUnitClass) {
            auto* member = dynamic_cast<IVirtualMixerVirtualChild*>(unit);
            if (!hasMixer(unit) && member) {
                member->SetMixerKey(defaultKey);
                report(platform::WideFormat::sprintf(
                    u"Found unassigned console unit(%u) parttype(%u). Reassigned to virtualmixer(%u).\r\n",
                    UnitNumber(unit), unit->GetPartType(), unsigned(defaultKey)));
            }
            IConsoleNet* console = m_consoles->FindConsoleByUnit(unit);
            if (console && member) {
                TObjectsList mounted(nullptr, QStringLiteral("BDVldUntsSubMntd"));
                console->GetSubMountedUnits(unit, &mounted, false);
                const quint8 key = member->GetMixerKey();
                for (const TListObject& entry : mounted)
                    if (auto* sub = dynamic_cast<IVirtualMixerVirtualChild*>(GetUnit(quint32(entry.GetValue()))))
                        sub->SetMixerKey(key);
            }
        } else if ((partClass == UIModuleClass || partClass == UIDisplayClass) && hasMixer(unit) &&
                   !unit->IsMetaUnit() && unit->GetOwnerUnit() == unit) {
            // A module that another unit holds as its sub-unit or component stands where that
            // unit's part places it (a desk's own modules on its places) and needs no cable: taken
            // for a loose one, it went at every read, and the desk came back without it.
            TObjectsList ports;
            if (GetUnitPorts(unit, QString(), QStringLiteral("RESOURCE.MOUNT"), &ports) <= 0)
                unmounted.push_back(UnitNumber(unit));
        }
    }
    deleteNoted(unmounted, u"Found none mounted UI-unit unit(%u) parttype(%u) virtualmixer(%u), Autodelete unit.\r\n\n");

    TObjectsList standAlone(nullptr, QStringLiteral("BDVldUntsBLTypes"));
    if (Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB())
        for (const char* key : {"CORE_UNITS_VISIBLE", "IO_UNITS", "IGNORE_ON_VALIDATE"})
            db->ListKeyTerms(QString::fromLatin1(key), &standAlone, nullptr);
    std::set<quint32> standAloneTypes;
    for (const TListObject& term : standAlone)
        standAloneTypes.insert(quint32(term.GetValue()));
    // Units of a parent first, so that a child its parent takes along is not reported; then the
    // children that are left.
    for (const bool topOnly : {true, false}) {
        std::vector<quint32> numbers;
        for (IIOUnit* unit : GetIOUnits())
            if (!standAloneTypes.count(unit->GetPartType()) && unit->GetPartClassCode() != NeverRemovedClass &&
                !hasMixer(unit) && (!topOnly || unit->GetChildId() == 0))
                numbers.push_back(UnitNumber(unit));
        deleteNoted(numbers, u"Found unassigned unit(%u) parttype(%u) virtualmixer(%u), Autodelete unit.\r\n");
    }
}

void TBaseDevice::DeleteAllIOUnits()
{
    TKRObjectVec* list = GetIOUnitList();
    if (!list)
        return;
    for (bool restart = true; restart;) {
        restart = false;
        // The units that another unit holds as a sub-unit or a component: they go with their owner.
        std::set<quint32> held;
        for (quint32 i = 0; i < list->Size(); ++i) {
            IBlockObject* entry = list->GetByIndex(i);
            auto* owner = IBlockObject::IsBlockObject(entry) ? dynamic_cast<TIOUnit*>(entry) : nullptr;
            if (!owner)
                continue;
            for (TIOUnit::TNumberList* numbers : {owner->GetSubUnits(), owner->GetComponents()})
                for (quint32 k = 0; k < numbers->Size(); ++k)
                    if ((*numbers)[k] != owner->GetID())
                        held.insert((*numbers)[k]);
        }
        for (quint32 i = 0; i < list->Size() && !restart; ++i) {
            IBlockObject* entry = list->GetByIndex(i);
            if (!IBlockObject::IsBlockObject(entry)) {
                list->ForgetAt(i);
                restart = true;
            } else if (auto* unit = dynamic_cast<IIOUnit*>(entry); unit && !held.count(entry->GetID())) {
                const quint32 before = list->Size();
                DestroyUnit(unit);
                // A unit the device cannot delete stays, and the walk goes past it.
                restart = list->Size() < before;
            }
        }
    }
}

} // namespace Krd_ns
