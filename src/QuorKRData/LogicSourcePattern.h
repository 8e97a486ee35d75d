#pragma once
// The logic-source picker's fast filter: each source is described once by a pattern (its kind,
// device, block offset and what it may be used for), each destination reference by an accept
// context; matching the two stands for the full acceptance test over thousands of sources.
// Main thread only.
#include "LogicAcceptContext.h"

#include <QString>
#include <QtGlobal>

namespace Krd_ns {

class ILogicID;
class TLogicID;

struct TLogicSourcePattern
{
    // Flag bits.
    static constexpr quint32 NotUsable = 0x01;
    static constexpr quint32 GenericLogic = 0x02;
    static constexpr quint32 GlobalLogic = 0x04;
    static constexpr quint32 MixerFunction = 0x08;
    static constexpr quint32 PlainSource = 0x20;
    static constexpr quint32 Pulse = 0x40;
    static constexpr quint32 LogicExchange = 0x80;
    static constexpr quint32 FaderChOff = 0x100;

    quint32 Flags = 0;
    QString Key;
    quint8 Kind = 0;
    // The system- or mixer-function offset, or the global logic's address.
    quint32 SubAddress = 0;
    quint16 DeviceID = 0;
    // How many global logics the source's device may send.
    quint16 SendLimit = 0;
};

// The pattern of the source a logic reference names.
void MakeSourcePattern(TLogicSourcePattern& pattern, ILogicID& source);
// The context of a destination reference; withoutDevice leaves its device ID 0.
void MakeAcceptContext(TLogicAcceptContext& context, TLogicID& destination, bool withoutDevice);
// Whether the source of the pattern fits the destination of the context.
bool MatchSourcePattern(const TLogicSourcePattern& pattern, const TLogicAcceptContext& context);
// "Dev(%02x)_MaxGL(%u)_Flags(%u)_DOID(%08x)" with the device ID, the global-logic limit, the
// extra flags and the global-logic ID, then the names of the set flag bits 0 to 8.
QString AcceptContextKey(const TLogicAcceptContext& context);

} // namespace Krd_ns
