#pragma once
// One module of a broadcasting device: its MAC word or part number and its type.

#include "BlockObject.h"

#include <cstdint>

namespace Kestralib_ns {

class TBCModule : public Bo_ns::TBlockObject
{
public:
    explicit TBCModule(Bo_ns::IBlockObject *parent = nullptr) : TBlockObject(parent) {}

    qint16 DoIOObject(Bo_ns::TBlockFilter *filter) override;

    uint32_t MacOrPN = 0;
    uint8_t Type = 0;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Kestralib_ns::TBCModule"); }
};

} // namespace Kestralib_ns
