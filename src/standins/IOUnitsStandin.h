#pragma once
// Stand-in for the IO units and keys (subsystem 7) until they are built: the
// unit as the constant lookup sees it, the unit-item identifier, and the key
// class ID the project's key vector is declared with. Built into QuorKRData.
#include "KRObject.h"

#include "BaseQuorDataTypeDef.h"
#include "QuorClassID.h"

#include <QString>
#include <QtGlobal>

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

protected:
    ~IIOUnit() = default;
};

// An IO unit with its hardware part record (type and mode) and its name as label.
class TIOUnit : public TKRObject, public IIOUnit
{
public:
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

private:
    quint32 m_partType = 0;
    quint32 m_partMode = 0;
};

// Names a unit of a device: device number (8 bits) and unit number (16 bits).
class TBUnitItemIdent
{
public:
    quint8 DeviceNumber = 0;
    quint16 UnitNumber = 0;
};

// {87111385-3019-4573-935D-583707606B50}
inline const Bo_ns::TQuorClassID* KeyClassID()
{
    static const Bo_ns::TQuorClassID id{0x87111385, 0x3019, 0x4573, 0x93, 0x5D, 0x58, 0x37, 0x07, 0x60, 0x6B, 0x50};
    return &id;
}

// A key as the old-data converters and the filters see it.
class IKey
{
public:
    // Low 16 bits of the integer property "FunctionID".
    virtual quint32 GetKeyFunction() = 0;
    virtual bool IsOnFader() = 0;
    // The part value "QUOR_HW_KEYTYPE" of the key's hardware part; 0x7FFFFFFF when it has none.
    virtual quint32 GetHWKeyType() = 0;
    // 8 TFT soft button ("pktTFTSoftBtn"), 11 virtual key ("pktVirtual").
    virtual quint32 GetKeyType() = 0;
    // For example "pktLCD".
    virtual QString GetKeyTypeName() = 0;

protected:
    virtual ~IKey() = default;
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
