/*
 * Gives a string token's text as its value or as a reference entry, both from a copy taken at
 * construction.
 */
#include "StringLiteral.h"

#include "ListObject.h"
#include "ParserBuffer.h"
#include "QuorPropertyData.h"

namespace Quorparser {

TStringLiteral::TStringLiteral(IQuorParserBase* parent, const char16_t* text, int length)
    : TExpressionBase(parent, text, length, nkStringLiteral), m_copy(GetText())
{
}

quint8 TStringLiteral::Evaluate(Bo_ns::TQuorPropertyData& value, Bo_ns::IQuorClass*, const QString&,
                                quint32 flags)
{
    // Outside text mode the value stays as the caller passed it, yet the answer is still success.
    if (flags & pfTextMode)
        value = m_copy;
    return psSuccess;
}

int TStringLiteral::CollectReferences(Bo_ns::TObjectsList* list, quint32 mask)
{
    if (!list || !(mask & kmString))
        return 0;
    // The entry is filed as nkLiteral, not under this node's own kind nkStringLiteral.
    list->Add(Bo_ns::TListObject(0, m_copy, nkLiteral));
    return 1;
}

int TStringLiteral::Format(TParserBuffer& out, Bo_ns::IQuorClass*, const QString&, quint32)
{
    return FormatOwnText(out);
}

} // namespace Quorparser
