#pragma once
// The auto-selector of the console modules lists: after a rebuild that left nothing selected it
// selects the first module mounted directly on the console unit (lowest unit number, then port),
// else the console unit, so that the keys editor always has a module to show. One instance serves
// the whole program. Main thread only.
#include "TAutoSelectFirst.h"

class TASCtrlConsole : public TAutoSelectFirst
{
public:
    // The program's instance.
    static TASCtrlConsole* Instance();

    using TAutoSelectFirst::PerformSelect;
    bool PerformSelect(TQuorEditControllerBase* controller, const TQuorECIndexSet& indices,
                       TQuorEditControllerAction action) override;
};
