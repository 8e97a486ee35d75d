#pragma once
// One cached XML class: its groups by ascending ID, owned, and its block-filter flags.
#include "XMLPropGroup.h"

#include <map>
#include <memory>

namespace Bo_ns {

class TXMLClassDef
{
public:
    std::map<quint32, std::unique_ptr<TXMLPropGroup>> Groups;
    quint32 BlockFilterFlags = 0;
};

} // namespace Bo_ns
