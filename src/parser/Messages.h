#pragma once
// The parser's message texts, registered with the message engine at program start.
#include "TQuorInfoFormatter.h"

#include <QString>
#include <QtGlobal>

namespace Quorparser {

enum : quint32
{
    pmUnhandledState = 0xA1130001,
    pmBracketNotClosed = 0xA1130010,
    pmBracketNotOpened = 0xA1130011,
    pmInvalidIdentifier = 0xA1130020,
    pmOperandMissing = 0xA1130030,
    pmStringDelimiter = 0xA1130040,
};

// Trace ids of the parser: lookups and assignments, assignment errors.
enum : quint32
{
    ptGetSet = 0x08000006,
    ptAssignError = 0x00002004,
};

class TParserMsgs
{
public:
    static const TParserMsgs& Instance();

    const Quorinfo_ns::TQuorMessageEntry* Table() const;
    int Size() const;
    // The message of a parse error code; any code without one of its own has 0xA1130001.
    static quint32 MessageId(quint8 code);
    // The registered text of the id; empty for an id that is not the parser's.
    QString Text(quint32 id) const;
    bool Register() const;

private:
    TParserMsgs() = default;
};

} // namespace Quorparser
