#pragma once
// Colour arithmetic of the drawn controls and the data classes: platform colours
// (0x00BBGGRR, or a system colour with the high bit set and its index in the low
// byte) and 32-bit ARGB values (0xAARRGGBB). Pure functions; any thread.
#include <QtGlobal>

namespace Quorpaint_ns {

using TColor = qint32;

inline constexpr TColor clSystemColor = TColor(0xFF000000);
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clInfoBk = clSystemColor | 24;

inline constexpr bool IsSystemColor(TColor colour)
{
    return colour < 0;
}

// Where system colours come from: the GUI installs its palette converter; a
// process without it reads every system colour as black. The source must answer
// 0x00BBGGRR for an index 0..255 and may be called from any thread.
using TSystemColorSource = quint32 (*)(int index);
void SetSystemColorSource(TSystemColorSource source);

// The colour as 0x00BBGGRR, system colours resolved.
quint32 ColorToRGB(TColor colour);

// Each colour byte (0 counting as 1) times 1 + percent/100, held within 0..255;
// the fourth byte is 0.
TColor LightenColor(TColor colour, double percent);
// The same on bytes 0-2 of an ARGB value; three zero bytes all become 1 first;
// alpha unchanged.
quint32 LightenARGB(quint32 value, double percent);
// 0..255: 0.31 red + 0.59 green + 0.1 blue, cut.
int ColorBrightness(TColor colour);
bool IsBrightColor(TColor colour, int threshold);
// Opaque ARGB of a platform colour, system colours resolved.
quint32 ColorToARGB(TColor colour);
// Bytes 0 and 2 exchanged, byte 3 cleared.
quint32 SwapRedBlue(quint32 value);
quint32 SetAlpha(quint32 value, quint8 alpha);
// The second value with bytes 1-3 moved towards the first by weight/256 (byte 0 stays).
quint32 BlendARGB(quint32 first, quint32 second, int weight);
// The standard colour of a code (low 5 bits); code 0 answers the default.
quint32 ColorCodeToARGB(quint32 code, quint32 defaultColor);

} // namespace Quorpaint_ns
