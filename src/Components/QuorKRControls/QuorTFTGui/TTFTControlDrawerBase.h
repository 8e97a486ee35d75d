#pragma once
// What every TFT drawer keeps between the designer's calls: its settings, the zoom, the paint size,
// the grid and the map from colour-code numbers to colours. No lock: the designer holds its own.
#include "ITFTControlDrawer.h"
#include "TTFTDrawSettings.h"

#include <map>

class ITFTConfigCtrl;

namespace Basecontrol {
class IQuorBaseControlRender;
}

namespace Krd_ns {
class IColorPalette;
}

class TTFTControlDrawerBase : public ITFTControlDrawer
{
public:
    // The colour of a number the map does not hold.
    static constexpr uint32_t kMissingColor = 0xFFFFCCCC;

    // Neither is owned.
    TTFTControlDrawerBase(ITFTConfigCtrl* owner, Basecontrol::IQuorBaseControlRender* renderer);

    void SetDrawSettings(const TTFTDrawSettings& settings) override { m_settings = settings; }
    void SetColorPalette(Krd_ns::IKRObject* object, uint32_t number) override;
    void SetBackgroundColor(uint32_t argb) override { m_backgroundColor = argb; }
    void SetZoom(float zoom) override;
    void SetZoomUnscaled(float zoom) override;
    void SetPaintSize(int width, int height) override;
    void SetGrid(int cellWidth, int cellHeight, int third) override;
    void SetPaintToMode(int mode) override { m_paintToMode = mode; }
    int& GetPaintToMode() override { return m_paintToMode; }

    uint32_t GetPaletteColor(int32_t number) const;

    const TTFTDrawSettings& GetDrawSettings() const { return m_settings; }
    float GetZoom() const { return m_zoom; }
    double GetScaleFactor() const { return m_scaleFactor; }
    int GetPaintWidth() const { return m_paintWidth; }
    int GetPaintHeight() const { return m_paintHeight; }
    uint32_t GetBackgroundColor() const { return m_backgroundColor; }
    int GetGridWidth() const { return m_gridWidth; }
    int GetGridHeight() const { return m_gridHeight; }
    int GetGridThird() const { return m_gridThird; }

protected:
    Basecontrol::IQuorBaseControlRender* GetRenderer() const { return m_renderer; }
    ITFTConfigCtrl* GetOwner() const { return m_owner; }

private:
    Basecontrol::IQuorBaseControlRender* m_renderer;
    ITFTConfigCtrl* m_owner;
    std::map<int32_t, uint32_t> m_paletteMap;
    float m_zoom = 1.0f;
    double m_scaleFactor = 1.0;
    int m_paintWidth = 0;
    int m_paintHeight = 0;
    int m_gridWidth = 4;
    int m_gridHeight = 4;
    int m_gridThird = 5;
    TTFTDrawSettings m_settings;
    uint32_t m_backgroundColor = 0;
    int m_paintToMode = 0;
};

// The palette of that number among the colour palettes of the object's project; null when there
// is none.
Krd_ns::IColorPalette* FindColorPalette(Krd_ns::IKRObject* object, uint32_t number);
// Clears the settings' palette table and fills it from the palette (none: left cleared): each code's
// "RGBValue" 0x00RRGGBB as the platform colour 0x00BBGGRR at its number; numbers outside 0-127 are
// dropped.
void FillPaletteTable(TTFTDrawSettings& settings, Krd_ns::IColorPalette* palette);
