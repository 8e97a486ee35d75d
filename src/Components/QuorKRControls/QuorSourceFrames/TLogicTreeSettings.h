#pragma once
// What the logic-source frame wants of the next build of its tree. The frame owns one; the build
// task copies it at the start of every run, so that later changes of the frame's wishes do not
// reach a run under way. Main thread only (the copy belongs to the task).
#include "BlockObject.h"

#include <QtGlobal>

class TQuorLogicFrame;
namespace Krd_ns {
class IKRProject;
class ILogicID;
} // namespace Krd_ns

struct TLogicTreeSettings
{
    // Mode flags.
    static constexpr quint32 kModeUsed = 0x2;
    static constexpr quint32 kModeAllDevices = 0x8000;
    static constexpr quint32 kModeFlankChoice = 0x10000;
    static constexpr quint32 kModeAllDevicesOffered = 0x20000;

    TQuorLogicFrame* Frame = nullptr;
    // Fetched from the application once the frame is in use; dropped by the frame's Reset.
    Krd_ns::IKRProject* Project = nullptr;
    quint32 ValueToSelect = 0;
    // The reference being edited; the shared empty reference when there is none. Set through
    // SetEditID, which notes the reference's owner with it.
    Krd_ns::ILogicID* EditID = nullptr;
    // The edited reference's owner with its serial, as it was when the reference was set: a
    // reference an editor lends is told nothing when that owner goes, and a new object may be
    // built at the owner's address since.
    Bo_ns::TBlockObjectHandle EditOwner;
    bool HideUnlabeled = false;
    int LastProgress = -1;
    quint32 DeviceNumber = 0;
    quint32 ModeFlags = 0;
    bool Rebuild = false;

    void SetEditID(Krd_ns::ILogicID* editID);
    // True when the edited reference has an owner and that owner is no longer the object it had
    // when the reference was set.
    bool IsEditOwnerGone() const;
};
