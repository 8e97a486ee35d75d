/*
 * Holds what the parse nodes share: their slice of text, depth, context lookup and error
 * reporting. ReportError first stores the code in the node and then sends the message through the
 * engine, so GetState answers it afterwards.
 */
#include "ExpressionBase.h"

#include "BlockObject.h"
#include "Messages.h"
#include "ParserBuffer.h"
#include "QuorClass.h"
#include "TQuorInfoFormatter.h"

namespace Quorparser {

// A node without a parent has depth 0, each child one more than its parent; TExpression limits
// nesting by this number.
TExpressionBase::TExpressionBase(IQuorParserBase* parent, const char16_t* text, int length, quint8 kind)
    : m_text(text), m_parent(parent), m_kind(kind), m_length(length),
      m_depth(parent ? parent->GetDepth() + 1 : 0)
{
}

QString TExpressionBase::GetText() const
{
    // The length is needed because a slice usually has no terminator of its own.
    return m_text ? QString::fromUtf16(m_text, m_length) : QString();
}

Bo_ns::IQuorClass* TExpressionBase::ResolveContext(Bo_ns::IQuorClass* object, const QString& context)
{
    if (context.startsWith(QLatin1String("$CONTEXT"))) {
        auto* block = dynamic_cast<Bo_ns::IBlockObject*>(object);
        // For a "$CONTEXT" context a block object resolves to null; anything else is returned
        // unchanged.
        if (block && Bo_ns::IBlockObject::IsBlockObject(block))
            return nullptr;
    }
    return object;
}

void TExpressionBase::ReportError(TExpressionBase* node, quint8 code, int position)
{
    if (!node)
        return;
    node->m_state = code;
    // Clamped to the text: position 9 in a text of 5 gives an empty rest.
    const int from = qBound(0, position, node->m_length);
    const QStringView rest =
        node->m_text ? QStringView(node->m_text + from, node->m_length - from) : QStringView();
    Quorinfo_ns::QuorInfo().ShowMessageById(TParserMsgs::MessageId(code), QString(),
                                            QString(qMax(node->m_depth, 0), QLatin1Char(' ')), rest.toString());
}

int TExpressionBase::FormatOwnText(TParserBuffer& out) const
{
    return m_text ? out.Append(QStringView(m_text, m_length)) : 0;
}

} // namespace Quorparser
