/*
 * Finds an ID schema by name and lets the project's item register fill the provider list, all in
 * the constructor. The children are thus a snapshot of that moment.
 */
#include "TValNodeObjectClassList.h"

#include "IDSchemes.h"
#include "IKRProject.h"

#include "IItemRegister.h"
#include "ObjectIDSchema.h"

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const TObjectIDSchema* SchemaNamed(const QString& name)
{
    // The match is exact, letter case included, and the first schema of that name wins.
    for (const TObjectIDSchema* schema : GetIDSchemes())
        if (schema && schema->Name == name)
            return schema;
    return nullptr;
}

} // namespace

TValNodeObjectClassList::TValNodeObjectClassList(IKRProject* project, const QString& schemaName,
                                                 const QString& caption)
    : TValidationBaseNode(Kind), FProject(project), FProviders(nullptr, QStringLiteral("ObjectClassList"))
{
    IItemRegister* items = FProject ? FProject->AsIR() : nullptr;
    // The schema is looked up only when there is a register. If either is missing the list stays
    // empty and the name ends in "(0)".
    if (const TObjectIDSchema* schema = items ? SchemaNamed(schemaName) : nullptr)
        items->GetProviderEntries(schema, FProviders);
    SetName(QStringLiteral("%1 (%2)").arg(caption).arg(FProviders.Size()));
}
