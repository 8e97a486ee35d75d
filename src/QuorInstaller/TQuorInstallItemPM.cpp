/*
 * Exposes an item's version word as five unsigned properties over one shared storage, so a write
 * to a part changes the whole and the reverse.
 */
#include "TQuorInstallItemPM.h"

#include "IQuorPropertyManager.h"
#include "PropertyDescShared.h"
#include "QuorClassID.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <iterator>

namespace Inst_ns {

TQuorInstallItemPM::TQuorInstallItemPM(uint32_t &version)
    : Bo_ns::TQuorPropertyManager(nullptr), Bo_ns::IQuorClass(&Bo_ns::EmptyClassID)
{
    using Bo_ns::tstor;
    auto *u32 = Bo_ns::ttypUInt32();
    auto *access = Bo_ns::taccDirect();
    auto *presentation = Bo_ns::tpresDefault();
    // bit counts from the least significant bit and width is in bits: with 0x01020304, V4 (0, 8)
    // is 4 and V1 (24, 8) is 1.
    auto part = [&](const char *name, quint16 bit, quint16 width) {
        return Bo_ns::TQuorPropertyInfoTypesEx(QString::fromLatin1(name), *u32, tstor(&version, bit, width), *access,
                                               *presentation);
    };
    Bo_ns::TQuorPropertyInfoTypesEx set[] = {
        part("Version", 0, 32), part("V4", 0, 8), part("V3", 8, 8), part("V2", 16, 8), part("V1", 24, 8),
    };
    CreateProperties(set, int(std::size(set)), Bo_ns::FIXED_PROP_GROUP);
}

} // namespace Inst_ns
