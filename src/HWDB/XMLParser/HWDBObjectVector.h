#pragma once
// The child container of every hardware-database class: an object vector
// whose elements are made by class ID and listed through their IHWInfo.
#include "IHWInfo.h"

#include "BaseObjectVector.h"

namespace Hwinfo_ns {

class THWDBObjectVector : public Bo_ns::TBaseObjectVector<IHWInfo>
{
public:
    THWDBObjectVector(const Bo_ns::TQuorClassID* elementClassID, Bo_ns::IBlockObject* parent, quint32 id,
                      const char16_t* elemName, quint32 options = 0);

    // One entry per element: {IHWInfo, sibling ID, unique name, data 0}.
    void FillList(Bo_ns::TObjectsList* list) override;
    bool AddToList(Bo_ns::TObjectsList* list, quint32 index) override;

    // The element at an index as IHWInfo; null past the end.
    IHWInfo* At(quint32 index);
};

} // namespace Hwinfo_ns
