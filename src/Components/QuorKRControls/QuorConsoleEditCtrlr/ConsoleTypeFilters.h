#pragma once
// The rules that decide which console frame types can take the place of a console unit's frame
// while keeping its mounted modules (and, optionally, take a part about to be mounted). They use
// nothing but their arguments and the hardware database, so the background runs call them on
// their worker thread and the console editor on the main thread.
#include "TConsoleCriterion.h"
#include "TConsoleGroup.h"

#include <QString>

#include <QtGlobal>

#include <functional>

namespace Bo_ns {
class TObjectsList;
}
namespace Hwinfo_ns {
class IHWPartInfo;
}
namespace Krd_ns {
class IIOUnit;
}

// Answers true once the run is to stop; an empty check never does (synchronous runs).
using TConsoleCancelCheck = std::function<bool()>;

// The unit's part interfaces that carry "RESOURCE.MOUNT" for its present function-block bits
// (entries: the interface, its port ID). The list is emptied first; nothing for no unit.
void UpdateMountInterfaces(Krd_ns::IIOUnit* unit, Bo_ns::TObjectsList& mountIFs);

// What a replacement frame must offer: for every module mounted at one of the console's mount
// interfaces, a position of the same port ID that takes the module's mounting interface, then an
// allowed item status; for a new part, a free position that takes one of its mount interfaces.
bool BuildCriterionList(Krd_ns::IIOUnit* unit, Hwinfo_ns::IHWPartInfo* newPart, TConsoleCriterionList& list,
                        const Bo_ns::TObjectsList& mountIFs);

// The candidates of the prefilter (value part type, data mode ID), in order, that meet every
// criterion, into out (object the part, value its type, data the mode ID); stops after the first
// with returnFirst. Unknown part types are skipped. True when out is not empty.
bool FilterInterchangeTypes(Krd_ns::IIOUnit* unit, const TConsoleCriterionList& list, Bo_ns::TObjectsList& out,
                            const Bo_ns::TObjectsList& prefilter, const TConsoleCancelCheck& cancel, bool returnFirst,
                            quint32 itemStatusMask);

// The number of criteria whose kind shares a bit with the mask.
int CountCriteria(const TConsoleCriterionList& list, quint32 mask);

// The console groups the console can change within: for each group of the define list
// "CONSOLE_GROUPS", in order, the group's member types that meet the console's criteria (groups
// without any are left out); the group of value 1 is always offered, with all its members when
// none of them passed. currentName: the define name of the group that holds the console's
// present type ("CONSOLEGROUP.<name>"), empty when none does. Groups and name are replaced.
void FilterConsoleGroups(Krd_ns::IIOUnit* console, const Bo_ns::TObjectsList& mountIFs, quint32 itemStatusMask,
                         const TConsoleCancelCheck& cancel, TConsoleGroups& groups, QString& currentName);
// The same with the console's criteria built beforehand (BuildCriterionList without a new part):
// a run on a worker thread reads no connection of the console, which the main thread may change
// meanwhile.
void FilterConsoleGroups(Krd_ns::IIOUnit* console, const TConsoleCriterionList& criteria, quint32 itemStatusMask,
                         const TConsoleCancelCheck& cancel, TConsoleGroups& groups, QString& currentName);
