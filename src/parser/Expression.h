#pragma once
// A parenthesised group (kind 1) or an expression (kind 2): its text (the root
// of a tree holds the copy the others point into) and the owned nodes it was
// tokenized into. Operators (kind 3) build on it.
#include "ExpressionBase.h"

#include <memory>
#include <string>
#include <vector>

namespace Quorparser {

class TExpression : public TExpressionBase
{
public:
    // Nodes deeper than this are not tokenized: their text stays whole and
    // evaluates with psTooDeep, so no text can exhaust the stack.
    static constexpr int kMaxDepth = 3000;
    // A text longer than this is not tokenized either (as the condition
    // evaluator refuses longer texts), so no text takes unbounded time.
    static constexpr int kMaxLength = 8192;

    // Kinds 1 and 2 tokenize the text at once.
    TExpression(IQuorParserBase* parent, const char16_t* text, int length, quint8 kind);

    quint8 Evaluate(Bo_ns::TQuorPropertyData& value, Bo_ns::IQuorClass* object, const QString& context,
                    quint32 flags) override;
    int CollectReferences(Bo_ns::TObjectsList* list, quint32 mask) override;
    int Format(TParserBuffer& out, Bo_ns::IQuorClass* object, const QString& context, quint32 flags) override;
    int CountChildren(quint32 mask) const override;
    IQuorParserBase* GetChild(int index, quint32 mask) const override;

    bool HasChildIn(quint32 mask) const { return CountChildren(mask) > 0; }
    bool IsTooDeep() const { return m_tooDeep; }

protected:
    IQuorParserBase* Append(std::unique_ptr<IQuorParserBase> node);

    std::vector<std::unique_ptr<IQuorParserBase>> m_children;

private:
    void Tokenize();
    bool MatchGroup(int& pos);
    bool MatchFunction(int& pos);
    bool MatchOperator(int& pos);
    bool MatchIdentifier(int& pos);
    bool MatchNumber(int& pos);
    bool MatchString(int& pos);
    bool MatchText(int& pos);
    bool AtEnd(int pos) const { return pos >= m_length || m_text[pos] == 0; }
    // The escape rule: a "\" takes the character after it along unseen.
    int Step(int pos) const { return m_text[pos] == u'\\' ? qMin(pos + 2, m_length) : pos + 1; }

    std::u16string m_copy;
    bool m_tooDeep = false;
};

} // namespace Quorparser
