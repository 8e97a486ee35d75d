/*
 * Looks up the project's static item for a TFT list value through the item register and reads
 * attributes from its properties. The readers accept a null entry, so a lookup can be passed
 * straight on without a check.
 */
#include "TFTListEntry.h"

#include "IKRObject.h"
#include "IKRProject.h"

#include "BlockObject.h"
#include "IItemIDProvider.h"
#include "IItemRegister.h"
#include "QuorPropertyManager.h"

namespace Krd_ns {

using namespace Bo_ns;

// Each step may yield null, and the first null ends the chain. An owner that is not an IKRObject
// gives null too.
IKRObject* FindTFTListEntry(IKRObject* context, const QString& typeName, quint32 value)
{
    IKRProject* project = context ? context->GetProject() : nullptr;
    IItemRegister* reg = project ? project->AsIR() : nullptr;
    IItemIDProvider* provider = reg ? reg->FindProviderByType(typeName, value) : nullptr;
    return provider ? dynamic_cast<IKRObject*>(provider->GetOwner()) : nullptr;
}

qint32 TFTEntryAttribute(IKRObject* entry, const QString& name, qint32 fallback)
{
    TQuorPropertyManager* properties = entry ? entry->AsPropertyManager() : nullptr;
    if (!properties || !properties->HasProperty(name, true))
        return fallback;
    // The unsigned value is reinterpreted as signed, so 0xFFFFFFFF comes back as -1.
    return qint32(properties->GetPropUInt32(name, false));
}

QString TFTEntryText(IKRObject* entry, const QString& name)
{
    TQuorPropertyManager* properties = entry ? entry->AsPropertyManager() : nullptr;
    if (!properties || !properties->HasProperty(name, true))
        return QString();
    return properties->GetPropertyText(name, nullptr, QString());
}

} // namespace Krd_ns
