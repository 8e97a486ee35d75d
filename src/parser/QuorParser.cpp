/*
 * Parses an expression text into a tree and forwards evaluation, printing, reference collection
 * and context lookup to that tree. SetExpression decides whether a tree exists; the other methods
 * check for it and have an answer of their own without one. The free functions at the end use a
 * parser on the stack, so its tree lives for one call.
 */
#include "QuorParser.h"

#include "Expression.h"
#include "ParserValue.h"
#include "QuorPropertyData.h"

namespace Quorparser {

using Bo_ns::TQuorPropertyData;

TQuorParser::TQuorParser(const QString& text, int depth) : m_depth(depth)
{
    SetExpression(text);
}

// Defined here because the header only declares TExpression, and unique_ptr needs the complete
// type to delete the tree.
TQuorParser::~TQuorParser() = default;

bool TQuorParser::SetExpression(const QString& text)
{
    // Dropping the old tree first means a null text cannot leave the previous expression in force.
    // An empty text that is not null still gets a tree.
    m_tree.reset();
    if (text.isNull())
        return false;
    // The text ends at its first zero character, as a C string would.
    const qsizetype zero = text.indexOf(QChar(0));
    const int length = int(zero < 0 ? text.size() : zero);
    m_tree = std::make_unique<TExpression>(this, reinterpret_cast<const char16_t*>(text.utf16()), length,
                                           nkExpression);
    return true;
}

quint8 TQuorParser::Evaluate(TQuorPropertyData& value, Bo_ns::IQuorClass* object, const QString& context,
                             quint32 flags)
{
    return m_tree ? m_tree->Evaluate(value, object, context, flags) : quint8(psUnresolved);
}

quint8 TQuorParser::Execute(const QString& text, Bo_ns::IQuorClass* object)
{
    // The result can be ignored: after a null text there is no tree and Evaluate answers
    // psUnresolved. The new tree stays in the parser after the call.
    SetExpression(text);
    TQuorPropertyData scratch;
    return Evaluate(scratch, object, QString(), 0);
}

qint32 TQuorParser::EvaluateInt(Bo_ns::IQuorClass* object, const QString& context, quint32 flags)
{
    TQuorPropertyData value;
    // A truth value or a text such as "12" also ends in kUndefined. An expression whose value is
    // 0x7FFFFFFF cannot be told from a failure.
    if (Evaluate(value, object, context, flags) != psSuccess || !value::IsInteger(value.GetType()))
        return kUndefined;
    return int(value);
}

int TQuorParser::Format(TParserBuffer& out, Bo_ns::IQuorClass* object, const QString& context, quint32 flags)
{
    if (!m_tree)
        out.Append(u"<empty>");
    else
        m_tree->Format(out, object, context, flags);
    // All that the buffer now holds, as a caller of the front end reads it.
    return out.Size();
}

QString TQuorParser::Print(Bo_ns::IQuorClass* object, const QString& context, quint32 flags)
{
    // The buffer is kept between calls; uncleared, "<empty>" would be appended to the previous
    // printout.
    m_buffer.Clear();
    Format(m_buffer, object, context, flags);
    return m_buffer.Text();
}

QString TQuorParser::GetText(Bo_ns::IQuorClass* object, const QString& context, quint32 flags)
{
    return Print(object, context, flags);
}

int TQuorParser::CollectReferences(Bo_ns::TObjectsList* list, quint32 mask)
{
    if (!list || !m_tree)
        return 0;
    return m_tree->CollectReferences(list, mask);
}

Bo_ns::IQuorClass* TQuorParser::ResolveContext(Bo_ns::IQuorClass* object, const QString& context)
{
    return m_tree ? m_tree->ResolveContext(object, context) : nullptr;
}

// Index and mask are ignored, as the tree is the one child. Without a tree this is null although
// CountChildren answers 1, so callers must check the pointer.
IQuorParserBase* TQuorParser::GetChild(int, quint32) const
{
    return m_tree.get();
}

bool QuorParserExecute(const QString& text, Bo_ns::IQuorClass* object)
{
    // Starts without a tree, so the text is parsed once, by Execute.
    TQuorParser parser(QString(), 0);
    return parser.Execute(text, object) == psSuccess;
}

bool QuorParserEvaluateTo(const QString& text, TQuorPropertyData& value, Bo_ns::IQuorClass* object,
                          const QString& context, quint32 flags)
{
    TQuorParser parser(text, 0);
    return parser.Evaluate(value, object, context, flags) == psSuccess;
}

qint32 QuorParserEvaluateInt(const QString& text, Bo_ns::IQuorClass* object, const QString& context,
                             quint32 flags)
{
    TQuorParser parser(text, 0);
    return parser.EvaluateInt(object, context, flags);
}

} // namespace Quorparser
