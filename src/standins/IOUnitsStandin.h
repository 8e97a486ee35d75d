#pragma once
// Stand-in for the IO units and keys (subsystem 7) until they are built: the
// unit as the constant lookup and the hardware fitting see it. Built into QuorKRData.
#include "BUnitItemIdent.h"
#include "IKey.h"
#include "KRObject.h"

#include "IUnitPortManager.h"

#include "BaseQuorDataTypeDef.h"
#include "QuorClassID.h"

#include <QString>
#include <QtGlobal>

#include <vector>

namespace Bo_ns {
class ICharFilter;
}

namespace Krd_ns {

class IIOUnit
{
public:
    // A unit without its own hardware part has no part resources.
    virtual bool IsVirtual() = 0;
    virtual quint32 GetHWPartID() = 0;
    virtual quint32 GetPartType() = 0;
    virtual quint32 GetPartMode() = 0;
    // The unit's name (its label).
    virtual QString GetUnitName() = 0;
    // Switches the unit to another hardware part type with the mode; for its current part type
    // only the mode changes. The two further arguments are not used here. True when it changed.
    virtual bool SetPartType(quint32 partType, const quint32* mode, void* reserved1, void* reserved2) = 0;

    // One connection of a port of the unit to a port of another unit of the device.
    struct TPortLink
    {
        qint32 Port = 0;
        quint32 RemoteUnit = 0;
        qint32 RemotePort = 0;
    };
    // The unit as the fitter sees it; null for a unit that takes no part in a fitting.
    virtual Hwinfo_ns::IHWConfigPart* GetConfigPart() { return nullptr; }
    virtual std::vector<TPortLink> GetPortLinks() { return {}; }
    // The IDs of the units mounted on this one.
    virtual std::vector<quint32> GetHostedUnits() { return {}; }
    // Hops from the device's unit 1 through controller links; 255 when it cannot be reached.
    virtual void SetCoreDistance(quint8) {}

protected:
    ~IIOUnit() = default;
};

// An IO unit with its hardware part record (type and mode), its name as label, and
// the links, mounted units and core distance the hardware fitting reads. Its
// demand is the channels of its own and its objects' audio-ID providers; its
// function blocks are those of its part mode.
class TIOUnit : public TKRObject, public IIOUnit, public Hwinfo_ns::IUnitPortManager
{
public:
    static constexpr quint8 Unreachable = 255;

    TIOUnit(Bo_ns::IBlockObject* parent, quint32 number) : TKRObject(parent, number, false, 0) {}
    bool IsVirtual() override { return m_partType == 0; }
    quint32 GetHWPartID() override { return 0; }
    quint32 GetPartType() override { return m_partType; }
    quint32 GetPartMode() override { return m_partMode; }
    QString GetUnitName() override { return GetLabel(); }
    bool SetPartType(quint32 partType, const quint32* mode, void*, void*) override
    {
        const quint32 newMode = mode ? *mode : m_partMode;
        if (partType == m_partType && newMode == m_partMode)
            return false;
        m_partType = partType;
        m_partMode = newMode;
        return true;
    }
    Hwinfo_ns::IHWConfigPart* GetConfigPart() override { return this; }
    std::vector<TPortLink> GetPortLinks() override { return m_links; }
    std::vector<quint32> GetHostedUnits() override { return m_hosted; }
    void SetCoreDistance(quint8 hops) override { m_coreDistance = hops; }

    // Records a connection of one of the unit's ports (this side only).
    void AddPortLink(qint32 port, quint32 remoteUnit, qint32 remotePort)
    {
        m_links.push_back({port, remoteUnit, remotePort});
    }
    void AddHostedUnit(quint32 unit) { m_hosted.push_back(unit); }

    // IHWConfigPart: the display text is the label, a port's text the name of its interface.
    QString GetDisplayText() override { return GetUnitName(); }
    QString GetPortText(qint32 port) override;
    quint32 GetHostUnitID() override;
    qint32 GetCoreDistance() override { return m_coreDistance; }
    qint32 GetDemand(bool output) override;

    // IUnitPortManager
    QString GetInterfaceText(quint32) override { return QString(); }
    QString GetInterfacePeerText(quint32) override { return QString(); }
    bool HasGaps() override { return false; }
    qint32 GetConstant(const QString& name) override;
    qint32 GetTypeID() override { return qint32(m_partType); }
    quint32 GetModeBits() override;
    quint32 GetModeID() override { return m_partMode; }
    quint32 GetPortByName(const QString&) override { return 0; }
    Bo_ns::IBlockObject* GetBlockObject() override { return this; }
    Hwinfo_ns::IHWInterface* TranslateInterface(Hwinfo_ns::IHWInterface* hwInterface) override { return hwInterface; }
    Hwinfo_ns::IUnitPortManager* GetConnectedPortManager(quint32 port) override;
    int ListInterfacesOfType(const QString& typeName, Bo_ns::TObjectsList* list, quint32 flags) override;
    quint32 GetDeviceValue() override { return 0; }

private:
    quint32 m_partType = 0;
    quint32 m_partMode = 0;
    quint8 m_coreDistance = 0;
    std::vector<TPortLink> m_links;
    std::vector<quint32> m_hosted;
};


// Type definition of the stream names (value class TStreamNameID).
class TQuorStreamNameIDDef : public Bo_ns::TBaseQuorDataTypeDef
{
public:
    // {1D49838E-0AE3-4D6F-AAB6-1C4D081E3F5C}
    static constexpr Bo_ns::TQuorClassID ValueClassID{0x1D49838E, 0x0AE3, 0x4D6F, 0xAA, 0xB6,
                                                      0x1C, 0x4D, 0x08, 0x1E, 0x3F, 0x5C};
    TQuorStreamNameIDDef(quint32 maxLength, quint32 options, const Bo_ns::ICharFilter* filter)
        : TBaseQuorDataTypeDef(&ValueClassID, 29), MaxLength(maxLength), Options(options), Filter(filter)
    {
    }
    const quint32 MaxLength;
    const quint32 Options;
    const Bo_ns::ICharFilter* const Filter;
};

} // namespace Krd_ns
