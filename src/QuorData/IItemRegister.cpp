/*
 * Default provider search: it lists all entries of the schema first, then stops at the first one
 * accepted.
 */
#include "IItemRegister.h"
#include "IItemIDProvider.h"
#include "ListObject.h"

namespace Bo_ns {

IItemIDProvider* IItemRegister::FindProviderIf(const TObjectIDSchema* schema,
                                               const std::function<bool(IItemIDProvider*)>& accept)
{
    TObjectsList entries;
    GetProviderEntries(schema, entries);
    // Entries that yield no provider are skipped before accept sees them.
    for (int i = 0; i < entries.Size(); ++i)
        if (auto* provider = entries[i].GetObject<IItemIDProvider>(); provider && accept(provider))
            return provider;
    return nullptr;
}

} // namespace Bo_ns
