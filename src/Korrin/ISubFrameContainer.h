#pragma once
// A host frame that connects the pages of its sub-frame manager to its own controllers when a
// page has been made, and lets them go before the page goes. Main thread only.
class TBaseFrame;

class ISubFrameContainer
{
public:
    virtual void InitSubFrame(TBaseFrame* frame) = 0;
    virtual void ReleaseSubFrame(TBaseFrame* frame) = 0;

protected:
    ~ISubFrameContainer() = default;
};
