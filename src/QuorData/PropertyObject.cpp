#include "PropertyObject.h"

#include "IQuorProperty.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

namespace Bo_ns {

IQuorClass* GetPropertyObject(IQuorProperty* property)
{
    if (!property)
        return nullptr;
    const TQuorPropertyInfoTypesEx& description = property->GetDescription();
    if (!description.Type || description.Type->Type != TQuorPropertyData::VT_USERDEFINED)
        return nullptr;
    if (description.Storage && description.Storage->Kind == tstor::tsObject)
        return description.Storage->Object;
    return property->GetCachedValue().GetObject();
}

} // namespace Bo_ns
