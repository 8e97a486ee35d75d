#pragma once
// The order of IO units in the printed tables: by the place of the unit's type in the hardware
// database's list "SortIOPrint"; types the list lacks come after all listed ones.
#include <QList>

namespace Krd_ns {
class IIOUnit;
}

class SortIOPrint
{
public:
    // Reads the list once.
    SortIOPrint();
    bool operator()(Krd_ns::IIOUnit* a, Krd_ns::IIOUnit* b) const;
    // The place of the unit type in the list; -1 when it is not listed.
    int Position(Krd_ns::IIOUnit* unit) const;

private:
    QList<qint32> m_types;
};
