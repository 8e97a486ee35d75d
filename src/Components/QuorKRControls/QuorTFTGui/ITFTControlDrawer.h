#pragma once
// What the TFT view designer hands its drawings to. The designer calls, before each drawing, in
// this order: SetDrawSettings, SetPaintSize, SetGrid, SetZoom (paint-to mode non-zero) or
// SetZoomUnscaled, SetBackgroundColor, BeginDraw, SetColorPalette (while a view is shown),
// DrawView, EndDraw. All on the designer's render thread, under its lock.
#include <cstdint>

struct TTFTDrawSettings;

namespace Krd_ns {
class IKRObject;
class ITFTView;
} // namespace Krd_ns

class ITFTControlDrawer
{
public:
    virtual void BeginDraw() = 0;
    // Also after a drawing that raised an exception.
    virtual void EndDraw() = 0;
    // True when the picture is final; false while a colour fade runs and it must be drawn again.
    virtual bool DrawView(Krd_ns::ITFTView* view) = 0;
    virtual void SetDrawSettings(const TTFTDrawSettings& settings) = 0;
    // The colours of the palette of that number that the project object reaches.
    virtual void SetColorPalette(Krd_ns::IKRObject* object, uint32_t number) = 0;
    // 0xAARRGGBB.
    virtual void SetBackgroundColor(uint32_t argb) = 0;
    virtual void SetZoom(float zoom) = 0;
    virtual void SetZoomUnscaled(float zoom) = 0;
    // The paint buffer in pixels.
    virtual void SetPaintSize(int width, int height) = 0;
    virtual void SetGrid(int cellWidth, int cellHeight, int third) = 0;
    virtual void SetPaintToMode(int mode) = 0;
    virtual int& GetPaintToMode() = 0;
    virtual ~ITFTControlDrawer() = default;
};
