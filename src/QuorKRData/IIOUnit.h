#pragma once
// The face of an IO unit that devices, the fitter, the editors and the other
// data classes cast a unit to. Main thread only.
#include <QString>
#include <QtGlobal>

#include <vector>

namespace Bo_ns {
class TObjectsList;
}

namespace Hwinfo_ns {
class IHWConfigPart;
class IHWInterface;
} // namespace Hwinfo_ns

namespace Krd_ns {

class IKRObject;
class TLogicID;
struct TUnitItemIdent;

class IIOUnit
{
public:
    // One connection of a port of the unit to a port of another unit of the device.
    struct TPortLink
    {
        qint32 Port = 0;
        quint32 RemoteUnit = 0;
        qint32 RemotePort = 0;
    };

    // Unit numbers 0xFF00 to 0xFFFF are the meta range. The port operations below answer
    // "none" for objects that only stand for a unit (such as test doubles).
    virtual bool IsMetaUnit() { return false; }
    virtual quint16 GetChildId() { return 0; }
    virtual quint16 GetComponentID() { return 0; }
    virtual IKRObject* AsKRO() { return nullptr; }
    virtual bool IsBusy() { return false; }
    virtual IIOUnit* FindChildUnit(quint32) { return nullptr; }
    // The unit that this one holds at the port: for a unit without mount places its child of that
    // number.
    virtual IIOUnit* GetSubUnitAtPort(quint32 port) { return FindChildUnit(port); }
    virtual IIOUnit* GetComponent(quint32) { return nullptr; }
    // The part's hardware interface at the port for the unit's mode; null when none.
    virtual Hwinfo_ns::IHWInterface* GetHWInterface(quint32) { return nullptr; }
    // The unit connected at the port (after mapping), null when none.
    virtual IIOUnit* GetConnectedUnit(quint32) { return nullptr; }
    virtual bool ConnectPart(quint32, IIOUnit*, quint32, bool) { return false; }
    virtual bool CanConnect(quint32, IIOUnit*, quint32) { return false; }
    virtual bool DisconnectPort(quint32) { return false; }
    virtual bool DisconnectUnit(IIOUnit*) { return false; }
    virtual quint32 GetPortOf(IIOUnit*) { return 0; }
    virtual IIOUnit* GetOwnerUnit() { return this; }
    // The link marker: non-zero when the unit is linked to another unit, the number of the unit
    // that holds it as its sub-unit or component (it belongs to that unit's drawing); else 0.
    virtual quint32 GetLinkMarker() { return 0; }
    // The view object: what the unit's part view is printed from. A fader strip that takes its
    // keys from the mixer's default unit of its type is shown by that unit, which carries them.
    virtual IIOUnit* GetViewObject() { return this; }
    // The part class code of the unit's part (5 a console unit, 1 and 2 user-interface modules);
    // 0 without a part.
    virtual qint32 GetPartClassCode() { return 0; }
    // The number of the unit whose sub-unit list holds this one; 0 when none.
    virtual quint32 GetParentUnitId() { return 0; }
    // The unit's power figures in milliwatts, as absolute values: the capacity of the supply it
    // draws from, its own consumption and what that supply has left once every unit on it
    // draws. False when the database states no draw of the unit or no supply is connected.
    virtual bool GetPower48VInfo(qint32& capacity, qint32& consumption, qint32& remaining)
    {
        (void)capacity, (void)consumption, (void)remaining;
        return false;
    }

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

    // The unit as the fitter sees it; null for a unit that takes no part in a fitting.
    virtual Hwinfo_ns::IHWConfigPart* GetConfigPart() { return nullptr; }
    virtual std::vector<TPortLink> GetPortLinks() { return {}; }
    // The IDs of the units mounted on this one.
    virtual std::vector<quint32> GetHostedUnits() { return {}; }
    // Hops from the device's unit 1 through controller links; 255 when it cannot be reached.
    virtual void SetCoreDistance(quint8) {}
    // The device's hardware fitting begins (stage 3) or has ended (stage 4, with its state).
    virtual void OnDeviceEvent(quint32 stage, quint32 state) { (void)stage, (void)state; }
    // The units that belong to this one without a port connection to it: its sub-units, then its
    // package components.
    virtual std::vector<quint32> GetLinkedUnits() { return {}; }

    // ---- signals, names and identity ----
    // The part's signals, logic elements or interfaces the filter asks for, appended to the list
    // (only counted with the count-only flag); answers their count.
    virtual int ListSignalPorts(quint32, Bo_ns::TObjectsList*, bool) { return 0; }
    // The unit's configured channels and logic ports of the identifier's association (its port
    // word; 0 = any) that the filter asks for; answers their count.
    virtual int ListPortSignals(const TUnitItemIdent&, quint32, Bo_ns::TObjectsList*) { return 0; }
    // The user's name of the interface, else the hardware's name.
    virtual QString GetInterfaceName(quint32) { return QString(); }
    virtual bool SetInterfaceLabel(quint32, const QString&) { return false; }
    // Gives the GPO at the index the logic source; some part types hand index 0 to a part of
    // theirs. True when the source was taken.
    virtual bool SetOutputLogicSource(quint32, const TLogicID&) { return false; }
    // Neither a sub-unit nor a component of a package.
    virtual bool IsMainUnit() { return true; }
    // The "FixLabel" of the unit's pot at the encoder address; empty when it has none there.
    virtual QString GetPotFixLabel(quint32) { return QString(); }

protected:
    ~IIOUnit() = default;
};

} // namespace Krd_ns
