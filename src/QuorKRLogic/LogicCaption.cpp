/*
 * Builds the caption from the owner's device, not from the owner itself; without a device the
 * space and the empty quotes still precede the closing words.
 */
#include "LogicCaption.h"

#include "IBaseDevice.h"
#include "IKRObject.h"

QString LogicOwnerCaption(Krd_ns::IKRObject* owner, const char16_t* closingWords)
{
    if (!owner)
        return QString();
    Krd_ns::IBaseDevice* device = owner->GetDevice();
    Krd_ns::IKRObject* object = device ? device->AsKRO() : nullptr;
    const QString type = object ? object->GetTypeName() : QString();
    const QString name = object ? object->GetDisplayName() : QString();
    return type + QStringLiteral(" \"") + name + QLatin1Char('"') + QString::fromUtf16(closingWords);
}
