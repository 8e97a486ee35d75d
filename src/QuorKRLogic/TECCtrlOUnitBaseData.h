#pragma once
// The lists an IO unit controller keeps beside its object lists: the signal types that count as
// digital and as analog (read from the database on first use) and the identifiers of its context.
#include "ListObject.h"

#include <memory>

struct TECCtrlOUnitBaseData
{
    std::unique_ptr<Bo_ns::TObjectsList> DigiList;
    std::unique_ptr<Bo_ns::TObjectsList> AnalogList;
    Bo_ns::TObjectsList ContextIdents{nullptr, QStringLiteral("UnitCtxtIdents")};
};
