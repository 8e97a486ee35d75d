#include "HWDBObjectVector.h"

#include "ListObject.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWDBObjectVector::THWDBObjectVector(const TQuorClassID* elementClassID, IBlockObject* parent, quint32 id,
                                     const char16_t* elemName, quint32 options)
    : TBaseObjectVector<IHWInfo>(elementClassID, parent, id, elemName, options)
{
}

void THWDBObjectVector::FillList(TObjectsList* list)
{
    if (!list)
        return;
    for (quint32 i = 0; i < Size(); ++i)
        AddToList(list, i);
}

bool THWDBObjectVector::AddToList(TObjectsList* list, quint32 index)
{
    if (!list || index >= Size())
        return false;
    IBlockObject* element = m_elements[index];
    list->Add(
        TListObject(dynamic_cast<IHWInfo*>(element), qint32(element->GetID()), element->GetUniqueName()));
    return true;
}

IHWInfo* THWDBObjectVector::At(quint32 index)
{
    return index < Size() ? (*this)[index] : nullptr;
}

} // namespace Hwinfo_ns
