#pragma once
// What a parts browser (the hardware-parts tree) calls on its unit edit controller: which of its
// parts fit, adding one, the drags of its parts and the units it may delete.
#include "TPartIDModeID.h"

#include <QtGlobal>

namespace Krd_ns {

class TQuorPartsBrowseViewInterf;

class TQuorPartsBrowseViewCBInterf
{
public:
    // Empties the list and fills it with the candidates that fit the edited device.
    virtual void ListCompatibleParts(const TPartIDModeIDList& candidates, TPartIDModeIDList& compatible) = 0;
    // Adds the part in the mode to the device; a refusal reaches the browser's ShowEditMessage.
    virtual bool AddPart(TQuorPartsBrowseViewInterf* browser, quint32 partType, quint32 mode) = 0;
    // The browser goes away: the controller forgets it.
    virtual void OnBrowserReleased(TQuorPartsBrowseViewInterf* browser) = 0;
    virtual void OnPartDragBegin(intptr_t value) = 0;
    virtual void OnPartDragCancel(intptr_t value) = 0;
    virtual void OnPartDragEnd(intptr_t value) = 0;
    virtual bool IsTopLevelUnit(quint16 unitNumber) = 0;
    virtual bool DeleteUnitByNumber(quint16 unitNumber) = 0;

protected:
    ~TQuorPartsBrowseViewCBInterf() = default;
};

} // namespace Krd_ns
