/*
 * Leads from a parse error code to a message id and from the id to its text. MessageId does the
 * first step and Text the second, while Register hands the same table to the message engine. A new
 * message needs its id in the enum, a row in the table, whose type carries the row count, and a
 * case in MessageId.
 */
#include "Messages.h"

#include "IQuorParserBase.h"

#include <array>

namespace Quorparser {

namespace {

constexpr std::array<Quorinfo_ns::TQuorMessageEntry, 6> kTable{{
    {pmUnhandledState, u"Parser set to unhandled state!"},
    {pmBracketNotClosed, u"%s Bracket never closed, at %s"},
    {pmBracketNotOpened, u"%s Bracket never opened, at %s"},
    {pmInvalidIdentifier, u"%s Invalid Identifier Name at %s"},
    {pmOperandMissing, u"%s Operand missing at %s"},
    {pmStringDelimiter, u"%s String delimiter error %s"},
}};

} // namespace

const TParserMsgs& TParserMsgs::Instance()
{
    static const TParserMsgs instance;
    return instance;
}

const Quorinfo_ns::TQuorMessageEntry* TParserMsgs::Table() const
{
    return kTable.data();
}

int TParserMsgs::Size() const
{
    return int(kTable.size());
}

quint32 TParserMsgs::MessageId(quint8 code)
{
    switch (code) {
    case psBracketNotClosed:
        return pmBracketNotClosed;
    case psBracketNotOpened:
        return pmBracketNotOpened;
    case psInvalidIdentifier:
        return pmInvalidIdentifier;
    case psOperandMissing:
        return pmOperandMissing;
    case psStringDelimiter:
        return pmStringDelimiter;
    // psUnresolved, psImported and psTooDeep end here too.
    default:
        return pmUnhandledState;
    }
}

QString TParserMsgs::Text(quint32 id) const
{
    // The text comes back with its "%s" places unfilled.
    for (const auto& entry : kTable)
        if (entry.Id == id)
            return QString::fromUtf16(entry.Text);
    return QString();
}

bool TParserMsgs::Register() const
{
    // The table has static storage, so its address stays valid after the call.
    return Quorinfo_ns::QuorInfo().RegisterMessages(Table(), Size());
}

} // namespace Quorparser
