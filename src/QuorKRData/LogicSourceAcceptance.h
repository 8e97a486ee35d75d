#pragma once
// Whether a candidate source may be put into a particular logic reference: the owner's link
// rule (the owner's IsLogicSourceAccepted), then the rules of the candidate's kind (system
// functions that are never sources or only for TFT keys, mixer functions the device shows,
// global logics within the device's limit, the fader channel's "Channel OFF" only as its
// "ReadySignal"). Also where a reference stands: its owner, the clipboard, project level.
// Main thread only.
#include "LogicSourceContext.h"

#include <QString>

namespace Krd_ns {

class IKRObject;
class IKRProject;
class ILogicID;
class TLogicID;

class TLogicSourceAcceptance
{
public:
    // System-function offsets that are never a source, and the range open only to TFT keys.
    static constexpr quint16 FirstErrorOffset = 6;
    static constexpr quint16 LastErrorOffset = 9;
    static constexpr quint32 PowerFailSlaveRow = 22;
    static constexpr quint32 FirstTFTOnlyRow = 10;
    static constexpr quint32 LastTFTOnlyRow = 16;
    // Key function of a key of a TFT control.
    static constexpr quint32 TFTControlKeyFunction = 8;

    // The context is the candidate's device and mixer (none for unassigned and global logics).
    static bool IsAccepted(TLogicID& reference, ILogicID* candidate, bool strict);
    static bool IsAcceptedIn(TLogicID& reference, ILogicID* candidate, const TLogicSourceContext& context);

    // The first project object that owns the value (directly or through its container).
    static IKRObject* OwnerObject(const TLogicID& reference);
    // Owned by a global logic, or kept in the project's logic monitor or extra data.
    static bool IsProjectLevel(const TLogicID& reference);
    // Kept in the project's logic monitor or extra data.
    static bool IsInMonitorOrExtraData(const TLogicID& reference);
    // Kept in a value vector of the project's clipboard.
    static bool IsInClipboard(const TLogicID& reference);
    // The logic reference of the object that is stored under the property name; null when none.
    static TLogicID* FindLogicIDMember(IKRObject* object, const QString& name);
    // The owner is a TFT control, or a key that a TFT view carries.
    static bool IsTFTOwner(IKRObject* owner);
    // A key of a TFT control: its (view, control) pair; false for other sources.
    static bool TFTKeyPair(IKRObject* source, bool& hasView, quint32& view, quint32& control);
};

} // namespace Krd_ns
