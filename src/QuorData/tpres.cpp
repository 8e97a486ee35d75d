/*
 * Turns a property's value into display text and decides what is stored for an input, following
 * two small kind numbers packed in one byte. The high four bits choose the formatting and the low
 * four the input handling, and the two are independent of each other. A kind may delegate to a
 * held callable, which gets the owning object and the parameter set kept for its direction. The
 * result tells whether the kind was handled, so a value without a readable text still counts as
 * success, with an empty text.
 */
#include "tpres.h"
#include "CachedCast.h"

#include "BlockValue.h"
#include "IQuorPropertyManager.h"
#include "Password.h"
#include "QuorClass.h"
#include "QuorPropertyData.h"

#include <bit>

namespace Bo_ns {

// The low four bits stay 0, which is tpDirect, so input is stored as given; format kind 2 gives
// Mode 0x20.
tpres::tpres(quint8 formatKind, const TQuorVarParam& formatParams, TPropFormatFn format)
    : Mode(quint8(formatKind << 4)), Params{formatParams}, FormatFn(std::move(format))
{
}

// Params[0] belongs to the format and Params[1] to the input, an order both methods rely on.
// Format kind 1 with input kind 2 gives Mode 0x12.
tpres::tpres(quint8 formatKind, const TQuorVarParam& formatParams, quint8 inputKind,
             const TQuorVarParam& inputParams, TPropFormatFn format, TPropParseFn parse)
    : Mode(quint8((formatKind << 4) | (inputKind & 0x0F))), Params{formatParams, inputParams},
      FormatFn(std::move(format)), ParseFn(std::move(parse))
{
}

bool tpres::Parse(IQuorPropertyManager* owner, const TQuorPropertyData& in,
                  TQuorPropertyData& out) const
{
    switch (InputKind()) {
    case tpDirect:
        out = in;
        return true;
    case tpFunction:
        // Calling an empty std::function would throw, so a missing one refuses the input and
        // leaves out untouched.
        if (!ParseFn)
            return false;
        return ParseFn(owner, in, out, Params.size() > 1 ? Params[1] : TQuorVarParam());
    default:
        return false;
    }
}

bool tpres::Format(IQuorPropertyManager* owner, const TQuorPropertyData& value, QString& text) const
{
    using PD = TQuorPropertyData;
    const quint8 kind = FormatKind();
    const quint16 type = value.GetType();
    // Kind 0 has no name of its own and formats like tpPlain.
    if (kind == 0 || kind == tpPlain) {
        QString suffix;
        // Without a text as first parameter the suffix stays empty and the number stands alone.
        if (!Params.empty() && Params[0].Get(0).GetType() == PD::VT_LPWSTR)
            suffix = Params[0].Get(0).AsText();
        switch (type) {
        case PD::VT_I2: text = QString::number(short(value)) + suffix; break;
        case PD::VT_I4: text = QString::number(int(value)) + suffix; break;
        case PD::VT_I1:
        // The step through qint8 gives a signed number whether or not the platform's char is
        // signed.
        case PD::VT_BOOL: text = QString::number(qint8(char(value))) + suffix; break;
        case PD::VT_UI1: text = QString::number((unsigned char)(value)) + suffix; break;
        case PD::VT_UI2: text = QString::number((unsigned short)(value)) + suffix; break;
        // Unsigned 32-bit values are shown unsigned, never as negative numbers.
        case PD::VT_UI4: text = QString::number((unsigned int)(value)) + suffix; break;
        case PD::VT_R4:
            // The unsigned conversion supplies the float's bit pattern, which is reinterpreted and
            // not converted: 0x3FC00000 is 1.5 and shows as "1.500".
            text = QString::asprintf("%5.3f", double(std::bit_cast<float>(quint32((unsigned int)(value))))) +
                   suffix;
            break;
        case PD::VT_R8: text = QString::asprintf("%5.3f", double(value)) + suffix; break;
        case PD::VT_USERDEFINED: {
            IQuorClass* object = value.GetObject();
            // A password is shown (and recorded for undo) by its mask: its number is a digest
            // of the text that a weak password can be found from.
            if (CachedCast<IPassword>(object))
                text = QString::fromUtf16(TPassword::MaskText);
            else if (CachedCast<IBlockValue>(object))
                text = value.AsText();
            else if (auto* manager = CachedCast<IQuorPropertyManager>(object))
                text = manager->GetSummaryText();
            else
                text.clear();
            break;
        }
        case PD::VT_BSTR:
        case PD::VT_LPWSTR: text = value.AsText(); break;
        default: text.clear(); break;
        }
        return true;
    }
    if (kind == tpFunction) {
        switch (type) {
        case PD::VT_I2: case PD::VT_I4: case PD::VT_BOOL: case PD::VT_I1:
        case PD::VT_UI1: case PD::VT_UI2: case PD::VT_UI4: case PD::VT_USERDEFINED:
            // Cleared first, so the text is empty and not a leftover when there is no function or
            // it writes nothing.
            text.clear();
            if (FormatFn)
                FormatFn(text, owner, value, Params.empty() ? TQuorVarParam() : Params[0]);
            break;
        default:
            text.clear();
            break;
        }
        return true;
    }
    // Other kinds leave the caller's text as it was.
    return false;
}

} // namespace Bo_ns
