#pragma once
// Coverage node of kind 2 for one item-ID provider: the configuration variants of the project
// objects that refer to it, named after the provider.
#include "TValidationBaseNode.h"

#include "ListObject.h"

namespace Bo_ns {
class IItemIDProvider;
}
namespace Krd_ns {
class IKRProject;
}

class TValNodeObjectClass : public TValidationBaseNode
{
public:
    static constexpr quint32 Kind = 2;

    TValNodeObjectClass(Krd_ns::IKRProject* project, Bo_ns::IItemIDProvider* provider);

    int GetChildCount() override { return FVariants.Size(); }
    Bo_ns::TListObject* GetChild(int index) override { return EntryAt(FVariants, index); }

private:
    Bo_ns::IItemIDProvider* FProvider;
    Krd_ns::IKRProject* FProject;
    Bo_ns::TObjectsList FVariants;
};
