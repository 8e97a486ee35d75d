#include "XMLPropGroup.h"

namespace Bo_ns {

bool TXMLPropGroup::IsSameLayout(const TXMLPropGroup& other) const
{
    const bool array = (Options & xpgArray) != 0;
    if (array != ((other.Options & xpgArray) != 0))
        return false;
    return !array || (ElemClass == other.ElemClass && ElemName == other.ElemName);
}

} // namespace Bo_ns
