#pragma once
#include "TQuorSyncObject.h"

#include <QString>

#include <map>

// The bit texts of a bit-field edit with the lock that guards everything its frames read.
class TQuorBitFieldEditData
{
public:
    Quorutil_ns::TQuorSyncObject Lock;
    std::map<uint32_t, QString> Texts;
};
