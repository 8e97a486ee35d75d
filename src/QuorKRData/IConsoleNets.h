#pragma once
// The console list of a device as its IO units and the editors use it. The
// device derives the consoles from its units of part class 5; the units tell
// the list when they are read, change their class or mixer, or go.
// Main thread only.
#include <QtGlobal>

namespace Krd_ns {

class IConsoleNet;
class IIOUnit;
class IKRObjectVec;

class IConsoleNets
{
public:
    virtual IKRObjectVec* AsKRObjectVec() = 0;
    // The console of the unit; null for none and for a null unit.
    virtual IConsoleNet* FindConsoleByUnit(IIOUnit* unit) = 0;
    // Creates the missing consoles: with a unit only that unit's (when it is a console unit),
    // without one those of every console unit of the device.
    virtual void CreateDeviceConsoles(IIOUnit* unit) = 0;
    // Deletes the console of a console unit together with every unit mounted on it.
    virtual void RemoveConsoleOfUnit(IIOUnit* unit) = 0;
    // The console of a console unit follows the unit's mixer.
    virtual void SetConsoleMixer(IIOUnit* unit, quint8 key) = 0;
    // A unit that becomes a console unit gains its console; one that stops being one loses it.
    virtual void OnUnitClassChanged(IIOUnit* unit, qint32 newClass, qint32 oldClass) = 0;
    // Deletes the console of the unit and nothing else.
    virtual void DeleteConsoleOfUnit(IIOUnit* unit) = 0;

protected:
    ~IConsoleNets() = default;
};

} // namespace Krd_ns
