#pragma once
// The routing report of a device: its identity and its crosspoints.

#include "BCCrosspoint.h"

#include "BOVector.h"
#include "BlockObject.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace Kestralib_ns {

class TBCRouting : public Bo_ns::TBlockObject
{
public:
    explicit TBCRouting(Bo_ns::IBlockObject *parent = nullptr);

    qint16 DoIOObject(Bo_ns::TBlockFilter *filter) override;
    // Fills the record from a raw routing payload (numbers big-endian); bytes
    // past `length` read as zero.
    void AssignRaw(const uint8_t *payload, size_t length);
    QString GetPIDText() const;

    uint8_t DID = 0;
    uint32_t PID = 0;
    uint8_t CPCount = 0;
    Bo_ns::TBOVector<TBCCrosspoint, 0, 0> Crosspoints;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Kestralib_ns::TBCRouting"); }
};

} // namespace Kestralib_ns
