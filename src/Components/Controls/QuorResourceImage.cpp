/*
 * Loads embedded pictures by name and cuts a strip of them into separate icons. The strip is
 * fetched through the single-picture loader, so a missing one is traced there and ends as an empty
 * list.
 */
#include "QuorResourceImage.h"

#include "TQuorInfoFormatter.h"

#include <QBitmap>
#include <QImageReader>
#include <QPixmap>

namespace Quor_ctrls {

namespace {
constexpr uint32_t kTraceResource = 0x20002; // GUI tracing, error
}

QImage QuorResourceImage(const QString& name)
{
    QImageReader reader(QStringLiteral(":/") + name);
    QImage image = reader.read();
    if (image.isNull())
        Quorinfo_ns::QuorInfo().Print(kTraceResource, u"QuorResourceImage - no picture \"%s\" (%s)", name,
                                      reader.errorString());
    return image;
}

std::vector<QIcon> QuorResourceImageList(const QString& name, int size)
{
    std::vector<QIcon> images;
    const QImage strip = QuorResourceImage(name);
    if (strip.isNull() || size <= 0 || strip.height() < size)
        return images;
    // Taken once from the whole strip, so every icon is masked with the same colour, wherever it
    // sits.
    const QColor transparent = strip.pixelColor(0, strip.height() - 1);
    // Only full squares count: a strip 50 wide at size 16 gives icons at 0, 16 and 32, and the
    // last 2 columns are dropped.
    for (int left = 0; left + size <= strip.width(); left += size) {
        QPixmap pixmap = QPixmap::fromImage(strip.copy(left, 0, size, size));
        pixmap.setMask(pixmap.createMaskFromColor(transparent));
        images.emplace_back(pixmap);
    }
    return images;
}

} // namespace Quor_ctrls
