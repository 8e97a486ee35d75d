#pragma once
// Coverage node of kind 1: the item-ID providers of one ID schema of the project (the key
// functions, the TFT element types), named "caption (count)".
#include "TValidationBaseNode.h"

#include "ListObject.h"

namespace Krd_ns {
class IKRProject;
}

class TValNodeObjectClassList : public TValidationBaseNode
{
public:
    static constexpr quint32 Kind = 1;

    TValNodeObjectClassList(Krd_ns::IKRProject* project, const QString& schemaName, const QString& caption);

    int GetChildCount() override { return FProviders.Size(); }
    Bo_ns::TListObject* GetChild(int index) override { return EntryAt(FProviders, index); }

private:
    Krd_ns::IKRProject* FProject;
    Bo_ns::TObjectsList FProviders;
};
