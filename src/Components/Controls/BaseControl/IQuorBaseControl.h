#pragma once
#include <QString>

namespace Basecontrol {

class IQuorBaseControlRender;

// What a renderer and its render thread need of their control.
class IQuorBaseControl
{
public:
    virtual QString GetControlName() = 0;
    virtual IQuorBaseControlRender* CreateRenderer() = 0;
    // Stops the renderer's thread, frees it and clears the reference; true.
    virtual bool DestroyRenderer(IQuorBaseControlRender*& renderer) = 0;
    virtual IQuorBaseControlRender* GetRenderer() = 0;
    virtual void DoRepaint() = 0;
    // Render thread: draws into the renderer's canvas.
    virtual void Render(IQuorBaseControlRender* renderer) = 0;
    virtual void BeforeRender() = 0;
    virtual void RenderFinished() = 0;
    // The size the paint layers should have.
    virtual void GetControlSize(int& width, int& height) = 0;
    // Makes the control take the size (sent on the main thread, posted from others).
    virtual void SetControlSize(int& width, int& height) = 0;

protected:
    ~IQuorBaseControl() = default;
};

} // namespace Basecontrol
