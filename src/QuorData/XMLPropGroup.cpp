/*
 * Compares the layout of two property groups; a differing array option settles the answer before
 * element class and name are looked at.
 */
#include "XMLPropGroup.h"

namespace Bo_ns {

bool TXMLPropGroup::IsSameLayout(const TXMLPropGroup& other) const
{
    const bool array = (Options & xpgArray) != 0;
    if (array != ((other.Options & xpgArray) != 0))
        return false;
    return !array || (ElemClass.compare(other.ElemClass, Qt::CaseInsensitive) == 0 &&
                      ElemName.compare(other.ElemName, Qt::CaseInsensitive) == 0);
}

} // namespace Bo_ns
