#pragma once
// Colour arithmetic of the painters, kept free of any GUI so that the data
// classes (key colours, colour swatches) can use it. Pure functions; any thread.
#include <QtGlobal>

namespace Krd_ns {

// The ARGB value of a standard key colour. Only the low 5 bits of the index
// count; index 0 answers the given default, and the indices without a colour
// of their own (8, 11-14, 22) answer opaque black.
quint32 GetKeyColor(quint32 index, quint32 defaultColor);

// Each of the three colour bytes c (0 taken as 1) becomes c × (1 + percent/100),
// cut to an integer and held within 0..255; a negative percentage darkens.
// The fourth byte is dropped.
quint32 LightenColor(quint32 colour, int percent);

// ARGB to the platform's BGR order: red and blue exchanged, alpha cleared.
quint32 SwapRedBlue(quint32 colour);

} // namespace Krd_ns
