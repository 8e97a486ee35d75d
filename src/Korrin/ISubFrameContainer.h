#pragma once
// A host frame that connects the pages of its sub-frame manager to its own controllers when a
// page has been made, and lets them go before the page goes. Main thread only.
#include "QuorClassID.h"

class TBaseFrame;

class ISubFrameContainer
{
public:
    // {44314FB4-44FC-497C-96DD-B8482707C26B}
    static constexpr Bo_ns::TQuorClassID IID{0x44314FB4, 0x44FC, 0x497C, 0x96, 0xDD, 0xB8, 0x48, 0x27, 0x07, 0xC2, 0x6B};

    virtual void InitSubFrame(TBaseFrame* frame) = 0;
    virtual void ReleaseSubFrame(TBaseFrame* frame) = 0;

protected:
    ~ISubFrameContainer() = default;
};
