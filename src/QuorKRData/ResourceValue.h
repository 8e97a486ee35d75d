#pragma once
// The result of every constant and resource lookup: a value and the kind of
// source that gave it. A plain value type.
#include <QString>
#include <QtGlobal>

namespace Hwinfo_ns {

class TResourceValue
{
public:
    static constexpr qint32 NotSet = 0x7FFFFFFF;
    static constexpr qint32 Unlimited = 0x7FFFFFFE;
    static constexpr qint32 None = 0x7FFFFFFA;

    TResourceValue() = default;
    TResourceValue(qint32 value, qint32 kind) : Value(value), Kind(kind) {}

    // Kind 1 or 4 with a set value.
    bool IsValid() const { return (Kind == 1 || Kind == 4) && Value != NotSet; }
    // "?" for kind 0, "/" and "*" for the two markers, else the decimal value.
    QString GetText() const;
    // Takes the source when this one has kind 0, both kinds are equal, or the source has kind 0.
    void Merge(const TResourceValue& source);

    bool operator==(const TResourceValue& other) const = default;

    qint32 Value = NotSet;
    qint32 Kind = 0;
};

} // namespace Hwinfo_ns
