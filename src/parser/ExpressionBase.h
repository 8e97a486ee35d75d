#pragma once
// The base of every node of a parse tree: the node's characters (inside the text
// of the expression that holds it), its parent, kind, depth and last error code.
#include "IQuorParserBase.h"

namespace Quorparser {

class TExpressionBase : public IQuorParserBase
{
public:
    TExpressionBase(IQuorParserBase* parent, const char16_t* text, int length, quint8 kind);

    quint8 GetKind() const override { return m_kind; }
    QString GetText() const override;
    Bo_ns::IQuorClass* ResolveContext(Bo_ns::IQuorClass* object, const QString& context) override;
    IQuorParserBase* GetParent() const override { return m_parent; }
    int CountChildren(quint32) const override { return 0; }
    IQuorParserBase* GetChild(int, quint32) const override { return nullptr; }
    int GetDepth() const override { return m_depth; }

    quint8 GetState() const { return m_state; }
    const char16_t* TextData() const { return m_text; }
    int Length() const { return m_length; }

    // Stores the code in the node and shows the parser's message for it through
    // the message engine (no answers asked for): the node's depth in blanks and
    // the node's text from the position on. The engine's presenter decides how a
    // message reaches the user; a process without one only logs it.
    static void ReportError(TExpressionBase* node, quint8 code, int position);

protected:
    // Appends the node's own characters.
    int FormatOwnText(TParserBuffer& out) const;

    const char16_t* m_text = nullptr;
    IQuorParserBase* m_parent = nullptr;
    quint8 m_kind = 0;
    int m_length = 0;
    quint8 m_state = 0;
    int m_depth = 0;
};

} // namespace Quorparser
