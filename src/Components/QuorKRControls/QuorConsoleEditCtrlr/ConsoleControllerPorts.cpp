#include "ConsoleControllerPorts.h"

#include "IIOUnit.h"
#include "IKRObject.h"

#include "IBlockObject.h"

#include "HWInfoDefs.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IHWInterface.h"
#include "IHWPartInfo.h"
#include "IUnitPortManager.h"

#include "ListObject.h"

namespace {

Hwinfo_ns::IUnitPortManager* PortManagerOf(Krd_ns::IIOUnit* unit)
{
    return dynamic_cast<Hwinfo_ns::IUnitPortManager*>(unit);
}

quint16 UnitNumberOf(Krd_ns::IIOUnit* unit)
{
    Krd_ns::IKRObject* object = unit->AsKRO();
    return object && object->AsBO() ? quint16(object->AsBO()->GetID()) : 0;
}

bool IsSet(const Hwinfo_ns::TResourceValue& value)
{
    return !value.IsUndefined() && value.Value != Hwinfo_ns::HWUndefined && value.Value != Hwinfo_ns::HWNotSet;
}

} // namespace

quint32 GetNetSlotPort(Krd_ns::IIOUnit* module)
{
    Hwinfo_ns::IUnitPortManager* ports = module ? PortManagerOf(module) : nullptr;
    if (!ports)
        return 0;
    Bo_ns::TObjectsList netSlots(nullptr, QStringLiteral("CEC_NETSLOTS"));
    ports->ListInterfacesOfType(QStringLiteral("BWNetSlot*"), &netSlots, 0);
    return netSlots.Size() ? quint32(netSlots[0].GetValue()) : 0;
}

int GetValidControllerPorts(Krd_ns::IIOUnit* console, Krd_ns::IIOUnit* module, quint32 position,
                            std::deque<Krd_ns::TUnitItemIdent>& ports)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (!db || !console || !module || position == 0)
        return 0;
    Hwinfo_ns::IHWInterface* slot = module->GetHWInterface(GetNetSlotPort(module));
    Hwinfo_ns::IHWPartInfo* consolePart = db->GetPartInfo(console->GetPartType());
    Hwinfo_ns::IUnitPortManager* consolePorts = PortManagerOf(console);
    if (!slot || !consolePart || !consolePorts)
        return 0;
    const quint32 consoleBits = consolePorts->GetModeBits();
    Bo_ns::TObjectsList combis(nullptr, QStringLiteral("COEC_GTCONSMDVLSCTLRPTS_SBPTS"));
    db->ListPartCombis(consolePart, consoleBits, &combis);
    int count = 0;
    for (const Bo_ns::TListObject& combi : combis) {
        const quint32 id = quint32(combi.GetValue());
        Krd_ns::IIOUnit* controller = id ? console->FindChildUnit(id) : nullptr;
        Hwinfo_ns::IUnitPortManager* controllerPorts = controller ? PortManagerOf(controller) : nullptr;
        Hwinfo_ns::IHWPartInfo* controllerPart = controller ? db->GetPartInfo(controller->GetPartType()) : nullptr;
        if (!controllerPorts || !controllerPart)
            continue;
        const quint32 bits = controllerPorts->GetModeBits();
        if (!IsSet(db->GetPartResource(controller->GetPartType(), bits, QStringLiteral("RESOURCE.ASSIGN_MOD_PROVIDED"))))
            continue;
        Bo_ns::TObjectsList interfaces(nullptr, QStringLiteral("COEC_GTCONSMDVLSCTLRPTS_IFS"));
        db->ListInterfaces(controllerPart, bits, &interfaces, nullptr);
        for (const Bo_ns::TListObject& entry : interfaces) {
            auto* offered = entry.IsType(typeid(Hwinfo_ns::IHWInfo))
                                ? dynamic_cast<Hwinfo_ns::IHWInterface*>(entry.GetObject<Hwinfo_ns::IHWInfo>())
                                : nullptr;
            if (!offered || !offered->CanConnect(slot, controllerPorts, PortManagerOf(module)))
                continue;
            const quint32 port = quint32(entry.GetValue());
            Bo_ns::TObjectsList positions(nullptr, QStringLiteral("COEC_GTCONSMDVLSCTLRPTS_PTS"));
            db->ListPartOptions(consolePart, consoleBits, QStringLiteral("CNTRLR_PORTS_ID%1_P%2").arg(id).arg(port),
                                &positions);
            if (positions.FindByValue(qint32(position))) {
                ports.emplace_back(quint8(0), UnitNumberOf(controller), quint16(port));
                ++count;
            }
        }
    }
    return count;
}
