/*
 * Decides by ID whether a provider may be picked. The filters hold no state, so each concrete one
 * offers a single shared instance.
 */
#include "ObjectIDFilter.h"

#include "IItemIDProvider.h"
#include "IItemIDRefBase.h"
#include "IQuorItemIDDef.h"
#include "ObjectIDSchema.h"

namespace Bo_ns {

uint32_t TObjectIDFilter::GetDefaultValue(IItemIDRefBase* reference)
{
    // A null reference, definition or schema leads to the default of the invalid schema, which is
    // 0.
    const IQuorItemIDDef* def = reference ? reference->GetDef() : nullptr;
    const TObjectIDSchema* schema = def ? def->GetSchema() : nullptr;
    return schema ? schema->DefaultID : TObjectIDSchema::Invalid()->DefaultID;
}

bool TObjectIDFilter::IsSchemaDefault(IItemIDProvider* provider, const TObjectIDSchema* schema)
{
    if (!provider || !schema || provider->GetOwner())
        return false;
    return provider->GetID() == schema->DefaultID;
}

bool TNoFilter::Accept(IBlockObject*, IItemIDProvider*, const TObjectIDSchema*)
{
    return true;
}

QString TNoFilter::GetDescription() const
{
    return QStringLiteral("Accepts all values");
}

TNoFilter* TNoFilter::Instance()
{
    // Built on the first call and kept until the program ends; callers must not delete it.
    static TNoFilter filter;
    return &filter;
}

bool TFilterNoDefault::Accept(IBlockObject*, IItemIDProvider* provider,
                              const TObjectIDSchema* schema)
{
    // Nulls are refused here, while TNoFilter accepts them. The owner is not considered, so this
    // is not the exact opposite of IsSchemaDefault: an owned provider with the default ID gets
    // false from both.
    if (!provider || !schema)
        return false;
    return provider->GetID() != schema->DefaultID;
}

QString TFilterNoDefault::GetDescription() const
{
    return QStringLiteral("Accepts all values except the IDScheme Default");
}

TFilterNoDefault* TFilterNoDefault::Instance()
{
    static TFilterNoDefault filter;
    return &filter;
}

} // namespace Bo_ns
