#pragma once
#include <QString>

#include <cstdint>

class QImage;
class QPainter;
class QRect;

namespace Quorpaint_ns {
struct TPaintBufferInfo;
}

namespace Basecontrol {

inline constexpr uint32_t kInfinite = 0xFFFFFFFF;
inline constexpr int kWaitObject0 = 0;
inline constexpr int kWaitTimeout = 258;
inline constexpr int kWaitFailed = -1;
// Renderer option: the next frame builds its picture from nothing (the TFT designer sets it when
// another view is shown; its drawer clears it).
inline constexpr uint32_t kRenderOptionRebuild = 0x1;

// Draws a control off screen into two layers: frames go into the draw layer, which is swapped
// with the front layer that Show copies to the window.
class IQuorBaseControlRender
{
public:
    virtual ~IQuorBaseControlRender() = default;

    virtual QString GetName() = 0;
    // The wait of the render thread before it draws without a request; kInfinite: requests only.
    virtual void SetPaintInterval(uint32_t ms) = 0;
    // kWaitObject0 for a request, kWaitTimeout when the interval passed.
    virtual int WaitForRenderEvent() = 0;
    // Asks for one frame; requests made before a frame starts come to one frame.
    virtual void SetRenderEvent() = 0;
    // Main thread: copies the front layer (or its part `rect`) to the painter.
    virtual void Show(QPainter* target, const QRect* rect) = 0;
    virtual void DoRender() = 0;
    // The painter on the draw layer during a frame.
    virtual QPainter* GetCanvas() = 0;
    virtual Quorpaint_ns::TPaintBufferInfo* GetDrawBuffer() = 0;
    virtual int GetDrawLayer() = 0;
    // Ends and joins the render thread.
    virtual void StopPainter() = 0;
    virtual void SetOption(uint32_t mask, bool on) = 0;
    virtual void ClearOptions() = 0;
    virtual bool HasOption(uint32_t mask) = 0;
    // Makes the layer's image for the size in its description; a null image is a failure.
    virtual QImage DoInitPaintBuffer(Quorpaint_ns::TPaintBufferInfo& layer) = 0;
    virtual void PreparePaint() = 0;
    virtual bool BeforePaint() = 0;
    virtual void AfterPaint() = 0;
};

} // namespace Basecontrol
