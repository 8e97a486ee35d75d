// The device's view of its units' interfaces: the ports that carry a resource with their remote
// ends, whether a unit could take a part, which units could take a unit's port, and the cables
// made between two units through interfaces that fit.
#include "BaseDevice.h"
#include "IOUnit.h"
#include "IOUnitPortConnect.h"
#include "KRObjectVec.h"
#include "UnitItemIdent.h"

#include "HWPartInfo.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IHWInterface.h"
#include "ListObject.h"
#include "TBAutoLock.h"

#include <vector>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

TIOUnit* AsUnit(IIOUnit* unit)
{
    return unit ? dynamic_cast<TIOUnit*>(unit) : nullptr;
}

// Placeholders, child and component units take part in no search for a partner.
bool IsNeverOffered(TIOUnit* unit)
{
    return unit->IsMetaUnit() || unit->GetChildId() != 0 || unit->GetComponentID() != 0;
}

bool IsPortNumber(const TListObject& entry)
{
    return entry.GetValue() > 0 && entry.GetValue() <= 0xFFFF;
}

Hwinfo_ns::IHWInterface* InterfaceOf(const TListObject& entry)
{
    return dynamic_cast<Hwinfo_ns::IHWInterface*>(entry.GetObject<Hwinfo_ns::IHWInfo>());
}

// The cable at the port: the unit's own, or where the part maps the port onto a child, the child's.
TIOUnitPortConnect* PortConnection(TIOUnit* unit, quint32 port)
{
    if (TIOUnitPortConnect* own = unit->GetConnection(port))
        return own;
    quint32 mappedPort = port;
    TIOUnit* mapped = TIOUnit::ResolveMappedPort(unit, mappedPort);
    return mapped && mapped != unit ? mapped->GetConnection(mappedPort) : nullptr;
}

// The interfaces of the unit's part in its mode, of the name when one is given (entries as the
// database lists them: the interface, its port, its name).
void ListUnitInterfaces(TIOUnit* unit, const QString& name, TObjectsList& list)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = unit->GetPartInfo();
    if (!db || !part)
        return;
    db->ListInterfaces(part, unit->GetModeBits(), &list, nullptr);
    if (name.isEmpty())
        return;
    for (auto it = list.begin(); it != list.end();)
        it = it->Caption() == name ? std::next(it) : list.Erase(it);
}

// One entry of a compatible-unit list: the unit, its unit item, "label.interface".
void AddCandidate(TObjectsList* list, TIOUnit* unit, quint32 port)
{
    TListObject entry(qint32(TUnitItemIdent(quint16(unit->GetID()), quint16(port)).GetUnitItem()),
                      unit->GetUnitName() + QLatin1Char('.') + unit->GetInterfaceName(port));
    entry.SetObject<IKRObject>(unit, false);
    list->Add(entry);
}

// The ports of the unit's interfaces (of the name when one is given) that hold no cable.
std::vector<quint32> FreePorts(TIOUnit* unit, const QString& name, const QString& listName)
{
    TObjectsList interfaces(nullptr, listName);
    ListUnitInterfaces(unit, name, interfaces);
    std::vector<quint32> ports;
    for (const TListObject& listed : interfaces)
        if (IsPortNumber(listed) && !PortConnection(unit, quint32(listed.GetValue())))
            ports.push_back(quint32(listed.GetValue()));
    return ports;
}

// Calls found(unit, port) for every free interface of the units that are offered, the one left
// out aside, in list order.
template <class TFound>
void ForEachFreeInterface(const std::vector<IIOUnit*>& units, IIOUnit* leftOut, const QString& listName,
                          TFound found)
{
    for (IIOUnit* entry : units)
        if (TIOUnit* unit = AsUnit(entry); unit && entry != leftOut && !IsNeverOffered(unit))
            for (quint32 port : FreePorts(unit, QString(), listName))
                found(unit, port);
}

// Two units that both have a parent are cabled within one parent only.
bool ShareParent(quint32 parentA, quint32 parentB)
{
    return !parentA || !parentB || parentA == parentB;
}

// Whether a free interface among the unit's listed ports takes one of the candidates; a port the
// part maps onto a child is asked of the child, with the child as its side.
bool TakesAnyCandidate(TIOUnit* unit, const TObjectsList& ports,
                       const std::vector<Hwinfo_ns::IHWInterface*>& candidates,
                       Hwinfo_ns::IUnitPortManager* otherSide)
{
    for (const TListObject& entry : ports) {
        if (!IsPortNumber(entry))
            continue;
        const quint32 port = quint32(entry.GetValue());
        if (unit->GetConnection(port))
            continue;
        quint32 mappedPort = port;
        TIOUnit* mapped = TIOUnit::ResolveMappedPort(unit, mappedPort);
        if (!mapped || mapped->GetConnection(mappedPort))
            continue;
        Hwinfo_ns::IHWInterface* own = mapped->GetHWInterface(mappedPort);
        if (!own)
            continue;
        for (Hwinfo_ns::IHWInterface* candidate : candidates)
            if (own->CanConnect(candidate, mapped, otherSide))
                return true;
    }
    return false;
}

// The connectability test against the part type, seen as the other unit when there is one and
// as the bare part definition otherwise.
bool IsConnectable(TIOUnit* unit, quint32 partType, TIOUnit* other, const QString& name,
                   const TObjectsList* interfaces)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::THWPartInfo* otherPart = TIOUnit::PartOfType(partType);
    if (!unit || IsNeverOffered(unit) || !db || !otherPart)
        return false;
    TObjectsList own(nullptr, QStringLiteral("BDIsCnctblIFs1"));
    const TObjectsList* ports = interfaces;
    if (!ports || ports->Size() == 0) {
        ListUnitInterfaces(unit, name, own);
        ports = &own;
    }
    TObjectsList offered(nullptr, QStringLiteral("BDIsCnctblIFs2"));
    db->ListInterfaces(otherPart, quint32(otherPart->GetDefaultFctBlockBits()), &offered, nullptr);
    std::vector<Hwinfo_ns::IHWInterface*> candidates;
    for (const TListObject& entry : offered)
        if (Hwinfo_ns::IHWInterface* candidate = InterfaceOf(entry);
            candidate && (name.isEmpty() || entry.Caption() == name))
            candidates.push_back(candidate);
    Hwinfo_ns::IUnitPortManager* otherSide =
        other ? static_cast<Hwinfo_ns::IUnitPortManager*>(other) : otherPart->GetUnitPortManager();
    return TakesAnyCandidate(unit, *ports, candidates, otherSide);
}

} // namespace

int TBaseDevice::GetUnitPorts(IIOUnit* unit, quint32 filter, const QString& name, const QString& resource,
                              TObjectsList* list)
{
    auto* own = AsUnit(unit);
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = own ? own->GetPartInfo() : nullptr;
    if (!db || !part)
        return 0;
    TObjectsList interfaces(nullptr, QStringLiteral("BDGetUnitPtsIFList"));
    db->ListInterfaces(part, own->GetModeBits(), resource, &interfaces, nullptr);
    constexpr quint32 Connected = 1;
    constexpr quint32 Free = 2;
    int count = 0;
    for (const TListObject& entry : interfaces) {
        if (!IsPortNumber(entry))
            continue;
        const quint32 port = quint32(entry.GetValue());
        quint32 remote = 0;
        if (filter & (Connected | Free)) {
            TIOUnitPortConnect* connection = PortConnection(own, port);
            if (!(filter & (connection ? Connected : Free)))
                continue;
            if (connection)
                remote = connection->GetRemoteIdent().GetUnitItem();
        }
        if (!name.isEmpty() && own->GetInterfaceName(port) != name)
            continue;
        if (list)
            list->Add(TListObject(qint32(port), QString(), remote));
        ++count;
    }
    return count;
}

bool TBaseDevice::IsConnectableInterface(IIOUnit* unit, quint32 partType, const QString& name,
                                         const TObjectsList* interfaces)
{
    return IsConnectable(AsUnit(unit), partType, nullptr, name, interfaces);
}

bool TBaseDevice::IsConnectableInterfaceOfPart(IIOUnit* unit, IIOUnit* other, const QString& name,
                                               const TObjectsList* interfaces)
{
    TIOUnit* otherUnit = AsUnit(other);
    return otherUnit && IsConnectable(AsUnit(unit), otherUnit->GetPartType(), otherUnit, name, interfaces);
}

void TBaseDevice::ListCompatibleUnits(quint32 port, IIOUnit* source, TObjectsList* list, bool useUnitPart)
{
    TIOUnit* from = AsUnit(source);
    Hwinfo_ns::IHWInterface* wanted = from && list ? from->GetHWInterface(port) : nullptr;
    Hwinfo_ns::IHWPartInfo* sourcePart = wanted ? from->GetPartInfo() : nullptr;
    if (!sourcePart)
        return;
    Hwinfo_ns::IUnitPortManager* sourceSide =
        useUnitPart ? static_cast<Hwinfo_ns::IUnitPortManager*>(from) : sourcePart->GetUnitPortManager();
    Quorutil_ns::TBAutoLock guard(GetIOUnitList(), false, "TBaseDevice::ListCompatibleUnits");
    ForEachFreeInterface(
        GetIOUnits(), from, QStringLiteral("BDLstCompUntsIFs"), [&](TIOUnit* unit, quint32 port) {
            quint32 mappedPort = port;
            TIOUnit* mapped = TIOUnit::ResolveMappedPort(unit, mappedPort);
            Hwinfo_ns::IHWInterface* offered = mapped ? mapped->GetHWInterface(mappedPort) : nullptr;
            if (offered && offered->CanConnect(wanted, mapped, sourceSide))
                AddCandidate(list, unit, port);
        });
}

void TBaseDevice::ListCompatibleUnitsOfItem(const TUnitItemIdent& item, TObjectsList* list,
                                            bool skipIfConnected, bool useUnitPart)
{
    if (!list)
        return;
    list->Clear();
    TIOUnit* unit = item.Unit ? AsUnit(GetUnit(item.Unit)) : nullptr;
    if (!unit || (skipIfConnected && PortConnection(unit, item.Item)))
        return;
    ListCompatibleUnits(item.Item, unit, list, useUnitPart);
}

void TBaseDevice::ListCompatibleUnitsByResource(quint32 partType, const QString& resource, IIOUnit* excluded,
                                                TObjectsList* list)
{
    const QString name = resource.trimmed();
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::THWPartInfo* part = TIOUnit::PartOfType(partType);
    if (!list || name.isEmpty() || !db || !part)
        return;
    TObjectsList base(nullptr, QStringLiteral("BDLstCopUntsBaseIFs"));
    // Every function block of the part counts: the part stands for no unit with a mode.
    db->ListInterfaces(part, quint32(-1), QStringLiteral("RESOURCE.") + name, &base, nullptr);
    if (base.Size() == 0)
        return;
    Hwinfo_ns::IUnitPortManager* partSide = part->GetUnitPortManager();
    Quorutil_ns::TBAutoLock guard(GetIOUnitList(), false, "TBaseDevice::ListCompatibleUnitsByResource");
    for (const TListObject& baseEntry : base) {
        Hwinfo_ns::IHWInterface* baseInterface = InterfaceOf(baseEntry);
        if (!baseInterface)
            continue;
        ForEachFreeInterface(GetIOUnits(), excluded, QStringLiteral("BDLstCopUntsIFs"),
                             [&](TIOUnit* unit, quint32 port) {
                                 Hwinfo_ns::IHWInterface* own = unit->GetHWInterface(port);
                                 if (own && own->CanConnect(baseInterface, unit, partSide))
                                     AddCandidate(list, unit, port);
                             });
    }
}

bool TBaseDevice::ConnectPartsInterfaces(IIOUnit* a, IIOUnit* b, const QString& name, bool autoConnected)
{
    TIOUnit* from = AsUnit(a);
    TIOUnit* to = AsUnit(b);
    if (!from || !to || from == to)
        return false;
    // A sub-unit is cabled within its parent only.
    const quint32 parentA = from->GetParentUnitId();
    if (!ShareParent(parentA, to->GetParentUnitId()) ||
        (parentA && !to->GetParentUnitId() && parentA != to->GetID()))
        return false;
    for (quint32 port : FreePorts(from, name, QStringLiteral("BDConctPartsIFs"))) {
        const quint32 offered =
            to->GetCompatibleInterface(TUnitItemIdent(quint16(from->GetID()), quint16(port)).GetUnitItem());
        if (offered)
            return from->ConnectPart(port, to, offered, autoConnected);
    }
    return false;
}

bool TBaseDevice::ConnectTwoPartsInterfaces(IIOUnit* a, IIOUnit* b, quint32 portB, bool autoConnected)
{
    TIOUnit* from = AsUnit(a);
    TIOUnit* to = AsUnit(b);
    if (!from || !to || from == to || !ShareParent(from->GetParentUnitId(), to->GetParentUnitId()))
        return false;
    // A port that cannot take the cable (it holds one, or the child it is mapped onto is missing)
    // is passed over rather than ending the search.
    for (quint32 port : FreePorts(from, QString(), QStringLiteral("BDCnct2PartsIFs"))) {
        quint32 mappedPort = port;
        if (TIOUnit::ResolveMappedPort(from, mappedPort) && from->CanConnect(port, to, portB))
            return from->ConnectPart(port, to, portB, autoConnected);
    }
    return false;
}

} // namespace Krd_ns
