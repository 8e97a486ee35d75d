#pragma once
// The small pictures of the colour lists, 16 x 16 with a transparent background, painted here:
// COLORICON_NONE (no colour), COLORICON_NOSEL (no colour chosen in the drop-down column),
// ICON_DROPDOWN (the drop-down arrow), COLORICON_SELECTED (the mark over the chosen colour),
// COLORICON_BLINK_OFF / COLORICON_BLINK_ON (flash off and on) and COLORICON_COLORON (a lit
// lamp). Main thread only (the pictures are made once and kept).
#include <QImage>
#include <QString>

class TColorListIcons
{
public:
    static constexpr int kSize = 16;
    // The picture of the name; a null image for a name the lists do not use.
    static QImage Picture(const QString& name);
};
