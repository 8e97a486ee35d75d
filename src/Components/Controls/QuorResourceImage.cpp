#include "QuorResourceImage.h"

#include "TQuorInfoFormatter.h"

#include <QImageReader>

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

} // namespace Quor_ctrls
