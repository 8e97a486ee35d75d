#pragma once
// The colour bands of one cell.
#include <cstdint>
#include <vector>

// Colours as 0x00BBGGRR, drawn side by side from the cell's left edge in equal bands; none leaves
// the view's own background.
struct TQuorCellColors
{
    std::vector<uint32_t> Bands;
};
