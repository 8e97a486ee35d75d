/*
 * Computes formula texts against an object and replaces names in texts by property values.
 * Evaluate and ExpandText both start a TRun, which hands object, context, flags and assignment
 * policy down the recursion and counts its depth. Evaluation first turns calls and bracket groups
 * into numbers within the text; then Split divides the rest at its operators until SingleValue
 * meets a number or a "$" name. GetValue and Get let ResolveContext find the object that a dotted
 * path means, while Set does its own lookup. The operator map is shared by all runs and is built
 * on first use without a lock.
 */
#include "StringParser.h"

#include "IHWConfigControlAction.h"
#include "IHWConfigPart.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"

#include "BOBaseVector.h"
#include "BlockObject.h"
#include "IQuorPropertyManager.h"
#include "ListObject.h"
#include "QuorClass.h"
#include "QuorDataTrace.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

// The index of a record is its operator kind. The first number is the length of the name, the next
// one the priority, where a larger number binds weaker: in "1+2*3" the "+" (5) divides the text
// before the "*" (4), so the product is computed first.
constexpr TOpInfo OperatorRecords[TStringParser::opCount] = {
    {3, u"NOP", 0, 0},      {1, u"*", 4, 1},          {1, u"/", 4, 2},    {1, u"+", 5, 3},
    {1, u"-", 5, 4},        {1, u"=", 3, 5},          {2, u"EQ", 3, 6},   {2, u"NE", 3, 7},
    {2, u"GT", 3, 8},       {2, u"LT", 3, 9},         {3, u"AND", 5, 10}, {2, u"OR", 5, 11},
    {4, u"BAND", 6, 12},    {3, u"BOR", 6, 13},       {3, u"MAX", 7, 14}, {3, u"MIN", 7, 15},
    {7, u"ALIGNUP", 7, 16}, {9, u"ALIGNDOWN", 7, 17}, {3, u"SQR", 3, 18}, {3, u"POW", 3, 19},
    {1, u"^", 5, 20},       {1, u":", 9, 21},         {1, u",", 10, 22},  {2, u"GE", 3, 23},
    {2, u"LE", 3, 24},      {3, u"MOD", 3, 25},
};

using TOperatorMap = std::map<QString, const TOpInfo*>;

// Held by pointer so that FreeOperatorMap can drop the map and the next use can build it again. A
// reference got from Operators does not outlive that, but the record pointers do, as they point
// into the constant table.
std::unique_ptr<TOperatorMap>& operatorMap()
{
    static std::unique_ptr<TOperatorMap> map;
    return map;
}

// Each record under its upper-case and its lower-case form.
const TOperatorMap& Operators()
{
    std::unique_ptr<TOperatorMap>& map = operatorMap();
    if (!map) {
        map = std::make_unique<TOperatorMap>();
        for (const TOpInfo& op : OperatorRecords) {
            const QString name = QString::fromUtf16(op.Name);
            // A symbol is the same in both forms, so its second emplace changes nothing. A mixed
            // form such as "Max" has no entry and is not taken for an operator.
            map->emplace(name.toUpper(), &op);
            map->emplace(name.toLower(), &op);
        }
    }
    return *map;
}

bool InSet(QChar c, const char16_t* set)
{
    // The set ends at its zero character, so a NUL in the text never matches.
    for (; *set; ++set)
        if (c.unicode() == *set)
            return true;
    return false;
}

bool IsBlankOrControl(QChar c)
{
    // Characters above 0x20, such as the non-breaking space U+00A0, count as text.
    return c.unicode() <= 0x20;
}

// The run of characters of a class starting at a position.
qsizetype RunLength(const QString& text, qsizetype start, bool (*inClass)(QChar))
{
    // The result is 0 when the start lies at the end of the text or on a character of another
    // class. Callers read that as no match and must move on themselves.
    qsizetype end = start;
    while (end < text.size() && inClass(text.at(end)))
        ++end;
    return end - start;
}

QString Hex8(qint32 value)
{
    // Eight digits and no sign: 26 gives "0x0000001A" and -1 gives "0xFFFFFFFF". A value put back
    // into a formula in this form holds no "-" that Split would take for an operator.
    return QStringLiteral("0x") + QStringLiteral("%1").arg(quint32(value), 8, 16, QLatin1Char('0')).toUpper();
}

QString StripDollars(const QString& text)
{
    // Only leading characters go: "$$A" becomes "A", while "A$B" stays as it is.
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char('$'))
        ++start;
    return text.mid(start);
}

QString Trimmed(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && IsBlankOrControl(text.at(start)))
        ++start;
    while (end > start && IsBlankOrControl(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

void TraceLookup(const QString& text)
{
    internal::Trace(TStringParser::tiLookup, text);
}

QString ValueText(qint32 value)
{
    // Shows both notations: -1 reads "-1 (0xffffffff)".
    return QStringLiteral("%1 (0x%2)").arg(value).arg(quint32(value), 8, 16, QLatin1Char('0'));
}

// The 32-bit result of an operator; both sides are defined values.
qint32 Apply(qint32 kind, qint32 l, qint32 r)
{
    // Products, sums and differences are formed unsigned, because signed overflow is undefined in
    // C++; the result wraps to 32 bits.
    const quint32 ul = quint32(l);
    const quint32 ur = quint32(r);
    switch (kind) {
    case TStringParser::opMul:
        return qint32(ul * ur);
    case TStringParser::opDiv:
        // A zero divisor and the one quotient that does not fit have no value.
        if (r == 0 || (l == INT_MIN && r == -1))
            return HWUndefined;
        return l / r;
    case TStringParser::opAdd:
        return qint32(ul + ur);
    case TStringParser::opSub:
        return qint32(ul - ur);
    // The comparisons and the logical operators answer 1 or 0, so their results can be used in
    // further arithmetic.
    case TStringParser::opEqual:
    case TStringParser::opEQ:
        return l == r;
    case TStringParser::opNE:
        return l != r;
    case TStringParser::opGT:
        return l > r;
    case TStringParser::opLT:
        return l < r;
    case TStringParser::opGE:
        return l >= r;
    case TStringParser::opLE:
        return l <= r;
    case TStringParser::opAND:
        return l != 0 && r != 0;
    case TStringParser::opOR:
        return l != 0 || r != 0;
    case TStringParser::opBAND:
        return l & r;
    case TStringParser::opBOR:
        return l | r;
    case TStringParser::opMAX:
        return std::max(l, r);
    case TStringParser::opMIN:
        return std::min(l, r);
    case TStringParser::opMOD:
    case TStringParser::opALIGNUP:
    case TStringParser::opALIGNDOWN: {
        if (r == 0)
            return HWUndefined;
        // The remainder of INT_MIN by -1 overflows in C++, and a division by -1 leaves none, so
        // that case is set to 0. The sign follows the left side: -7 MOD 4 is -3.
        const qint64 mod = r == -1 ? 0 : qint64(l % r);
        if (kind == TStringParser::opMOD)
            return qint32(mod);
        // Formed in 64 bits, so a step beyond the 32-bit range cannot overflow before the result
        // is cut. 13 ALIGNDOWN 8 is 13 - 5 = 8.
        const qint64 result = kind == TStringParser::opALIGNUP ? qint64(l) + r - mod : qint64(l) - mod;
        return qint32(quint32(quint64(result)));
    }
    // SQR uses its right side alone, so "SQR 16" works with the 0 that an empty left side stands
    // for, and gives 4.
    case TStringParser::opSQR:
    case TStringParser::opPOW: {
        const double x = kind == TStringParser::opSQR ? std::sqrt(double(r)) : std::pow(double(l), double(r));
        const double t = std::trunc(x);
        // Converting a double outside the 64-bit range is undefined in C++, so such a result
        // becomes 0, as do infinities and NaN, for example from the root of -1. What fits is cut
        // to its low 32 bits.
        if (!std::isfinite(t) || t >= 9223372036854775808.0 || t < -9223372036854775808.0)
            return 0;
        return qint32(quint32(quint64(qint64(t))));
    }
    default:
        // "^" is an operator without a computation: its result is no value.
        return HWUndefined;
    }
}

// Makes the byte the signed code that Set compares with: 0xFD becomes -3 and 0xFE becomes -2.
// Values outside 0x80 to 0xFF pass unchanged.
qint32 StatusOf(int written)
{
    // Property writes answer a byte: 0xFD read only, 0xFE out of range.
    return written >= 0x80 && written <= 0xFF ? written - 0x100 : written;
}

QString ClassNameOf(IQuorClass* object)
{
    // The null test has to come first, because typeid of a dereferenced null pointer throws.
    // Otherwise the name is that of the object's dynamic class.
    return object ? internal::TypeName(typeid(*object)) : QStringLiteral("(NULL)");
}

// One evaluation: its object, context, flags, policy and nesting depth.
struct TRun
{
    IQuorClass* Object;
    QString Context;
    quint32 Flags;
    TAssignPolicy Policy;
    int Depth;

    // The recursion goes through Nested or With, so Depth grows at each level and MaxDepth ends a
    // text that nests too far.
    TRun Nested() const { return TRun{Object, Context, Flags, Policy, Depth + 1}; }
    TRun With(const QString& context, quint32 flags) const
    {
        // Object and policy are kept, so an assignment inside the argument obeys the same policy
        // as one outside.
        return TRun{Object, context, flags, Policy, Depth + 1};
    }

    qint32 Evaluate(const QString& text) const;
    QString Expand(const QString& text) const;

private:
    bool FunctionArgument(const QString& text, qsizetype nameEnd, QString& argument, qsizetype& end) const;
    qint32 Split(const QString& text) const;
    qint32 SingleValue(const QString& text) const;
    qint32 Assign(const QString& name, qint32 value) const;
};

// The argument of a function that follows its name directly; false when no
// "(" follows or the group does not close.
bool TRun::FunctionArgument(const QString& text, qsizetype nameEnd, QString& argument, qsizetype& end) const
{
    if (nameEnd >= text.size() || text.at(nameEnd) != QLatin1Char('('))
        return false;
    // ExtractGroup moves the position to the closing bracket, or leaves it alone when there is
    // none. For "$ABS(-5)+1" the name ends at 4, the argument is "-5" and end becomes 8, the first
    // character after the call.
    qsizetype position = nameEnd;
    argument = TStringParser::ExtractGroup(text, position, QLatin1Char('('), QLatin1Char(')'));
    if (position == nameEnd)
        return false;
    end = position + 1;
    return true;
}

// Reduces a copy of the text to a plain formula. In "2*(3+(4-1))" the group "3+(4-1)" is evaluated
// by a nested run to 6, the text becomes "2*6" and Split gives 12. Calls are recognised only when
// there is an object; without one just the bracket groups are replaced.
qint32 TRun::Evaluate(const QString& source) const
{
    // A text over a limit has no value. The length is tested again after each replacement, because
    // an inserted number can be longer than the text it replaces.
    if (Depth > TStringParser::MaxDepth || source.size() > TStringParser::MaxTextLength)
        return HWUndefined;
    Operators();
    QString text = source;
    // Each pass replaces one group by its value, so the passes end.
    for (;;) {
        qsizetype open = -1;
        if (Object) {
            qsizetype i = 0;
            while (i < text.size()) {
                const QChar c = text.at(i);
                // The scan stops at the first bracket that belongs to no known call. Calls further
                // right wait for the next pass, which starts at the front again.
                if (c == QLatin1Char('(')) {
                    open = i;
                    break;
                }
                if (c != QLatin1Char('$')) {
                    ++i;
                    continue;
                }
                const qsizetype length = RunLength(text, i, &TStringParser::IsFunctionName);
                const QString name = text.mid(i, length).toUpper();
                QString argument;
                qsizetype end = 0;
                QString inserted;
                if (name == QLatin1String("$IMPORTED")) {
                    if (!FunctionArgument(text, i + length, argument, end))
                        return HWUndefined;
                    // The argument's value is the result for the entire text, looked up with
                    // pfImported added to the flags. Text before or after the call takes no part.
                    return With(Context, Flags | TStringParser::pfImported).Evaluate(argument);
                } else if (name == QLatin1String("$ABS")) {
                    if (!FunctionArgument(text, i + length, argument, end))
                        return HWUndefined;
                    const qint32 value = Nested().Evaluate(argument);
                    // Negated as unsigned, so INT_MIN causes no signed overflow and stays
                    // 0x80000000.
                    inserted = Hex8(value < 0 ? qint32(0u - quint32(value)) : value);
                } else if (name == QLatin1String("$STRTOID") && GetHWInfoDB()) {
                    // The argument is a text, so it is expanded and not evaluated. Without a
                    // database this branch is not entered, and the bracket is then treated as an
                    // ordinary group.
                    if (!FunctionArgument(text, i + length, argument, end))
                        return HWUndefined;
                    inserted = Hex8(qint32(GetHWInfoDB()->GetStringHash(Nested().Expand(argument))));
                } else if (name == QLatin1String("$OBJECTID")) {
                    qint32 id = 0;
                    if (auto* block = dynamic_cast<IBlockObject*>(Object)) {
                        id = qint32(block->GetID());
                        TraceLookup(QStringLiteral("Get: ObjectID = %1").arg(ValueText(id)));
                    }
                    // This name takes no argument; 9 is the length of "$OBJECTID". An object that
                    // is no block object gives 0.
                    end = i + 9;
                    inserted = QString::number(id);
                } else {
                    ++i;
                    continue;
                }
                text.replace(i, end - i, inserted);
                if (text.size() > TStringParser::MaxTextLength)
                    return HWUndefined;
                i += inserted.size();
            }
        } else {
            open = text.indexOf(QLatin1Char('('));
        }
        if (open < 0)
            break;
        qsizetype close = open;
        const QString content = TStringParser::ExtractGroup(text, close, QLatin1Char('('), QLatin1Char(')'));
        if (close == open)
            return HWUndefined; // the group does not close
        // An undefined group stays undefined in the outer formula, since ConvertNumber refuses the
        // number that stands for it.
        const qint32 value = Nested().Evaluate(content);
        text.replace(open, close + 1 - open, QString::number(value));
        if (text.size() > TStringParser::MaxTextLength)
            return HWUndefined;
    }
    return Split(text);
}

// Collects the operators, then evaluates the pieces between those of the largest priority and
// combines them: "10-4-3" has the pieces 10, 4 and 3 and gives 6, then 3. A piece holds only
// operators of smaller priority, so the recursion ends after a few levels.
qint32 TRun::Split(const QString& text) const
{
    // Start and End enclose the operator itself, so the piece before it ends at Start and the
    // piece after it begins at End.
    struct TFound
    {
        qsizetype Start;
        qsizetype End;
        const TOpInfo* Op;
    };
    std::vector<TFound> found;
    qint32 top = 0;
    const TOperatorMap& operators = Operators();
    for (qsizetype i = 0; i < text.size();) {
        // A run is looked up as a whole, so the "OR" inside "$FORMAT" is no operator. Operator
        // words contain no digits, which is why "7MOD4" works without blanks.
        qsizetype length = RunLength(text, i, &TStringParser::IsOperatorSymbol);
        if (length == 0)
            length = RunLength(text, i, &TStringParser::IsOperatorWord);
        if (length == 0) {
            ++i;
            continue;
        }
        const auto op = operators.find(text.mid(i, length));
        // "NOP" is the operator kept before any is found: finding it keeps no
        // other, so a text of values and NOPs is a single value.
        if (op != operators.end() && op->second->Kind != TStringParser::opNop) {
            found.push_back({i, i + length, op->second});
            top = std::max(top, op->second->Priority);
        }
        i += length;
    }
    if (found.empty())
        return SingleValue(text);
    // The rightmost operator of the largest priority splits first, so a run of
    // operators of that priority is taken from the left; folding them keeps
    // long runs off the stack.
    std::vector<const TFound*> splits;
    for (const TFound& f : found)
        if (f.Op->Priority == top)
            splits.push_back(&f);
    // ":" is the only operator of its priority, so the last split speaks for the whole level. The
    // value is computed first and then written, and the formula's result is the status of the
    // write, not the value.
    if (splits.back()->Op->Kind == TStringParser::opAssign) {
        const TFound& f = *splits.back();
        const qint32 value = Nested().Evaluate(text.mid(f.End));
        return Assign(Trimmed(text.left(f.Start)), value);
    }
    // An empty piece counts as 0. A leading sign relies on this: "-5" is computed as 0 - 5.
    qint32 result = Nested().Evaluate(text.left(splits.front()->Start));
    for (size_t k = 0; k < splits.size(); ++k) {
        const qsizetype from = splits[k]->End;
        const qsizetype to = k + 1 < splits.size() ? splits[k + 1]->Start : text.size();
        // Each piece is evaluated even if the result is settled: AND and OR do not stop early, and
        // one undefined side makes them undefined. A comma drops the result on its left, so
        // "$A:1,$B:2" runs both assignments and answers the status of the second.
        const qint32 right = Nested().Evaluate(text.mid(from, to - from));
        const qint32 kind = splits[k]->Op->Kind;
        if (kind == TStringParser::opComma)
            result = right;
        else if (result == HWUndefined || right == HWUndefined)
            result = HWUndefined;
        else
            result = Apply(kind, result, right);
    }
    return result;
}

// Takes the first number or "$" name and ignores what follows, so "12 34" is 12; a text with
// neither is 0. The letters a to f and x belong to the number class, so a bare word such as "code"
// is tried as a number and has no value.
qint32 TRun::SingleValue(const QString& text) const
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (TStringParser::IsNumber(c)) {
            qint32 value = 0;
            const qsizetype length = RunLength(text, i, &TStringParser::IsNumber);
            return TStringParser::ConvertNumber(QStringView(text).mid(i, length), value) ? value
                                                                                         : HWUndefined;
        }
        if (c == QLatin1Char('$')) {
            // The context goes in behind the "$": with the context "A.B" the name "$X" is looked
            // up as "$A.B.X".
            QString name = text.mid(i, RunLength(text, i, &TStringParser::IsIdentifier));
            if (!Context.isEmpty())
                name.insert(1, Context + QLatin1Char('.'));
            qint32 value = HWUndefined;
            return TStringParser::GetValue(name, value, Object, 0, Flags) ? value : HWUndefined;
        }
    }
    return 0;
}

qint32 TRun::Assign(const QString& name, qint32 value) const
{
    // The Write policy alone reaches Set. Under another policy the attempt is logged and the
    // formula's result is stReadOnly.
    if (Policy == TAssignPolicy::Write)
        return TStringParser::Set(name, value, Object);
    // Sound form: conditions of the import and the fitter must not change the
    // objects they read.
    internal::Trace(TStringParser::tiAssignError,
                    QStringLiteral("Error: Cannot assign (%1) to (%2.%3). Property is read only!")
                        .arg(value)
                        .arg(ClassNameOf(Object), name));
    return TStringParser::stReadOnly;
}

// Works in two passes. The first removes "^", runs functions and expands the contents of square
// brackets; the second replaces "$" names by property texts. A text over a limit comes back
// unchanged.
QString TRun::Expand(const QString& source) const
{
    if (Depth > TStringParser::MaxDepth || source.size() > TStringParser::MaxTextLength)
        return source;
    QString text = source;
    const qsizetype firstDollar = text.indexOf(QLatin1Char('$'));
    // pfNoFunctions switches off the functions only; names and brackets are still handled.
    const bool functions = Object && !(Flags & TStringParser::pfNoFunctions);
    // Inserted texts are examined again; the budget ends a text that keeps
    // producing itself.
    qsizetype budget = 4 * TStringParser::MaxTextLength;
    for (qsizetype i = 0; i < text.size() && budget-- > 0 && text.size() <= TStringParser::MaxTextLength;) {
        const QChar c = text.at(i);
        // The character behind "^" is passed over, so "^[" leaves a plain "[" that opens no group
        // in this pass.
        if (c == QLatin1Char('^')) {
            text.remove(i, 1);
            ++i;
            continue;
        }
        if (c == QLatin1Char('$') && functions) {
            const qsizetype length = RunLength(text, i, &TStringParser::IsFunctionName);
            const QString name = text.mid(i, length).toUpper();
            IHWInfoDB* db = GetHWInfoDB();
            QString argument;
            qsizetype end = 0;
            // The two ID functions need the database. A name that is not known here, or that has
            // no closed argument, stays in the text for the second pass.
            const bool known =
                name == QLatin1String("$CALC") ||
                ((name == QLatin1String("$STRTOID") || name == QLatin1String("$IDTOSTR")) && db);
            if (known && FunctionArgument(text, i + length, argument, end)) {
                QString inserted;
                if (name == QLatin1String("$CALC")) {
                    // The argument is expanded to a text and then evaluated: "$CALC(2+3)" becomes
                    // "5".
                    inserted = QString::number(Nested().Evaluate(Nested().Expand(argument)));
                } else if (name == QLatin1String("$STRTOID")) {
                    // Both ID functions read their argument without the context and the flags of
                    // this run.
                    inserted = Hex8(qint32(db->GetStringHash(With(QString(), 0).Expand(argument))));
                } else {
                    const qint32 id = With(QString(), 0).Evaluate(argument);
                    inserted = db->GetHashText(quint32(id));
                }
                text.replace(i, end - i, inserted);
            }
            // Moves on by one character only, so an inserted text is scanned from its second
            // character.
            ++i;
            continue;
        }
        if (c == QLatin1Char('[')) {
            qsizetype close = i;
            const QString content =
                TStringParser::ExtractGroup(text, close, QLatin1Char('['), QLatin1Char(']'));
            if (close == i) {
                ++i;
                continue;
            }
            // The brackets stay, because they hold an index. In "$LIST[$N].X" the "$N" is replaced
            // here, so that the second pass meets one name with a plain number as its index.
            text.replace(i + 1, close - i - 1, Nested().Expand(content));
            i = close + 1;
            continue;
        }
        ++i;
    }
    // A name that Get cannot resolve stays in the text. An inserted value is skipped, so a "$"
    // inside a property's text is not looked up in this pass.
    for (qsizetype position = firstDollar; position >= 0 && position < text.size();) {
        const QString run = text.mid(position, RunLength(text, position, &TStringParser::IsIdentifier));
        QString value;
        // At least one character, so that an empty run cannot hold the loop in place.
        qsizetype after = position + std::max<qsizetype>(run.size(), 1);
        if (!run.isEmpty() && TStringParser::Get(run, value, Object, 0, Flags)) {
            text.replace(position, run.size(), value);
            after = position + value.size();
        }
        position = text.indexOf(QLatin1Char('$'), after);
    }
    return text;
}

} // namespace

// ---- operators and characters ---------------------------------------------------------

const TOpInfo* TStringParser::OperatorTable()
{
    return OperatorRecords;
}

const TOpInfo* TStringParser::FindOperator(QStringView name)
{
    // The map knows a word in pure upper or pure lower case; for other spellings the answer is
    // null.
    const TOperatorMap& operators = Operators();
    const auto op = operators.find(name.toString());
    return op != operators.end() ? op->second : nullptr;
}

void TStringParser::FreeOperatorMap()
{
    // Nothing here locks, so this must not run beside an evaluation on another thread.
    operatorMap().reset();
}

bool TStringParser::IsOperatorSymbol(QChar c)
{
    return InSet(c, u"+-*/=^:,");
}

bool TStringParser::IsOperatorWord(QChar c)
{
    return InSet(c, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_");
}

bool TStringParser::IsFunctionName(QChar c)
{
    return InSet(c, u"$_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

bool TStringParser::IsIdentifier(QChar c)
{
    // Dots and brackets belong to a name, so "$A.LIST[2].X" is one run. A "~" does not, and ends
    // it.
    return InSet(c, u"$_.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz[]");
}

bool TStringParser::IsNumber(QChar c)
{
    // This is a character class only. ConvertNumber decides whether a run such as "1F" or "3-2" is
    // a number; it refuses both.
    return InSet(c, u"0123456789abcdefABCDEFXx-");
}

// Reads decimal digits or, after "0x", "x" or "$", hexadecimal ones. Blanks may stand in front but
// not behind. On failure the value is left untouched.
bool TStringParser::ConvertNumber(QStringView text, qint32& value)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    const QStringView rest = text.mid(i);
    qsizetype hexStart = -1;
    // Since "$" marks hexadecimal digits, a "$" name made only of them, up to eight, is a number:
    // "$FACE" is 64206.
    if (rest.startsWith(u"0x") || rest.startsWith(u"0X"))
        hexStart = 2;
    else if (rest.startsWith(u'$') || rest.startsWith(u'x') || rest.startsWith(u'X'))
        hexStart = 1;
    quint32 result = 0;
    if (hexStart >= 0) {
        const QStringView digits = rest.mid(hexStart);
        if (digits.isEmpty())
            return false;
        int significant = 0;
        for (QChar c : digits) {
            int digit;
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                digit = c.unicode() - '0';
            else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                digit = c.unicode() - 'a' + 10;
            else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
                digit = c.unicode() - 'A' + 10;
            else
                return false;
            // Leading zeros do not count, so "0x0000000001" is 1. A ninth significant digit fails,
            // because the shift would push bits out. Eight digits may set the sign bit:
            // "0xFFFFFFFF" is -1.
            if (significant > 0 || digit != 0)
                ++significant;
            if (significant > 8)
                return false;
            result = (result << 4) | quint32(digit);
        }
        if (negative)
            result = 0u - result;
    } else {
        if (rest.isEmpty())
            return false;
        qint64 number = 0;
        for (QChar c : rest) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            number = number * 10 + (c.unicode() - '0');
            // One more than INT_MAX may pass here, because "-2147483648" is valid; without the
            // sign it fails in the range test below. Leaving early also keeps the 64-bit sum from
            // overflowing.
            if (number > qint64(INT_MAX) + 1)
                return false;
        }
        if (negative)
            number = -number;
        if (number > INT_MAX || number < INT_MIN)
            return false;
        result = quint32(qint32(number));
    }
    // The undefined value cannot be written as a number, so a text that spells it out has no
    // value.
    if (qint32(result) == HWUndefined)
        return false;
    value = qint32(result);
    return true;
}

// Finds the first opening character from the position on and its matching end: in "a(b(c)d)e" from
// 0 the result is "b(c)d" and the position becomes 7. Without a complete group the whole text
// comes back and the position stays, which callers take as the sign of failure.
QString TStringParser::ExtractGroup(const QString& text, qsizetype& position, QChar open, QChar close)
{
    const qsizetype start = text.indexOf(open, std::max<qsizetype>(position, 0));
    if (start < 0)
        return text;
    int count = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) == open)
            ++count;
        else if (text.at(i) == close && --count == 0) {
            position = i;
            return text.mid(start + 1, i - start - 1);
        }
    }
    return text;
}

// ---- evaluation -----------------------------------------------------------------------

qint32 TStringParser::Evaluate(IQuorClass* object, const QString& text, const QString& context, quint32 flags,
                               TAssignPolicy policy)
{
    return TRun{object, context, flags, policy, 0}.Evaluate(text);
}

QString TStringParser::ExpandText(IQuorClass* object, const QString& text, const QString& context,
                                  quint32 flags, TAssignPolicy policy)
{
    return TRun{object, context, flags, policy, 0}.Expand(text);
}

// ---- names ----------------------------------------------------------------------------

bool TStringParser::SelectPart(QString& name, int selector)
{
    // "~" separates the parts. Of "A~B~C" selector 0 leaves "A", 1 leaves "B~C", 2 leaves "C" and
    // 3 fails. A failure can leave the name partly cut, so callers pass a copy.
    if (selector <= 0) {
        const qsizetype tilde = name.indexOf(QLatin1Char('~'));
        if (tilde >= 0)
            name.truncate(tilde);
        return true;
    }
    for (int n = 0; n < selector; ++n) {
        const qsizetype tilde = name.indexOf(QLatin1Char('~'));
        if (tilde < 0)
            return false;
        name.remove(0, tilde + 1);
    }
    return true;
}

// Splits a dotted name into an object, the name within it and a leftover path. For "$A.B.X" it
// looks for "A.B" with the name "X", then for "A" with the name "B.X"; the longest path that names
// an object wins, and the context becomes empty. If neither exists, the name is "B.X" and the
// context "A", which GetValue joins again.
void TStringParser::ResolveContext(QString& name, IQuorClass*& object, QString& context)
{
    const QString onEntry = name;
    context = name;
    if (name.startsWith(QLatin1String("$CONTEXT"), Qt::CaseInsensitive)) {
        // 9 covers "$CONTEXT" and the dot behind it.
        context.remove(0, 9);
        // An action evaluating a text for its control answers "$CONTEXT" with the edited object.
        if (auto* action = dynamic_cast<IHWConfigControlAction*>(object))
            object = action->GetContext();
        // The object's path goes in front, so "$CONTEXT.X" on an object with the path "P" is
        // searched as "P.X".
        if (auto* block = dynamic_cast<IBlockObject*>(object)) {
            const QString path = block->GetUniqueNamePath();
            if (!path.isEmpty())
                context.prepend(path + QLatin1Char('.'));
        }
        // The object now has to be found through its path; if that fails, the one passed in is not
        // used instead.
        object = nullptr;
    }
    if (onEntry.contains(QLatin1Char('['))) {
        QString path;
        // Replaces indexed segments by the names of their elements. It must go from the left,
        // since each container is looked up in the object that the path has reached so far.
        for (QString segment : context.split(QLatin1Char('.'))) {
            const qsizetype bracket = segment.indexOf(QLatin1Char('['));
            if (bracket >= 0) {
                const qsizetype length = RunLength(segment, bracket + 1, &TStringParser::IsNumber);
                qint32 index = -1;
                if (!ConvertNumber(QStringView(segment).mid(bracket + 1, length), index))
                    index = -1;
                segment.truncate(bracket);
                TBlockObject* owner = GetBlockObjectByUniqueName(path);
                IBOBaseVector* container = owner ? owner->GetChildByElemName(segment) : nullptr;
                // Without a container, or with an index out of range, the segment goes on without
                // its index.
                if (container && index >= 0 && quint32(index) < container->Size()) {
                    if (IBlockObject* element = container->GetByIndex(quint32(index))) {
                        // The path collected so far gives way to the element's own, cut before its
                        // last dot, and the element's unique name becomes the segment.
                        const QString elementPath = element->GetUniqueNamePath();
                        const qsizetype dot = elementPath.lastIndexOf(QLatin1Char('.'));
                        path = dot < 0 ? QString() : elementPath.left(dot);
                        segment = element->GetUniqueName();
                    } else {
                        segment += QString::number(index);
                    }
                }
            }
            path = path.isEmpty() ? segment : path + QLatin1Char('.') + segment;
        }
        context = path;
    }
    // Counted before the last part is cut off, which gives the search below one round for each
    // level: 2 for "$A.B.X".
    const qsizetype dots = context.count(QLatin1Char('.'));
    context = StripDollars(context);
    if (context.contains(QLatin1Char('.'))) {
        context.truncate(context.lastIndexOf(QLatin1Char('.')));
        const qsizetype nameDot = name.lastIndexOf(QLatin1Char('.'));
        if (nameDot >= 0)
            name.remove(0, nameDot + 1);
        for (qsizetype n = 0; n < dots; ++n) {
            if (auto* found = dynamic_cast<IQuorClass*>(GetBlockObjectByUniqueName(context))) {
                object = found;
                context.clear();
                return;
            }
            const qsizetype dot = context.lastIndexOf(QLatin1Char('.'));
            if (dot < 0)
                break;
            name.prepend(context.mid(dot + 1) + QLatin1Char('.'));
            context.truncate(dot);
        }
    } else if (!context.contains(QLatin1Char('['))) {
        context.clear();
    }
}

// Tries a number, the two built-in names, a property, a resource or define, and a part constant,
// in this order. The first that applies wins, so a property hides a resource of the same name.
bool TStringParser::GetValue(const QString& name, qint32& value, IQuorClass* object, int selector,
                             quint32 flags)
{
    QString copy = name;
    if (!SelectPart(copy, selector))
        return false;
    if (ConvertNumber(copy, value)) {
        TraceLookup(QStringLiteral("Get: Native Number = %1").arg(ValueText(value)));
        return true;
    }
    // From here on a false result leaves HWUndefined in the value, not what the caller had put
    // there.
    value = HWUndefined;
    QString context;
    ResolveContext(copy, object, context);
    // Compared while the "$" is still there, so it must stay ahead of StripDollars. The answer is
    // true even if the object is no block object; the value is then undefined.
    if (object && copy == QLatin1String("$OBJECTID")) {
        if (auto* block = dynamic_cast<IBlockObject*>(object)) {
            value = qint32(block->GetID());
            TraceLookup(QStringLiteral("Get: ObjectID = %1").arg(ValueText(value)));
        }
        return true;
    }
    // Answered ahead of the casts, because a null object is a valid case here and gives 0.
    if (copy == QLatin1String("OBJECTEXISTS")) {
        value = object ? 1 : 0;
        TraceLookup(QStringLiteral("Get: ObjectExists = %1 (Object: %2)").arg(ValueText(value), context));
        return true;
    }
    copy = StripDollars(copy);
    if (auto* manager = dynamic_cast<IQuorPropertyManager*>(object)) {
        QString property;
        // The name left by ResolveContext is tried first, then the name as it was called, which
        // finds a property whose own name holds dots.
        if (manager->HasProperty(copy, true))
            property = copy;
        else if (const QString called = StripDollars(name); manager->HasProperty(called, true))
            property = called;
        if (!property.isEmpty()) {
            value = manager->GetPropInt32(property);
            TraceLookup(
                QStringLiteral("Get: Property Value = %1 (Property: %2)").arg(ValueText(value), name));
            return true;
        }
    }
    if (auto* info = dynamic_cast<IHWInfo*>(object)) {
        IHWInfoDB* db = info->GetDB();
        // A leftover path is put back in front. A plain name is used as it is when the database
        // has a define for it, and is otherwise a resource: "$Power" becomes "RESOURCE.Power".
        if (!context.isEmpty())
            copy = context + QLatin1Char('.') + copy;
        else if (!(db && db->HasDefine(copy)))
            copy.prepend(QLatin1String("RESOURCE."));
        const quint32 id = db ? db->GetStringHash(copy) : HWStrToID(copy);
        value = info->GetValueByID(id, flags).Value;
        TraceLookup(QStringLiteral("Get: Object Resource = %1 (Resource: %2)").arg(ValueText(value), name));
        // An undefined resource counts as not found, whereas the property and constant lookups
        // answer true whatever the value is.
        return value != HWUndefined;
    }
    if (auto* part = dynamic_cast<IHWConfigPart*>(object)) {
        if (!context.isEmpty())
            copy = context + QLatin1Char('.') + copy;
        value = part->GetConst(copy, 0);
        TraceLookup(QStringLiteral("Get: PartInfo Const = %1 (Resource: %2)").arg(ValueText(value), name));
        return true;
    }
    return false;
}

// Finds property texts only, not numbers, resources or constants; in an expanded text those need
// "$CALC". The text is written only on success.
bool TStringParser::Get(const QString& name, QString& text, IQuorClass* object, int selector, quint32)
{
    QString copy = name;
    if (!SelectPart(copy, selector))
        return false;
    QString context;
    ResolveContext(copy, object, context);
    copy = StripDollars(copy);
    auto* manager = dynamic_cast<IQuorPropertyManager*>(object);
    if (copy.isEmpty() || !manager || !manager->HasProperty(copy, true))
        return false;
    text = manager->GetPropertyText(copy, nullptr, QString());
    internal::Trace(
        tiText,
        QStringLiteral("%1 <%2>(Property) = <%3>").arg(QStringLiteral("TStringParser::Get"), name, text));
    return true;
}

// Writes one property and returns the status of the write. The part before the last dot names the
// object; unlike ResolveContext, it tries no shorter path.
qint32 TStringParser::Set(const QString& name, qint32 value, IQuorClass* object)
{
    QString target = name;
    if (!target.startsWith(QLatin1String("$CONTEXT"), Qt::CaseInsensitive)) {
        const qsizetype dot = target.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0) {
            // A path that names no object leaves a null object; then nothing is written and the
            // status stays 0.
            object = dynamic_cast<IQuorClass*>(GetBlockObjectByUniqueName(target.left(dot)));
            target.remove(0, dot + 1);
        }
    } else {
        const qsizetype dot = target.indexOf(QLatin1Char('.'));
        // Keeps everything behind the first dot, so the rest may hold dots itself. No path is
        // searched: the target is the object passed in or, for an action, the object it edits.
        target = dot < 0 ? QString() : target.mid(dot + 1);
        if (auto* action = dynamic_cast<IHWConfigControlAction*>(object))
            object = action->GetContext();
    }
    qint32 status = 0;
    if (auto* manager = dynamic_cast<IQuorPropertyManager*>(object)) {
        // An action handles the write itself and its status is used as it is. The byte from
        // SetPropInt32 has to pass through StatusOf, or the comparisons below would not match.
        if (auto* action = dynamic_cast<IHWConfigControlAction*>(object))
            status = action->SetValue(target, value);
        else
            status = StatusOf(manager->SetPropInt32(StripDollars(target), value));
        const QString className = ClassNameOf(object);
        if (status == stReadOnly) {
            internal::Trace(tiAssignError,
                            QStringLiteral("Error: Cannot assign (%1) to (%2.%3). Property is read only!")
                                .arg(value)
                                .arg(className, target));
        } else if (status == stOutOfRange) {
            internal::Trace(tiAssignError,
                            QStringLiteral("Error: %1 is out of range for '%2' in '%3' [class: %4]")
                                .arg(value)
                                .arg(name, QStringLiteral("(NULL)"), className));
        } else if (status == stNotAField) {
            QString fields;
            manager->AppendPropertyNames(fields);
            internal::Trace(tiAssignError,
                            QStringLiteral("Error: '%1' is not a field of '%2' [class: %3]. Fields are: ")
                                    .arg(name, QStringLiteral("(NULL)"), className) +
                                fields);
        }
    }
    TraceLookup(QStringLiteral("Set: Value = %1 (Identifier: %2)").arg(ValueText(value), target));
    return status;
}

// ---- name lists -----------------------------------------------------------------------

int TStringParser::FillList(const QString& text, TObjectsList& list, IQuorClass* object, QChar delimiter,
                            const QString& prefix, bool sort, const TResolver& resolver,
                            const TNameMapping& mapping, const TContextFilter& filter)
{
    QStringList items;
    QString item;
    bool inItem = false;
    for (QChar c : text) {
        // Tested ahead of the blanks, so a blank can itself be the delimiter. With "," the text
        // "A, B C" gives three items; two delimiters in a row make an empty item, which is dropped
        // below and not counted.
        if (c == delimiter) {
            items << item;
            item.clear();
            inItem = false;
        } else if (IsBlankOrControl(c)) {
            if (inItem) {
                items << item;
                item.clear();
                inItem = false;
            }
        } else {
            item += c;
            inItem = true;
        }
    }
    if (inItem)
        items << item;
    // std::sort is not stable, so names that differ only in case may come out in either order.
    if (sort)
        std::sort(items.begin(), items.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });

    const QString dottedPrefix = prefix.isEmpty() ? QString() : prefix + QLatin1Char('.');
    list.SetUserSetting(64);
    int count = 0;
    for (const QString& raw : std::as_const(items)) {
        QString name = StripDollars(Trimmed(raw));
        if (name.isEmpty())
            continue;
        ++count;
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        // A dotted name is kept if the filter accepts its first part or there is no filter. Others
        // get the prefix: with "P", "X" becomes "P.X", and "Q.X" becomes "P.Q.X" when "Q" is
        // rejected.
        const bool accepted = dot >= 0 && (!filter || filter(name.left(dot)));
        if (!accepted)
            name.prepend(dottedPrefix);
        qint32 value = HWNotSet;
        if (GetValue(name, value, object, 0, 0)) {
            // The part behind "~" is the entry's extra number: "X~5" gives 5. A failed lookup can
            // leave HWUndefined in data, so it is set back to 0.
            qint32 data = 0;
            if (!GetValue(name, data, object, 1, 0))
                data = 0;
            IQuorClass* element = nullptr;
            if (resolver) {
                // Taken from the name after the prefix went in, so an item without a provider of
                // its own gets one from the prefix.
                const qsizetype first = name.indexOf(QLatin1Char('.'));
                QString provider = first < 0 ? QString() : name.left(first);
                if (mapping)
                    provider = mapping(provider);
                element = resolver(provider, value);
            }
            list.Add(TListObject(element, value, name, quint32(data)));
        } else {
            // A name without a value is still listed, with HWNotSet, and is included in the
            // returned count.
            list.Add(TListObject(HWNotSet, name, 0));
        }
    }
    return count;
}

} // namespace Hwinfo_ns
