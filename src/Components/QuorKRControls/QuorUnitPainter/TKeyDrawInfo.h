#pragma once
// Everything needed to draw one key cap, in key units of 0.1 mm: the painter keeps one per key
// command, the key preview and the printout make their own.
#include "TKeyText.h"

#include <QtGlobal>

namespace Krd_ns {

struct TKeyDrawInfo
{
    float Border = 8.0f;
    float OuterWidth = 190.0f;
    float OuterHeight = 190.0f;
    float InnerWidth = 161.0f;
    float InnerHeight = 161.0f;
    qint32 Flags = 0;
    // Bit 0 bold, bit 1 italic.
    qint32 FontStyle = 0;
    qint32 FontSize = 8;
    qint32 Reserved = 0;
    TKeyText Label;
    quint32 BorderColor = 0xFF000000;
    quint32 BodyColor = 0xFFA0A0A0;
    quint32 TextColor = 0xFF000000;
    quint32 FaceColor = 0xFFDDDDDD;

    // Back to the default cap geometry; font, colours and label stay.
    void ResetGeometry()
    {
        const TKeyDrawInfo defaults;
        Border = defaults.Border;
        OuterWidth = defaults.OuterWidth;
        OuterHeight = defaults.OuterHeight;
        InnerWidth = defaults.InnerWidth;
        InnerHeight = defaults.InnerHeight;
        Flags = defaults.Flags;
    }
};

} // namespace Krd_ns
