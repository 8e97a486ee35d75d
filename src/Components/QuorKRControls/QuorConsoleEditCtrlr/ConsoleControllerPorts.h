#pragma once
// Which controller ports of a console frame may serve the network slot of a module mounted at a
// console position. The console frame's definition names, per controller combination and port,
// the positions the port serves ("CNTRLR_PORTS_ID<combination>_P<port>").
#include "UnitItemIdent.h"

#include <QtGlobal>

#include <deque>

namespace Krd_ns {
class IIOUnit;
}

// The port of the module's network slot (its first "BWNetSlot*" interface); 0 for no module or
// a module without one.
quint32 GetNetSlotPort(Krd_ns::IIOUnit* module);

// Appends the controller ports (device 0, the controller's unit number, its port) that take the
// network slot of the module mounted at the console's position; answers how many. Nothing for
// a missing console or module, position 0 or a module without a network slot.
int GetValidControllerPorts(Krd_ns::IIOUnit* console, Krd_ns::IIOUnit* module, quint32 position,
                            std::deque<Krd_ns::TUnitItemIdent>& ports);
