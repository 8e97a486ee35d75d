#pragma once
// The web access of a device: whether it is on, its password, and per IO unit whether and how
// the unit is offered (unit configurations, numbered by the unit's ID).
#include <QtGlobal>

namespace Krd_ns {

class IKRObject;
class IIOUnit;
class TKRObjectVec;

class IWebUnitConfig
{
public:
    virtual IKRObject* AsKRO() = 0;
    // The device's IO unit of the configuration's ID; null when there is none.
    virtual IIOUnit* GetIOUnit() = 0;

protected:
    virtual ~IWebUnitConfig() = default;
};

class IWebConfig
{
public:
    virtual IKRObject* AsKRO() = 0;
    // The configuration of the unit, made (one undo step) when missing and the unit exists;
    // null when neither exists.
    virtual IWebUnitConfig* AddWebUnit(quint32 unitID) = 0;
    // False when the unit has no configuration; else it is deleted (one undo step).
    virtual bool DeleteWebUnit(quint32 unitID) = 0;
    virtual TKRObjectVec* GetWebUnits() = 0;

protected:
    virtual ~IWebConfig() = default;
};

} // namespace Krd_ns
