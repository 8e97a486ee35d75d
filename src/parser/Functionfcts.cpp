/*
 * Maps function names to table indexes and computes results by index. The tokenizer calls
 * FindFunction once per candidate name, and TFunction keeps the index for ComputeFunction and for
 * its own table lookups. "$CALC" is the recursive case, since it runs a new parser on its text.
 */
#include "Functionfcts.h"

#include "IQuorParserBase.h"
#include "ParserChars.h"
#include "ParserValue.h"
#include "QuorParser.h"
#include "QuorPropertyData.h"

namespace Quorparser {

using Bo_ns::TQuorPropertyData;

// The rows must stay in the order of the fn constants, because one index serves both the table and
// the switch. Length counts the "$" and must equal the name's real length, or the name is never
// found.
const std::array<TFunctionRecord, 7> FunctionTable{{
    {4, u"$ABS", psSuccess, true},
    {5, u"$CALC", psSuccess, false},
    {8, u"$STRTOID", psSuccess, true},
    {8, u"$IDTOSTR", psSuccess, true},
    {7, u"$UPCASE", psSuccess, false},
    {7, u"$LOCASE", psSuccess, false},
    {9, u"$IMPORTED", psImported, true},
}};

int FindFunction(const char16_t* run, int length)
{
    for (int i = 0; i < int(FunctionTable.size()); ++i) {
        const TFunctionRecord& record = FunctionTable[size_t(i)];
        // Lengths are compared first, so a run of 6 such as "$CALCX" never matches "$CALC".
        if (record.Length == length && chars::EqualsNoCase(run, record.Name, length))
            return i;
    }
    return -1;
}

TQuorPropertyData ComputeFunction(int index, const TQuorPropertyData& input, Bo_ns::IQuorClass* object,
                                  const QString& context, quint32 flags, int depth)
{
    // Only a text reference (type 8) is computed on; an owned text (a value
    // read in text mode) passes unchanged.
    const bool reference = input.GetType() == TQuorPropertyData::VT_BSTR;
    switch (index) {
    case fnCALC:
        if (reference) {
            TQuorParser parser(input.AsText(), depth + 1);
            TQuorPropertyData result;
            // In text mode TExpression::Evaluate ends at the first blank or string, so the flag is
            // cleared to let the calculation go past them. The status is dropped; the caller gets
            // whatever the parser left in result.
            parser.Evaluate(result, object, context, flags & ~quint32(pfTextMode));
            return result;
        }
        return input;
    case fnSTRTOID:
        return TQuorPropertyData();
    case fnIDTOSTR:
        return TQuorPropertyData::TextReference(u"");
    case fnUPCASE:
    // Shares the upper-casing; the two functions differ only in their table rows.
    case fnIMPORTED:
        return reference ? TQuorPropertyData(input.AsText().toUpper()) : input;
    case fnLOCASE:
        return reference ? TQuorPropertyData(input.AsText().toLower()) : input;
    default:
        return input;
    }
}

} // namespace Quorparser
