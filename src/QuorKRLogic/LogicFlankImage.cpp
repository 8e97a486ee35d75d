/*
 * Uses the flank type as an index into four resource names, so their order is fixed.
 */
#include "LogicFlankImage.h"

#include <QBitmap>
#include <QIcon>
#include <QPixmap>

QIcon LogicFlankImage(int flankType)
{
    static const char* const names[] = {"LOGIC_FLANK_HIGH", "LOGIC_FLANK_LOW", "LOGIC_FLANK_RISING",
                                        "LOGIC_FLANK_FALLING"};
    if (flankType < 0 || flankType > 3)
        return QIcon();
    QPixmap pixmap(QStringLiteral(":/") + QLatin1String(names[flankType]));
    // A bitmap that failed to load has no corner pixel to read.
    if (!pixmap.isNull())
        pixmap.setMask(pixmap.createMaskFromColor(pixmap.toImage().pixelColor(0, 0)));
    return QIcon(pixmap);
}
