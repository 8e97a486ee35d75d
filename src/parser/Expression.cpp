/*
 * Turns an expression's text into a list of child nodes and evaluates, prints and searches that
 * list. The constructor copies or borrows the text and tokenizes it at once; nested groups are
 * built as further TExpression nodes, so construction recurses. The matchers share one position,
 * which they move only when they have appended a node. Evaluation then passes a single value from
 * child to child, and the other methods walk the same list.
 */
#include "Expression.h"

#include "BracketTracker.h"
#include "Function.h"
#include "Functionfcts.h"
#include "Identifier.h"
#include "ListObject.h"
#include "Literal.h"
#include "Operator.h"
#include "Operatorfcts.h"
#include "ParserBuffer.h"
#include "ParserChars.h"
#include "QuorPropertyData.h"
#include "StringLiteral.h"
#include "Whitespace.h"

namespace Quorparser {

TExpression::TExpression(IQuorParserBase* parent, const char16_t* text, int length, quint8 kind)
    : TExpressionBase(parent, nullptr, qMax(length, 0), kind)
{
    // The tree's root keeps the one copy of the text; every node inside it
    // points into that copy, so a tree takes memory in line with its text.
    auto* parentNode = dynamic_cast<TExpressionBase*>(parent);
    const bool root = !parentNode;
    if (root || !text) {
        if (text && m_length > 0)
            m_copy.assign(text, size_t(m_length));
        // A null text ends up here as an empty one, so m_text is never null after construction.
        m_length = int(m_copy.size());
        m_text = m_copy.c_str();
    } else {
        m_text = text;
    }
    if (kind != nkGroup && kind != nkExpression)
        return;
    // Checking the root is enough: the text of an inner node lies within it and cannot be longer.
    if (root && m_length > kMaxLength) {
        // Not tokenized: it evaluates as a text nested too deep. The logged
        // message leaves the text out.
        m_tooDeep = true;
        ReportError(this, psTooDeep, m_length);
        return;
    }
    if (m_depth > kMaxDepth) {
        m_tooDeep = true;
        // Only the outermost cut is worth a message.
        auto* parentBase = dynamic_cast<TExpressionBase*>(parent);
        if (!parentBase || parentBase->GetDepth() < kMaxDepth)
            ReportError(this, psTooDeep, 0);
        return;
    }
    Tokenize();
}

IQuorParserBase* TExpression::Append(std::unique_ptr<IQuorParserBase> node)
{
    m_children.push_back(std::move(node));
    return m_children.back().get();
}

// The first matcher that accepts wins, so their order is part of the grammar: MatchFunction has to
// come before MatchIdentifier, which would also take a leading "$". MatchText accepts whatever the
// others refuse and takes at least one character, so the loop always advances.
void TExpression::Tokenize()
{
    int pos = 0;
    while (!AtEnd(pos)) {
        if (MatchGroup(pos) || MatchFunction(pos) || MatchOperator(pos) || MatchIdentifier(pos) ||
            MatchNumber(pos) || MatchString(pos) || MatchText(pos))
            continue;
        ++pos;
    }
}

bool TExpression::MatchGroup(int& pos)
{
    if (m_text[pos] != u'(')
        return false;
    TBracketTracker tracker(u'(', u')', u'\'', u'\'');
    int i = pos;
    while (!AtEnd(i)) {
        const char16_t c = m_text[i];
        if (c == u'\\') {
            // An escaped bracket or quote is never fed, so it cannot close the group.
            i = Step(i);
            continue;
        }
        ++i;
        // Reached only with a quote open: otherwise the ")" that brought the count to 0 has
        // already ended the loop.
        if (!tracker.Feed(c)) {
            ReportError(this, psBracketNotClosed, pos);
            ReportError(this, psStringDelimiter, pos);
            break;
        }
        if (tracker.Empty())
            break;
    }
    if (!tracker.Empty()) {
        ReportError(this, psBracketNotClosed, pos);
        // pos has not moved, so the "(" is offered to the remaining matchers.
        return false;
    }
    // The group's content lies between the "(" and the character that closed it.
    Append(std::make_unique<TExpression>(this, m_text + pos + 1, i - pos - 2, nkGroup));
    // For "(a+b)*c" at 0, i is 5: the child gets the 3 characters from 1 on, and scanning resumes
    // at the "*".
    pos = i;
    return true;
}

bool TExpression::MatchFunction(int& pos)
{
    if (!chars::IsFunctionNameChar(m_text[pos]))
        return false;
    int end = pos;
    while (!AtEnd(end) && chars::IsFunctionNameChar(m_text[end]))
        ++end;
    // The whole run must be the name; a longer word that merely starts with one is not found.
    const int index = FindFunction(m_text + pos, end - pos);
    // A name without its closed parenthesised argument is no call.
    if (index < 0 || AtEnd(end) || m_text[end] != u'(')
        return false;
    // Only parentheses count here; unlike in MatchGroup, quotes are not tracked.
    TBracketTracker tracker(u'(', u')');
    int i = end;
    while (!AtEnd(i)) {
        const char16_t c = m_text[i];
        i = Step(i);
        tracker.Feed(c);
        if (tracker.Empty())
            break;
    }
    if (!tracker.Empty())
        return false;
    // The argument is handed over as raw text, not tokenized here. For "$ABS(12)" end is 4 and i
    // is 8, which gives 2 characters starting at 5.
    Append(std::make_unique<TFunction>(this, index, QStringView(m_text + pos, end - pos), m_text + end + 1,
                                       i - end - 2));
    pos = i;
    return true;
}

bool TExpression::MatchOperator(int& pos)
{
    const TOperatorMatch match = SearchOperator(m_text + pos, m_length - pos);
    if (!match.Found)
        return false;
    Append(std::make_unique<TOperator>(this, m_text + pos, match.Scanned, match.Position, match.Index));
    // A match has to cover at least one character, or Tokenize would try the same position
    // forever.
    pos += match.Scanned;
    return true;
}

bool TExpression::MatchIdentifier(int& pos)
{
    if (m_text[pos] != u'$')
        return false;
    int i = pos + 1;
    if (!AtEnd(i) && m_text[i] == u'{') {
        // A braced name runs to its first "}".
        while (!AtEnd(i) && m_text[i] != u'}')
            ++i;
        if (!AtEnd(i))
            ++i;
    } else {
        TBracketTracker tracker(u'[', u']', u'(', u')');
        while (!AtEnd(i)) {
            const char16_t c = m_text[i];
            // While a bracket is open every character belongs to the name, even one that would end
            // it outside.
            if (tracker.Empty() && !chars::IsIdentifierChar(c))
                break;
            tracker.Feed(c);
            i = Step(i);
        }
    }
    // Counts the characters after the "$", braces included: "${a b}" gives 5.
    const int run = i - pos - 1;
    if (run == 0) {
        ReportError(this, psInvalidIdentifier, pos);
        return false;
    }
    const char16_t* name = m_text + pos + 1;
    // The length test keeps longer names such as "$DEFINEDX" as identifiers. The two literals keep
    // the "$" in their text, while an identifier's name starts after it.
    if (run == 7 && chars::EqualsNoCase(name, u"DEFINED", 7))
        Append(std::make_unique<TLiteral>(this, m_text + pos, run + 1, kDefined));
    else if (run == 9 && chars::EqualsNoCase(name, u"UNDEFINED", 9))
        Append(std::make_unique<TLiteral>(this, m_text + pos, run + 1, kNotSet));
    else
        Append(std::make_unique<TIdentifier>(this, name, run));
    pos = i;
    return true;
}

bool TExpression::MatchNumber(int& pos)
{
    if (!chars::IsDigit(m_text[pos]))
        return false;
    int i = pos;
    while (i < m_length && chars::IsNumberChar(m_text[i]))
        ++i;
    const QStringView run(m_text + pos, i - pos);
    // The number is converted once, here, and the node carries the finished value.
    Append(std::make_unique<TLiteral>(this, m_text + pos, i - pos, TLiteral::ConvertNumber(run)));
    pos = i;
    return true;
}

bool TExpression::MatchString(int& pos)
{
    TBracketTracker quote(u'\'', u'\'');
    int i = pos;
    while (!AtEnd(i)) {
        const char16_t c = m_text[i];
        const bool quoted = !quote.Empty();
        if (!quoted && !chars::IsStringChar(c))
            break;
        // Keeps an escaped quote from ending the quoted part.
        if (quoted && c == u'\\') {
            i = Step(i);
            continue;
        }
        quote.Feed(c);
        ++i;
    }
    if (i == pos)
        return false;
    // A quote left open is accepted too and runs to the end of the text.
    Append(std::make_unique<TStringLiteral>(this, m_text + pos, i - pos));
    pos = i;
    return true;
}

bool TExpression::MatchText(int& pos)
{
    int i = pos;
    while (!AtEnd(i)) {
        const char16_t c = m_text[i];
        // Steps before testing, so the stop character itself becomes part of the run; an escaped
        // one does not stop it.
        i = Step(i);
        if (c != u'\\' && chars::IsTextStop(c))
            break;
    }
    if (i == pos)
        return false;
    Append(std::make_unique<TWhitespace>(this, m_text + pos, i - pos, m_text + m_length));
    pos = i;
    return true;
}

// All children work on the same value: a function takes what the child before it left there as its
// input. With no children the value stays as it came in and the status is success.
quint8 TExpression::Evaluate(Bo_ns::TQuorPropertyData& value, Bo_ns::IQuorClass* object,
                             const QString& context, quint32 flags)
{
    if (m_tooDeep)
        return psTooDeep;
    for (const auto& child : m_children) {
        switch (child->GetKind()) {
        case nkLiteral:
            // A number ends the expression: nothing after it is evaluated.
            child->Evaluate(value, object, context, flags);
            return psSuccess;
        case nkWhitespace:
        case nkStringLiteral:
            // In text mode the first blank or string supplies the result and ends the evaluation;
            // otherwise both are skipped.
            if (flags & pfTextMode) {
                child->Evaluate(value, object, context, flags);
                return psSuccess;
            }
            break;
        default:
            // The first status other than success stops the walk and goes up to the caller.
            if (const quint8 status = child->Evaluate(value, object, context, flags); status != psSuccess)
                return status;
            break;
        }
    }
    return psSuccess;
}

int TExpression::CollectReferences(Bo_ns::TObjectsList* list, quint32 mask)
{
    if (!list)
        return 0;
    for (const auto& child : m_children)
        child->CollectReferences(list, mask);
    // This is the size of the whole list, including entries it held before the call.
    return list->Size();
}

int TExpression::Format(TParserBuffer& out, Bo_ns::IQuorClass* object, const QString& context, quint32 flags)
{
    const int before = out.Size();
    // A group's text excludes its parentheses, so they are put back here.
    if (m_kind == nkGroup)
        out.Append(u"(");
    // Such a node was never tokenized and has no children, so its text is printed unchanged.
    if (m_tooDeep)
        FormatOwnText(out);
    for (const auto& child : m_children)
        child->Format(out, object, context, flags);
    if (m_kind == nkGroup)
        out.Append(u")");
    return out.Size() - before;
}

int TExpression::CountChildren(quint32 mask) const
{
    int count = 0;
    // Each kind owns the mask bit of its number: a mask of 6 selects kinds 1 and 2.
    for (const auto& child : m_children)
        if (mask & (1u << child->GetKind()))
            ++count;
    return count;
}

IQuorParserBase* TExpression::GetChild(int index, quint32 mask) const
{
    // The index counts only children the mask selects, since it is lowered only after the mask
    // test passes. With kinds 1, 3, 1, mask 2 and index 1, the last child is found. A negative or
    // too large index gives null.
    for (const auto& child : m_children)
        if ((mask & (1u << child->GetKind())) && index-- == 0)
            return child.get();
    return nullptr;
}

} // namespace Quorparser
