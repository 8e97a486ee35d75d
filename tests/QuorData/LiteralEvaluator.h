#pragma once
// A test double of the expression evaluator that the parser library installs
// in the program: it knows whole-number literals (decimal or "0x"), nothing
// else. Installed while it lives, so data-core tests need no higher tier.
#include "IQuorExpressionEvaluator.h"

#include <QString>

class LiteralEvaluator final : public Bo_ns::IQuorExpressionEvaluator
{
public:
    LiteralEvaluator() : m_previous(Installed()) { Install(this); }
    ~LiteralEvaluator() { Install(m_previous); }
    LiteralEvaluator(const LiteralEvaluator&) = delete;
    LiteralEvaluator& operator=(const LiteralEvaluator&) = delete;

    qint32 EvaluateInt(const QString& text, Bo_ns::IQuorClass*) override
    {
        const QString t = text.trimmed();
        bool ok = false;
        const qint64 value =
            t.startsWith(QLatin1String("0x")) ? qint64(t.mid(2).toUInt(&ok, 16)) : t.toLongLong(&ok);
        return ok ? qint32(value) : 0x7FFFFFFF;
    }
    bool Execute(const QString&, Bo_ns::IQuorClass*) override { return false; }

private:
    Bo_ns::IQuorExpressionEvaluator* m_previous;
};
