#include "IOUnitsStandin.h"

#include "DevicesStandin.h"

#include "HWInterface.h"
#include "HWPartInfo.h"
#include "HWPartMode.h"
#include "IHWInfoDB.h"

namespace Krd_ns {

namespace {

Hwinfo_ns::THWPartInfo* PartOf(quint32 partType)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    return db ? dynamic_cast<Hwinfo_ns::THWPartInfo*>(db->GetPartInfo(partType)) : nullptr;
}

} // namespace

quint32 TIOUnit::GetHostUnitID()
{
    IBaseDevice* device = GetDevice();
    if (!device)
        return 0;
    for (IIOUnit* unit : device->GetIOUnits()) {
        Hwinfo_ns::IHWConfigPart* host = unit ? unit->GetConfigPart() : nullptr;
        if (!host || host == static_cast<Hwinfo_ns::IHWConfigPart*>(this))
            continue;
        for (quint32 hosted : unit->GetHostedUnits())
            if (hosted == GetID())
                return host->GetObjectID();
    }
    return 0;
}

QString TIOUnit::GetPortText(qint32 port)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::THWPartInfo* part = PartOf(m_partType);
    auto* found = db && part ? dynamic_cast<Hwinfo_ns::THWInterface*>(db->FindInterface(part, quint32(port), GetModeBits()))
                             : nullptr;
    return found ? found->GetPropertyText(QStringLiteral("Name"), nullptr, QString()) : QString();
}

qint32 TIOUnit::GetDemand(bool output)
{
    IBaseDevice* device = GetDevice();
    const std::vector<IAudioIDProvider*>* providers = device ? device->GetAudioProviderList() : nullptr;
    if (!providers)
        return 0;
    // The unit's providers are those of the unit itself and of the objects below it.
    auto ofThisUnit = [this](Bo_ns::IBlockObject* object) {
        if (object == static_cast<Bo_ns::IBlockObject*>(this))
            return true;
        auto* owner = dynamic_cast<IKRObject*>(object);
        return owner && owner->GetIOUnit() == static_cast<IIOUnit*>(this);
    };
    qint32 channels = 0;
    for (IAudioIDProvider* provider : *providers)
        if (provider && provider->IsOutput() == output && ofThisUnit(provider->GetProvidingObject()))
            channels += qint32(provider->GetChannelCount());
    return -channels;
}

qint32 TIOUnit::GetConstant(const QString& name)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (!db)
        return Hwinfo_ns::HWUndefined;
    const Hwinfo_ns::TResourceValue value = db->GetPartDefine(m_partType, m_partMode, name);
    return value.Kind == Hwinfo_ns::TResourceValue::rvkDefine ? value.Value : Hwinfo_ns::HWUndefined;
}

quint32 TIOUnit::GetModeBits()
{
    Hwinfo_ns::THWPartInfo* part = PartOf(m_partType);
    if (!part)
        return 1;
    if (Hwinfo_ns::THWPartMode* mode = part->FindPartMode(m_partMode))
        return mode->GetActiveFctBlockBits();
    return part->GetDefaultFctBlockBits();
}

Hwinfo_ns::IUnitPortManager* TIOUnit::GetConnectedPortManager(quint32 port)
{
    IBaseDevice* device = GetDevice();
    if (!device)
        return nullptr;
    for (const TPortLink& link : m_links)
        if (quint32(link.Port) == port)
            return dynamic_cast<Hwinfo_ns::IUnitPortManager*>(device->GetUnit(link.RemoteUnit));
    return nullptr;
}

int TIOUnit::ListInterfacesOfType(const QString& typeName, Bo_ns::TObjectsList* list, quint32)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::THWPartInfo* part = PartOf(m_partType);
    return db && part ? db->ListInterfacesOfType(part, GetModeBits(), typeName, list) : 0;
}

} // namespace Krd_ns
