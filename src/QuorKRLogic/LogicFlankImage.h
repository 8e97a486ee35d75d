#pragma once
// The 16 by 16 bitmaps of a logic source's flank, from the program's resources: flank type 0 high,
// 1 low, 2 rising, 3 falling (the flank of a logic reference). Main thread only (it makes pixmaps).
class QIcon;

// The bitmap of the flank type, transparent where its own transparent colour (its top-left pixel)
// lies; a null icon for a type outside 0 to 3.
QIcon LogicFlankImage(int flankType);
