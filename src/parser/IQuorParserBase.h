#pragma once
// The interface of every node of a parsed expression and of the parser itself,
// with the statuses, node kinds, flags and special values of the language.
#include <QString>
#include <QtGlobal>

namespace Bo_ns {
class IQuorClass;
class TObjectsList;
class TQuorPropertyData;
} // namespace Bo_ns

namespace Quorparser {

class TParserBuffer;

// Statuses of evaluation and codes of parse errors.
enum : quint8
{
    psSuccess = 1,
    psUnresolved = 255, // a name that no object, property or resource answers
    psBracketNotClosed = 254,
    psBracketNotOpened = 253,
    psInvalidIdentifier = 252,
    psOperandMissing = 251, // also: an operand that is no number, a zero divisor
    psImported = 250,       // the "$IMPORTED" function
    psStringDelimiter = 249,
    psTooDeep = 248, // nesting beyond TExpression::kMaxDepth is kept as plain text
};

// Node kinds.
enum : quint8
{
    nkParser = 0,
    nkGroup = 1,
    nkExpression = 2,
    nkOperator = 3,
    nkFunction = 4,
    nkIdentifier = 5,
    nkLiteral = 6,
    nkWhitespace = 7,
    nkReference = 8,
    nkStringLiteral = 9,
};

// Kind masks: bit k selects node kind k.
enum : quint32
{
    kmValues = 0x17E, // kinds 1 to 6 and 8: nodes that give a value
    kmIdentifier = 0x20,
    kmNumber = 0x40,
    kmText = 0x80,
    kmString = 0x200,
    kmAssignTarget = 0x120, // identifiers and references
    kmAssignValue = 0x37E,  // value nodes and string literals
};

// Flags of Evaluate and Format.
enum : quint32
{
    pfTextMode = 0x01000000,             // values as texts
    pfIdentifiersAsWritten = 0x00800000, // print "$" and the name instead of the value
    pfFunctionsAsCalls = 0x20000000,     // print functions as name and argument
};

// Special values.
inline constexpr qint32 kUndefined = 0x7FFFFFFF;  // no value, not found
inline constexpr qint32 kNotSet = 0x7FFFFFFA;     // "$UNDEFINED", the untouched operator result
inline constexpr qint32 kDefined = 0x7FFFFFFE;    // "$DEFINED"
inline constexpr quint32 kBadNumber = 0xABE5DEAD; // a digit run that does not convert

class IQuorParserBase
{
public:
    virtual quint8 GetKind() const = 0;
    virtual QString GetText() const = 0;
    virtual quint8 Evaluate(Bo_ns::TQuorPropertyData& value, Bo_ns::IQuorClass* object,
                            const QString& context, quint32 flags) = 0;
    // A leaf answers 1 when it added an entry, else 0; an expression the list's size.
    virtual int CollectReferences(Bo_ns::TObjectsList* list, quint32 mask) = 0;
    virtual Bo_ns::IQuorClass* ResolveContext(Bo_ns::IQuorClass* object, const QString& context) = 0;
    virtual IQuorParserBase* GetParent() const = 0;
    virtual int CountChildren(quint32 mask) const = 0;
    virtual IQuorParserBase* GetChild(int index, quint32 mask) const = 0;
    virtual int GetDepth() const = 0;
    // Characters written; the buffer cuts what does not fit.
    virtual int Format(TParserBuffer& out, Bo_ns::IQuorClass* object, const QString& context,
                       quint32 flags) = 0;
    virtual ~IQuorParserBase() = default;
};

} // namespace Quorparser
