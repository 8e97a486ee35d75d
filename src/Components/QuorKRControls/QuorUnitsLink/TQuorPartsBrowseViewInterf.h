#pragma once
// What a unit edit controller calls on its parts browser (the hardware-parts tree).
#include "TPartIDModeID.h"

#include <QString>

namespace Krd_ns {

class TQuorPartsBrowseViewCBInterf;

class TQuorPartsBrowseViewInterf
{
public:
    // The candidates that fit the controller's selection; an empty list while a filter runs.
    virtual void SetCompatibleParts(const TPartIDModeIDList& parts) = 0;
    // The parts and modes the browser shows, in its order.
    virtual TPartIDModeIDList GetPartCandidates() = 0;
    // The controller's callback; none detaches the browser.
    virtual void SetCallback(TQuorPartsBrowseViewCBInterf* callback) = 0;
    // Why the last AddPart was refused.
    virtual void ShowEditMessage(const QString& text) = 0;
    virtual bool SetFilterText(const QString& text) = 0;
    virtual QString GetFilterText() = 0;

protected:
    ~TQuorPartsBrowseViewInterf() = default;
};

} // namespace Krd_ns
