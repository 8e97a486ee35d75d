/*
 * Asks the provider for the references to it and enters the objects holding them as variants, all
 * in the constructor. Without a provider the node stays unnamed and childless.
 */
#include "TValNodeObjectClass.h"

#include "IKRObject.h"

#include "IBlockObject.h"
#include "IItemIDProvider.h"
#include "RegisteredValue.h"

using namespace Bo_ns;
using namespace Krd_ns;

TValNodeObjectClass::TValNodeObjectClass(IKRProject* project, IItemIDProvider* provider)
    : TValidationBaseNode(Kind), FProvider(provider), FProject(project),
      FVariants(nullptr, QStringLiteral("ObjectClassVariants"))
{
    if (!FProvider)
        return;
    TRegisteredValueSet references;
    FProvider->CollectReferences(references, nullptr);
    for (IRegisteredValue* reference : references) {
        // A reference counts only through its direct parent; one with no parent, or with a parent
        // that is no project object, is skipped. An object referring twice still yields one
        // variant.
        IBlockObject* holder = reference ? reference->GetParent() : nullptr;
        if (auto* object = holder ? dynamic_cast<IKRObject*>(holder) : nullptr)
            AddObjectVariant(FVariants, object);
    }
    SetName(FProvider->GetText(nullptr));
}
