#include "ConsoleTypeFilters.h"

#include "EditControllerTrace.h"

#include "IIOUnit.h"
#include "IKRObject.h"

#include "IBlockObject.h"

#include "HWInfoDefs.h"
#include "HWDefine.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IHWInterface.h"
#include "IHWPartInfo.h"
#include "IHWPartMode.h"
#include "IUnitPortManager.h"

#include "IQuorPropertyManager.h"
#include "ListObject.h"

#include <algorithm>

namespace {

constexpr quint32 kMsgFilter = 0x2005;
// A frame or console without an item status counts as this one.
constexpr quint32 kDefaultItemStatus = 3;

const QString& MountResource()
{
    static const QString name = QStringLiteral("RESOURCE.MOUNT");
    return name;
}

Hwinfo_ns::IHWInterface* InterfaceOf(const Bo_ns::TListObject& entry)
{
    return entry.IsType(typeid(Hwinfo_ns::IHWInfo))
               ? dynamic_cast<Hwinfo_ns::IHWInterface*>(entry.GetObject<Hwinfo_ns::IHWInfo>())
               : nullptr;
}

Hwinfo_ns::IUnitPortManager* PortManagerOf(Krd_ns::IIOUnit* unit)
{
    return dynamic_cast<Hwinfo_ns::IUnitPortManager*>(unit);
}

quint32 FctBlockBitsOf(Krd_ns::IIOUnit* unit, Hwinfo_ns::IHWPartInfo* part)
{
    Hwinfo_ns::IUnitPortManager* ports = PortManagerOf(unit);
    return ports ? ports->GetModeBits() : (part ? part->GetDefaultFctBlockBits() : 0);
}

// The status as a bit number: unset counts as the default, and the bit is taken modulo 32, so
// that no status value shifts by 32 or more.
quint32 ItemStatusOf(Hwinfo_ns::IHWInfoDB* db, quint32 partType, quint32 fctBlockBits)
{
    const Hwinfo_ns::TResourceValue status =
        db->GetPartResource(partType, fctBlockBits, QStringLiteral("RESOURCE.ITEMSTATUS"));
    if (status.IsUndefined() || status.Value == Hwinfo_ns::HWUndefined || status.Value == Hwinfo_ns::HWNotSet)
        return kDefaultItemStatus;
    return quint32(status.Value) % 32;
}

bool Cancelled(const TConsoleCancelCheck& cancel)
{
    return cancel && cancel();
}

} // namespace

void UpdateMountInterfaces(Krd_ns::IIOUnit* unit, Bo_ns::TObjectsList& mountIFs)
{
    mountIFs.Clear();
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = db && unit ? db->GetPartInfo(unit->GetPartType()) : nullptr;
    if (part)
        db->ListInterfaces(part, FctBlockBitsOf(unit, part), MountResource(), &mountIFs, nullptr);
}

bool BuildCriterionList(Krd_ns::IIOUnit* unit, Hwinfo_ns::IHWPartInfo* newPart, TConsoleCriterionList& list,
                        const Bo_ns::TObjectsList& mountIFs)
{
    quint32 portTypes = 0;
    quint32 portIDs = 0;
    if (unit) {
        for (const Bo_ns::TListObject& mount : mountIFs) {
            const qint32 port = mount.GetValue();
            Krd_ns::IIOUnit* module = unit->GetConnectedUnit(quint32(port));
            if (!module)
                continue;
            TConsoleCriterion criterion;
            criterion.Kind = TConsoleCriterion::cctHasPortIDType;
            criterion.Value = port;
            criterion.Interface = module->GetHWInterface(module->GetPortOf(unit));
            list.push_back(criterion);
            ++portIDs;
        }
        TConsoleCriterion status;
        status.Kind = TConsoleCriterion::cctItemStatus;
        list.push_back(status);
    }
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (newPart && db) {
        Bo_ns::TObjectsList partMounts(nullptr, QStringLiteral("CEC_BCL_PARTIFS"));
        db->ListInterfaces(newPart, newPart->GetDefaultFctBlockBits(), MountResource(), &partMounts, nullptr);
        for (const Bo_ns::TListObject& entry : partMounts) {
            TConsoleCriterion criterion;
            criterion.Kind = TConsoleCriterion::cctHasPortType;
            criterion.Interface = InterfaceOf(entry);
            list.push_back(criterion);
            ++portTypes;
        }
    }
    EditControllerTrace::Print(kMsgFilter,
                               u"CEC::BuildCriterionList done count-cctHasPortType = %u, count-cctHasPortIDType = %u",
                               portTypes, portIDs);
    return true;
}

bool FilterInterchangeTypes(Krd_ns::IIOUnit* unit, const TConsoleCriterionList& list, Bo_ns::TObjectsList& out,
                            const Bo_ns::TObjectsList& prefilter, const TConsoleCancelCheck& cancel, bool returnFirst,
                            quint32 itemStatusMask)
{
    Quorinfo_ns::TFunctionProf prof(u"FilterInterchangeTypes", EditControllerTrace::Engine());
    out.Clear();
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (unit && db) {
        Hwinfo_ns::IUnitPortManager* consolePorts = PortManagerOf(unit);
        Hwinfo_ns::IHWPartInfo* consolePart = db->GetPartInfo(unit->GetPartType());
        const quint32 current = ItemStatusOf(db, unit->GetPartType(), FctBlockBitsOf(unit, consolePart));
        for (const Bo_ns::TListObject& candidate : prefilter) {
            if ((returnFirst && out.Size() > 0) || Cancelled(cancel))
                break;
            const quint32 type = quint32(candidate.GetValue());
            Hwinfo_ns::IHWPartInfo* part = db->GetPartInfo(type);
            if (!part)
                continue;
            quint32 bits = part->GetDefaultFctBlockBits();
            if (Hwinfo_ns::IHWPartMode* mode = db->GetPartMode(part, candidate.GetData())) {
                Hwinfo_ns::IHWInfo* info = mode->GetHWInfo();
                Bo_ns::IQuorPropertyManager* properties = info ? info->GetPropertyManager() : nullptr;
                if (properties)
                    bits = properties->GetPropUInt32(QStringLiteral("ActiveFctBlockBits"));
            }
            Bo_ns::TObjectsList positions(nullptr, QStringLiteral("CEC_FIT_IFS"));
            db->ListInterfaces(part, bits, MountResource(), &positions, nullptr);

            bool ok = true;
            bool hasPortType = false;
            bool portTypeMatched = false;
            for (const TConsoleCriterion& criterion : list) {
                if (!ok || Cancelled(cancel))
                    break;
                switch (criterion.Kind) {
                case TConsoleCriterion::cctHasPortType:
                    hasPortType = true;
                    for (const Bo_ns::TListObject& position : positions) {
                        if (portTypeMatched || Cancelled(cancel))
                            break;
                        const quint32 port = quint32(position.GetValue());
                        // A position the present console has occupied is not free on the new one.
                        const bool free = !unit->GetHWInterface(port) || !unit->GetConnectedUnit(port);
                        Hwinfo_ns::IHWInterface* offered = InterfaceOf(position);
                        portTypeMatched = free && criterion.Interface && offered &&
                                          criterion.Interface->CanConnect(offered, nullptr, consolePorts);
                    }
                    break;
                case TConsoleCriterion::cctHasPortIDType: {
                    bool found = false;
                    for (const Bo_ns::TListObject& position : positions) {
                        if (found || Cancelled(cancel))
                            break;
                        Hwinfo_ns::IHWInterface* offered = InterfaceOf(position);
                        if (position.GetValue() == criterion.Value)
                            found = criterion.Interface && offered &&
                                    criterion.Interface->CanConnect(offered, nullptr, consolePorts);
                    }
                    ok = found;
                    break;
                }
                case TConsoleCriterion::cctItemStatus: {
                    const quint32 status = ItemStatusOf(db, type, bits);
                    ok = ((itemStatusMask | (1u << current)) & (1u << status)) != 0;
                    break;
                }
                default:
                    break;
                }
            }
            // A candidate whose test was cut short is not taken.
            if (Cancelled(cancel))
                break;
            if (ok && (!hasPortType || portTypeMatched)) {
                out.Add(Bo_ns::TListObject(part, part->GetTypeID(), QString(), candidate.GetData()));
                prof.Step(u"Filtered an interchang type");
            }
        }
    }
    const QString first = returnFirst ? QStringLiteral("yes") : QStringLiteral("no");
    EditControllerTrace::Print(kMsgFilter,
                               u"CEC::FilterInterchangeTypes done count = %u, crit-size = %u, prefilter-size = %u, "
                               u"return-first = \"%s\"",
                               quint32(out.Size()), quint32(list.size()), quint32(prefilter.Size()), first);
    return out.Size() > 0;
}

int CountCriteria(const TConsoleCriterionList& list, quint32 mask)
{
    int count = 0;
    for (const TConsoleCriterion& criterion : list)
        if (criterion.Kind & mask)
            ++count;
    return count;
}

namespace {

quint16 UnitNumberOf(Krd_ns::IIOUnit* unit)
{
    Krd_ns::IKRObject* object = unit->AsKRO();
    return object && object->AsBO() ? quint16(object->AsBO()->GetID()) : 0;
}

// The define name of a console group, which also names its member list.
QString GroupName(Hwinfo_ns::IHWInfoDB* db, qint32 value)
{
    return db->GetDefineName(QStringLiteral("CONSOLEGROUP"), value);
}

} // namespace

void FilterConsoleGroups(Krd_ns::IIOUnit* console, const Bo_ns::TObjectsList& mountIFs, quint32 itemStatusMask,
                         const TConsoleCancelCheck& cancel, TConsoleGroups& groups, QString& currentName)
{
    TConsoleCriterionList crit;
    if (console)
        BuildCriterionList(console, nullptr, crit, mountIFs);
    FilterConsoleGroups(console, crit, itemStatusMask, cancel, groups, currentName);
}

void FilterConsoleGroups(Krd_ns::IIOUnit* console, const TConsoleCriterionList& crit, quint32 itemStatusMask,
                         const TConsoleCancelCheck& cancel, TConsoleGroups& groups, QString& currentName)
{
    groups.clear();
    currentName.clear();
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (!console || !db || Cancelled(cancel))
        return;
    Bo_ns::TObjectsList groupDefs(nullptr, QStringLiteral("COEC_FLTRICCNS_TPGRPS"));
    db->ListDefines(QStringLiteral("CONSOLE_GROUPS"), &groupDefs);
    std::vector<qint32> values;
    for (const Bo_ns::TListObject& entry : groupDefs) {
        auto* define = entry.IsType(typeid(Hwinfo_ns::IHWInfo))
                           ? dynamic_cast<Hwinfo_ns::THWDefine*>(entry.GetObject<Hwinfo_ns::IHWInfo>())
                           : nullptr;
        values.push_back(define ? define->GetValue() : entry.GetValue());
    }
    const bool noModules = CountCriteria(crit, TConsoleCriterion::cctHasPortType | TConsoleCriterion::cctHasPortIDType) == 0;
    const qint32 present = qint32(console->GetPartType());
    int foundTypes = 0;
    for (qint32 value : values) {
        if (Cancelled(cancel))
            break;
        const QString name = GroupName(db, value);
        Bo_ns::TObjectsList members(nullptr, QStringLiteral("COEC_FLTRICCNS_SBTPS"));
        db->ListNamedIDs(name, &members, nullptr);
        Bo_ns::TObjectsList found(nullptr, QStringLiteral("COEC_FLTRICCNS_TPSTMP"));
        if (!FilterInterchangeTypes(console, crit, found, members, cancel, false, itemStatusMask))
            continue;
        TConsoleGroup group;
        group.GroupID = quint32(value);
        for (const Bo_ns::TListObject& type : found) {
            if (Cancelled(cancel))
                break;
            group.Consoles.Add(type);
            ++foundTypes;
            // With modules mounted, the group of value 1 does not name the present frame's group.
            if ((value != 1 || noModules) && type.GetValue() == present)
                currentName = name;
        }
        groups.push_back(std::move(group));
    }
    if (Cancelled(cancel))
        EditControllerTrace::Print(kMsgFilter, u"TCECFilterIntchgCons::Loop canceled.");
    const bool hasOne = std::any_of(groups.begin(), groups.end(), [](const TConsoleGroup& g) { return g.GroupID == 1; });
    if (!hasOne && std::find(values.begin(), values.end(), 1) != values.end()) {
        TConsoleGroup group;
        group.GroupID = 1;
        Bo_ns::TObjectsList members(nullptr, QStringLiteral("COEC_FLTRICCNS_SBTPS2"));
        db->ListNamedIDs(GroupName(db, 1), &members, nullptr);
        for (const Bo_ns::TListObject& type : members) {
            if (Cancelled(cancel))
                break;
            group.Consoles.Add(type);
        }
        groups.push_back(std::move(group));
    }
    EditControllerTrace::Print(kMsgFilter, u"TCECFilterIntchgCons::Loop unit(%hu) found-types(%i) prefilter(%s)",
                               UnitNumberOf(console), foundTypes, currentName);
}
