/*
 * Finds the operator at which a text is split and computes operators on 32-bit numbers.
 * SearchOperator walks the text once, comparing possible starts with the rows of OperatorTable,
 * and the row index it returns is what ComputeOperator switches on. The rows must therefore keep
 * the order of the op constants, and a new operator needs its row and its constant at the same
 * place. Arithmetic runs in 64 bits or in double and keeps the low 32 bits.
 */
#include "Operatorfcts.h"

#include "BracketTracker.h"
#include "IQuorParserBase.h"
#include "ParserChars.h"

#include <cmath>

namespace Quorparser {

// Length must match Text, since both the search and the printing take the character count from it.
const std::array<TOperatorRecord, 24> OperatorTable{{
    {3, true, u"NOP", 0, kmValues, kmValues, 0},
    {1, false, u"*", 1, kmValues, kmValues, 0},
    {1, false, u"/", 1, kmValues, kmValues, 0},
    {3, true, u"MOD", 1, kmValues, kmValues, 0},
    {3, true, u"SQR", 1, kmValues, kmValues, 0},
    {3, true, u"POW", 1, kmValues, kmValues, 0},
    {1, false, u"+", 2, kmValues, kmValues, 0},
    {1, false, u"-", 2, kmValues, kmValues, 0},
    {1, true, u"=", 3, kmValues, kmValues, 0},
    {2, true, u"EQ", 3, kmValues, kmValues, 0},
    {2, true, u"NE", 3, kmValues, kmValues, 0},
    {2, true, u"GT", 3, kmValues, kmValues, 0},
    {2, true, u"LT", 3, kmValues, kmValues, 0},
    {2, true, u"GE", 3, kmValues, kmValues, 0},
    {2, true, u"LE", 3, kmValues, kmValues, 0},
    {4, true, u"BAND", 4, kmValues, kmValues, 0},
    {3, true, u"BOR", 4, kmValues, kmValues, 0},
    {3, true, u"AND", 5, kmValues, kmValues, 0},
    {2, true, u"OR", 5, kmValues, kmValues, 0},
    {3, true, u"MAX", 6, kmValues, kmValues, 0},
    {3, true, u"MIN", 6, kmValues, kmValues, 0},
    {7, true, u"ALIGNUP", 7, kmValues, kmValues, 0},
    {9, true, u"ALIGNDOWN", 7, kmValues, kmValues, 0},
    {1, false, u":", 7, kmAssignTarget, kmAssignValue, pfIdentifiersAsWritten},
}};

namespace {

// Whether any operator text begins with the character (upper case or not).
bool MayStartOperator(char16_t c)
{
    // Filled once, at the first call. It spares the walk through the table for characters that
    // begin no operator; lower case is entered too because the match ignores case.
    static const std::array<bool, 128> starts = [] {
        std::array<bool, 128> table{};
        for (const TOperatorRecord& record : OperatorTable) {
            const char16_t first = record.Text[0];
            table[first] = true;
            if (first >= u'A' && first <= u'Z')
                table[first + 32] = true;
        }
        return table;
    }();
    return c < 128 && starts[c];
}

} // namespace

TOperatorMatch SearchOperator(const char16_t* text, int limit)
{
    TOperatorMatch match;
    int bestPriority = OperatorTable[opNOP].Priority;
    TBracketTracker tracker(u'(', u')', u'\'', u'\'');
    bool boundary = true;
    int i = 0;
    while (i < limit && text[i] != 0) {
        const char16_t c = text[i];
        tracker.Feed(c);
        const bool inside = !tracker.Empty();
        // The delimiter itself is not counted in Scanned.
        if (!inside && (c == u',' || c == u';'))
            break;
        if (!inside && MayStartOperator(c)) {
            // An operator of several characters must fill the whole run: in "MAXI" the run is 4,
            // so MAX does not match.
            int run = 0;
            while (i + run < limit && chars::IsOperatorChar(text[i + run]))
                ++run;
            for (int index = 0; index < int(OperatorTable.size()); ++index) {
                const TOperatorRecord& record = OperatorTable[size_t(index)];
                if (record.Word && !boundary)
                    continue;
                // Equal priorities pass, so the rightmost one wins: "8-3-2" splits into "8-3" and
                // "2" and gives 3. In "1+2*3" the "*" with priority 1 cannot replace the "+" with
                // 2.
                if (record.Priority < bestPriority)
                    continue;
                if (record.Length != (record.Length == 1 ? 1 : run) || i + record.Length > limit)
                    continue;
                if (!chars::EqualsNoCase(text + i, record.Text, record.Length))
                    continue;
                match.Index = index;
                match.Position = i;
                bestPriority = record.Priority;
            }
        }
        // A word operator needs a boundary before it. A "$" starts a name, not
        // a word: "$Max" is a name, never the operator MAX (so "$Max:5" assigns).
        const char16_t next = i + 1 < limit ? text[i + 1] : char16_t(0);
        const bool separates = i == 0 ? !chars::IsOperatorChar(c) : !chars::IsWordChar(c);
        boundary = separates && c != u'$' && chars::IsWordChar(next);
        // A backslash takes the next character with it, so an escaped quote or bracket never
        // reaches the tracker. qMin keeps Scanned within limit when the backslash is last.
        i = c == u'\\' ? qMin(i + 2, limit) : i + 1;
    }
    match.Found = match.Index != opNOP;
    match.Scanned = i;
    return match;
}

namespace {

// Drops the high half: 4294967301 gives 5, and 2147483648 gives -2147483648.
qint32 low32(qint64 v)
{
    return qint32(quint32(quint64(v)));
}

// A double truncated toward zero to 64 bits; 0 when it is no number or does not fit.
qint32 fromDouble(double v)
{
    // Converting a double that does not fit is undefined in C++, so it must be caught before the
    // cast. The upper bound is 2^63, the first value too large.
    if (!std::isfinite(v) || v >= 9223372036854775808.0 || v < -9223372036854775808.0)
        return 0;
    return low32(qint64(v));
}

} // namespace

bool ComputeOperator(int index, qint32 l, qint32 r, qint32& result)
{
    const qint64 a = l, b = r;
    switch (index) {
    case opMul:
        // 65536 * 65536 is 2^32, whose low half is 0.
        result = low32(qint64(quint64(a) * quint64(b)));
        return true;
    case opDiv:
        if (r == 0)
            return false;
        // In 64 bits -2147483648 / -1 does not overflow; the quotient then wraps to -2147483648.
        result = low32(a / b);
        return true;
    case opMod:
        if (r == 0)
            return false;
        result = low32(a % b);
        return true;
    case opSqr:
        // Only the right operand counts: 10 gives 3, and a negative one gives NaN and so 0.
        result = fromDouble(std::trunc(std::sqrt(double(r))));
        return true;
    case opPow:
        // 2 POW 31 wraps to -2147483648; 2 POW -1 is 0.5 and truncates to 0.
        result = fromDouble(std::trunc(std::pow(double(l), double(r))));
        return true;
    case opAdd:
        result = low32(a + b);
        return true;
    case opSub:
        result = low32(a - b);
        return true;
    case opEqual:
    case opEQ:
        result = l == r;
        return true;
    case opNE:
        result = l != r;
        return true;
    case opGT:
        result = l > r;
        return true;
    case opLT:
        result = l < r;
        return true;
    case opGE:
        result = l >= r;
        return true;
    case opLE:
        result = l <= r;
        return true;
    case opBAND:
        result = l & r;
        return true;
    case opBOR:
        result = l | r;
        return true;
    case opAND:
        // Gives the right operand, not 1: 2 AND 3 is 3. AND and OR must agree with the shortcut in
        // TOperator::Evaluate.
        result = l == 0 ? 0 : r;
        return true;
    case opOR:
        result = l != 0 ? l : r;
        return true;
    case opMAX:
        result = qMax(l, r);
        return true;
    case opMIN:
        result = qMin(l, r);
        return true;
    case opALIGNUP:
        if (r == 0)
            return false;
        result = low32(a + b - a % b);
        return true;
    case opALIGNDOWN:
        if (r == 0)
            return false;
        // For 13 and 4 the remainder is 1, so the result is 12.
        result = low32(a - a % b);
        return true;
    // opNOP and opAssign arrive here, as they compute nothing.
    default:
        return false;
    }
}

} // namespace Quorparser
