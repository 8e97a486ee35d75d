#pragma once
// The TFT designer's colours as platform colours (0x00BBGGRR, or a negative system colour), copied
// whole into its drawer before each drawing, with the palette table of the shown view's project.
#include "Colortools.h"

#include <array>

struct TTFTDrawSettings
{
    static constexpr int kPaletteSize = 128;

    Quorpaint_ns::TColor ColorBG = 0;
    Quorpaint_ns::TColor ColorGrid = 0;
    // The selection frame behind a selected control.
    Quorpaint_ns::TColor ColorSelect = 0;
    Quorpaint_ns::TColor ColorDrop = 0;
    Quorpaint_ns::TColor ColorTrack = 0;
    Quorpaint_ns::TColor ColorDeny = 0;
    Quorpaint_ns::TColor ColorAllow = 0;
    // Index: colour-code number 0 to 127.
    std::array<Quorpaint_ns::TColor, kPaletteSize> Palette{};
};
