#pragma once
// One crosspoint of a routing report: an output address and the input routed to it.

#include "BlockObject.h"

#include <cstdint>

namespace Kestralib_ns {

class TBCCrosspoint : public Bo_ns::TBlockObject
{
public:
    explicit TBCCrosspoint(Bo_ns::IBlockObject *parent = nullptr) : TBlockObject(parent) {}

    qint16 DoIOObject(Bo_ns::TBlockFilter *filter) override;

    uint32_t OutputAddr = 0;
    uint32_t InputAddr = 0;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Kestralib_ns::TBCCrosspoint"); }
};

} // namespace Kestralib_ns
