#pragma once
// Stand-in for the IO units and keys (subsystem 7) until they are built: the
// unit as the constant lookup sees it, the unit-item identifier, and the key
// class ID the project's key vector is declared with. Built into QuorKRData.
#include "QuorClassID.h"

#include <QString>
#include <QtGlobal>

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

protected:
    ~IIOUnit() = default;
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

} // namespace Krd_ns
