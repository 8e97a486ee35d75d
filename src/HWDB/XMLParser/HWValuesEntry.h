#pragma once
// A database entry stored as its fixed properties in one "Values" block
// (ID 1), followed by its child containers where it has any.
#include "HWInfoObject.h"

#include <initializer_list>

namespace Hwinfo_ns {

class THWValuesEntry : public THWInfo
{
public:
    explicit THWValuesEntry(Bo_ns::IBlockObject* parent, quint32 id = 0);
    ~THWValuesEntry() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

protected:
    struct TChild
    {
        const char16_t* name;
        Bo_ns::IBlockObject* container; // streamed under its own sibling ID
    };
    // The values, then, unless only values are asked for, the children in order.
    qint16 DoIOWithChildren(Bo_ns::TBlockFilter* filter, std::initializer_list<TChild> children);
};

} // namespace Hwinfo_ns
