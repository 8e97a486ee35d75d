#pragma once
// Coverage node of kind 6: the fixed list of data classes whose objects the view counts, named
// "caption (count)".
#include "TValidationBaseNode.h"

#include "ListObject.h"

#include <QStringList>

namespace Krd_ns {
class IKRProject;
}

class TValNodeObjectClassDefList : public TValidationBaseNode
{
public:
    static constexpr quint32 Kind = 6;

    TValNodeObjectClassDefList(Krd_ns::IKRProject* project, const QString& caption);

    int GetChildCount() override { return FClasses.Size(); }
    Bo_ns::TListObject* GetChild(int index) override { return EntryAt(FClasses, index); }

    // The class names in the order the view lists them.
    static const QStringList& ClassNames();

private:
    Krd_ns::IKRProject* FProject;
    Bo_ns::TObjectsList FClasses;
};
