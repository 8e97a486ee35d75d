#pragma once
// What a console frame type must offer to take the place of a console unit's frame.
#include <QString>
#include <QtGlobal>

#include <vector>

namespace Hwinfo_ns {
class IHWInterface;
}

struct TConsoleCriterion
{
    // Kinds are bits, so that a set of kinds is tested with one mask. 4 and 16 are reserved.
    enum : quint32 {
        cctHasPortType = 1,   // a free position that takes the interface
        cctHasPortIDType = 2, // a position of port ID Value that takes the interface
        cctItemStatus = 8,    // an item status the mask allows, or that of the present frame
    };

    quint32 Kind = 0;
    Hwinfo_ns::IHWInterface* Interface = nullptr; // not owned
    qint32 Value = 0;
    qint32 Count = 0x7FFFFFFF; // reserved kinds only
    QString TypeName;          // reserved kinds only
};
using TConsoleCriterionList = std::vector<TConsoleCriterion>;
