/*
 * Keeps the state that a drawing needs between the designer's setter calls and the drawing itself:
 * zoom, paint size, grid and a map from colour codes to colours. It also holds the palette lookup
 * that the designer shares, which goes from an object through its project and global data to a
 * palette by number.
 */
#include "TTFTControlDrawerBase.h"

#include "ColorCode.h"
#include "ColorPalette.h"
#include "ColorPalettes.h"
#include "GlobalData.h"
#include "IKRObject.h"
#include "IKRProject.h"

namespace {

constexpr uint32_t kSilver = 0xFFC0C0C0;
constexpr uint32_t kGrey = 0xFF808080;

// Each colour code of the palette with its number, in list order.
template <class F> void ForEachColorCode(Krd_ns::IColorPalette* palette, F f)
{
    // A missing palette or colour list yields no calls, and entries that are not colour codes are
    // skipped.
    Krd_ns::TKRObjectVec* colors = palette ? palette->GetColors() : nullptr;
    if (!colors)
        return;
    for (quint32 i = 0; i < colors->Size(); ++i)
        if (auto* code = dynamic_cast<Krd_ns::TColorCode*>(colors->GetKRObject(i)))
            f(int32_t(code->GetID()), code->GetRGBValue());
}

} // namespace

TTFTControlDrawerBase::TTFTControlDrawerBase(ITFTConfigCtrl* owner, Basecontrol::IQuorBaseControlRender* renderer)
    : m_renderer(renderer), m_owner(owner)
{
    // These two codes have a colour even before a palette is set; a palette that defines them
    // replaces it.
    m_paletteMap[0] = kSilver;
    m_paletteMap[16] = kGrey;
}

void TTFTControlDrawerBase::SetColorPalette(Krd_ns::IKRObject* object, uint32_t number)
{
    // Colours are merged into the map, so codes that this palette lacks keep their earlier value.
    ForEachColorCode(FindColorPalette(object, number),
                     [this](int32_t code, uint32_t rgb) { m_paletteMap[code] = rgb; });
}

void TTFTControlDrawerBase::SetZoom(float zoom)
{
    m_zoom = zoom;
    m_scaleFactor = zoom;
}

void TTFTControlDrawerBase::SetZoomUnscaled(float zoom)
{
    m_zoom = zoom;
    // The zoom is still remembered, but the drawing is not scaled by it.
    m_scaleFactor = 1.0;
}

void TTFTControlDrawerBase::SetPaintSize(int width, int height)
{
    m_paintWidth = width;
    m_paintHeight = height;
}

void TTFTControlDrawerBase::SetGrid(int cellWidth, int cellHeight, int third)
{
    m_gridWidth = cellWidth;
    m_gridHeight = cellHeight;
    m_gridThird = third;
}

uint32_t TTFTControlDrawerBase::GetPaletteColor(int32_t number) const
{
    const auto it = m_paletteMap.find(number);
    return it == m_paletteMap.end() ? kMissingColor : it->second;
}

Krd_ns::IColorPalette* FindColorPalette(Krd_ns::IKRObject* object, uint32_t number)
{
    Krd_ns::IKRProject* project = object ? object->GetProject() : nullptr;
    // An object without a project may be the project itself.
    if (!project)
        project = dynamic_cast<Krd_ns::IKRProject*>(object);
    Krd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    auto* palettes = global ? dynamic_cast<Krd_ns::TColorPalettes*>(global->GetColorPalettes()) : nullptr;
    return palettes ? palettes->FindPaletteByID(number) : nullptr;
}

void FillPaletteTable(TTFTDrawSettings& settings, Krd_ns::IColorPalette* palette)
{
    // Cleared first, so codes missing from the palette, or all of them when it is null, read as 0.
    settings.Palette.fill(0);
    ForEachColorCode(palette, [&settings](int32_t code, uint32_t rgb) {
        // Codes outside the fixed table are dropped. Red and blue change places for TColor, so
        // 0x112233 becomes 0x332211.
        if (code >= 0 && code < TTFTDrawSettings::kPaletteSize)
            settings.Palette[size_t(code)] = Quorpaint_ns::TColor(Quorpaint_ns::SwapRedBlue(rgb));
    });
}
