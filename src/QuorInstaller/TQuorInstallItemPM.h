#pragma once
// The properties of an install item that its destination's placeholders name: the item's version
// word whole ("Version") and its four bytes ("V1" the most significant to "V4" the least).

#include "QuorClass.h"
#include "QuorPropertyManager.h"

#include <cstdint>

namespace Inst_ns {

class TQuorInstallItemPM : public Bo_ns::TQuorPropertyManager, public Bo_ns::IQuorClass
{
public:
    // The properties read and write the version word given; the item that owns it owns this too.
    explicit TQuorInstallItemPM(uint32_t &version);
    TQuorInstallItemPM(const TQuorInstallItemPM &) = delete;
    TQuorInstallItemPM &operator=(const TQuorInstallItemPM &) = delete;
};

} // namespace Inst_ns
