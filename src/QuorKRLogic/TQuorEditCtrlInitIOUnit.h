#pragma once
// What the IO unit editor is constructed with: beside its base's fields, a reference kept for the
// editors built on it, and which operating elements of the unit it lists.
#include "TQuorEditCtrlInitIOUnitBase.h"

#include <cstdint>

struct TQuorEditCtrlInitIOUnit : TQuorEditCtrlInitIOUnitBase
{
    uint32_t Reserved = 0;
    void* Reference = nullptr;
    // Bit 2 keys, 4 displays, 8 encoders.
    uint32_t IdentKinds = 0;
};
