#include "TQuorECContainerKR5BF.h"

#include "WideFormat.h"

#include <QObject>

QString TQuorECContainerKR5BF::GetName()
{
    if (!m_frame)
        return QStringLiteral("NO BaseFrame ECC");
    return platform::WideFormat::sprintf(u"%s(0x%08x)", QString::fromLatin1(m_frame->metaObject()->className()),
                                         quintptr(this));
}
