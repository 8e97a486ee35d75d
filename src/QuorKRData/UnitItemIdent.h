#pragma once
// Names one hardware item of a device (a unit, a port of a unit or an
// interface of a unit) as a compact value: the key of maps and ordered sets,
// and the unit/item word inside stored port connections.
#include <QtGlobal>

#include <tuple>

namespace Krd_ns {

class TBUnitItemIdent;

struct TUnitItemIdent
{
    // Port or interface number within the unit; 0 = none.
    quint16 Item = 0;
    // Number of the unit within its device; 0 = none.
    quint16 Unit = 0;
    // 0 = the current device.
    quint8 Device = 0;

    constexpr TUnitItemIdent() = default;
    // Unit in the high 16 bits, item in the low 16 bits; device 0.
    constexpr explicit TUnitItemIdent(quint32 unitItem) : Item(quint16(unitItem)), Unit(quint16(unitItem >> 16)) {}
    constexpr TUnitItemIdent(quint8 device, quint16 unit, quint16 item) : Item(item), Unit(unit), Device(device) {}
    constexpr TUnitItemIdent(quint16 unit, quint16 item) : Item(item), Unit(unit) {}
    // Device, unit and port or interface number; the item type is dropped.
    explicit TUnitItemIdent(const TBUnitItemIdent& ident);

    constexpr quint32 GetUnitItem() const { return quint32(Unit) << 16 | Item; }

    friend constexpr bool operator==(const TUnitItemIdent& a, const TUnitItemIdent& b)
    {
        return a.GetUnitItem() == b.GetUnitItem() && a.Device == b.Device;
    }
    friend constexpr bool operator!=(const TUnitItemIdent& a, const TUnitItemIdent& b) { return !(a == b); }
    // Device, then unit, then item, each ascending.
    friend constexpr bool operator<(const TUnitItemIdent& a, const TUnitItemIdent& b)
    {
        return std::tie(a.Device, a.Unit, a.Item) < std::tie(b.Device, b.Unit, b.Item);
    }
};

} // namespace Krd_ns
