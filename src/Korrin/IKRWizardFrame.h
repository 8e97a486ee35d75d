#pragma once
// A page of the set-up wizard's host, found on a made page by an interface query: the host hands
// it the wizard controller through which the page writes every change, and the page may ask for
// a property editor of its own. Main thread only.
#include "QuorClassID.h"

class TEditControllerWizard;
class TQuorEditorContainer;

class IKRWizardFrame
{
public:
    // {1FEEF9DC-70A3-4CD4-9BBE-3F7491439E3C}
    static constexpr Bo_ns::TQuorClassID IID{0x1FEEF9DC, 0x70A3, 0x4CD4, 0x9B, 0xBE, 0x3F, 0x74, 0x91, 0x43, 0x9E, 0x3C};

    // None takes the controller away; true when the page's property editor is active afterwards.
    virtual bool SetWizardController(TEditControllerWizard* controller) = 0;
    // Readies the editor container for the page's property editor; false: the page has none.
    virtual bool PrepareEditor(TQuorEditorContainer* container) = 0;

protected:
    ~IKRWizardFrame() = default;
};
