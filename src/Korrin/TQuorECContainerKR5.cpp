#include "TQuorECContainerKR5.h"

#include "WideFormat.h"

#include <QObject>

QString TQuorECContainerKR5::GetName()
{
    if (!m_owner)
        return QStringLiteral("NO COMP-OWNER ECC");
    const QString className = QString::fromLatin1(m_owner->metaObject()->className());
    const QString name = className.contains(u"TFrame") ? m_owner->objectName() : className;
    return platform::WideFormat::sprintf(u"%s(0x%08x)", name, quintptr(this));
}
