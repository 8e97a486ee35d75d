#pragma once
// One drawing command of the fitting graph. The graph is built as a list of these and then
// painted, so what is drawn where can be read without looking at pixels.
#include <QColor>
#include <QRect>
#include <QString>

struct TFitGraphItem
{
    enum TKind
    {
        // A bar shaded from top to bottom in the colour.
        ShadedBar,
        // A rectangle filled and outlined in the colour.
        FilledBox,
        // Text at the rectangle's top left, clipped to the rectangle.
        Text,
        // A rectangle outlined in the colour, not filled.
        Outline,
    };

    TKind Kind = ShadedBar;
    QRect Rect;
    QColor Color;
    QString Caption;
};
