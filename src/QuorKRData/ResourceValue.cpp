/*
 * Gives lookup results a display text and merges two results when their kinds allow it.
 */
#include "ResourceValue.h"

namespace Hwinfo_ns {

QString TResourceValue::GetText() const
{
    if (Kind == 0)
        return QStringLiteral("?");
    if (Value == None)
        return QStringLiteral("/");
    if (Value == Unlimited)
        return QStringLiteral("*");
    return QString::number(Value);
}

void TResourceValue::Merge(const TResourceValue& source)
{
    // A value of kind 1 ignores a source of kind 4.
    if (Kind == 0 || Kind == source.Kind || source.Kind == 0)
        *this = source;
}

} // namespace Hwinfo_ns
