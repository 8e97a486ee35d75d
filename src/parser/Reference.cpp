/*
 * Passes evaluation on to another node, or to a literal of its own.
 */
#include "Reference.h"

namespace Quorparser {

TReference::TReference(IQuorParserBase* parent, IQuorParserBase* target)
    : TExpressionBase(parent, nullptr, 0, nkReference), m_target(target)
{
    // m_target is never null from here on, so the methods use it unchecked. A node passed in is
    // not owned and must outlive this one.
    if (!m_target) {
        m_own = std::make_unique<TLiteral>(this, nullptr, 0, 0);
        m_target = m_own.get();
    }
}

quint8 TReference::Evaluate(Bo_ns::TQuorPropertyData& value, Bo_ns::IQuorClass* object,
                            const QString& context, quint32 flags)
{
    return m_target->Evaluate(value, object, context, flags);
}

} // namespace Quorparser
