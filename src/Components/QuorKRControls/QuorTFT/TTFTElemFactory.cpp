/*
 * Makes an element under its parent, which then owns and later deletes it.
 */
#include "TTFTElemFactory.h"

#include "TTFTElem.h"

namespace Quortft {

ITFTElem* TTFTElemFactory::Make(int kind, ITFTElem* parent)
{
    auto* owner = dynamic_cast<TTFTElem*>(parent);
    if (!owner)
        return nullptr;
    return new TTFTElem(kind, owner);
}

} // namespace Quortft
