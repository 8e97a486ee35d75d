#include "TFTListEntry.h"

#include "IKRObject.h"
#include "IKRProject.h"

#include "BlockObject.h"
#include "GlobalIDProvider.h"
#include "KRObjectVec.h"

#include "IQuorItemIDDef.h"
#include "ObjectIDSchema.h"
#include "QuorClassBroker.h"
#include "QuorPropertyManager.h"

namespace Krd_ns {

using namespace Bo_ns;

IKRObject* FindTFTListEntry(IKRObject* context, const QString& typeName, quint32 value)
{
    IKRProject* project = context ? context->GetProject() : nullptr;
    TGlobalIDProvider* lists = project ? project->GetGlobalIDProvider() : nullptr;
    TQuorClassBroker* broker = GetQuorClassBroker();
    auto* def = broker ? dynamic_cast<IQuorItemIDDef*>(broker->GetDataTypeDef(typeName)) : nullptr;
    const TObjectIDSchema* schema = def ? def->GetSchema() : nullptr;
    // The entries stand in the project's lists under their schema's number.
    TKRObjectVec* entries = lists && schema ? lists->GetVector(schema->SchemaKey) : nullptr;
    return entries ? entries->GetByID(value) : nullptr;
}

qint32 TFTEntryAttribute(IKRObject* entry, const QString& name, qint32 fallback)
{
    TQuorPropertyManager* properties = entry ? entry->AsPropertyManager() : nullptr;
    if (!properties || !properties->HasProperty(name, true))
        return fallback;
    // The database keeps the attributes as texts.
    bool ok = false;
    const qint32 value = properties->GetPropertyText(name, nullptr, QString()).trimmed().toInt(&ok, 0);
    return ok ? value : fallback;
}

QString TFTEntryText(IKRObject* entry, const QString& name)
{
    TQuorPropertyManager* properties = entry ? entry->AsPropertyManager() : nullptr;
    if (!properties || !properties->HasProperty(name, true))
        return QString();
    return properties->GetPropertyText(name, nullptr, QString());
}

} // namespace Krd_ns
