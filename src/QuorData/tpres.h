#pragma once
// Presentation descriptor of a property: how a value becomes display text and
// how an input is converted before it is stored. Functions are held as callables.
#include "QuorVarParam.h"

#include <QString>
#include <functional>
#include <vector>

namespace Bo_ns {

class IQuorPropertyManager;
class TQuorPropertyData;

// Format function: (text to fill, owning object, value, format parameters).
using TPropFormatFn = std::function<void(QString& text, IQuorPropertyManager* owner,
                                         const TQuorPropertyData& value,
                                         const TQuorVarParam& params)>;
// Input conversion: (owning object, input, output, input parameters) → accepted.
using TPropParseFn = std::function<bool(IQuorPropertyManager* owner, const TQuorPropertyData& in,
                                        TQuorPropertyData& out, const TQuorVarParam& params)>;

class tpres
{
public:
    enum : quint8 {
        tpDirect = 0,   // input kind: stored as given
        tpPlain = 1,    // format kind: number or text with a unit suffix
        tpFunction = 2, // format or input kind: through a function
    };

    tpres(quint8 formatKind, const TQuorVarParam& formatParams, TPropFormatFn format = {});
    tpres(quint8 formatKind, const TQuorVarParam& formatParams, quint8 inputKind,
          const TQuorVarParam& inputParams, TPropFormatFn format = {}, TPropParseFn parse = {});
    tpres(const tpres& other) = default;
    tpres& operator=(const tpres&) = delete;

    quint8 FormatKind() const { return Mode >> 4; }
    quint8 InputKind() const { return Mode & 0x0F; }

    bool Parse(IQuorPropertyManager* owner, const TQuorPropertyData& in,
               TQuorPropertyData& out) const;
    bool Format(IQuorPropertyManager* owner, const TQuorPropertyData& value, QString& text) const;

    quint8 Mode = 0;
    std::vector<TQuorVarParam> Params; // format parameters, then input parameters
    TPropFormatFn FormatFn;
    TPropParseFn ParseFn;
};

} // namespace Bo_ns
