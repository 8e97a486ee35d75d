#pragma once
// Coverage node of kind 2 for one data class: the configuration variants of the project's
// objects of that class (by class name, any letter case), named after the class.
#include "TValidationBaseNode.h"

#include "ListObject.h"

namespace Bo_ns {
class IBlockObject;
}
namespace Krd_ns {
class IKRProject;
}

class TValNodeClassDef : public TValidationBaseNode
{
public:
    static constexpr quint32 Kind = 2;

    TValNodeClassDef(Krd_ns::IKRProject* project, const QString& className);

    int GetChildCount() override { return FVariants.Size(); }
    Bo_ns::TListObject* GetChild(int index) override { return EntryAt(FVariants, index); }

private:
    // The block object and everything below it, each before its children.
    void CollectClassObjects(Bo_ns::IBlockObject* root);

    Krd_ns::IKRProject* FProject;
    Bo_ns::TObjectsList FVariants;
};
