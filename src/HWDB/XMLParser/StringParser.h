#pragma once
// The condition evaluator of the hardware database: integer conditions,
// resource expressions and label templates written as text ("$Channels*2",
// "$Mode EQ 3 AND $Count GT 0", "$ABS($Gain-$Ref)"), evaluated against a
// context object. Every value is a 32-bit signed integer; 0x7FFFFFFF is no
// value and spreads through every operator but "," and ":".
//
// Bad input never raises: it gives 0x7FFFFFFF (or 0 for an empty text).
// Texts longer than MaxTextLength and nesting deeper than MaxDepth give
// 0x7FFFFFFF at once, a group or function argument that does not close too.
//
// Threads: main thread; the operator map is built on first use without a lock.
#include "HWInfoDefs.h"

#include <QString>

#include <functional>

namespace Bo_ns {
class IQuorClass;
class TObjectsList;
} // namespace Bo_ns

namespace Hwinfo_ns {

// Whether an evaluation may assign (the ":" operator). Evaluations of the
// import and the fitter only read; a caller that wants the assignments of a
// text performed asks for them.
enum class TAssignPolicy
{
    ReadOnly,
    Write
};

// One operator of the evaluator's table.
struct TOpInfo
{
    qint32 NameLength;
    const char16_t* Name;
    qint32 Priority; // the larger, the later it binds: it splits a text first
    qint32 Kind;     // index in the table
};

class TStringParser
{
public:
    // Operator kinds (indexes of the operator table).
    enum : qint32
    {
        opNop = 0,
        opMul,
        opDiv,
        opAdd,
        opSub,
        opEqual,
        opEQ,
        opNE,
        opGT,
        opLT,
        opAND,
        opOR,
        opBAND,
        opBOR,
        opMAX,
        opMIN,
        opALIGNUP,
        opALIGNDOWN,
        opSQR,
        opPOW,
        opCaret,
        opAssign,
        opComma,
        opGE,
        opLE,
        opMOD,
        opCount
    };
    // Flags handed on to the name lookups.
    enum : quint32
    {
        pfFitter = 0x02000000,      // set by the fitter
        pfNoFunctions = 0x20000000, // ExpandText: no "$CALC", "$STRTOID", "$IDTOSTR"
        pfImported = 0x80000000,    // added for the argument of "$IMPORTED"
    };
    // Statuses of Set besides 0 and the positive ones.
    enum : qint32
    {
        stNotAField = -1,
        stOutOfRange = -2,
        stReadOnly = -3
    };
    // Trace ids.
    enum : quint32
    {
        tiLookup = 0x08000006,
        tiText = 0x00002006,
        tiAssignError = 0x00002004
    };

    static constexpr qsizetype MaxTextLength = 8192;
    static constexpr int MaxDepth = 64;

    // The operator table, 26 records in kind order.
    static const TOpInfo* OperatorTable();
    // The record of an operator name (upper- or lower-case form only), or null.
    static const TOpInfo* FindOperator(QStringView name);

    // Character classes of the evaluator.
    static bool IsOperatorSymbol(QChar c);
    static bool IsOperatorWord(QChar c);
    static bool IsFunctionName(QChar c);
    static bool IsIdentifier(QChar c);
    static bool IsNumber(QChar c);

    // Number conversion: blanks, an optional sign, then hexadecimal digits
    // after "$", "x", "X", "0x" or "0X" (at most 8 after leading zeros, a
    // 32-bit pattern) or decimal digits that fit 32 bits signed; nothing may
    // follow. A text that converts to 0x7FFFFFFF does not convert.
    static bool ConvertNumber(QStringView text, qint32& value);

    static qint32 Evaluate(Bo_ns::IQuorClass* object, const QString& text, const QString& context,
                           quint32 flags, TAssignPolicy policy = TAssignPolicy::ReadOnly);
    static void FreeOperatorMap();
    // The text strictly between the first opening character at or after the
    // position and the closing character that balances it; the position moves
    // to that closing character. When no group closes: the whole text, and the
    // position stays.
    static QString ExtractGroup(const QString& text, qsizetype& position, QChar open, QChar close);

    // Names, values and assignment.
    static bool GetValue(const QString& name, qint32& value, Bo_ns::IQuorClass* object, int selector,
                         quint32 flags);
    static bool Get(const QString& name, QString& text, Bo_ns::IQuorClass* object, int selector,
                    quint32 flags);
    static qint32 Set(const QString& name, qint32 value, Bo_ns::IQuorClass* object);
    static bool SelectPart(QString& name, int selector);
    static void ResolveContext(QString& name, Bo_ns::IQuorClass*& object, QString& context);

    // Text expansion and name lists.
    static QString ExpandText(Bo_ns::IQuorClass* object, const QString& text, const QString& context,
                              quint32 flags, TAssignPolicy policy = TAssignPolicy::ReadOnly);
    // The object a list entry stands for, found by (provider name, value).
    using TResolver = std::function<Bo_ns::IQuorClass*(const QString& name, qint32 value)>;
    using TNameMapping = std::function<QString(const QString& name)>;
    using TContextFilter = std::function<bool(const QString& context)>;
    static int FillList(const QString& text, Bo_ns::TObjectsList& list, Bo_ns::IQuorClass* object,
                        QChar delimiter, const QString& prefix, bool sort, const TResolver& resolver = {},
                        const TNameMapping& mapping = {}, const TContextFilter& filter = {});
};

} // namespace Hwinfo_ns
