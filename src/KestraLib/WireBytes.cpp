#include "WireBytes.h"

namespace Kestralib_ns {

bool TakeVariantBytes(QVariant &variant, QByteArray &bytes)
{
    const bool isArray = variant.metaType().id() == QMetaType::QByteArray;
    if (isArray)
        bytes = variant.toByteArray();
    variant.clear();
    return isArray;
}

} // namespace Kestralib_ns
