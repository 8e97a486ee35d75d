/*
 * Loads an image from the resource root by name and traces a failure, still returning the null
 * image.
 */
#include "QuorResourceImages.h"

#include "ThreadTrace.h"

namespace Quorpaint_ns {

QImage QuorResourceImage(const QString &name)
{
    QImage image(QStringLiteral(":/") + name);
    if (image.isNull())
        ControlsTrace::Print(0x20003, u"QuorResourceImage - no image resource \"%s\"", name);
    return image;
}

} // namespace Quorpaint_ns
