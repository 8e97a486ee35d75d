#pragma once
// The expression parser as callers use it: parses a text once into a tree and
// evaluates, executes, prints or inspects it against an object. It is the root
// node (kind 0) of its tree. One user and one thread; no lock of its own.
#include "IQuorParser.h"
#include "IQuorParserBase.h"
#include "ParserBuffer.h"

#include <memory>

namespace Bo_ns {
class TQuorPropertyData;
}

namespace Quorparser {

class TExpression;

class TQuorParser : public IQuorParser, public IQuorParserBase
{
public:
    // A null text leaves the parser without a tree.
    explicit TQuorParser(const QString& text = QString(), int depth = 0);
    ~TQuorParser() override;

    TQuorParser(const TQuorParser&) = delete;
    TQuorParser& operator=(const TQuorParser&) = delete;

    // The printed text (as Print).
    QString GetText(Bo_ns::IQuorClass* object, const QString& context, quint32 flags) override;
    // The value when it is an integer of 8, 16 or 32 bits, else 0x7FFFFFFF.
    qint32 EvaluateInt(Bo_ns::IQuorClass* object, const QString& context, quint32 flags) override;

    quint8 GetKind() const override { return nkParser; }
    // As a node the parser's text is its name.
    QString GetText() const override { return GetName(); }
    int CollectReferences(Bo_ns::TObjectsList* list, quint32 mask) override;
    Bo_ns::IQuorClass* ResolveContext(Bo_ns::IQuorClass* object, const QString& context) override;
    // Sets the text and evaluates it with no context name and flags 0.
    quint8 Execute(const QString& text, Bo_ns::IQuorClass* object);
    quint8 Evaluate(Bo_ns::TQuorPropertyData& value, Bo_ns::IQuorClass* object, const QString& context,
                    quint32 flags) override;
    // The tree printed into the parser's buffer of 4095 characters; the rest is cut.
    QString Print(Bo_ns::IQuorClass* object, const QString& context, quint32 flags);
    // Answers the number of characters the buffer then holds.
    int Format(TParserBuffer& out, Bo_ns::IQuorClass* object, const QString& context, quint32 flags) override;
    // Replaces the tree; false for a null text. Parse errors are logged, never fatal.
    bool SetExpression(const QString& text);
    QString GetName() const { return QStringLiteral("Parser"); }
    int GetDepth() const override { return m_depth; }
    int CountChildren(quint32) const override { return 1; }
    IQuorParserBase* GetParent() const override { return nullptr; }
    IQuorParserBase* GetChild(int index, quint32 mask) const override;

private:
    int m_depth;
    std::unique_ptr<TExpression> m_tree;
    TParserBuffer m_buffer;
};

// One-shot use of a parser of depth 0.
bool QuorParserExecute(const QString& text, Bo_ns::IQuorClass* object);
bool QuorParserEvaluateTo(const QString& text, Bo_ns::TQuorPropertyData& value, Bo_ns::IQuorClass* object,
                          const QString& context, quint32 flags);
qint32 QuorParserEvaluateInt(const QString& text, Bo_ns::IQuorClass* object,
                             const QString& context = QString(), quint32 flags = 0);

} // namespace Quorparser
