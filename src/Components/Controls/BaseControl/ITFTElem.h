#pragma once
// One element of the TFT rendering library's tree. The library owns it; a caller learns of its end
// through the destroy signal. Coordinates are the view's, before the renderer's scale.

namespace Quor::Signalslot {
class ISignal;
}

class ITFTElem
{
public:
    // Destroys the element and its children; each fires its destroy signal on the way.
    virtual void Release() = 0;
    // Fired when the library destroys the element, whoever asked for it.
    virtual Quor::Signalslot::ISignal* GetDestroySignal() = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual void SetSize(float width, float height) = 0;

protected:
    ~ITFTElem() = default;
};
