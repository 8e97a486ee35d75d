/*
 * Destroys the sub-filter caches of four filter classes, one after another; no filter of these
 * classes may still be in use.
 */
#include "BlockFilterCaches.h"

#include "BlockFilterBigBinary.h"
#include "BlockFilterBinary32.h"
#include "BlockFilterCache.h"
#include "BlockFilterXML.h"

namespace Bo_ns {

void DestroyBlockFilterCaches()
{
    TBlockFilterCache<TBinaryFilter, 64>::Destroy();
    TBlockFilterCache<TBinaryFilter32, 64>::Destroy();
    TBlockFilterCache<TBigBinaryFilter, 64>::Destroy();
    TBlockFilterCache<TXMLFilter, 64>::Destroy();
}

} // namespace Bo_ns
