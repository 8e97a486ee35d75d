#pragma once
// What other classes still reach through the global-data stand-in: the audio
// side's interfaces, which now have headers of their own. Built into QuorKRData.
#include "IFaderCh.h"
#include "IFixedProc.h"
