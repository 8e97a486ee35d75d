/*
 * Represents a call to a built-in function, with the work done by ComputeFunction and the
 * per-function rules read from FunctionTable. Evaluate and Format feed it differently: Evaluate
 * passes the value handed in, Format the argument text.
 */
#include "Function.h"

#include "Functionfcts.h"
#include "ParserBuffer.h"
#include "ParserValue.h"
#include "QuorPropertyData.h"

namespace Quorparser {

using Bo_ns::TQuorPropertyData;

TFunction::TFunction(IQuorParserBase* parent, int index, QStringView name, const char16_t* argument,
                     int length)
    : TExpressionBase(parent, argument, length, nkFunction), m_index(index), m_name(name.toString())
{
}

quint8 TFunction::Evaluate(TQuorPropertyData& value, Bo_ns::IQuorClass* object, const QString& context,
                           quint32 flags)
{
    // Copied first, because value is overwritten by the result.
    const TQuorPropertyData input(value);
    value = ComputeFunction(m_index, input, object, context, flags, m_depth);
    // The status comes from the table, not from the computation: "$IMPORTED" answers psImported
    // whatever its input was.
    return FunctionTable[size_t(m_index)].Status;
}

int TFunction::Format(TParserBuffer& out, Bo_ns::IQuorClass* object, const QString& context, quint32 flags)
{
    const int before = out.Size();
    // Either the table or the caller's flag asks for the call form: "$upcase(ab)" is then printed
    // as written, 11 characters.
    if (FunctionTable[size_t(m_index)].PrintAsCall || (flags & pfFunctionsAsCalls)) {
        out.Append(m_name);
        out.Append(u"(");
        FormatOwnText(out);
        out.Append(u")");
        return out.Size() - before;
    }
    // The argument goes in as a text reference (type 8), as the computations expect.
    const QString argument = GetText();
    // The local argument keeps its characters valid until the result has been printed.
    const TQuorPropertyData result = ComputeFunction(
        m_index, TQuorPropertyData::TextReference(reinterpret_cast<const char16_t*>(argument.utf16())), object,
        context, flags, m_depth);
    // A result that is neither text nor integer adds nothing, and the method answers 0.
    if (value::IsText(result))
        out.Append(result.AsText());
    else if (value::IsInteger(result.GetType()))
        out.Append(QString::number(int(result)));
    return out.Size() - before;
}

} // namespace Quorparser
