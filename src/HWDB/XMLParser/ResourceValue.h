#pragma once
// Result record of a constant or resource lookup of the hardware database.
#include "HWInfoDefs.h"

#include <QString>

namespace Hwinfo_ns {

struct TResourceValue
{
    // Kinds of a value.
    enum : quint32
    {
        rvkNone = 0,     // not found
        rvkAdditive = 1, // summed
        rvkCheck = 2,
        rvkLink = 3,   // connection flow
        rvkDefine = 4, // absolute: found among the constants
    };

    constexpr TResourceValue() = default;
    constexpr TResourceValue(qint32 value, quint32 kind) : Value(value), Kind(kind) {}

    constexpr qint32 GetValue() const { return Value; }
    // Kind 0: nothing is known of the resource.
    constexpr bool IsUndefined() const { return Kind == rvkNone; }
    // A flow the fitter computed for a port or connection that carries the resource.
    constexpr bool IsConnectionValue() const { return Kind == rvkLink && Value != HWNotSet; }
    // A port or connection that the fitter found not to carry the resource.
    constexpr bool IsNoConnection() const { return Kind == rvkLink && Value == HWNotSet; }
    // Kind 1 or 4 and a value that is not the undefined one.
    constexpr bool IsValid() const
    {
        return (Kind == rvkAdditive || Kind == rvkDefine) && Value != HWUndefined;
    }
    constexpr bool operator==(const TResourceValue&) const = default;

    // The text of a trace: "?" for kind 0, "/" and "*" for the markers, else decimal.
    QString ToText() const
    {
        if (Kind == rvkNone)
            return QStringLiteral("?");
        if (Value == HWNotSet)
            return QStringLiteral("/");
        if (Value == HWWildcard)
            return QStringLiteral("*");
        return QString::number(Value);
    }
    // A lookup result merged into a record: the source replaces it when this
    // one has kind 0, both kinds are equal, or the source has kind 0.
    void Merge(const TResourceValue& source)
    {
        if (Kind == rvkNone || Kind == source.Kind || source.Kind == rvkNone)
            *this = source;
    }
    // The accumulating merge of the fitter: a value of another kind leaves
    // this one alone; an additive value adds (32-bit wrap-around), any other
    // kind takes the source's value.
    void Accumulate(const TResourceValue& source)
    {
        if (Kind != rvkNone && Kind != source.Kind)
            return;
        Value = Kind == rvkAdditive ? qint32(quint32(Value) + quint32(source.Value)) : source.Value;
        Kind = source.Kind;
    }

    // The start of a bottleneck search over several flows: no bound known yet.
    static constexpr TResourceValue Unlimited() { return {HWWildcard, rvkLink}; }
    // One step of a bottleneck search: a smaller value lowers this one, as far as a merge lets it
    // (a value of another defined kind never lowers a flow).
    void LowerTo(const TResourceValue& other)
    {
        if (other.Value < Value)
            Merge(other);
    }
    // The bottleneck of the values, from the unlimited flow.
    template <class Range> static TResourceValue Bottleneck(const Range& values)
    {
        TResourceValue result = Unlimited();
        for (const TResourceValue& value : values)
            result.LowerTo(value);
        return result;
    }

    qint32 Value = HWUndefined;
    quint32 Kind = rvkNone;
};

} // namespace Hwinfo_ns
