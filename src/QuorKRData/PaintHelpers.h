#pragma once
// The painters' colour arithmetic as the data classes (key colours, colour
// swatches) name it; the one implementation is the controls' colour helpers.
#include "Colortools.h"

namespace Krd_ns {

// The ARGB value of a standard key colour: the colour code's table.
inline quint32 GetKeyColor(quint32 index, quint32 defaultColor)
{
    return Quorpaint_ns::ColorCodeToARGB(index, defaultColor);
}

// Each of the three colour bytes c (0 taken as 1) becomes c × (1 + percent/100),
// cut to an integer and held within 0..255; a negative percentage darkens.
// The fourth byte is dropped. The colour must not be a system colour.
inline quint32 LightenColor(quint32 colour, int percent)
{
    return quint32(Quorpaint_ns::LightenColor(Quorpaint_ns::TColor(colour & 0xFFFFFF), percent));
}

// ARGB to the platform's BGR order: red and blue exchanged, alpha cleared.
inline quint32 SwapRedBlue(quint32 colour)
{
    return Quorpaint_ns::SwapRedBlue(colour);
}

} // namespace Krd_ns
