#pragma once
// The one converter from platform colours to Qt colours: plain colours are
// 0x00BBGGRR, system colours come from the application palette's roles.
// Installs itself as the source of system colours of the colour helpers.
#include "Colortools.h"

#include <QColor>
#include <QPalette>

namespace Quorpaint_ns {

struct TSystemColorRole
{
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// The palette role that stands for a system colour index (0..30; others: the window colour).
TSystemColorRole SystemColorRole(int index);

// Makes the colour helpers resolve system colours through the application palette, read anew
// when called on the main thread. Called by every control that draws with platform colours.
void InstallSystemColors();

QColor ToQColor(TColor colour);
QColor ARGBToQColor(quint32 argb);

} // namespace Quorpaint_ns
