/*
 * Handles plain text tokens, whose value in text mode reaches beyond the token itself.
 */
#include "Whitespace.h"

#include "ListObject.h"
#include "ParserBuffer.h"
#include "QuorPropertyData.h"

namespace Quorparser {

TWhitespace::TWhitespace(IQuorParserBase* parent, const char16_t* text, int length, const char16_t* end)
    : TExpressionBase(parent, text, length, nkWhitespace), m_end(end)
{
}

quint8 TWhitespace::Evaluate(Bo_ns::TQuorPropertyData& value, Bo_ns::IQuorClass*, const QString&,
                             quint32 flags)
{
    // A token at index 4 of the 7-character "x = a b" gives 3 characters, "a b", whatever its own
    // length. Both pointers must still be valid at this point.
    if (flags & pfTextMode)
        value = QString::fromUtf16(m_text, m_end - m_text);
    return psSuccess;
}

int TWhitespace::CollectReferences(Bo_ns::TObjectsList* list, quint32 mask)
{
    if (!list || !(mask & kmText))
        return 0;
    list->Add(Bo_ns::TListObject(0, GetText(), nkWhitespace));
    return 1;
}

int TWhitespace::Format(TParserBuffer& out, Bo_ns::IQuorClass*, const QString&, quint32)
{
    return FormatOwnText(out);
}

} // namespace Quorparser
