#pragma once
// The IO overview's face to the IO configuration views: which units of the
// device have signals or logic of a kind, and the signal ports of one unit or
// of all. Main thread only.
#include <QtGlobal>

namespace Bo_ns {
class TObjectsList;
}

namespace Krd_ns {

class IKRObject;
struct TUnitItemIdent;

class IIOConfig
{
public:
    // The units that match the criteria, each appended once in the device's order unless only
    // counted; answers their number.
    virtual int CollectUnits(quint32 criteria, Bo_ns::TObjectsList* units, bool countOnly) = 0;
    // The part's signal ports of the unit, or of every unit for unit number 0.
    virtual int ListSignalPorts(const TUnitItemIdent& ident, quint32 filter, Bo_ns::TObjectsList* list,
                                bool countOnly) = 0;
    // The configured signals of the unit, or of every unit for unit number 0.
    virtual int ListPortSignals(const TUnitItemIdent& ident, quint32 filter, Bo_ns::TObjectsList* list) = 0;
    virtual IKRObject* AsKRO() = 0;

protected:
    ~IIOConfig() = default;
};

} // namespace Krd_ns
