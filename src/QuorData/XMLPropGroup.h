#pragma once
// One property group of a cached XML class definition; it owns its property definitions.
#include "XMLPropDef.h"

#include <QString>
#include <memory>
#include <vector>

namespace Bo_ns {

class TXMLPropGroup
{
public:
    enum : quint32
    {
        xpgNoGroupBlock = 0x01,
        xpgArray = 0x02,
        xpgNotStreamed = 0x04,
    };

    // Equal layouts: both array groups or both not, and for array groups the
    // same element class and name, without regard to case.
    bool IsSameLayout(const TXMLPropGroup& other) const;

    std::vector<std::unique_ptr<TXMLPropDef>> Props; // at most 128
    quint32 Options = 0;
    QString Name;
    QString ElemClass; // upper case
    QString ElemName;
    quint32 ID = 0; // below 256
};

} // namespace Bo_ns
