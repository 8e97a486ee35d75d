#pragma once
// A database entry whose whole stored form is its fixed properties in one
// "Values" block (ID 1); it has no child containers.
#include "HWInfoObject.h"

namespace Hwinfo_ns {

class THWValuesEntry : public THWInfo
{
public:
    explicit THWValuesEntry(Bo_ns::IBlockObject* parent);
    ~THWValuesEntry() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
};

} // namespace Hwinfo_ns
