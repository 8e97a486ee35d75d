#pragma once
// One entry of the logic-source tree as the build task collects it: plain values only (texts,
// numbers, the logic reference's value and its source pattern), so that the filter can run on
// the executor's thread without touching a project object.
#include "LogicSourcePattern.h"

#include <QString>
#include <QtGlobal>

#include <vector>

struct TLSNodeData
{
    // Kinds: 0 the "(none)" entry, below 32 a source, 129 and up folders.
    static constexpr quint8 kNone = 0;
    static constexpr quint8 kFirstFolder = 129;
    static constexpr quint8 kDevice = 129;
    static constexpr quint8 kIOUnit = 130;
    static constexpr quint8 kVirtualMixer = 156;
    static constexpr quint8 kMixerIOUnit = 157;
    static constexpr quint8 kTFTView = 167;
    static constexpr quint8 kGlobalResource = 170;
    static constexpr quint8 kVirtualKeys = 171;
    static constexpr quint8 kMixerVirtualKeys = 172;

    QString Text;
    // The source's logic reference value (leaves); 0 for folders and the "(none)" entry.
    quint32 Value = 0;
    // The device and the virtual mixer (its sibling ID) the entry belongs to; 0 when none.
    quint32 DeviceNumber = 0;
    quint32 MixerID = 0;
    // Device, carrier or source number.
    quint16 Number = 0;
    quint8 Kind = kNone;
    bool HasLabel = false;
    // A carrier's, view's or resource's number (never a pointer: the entry outlives nothing).
    quint32 Reference = 0;
    Krd_ns::TLogicSourcePattern Pattern;
    // The pattern filter's answer, and what is shown: the pattern's answer, the edited reference's
    // own acceptance of the source, and the entry's label when unlabelled sources are hidden.
    bool PatternAccepted = true;
    bool Visible = true;
    std::vector<TLSNodeData> Children;

    // A source a target can take.
    bool IsAssignable() const { return Kind < 32; }
};
