#pragma once
// The destination side of the logic-source picker's filter: what a destination reference takes,
// made once per destination and matched against the source patterns of many sources. Its key
// names the cache of sources that match it.
#include <QtGlobal>

namespace Krd_ns {

struct TLogicAcceptContext
{
    // Flag bits.
    static constexpr quint32 GenericAccept = 0x01;
    static constexpr quint32 GlobalLogic = 0x02;
    static constexpr quint32 SnapshotLogicCapable = 0x04;
    static constexpr quint32 LogicExchangeCapable = 0x40;
    static constexpr quint32 GenericLogicCapable = 0x80;
    static constexpr quint32 FaderChOffCapable = 0x100;
    // Bit 0 of the extra flags: the wizard's mixers keep their combined logics 3 and 4.
    static constexpr quint32 ExtraNoCombinedLogic34 = 0x01;

    quint32 Flags = 0;
    quint16 DeviceID = 0;
    // The sibling ID of a destination global logic.
    quint16 GlobalLogicID = 0;
    // The destination device's limit of global logics.
    quint16 MaxGlobalLogics = 0;
    quint32 ExtraFlags = 0;
};

} // namespace Krd_ns
