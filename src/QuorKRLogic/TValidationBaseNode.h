#pragma once
// The base of the coverage view's tree nodes: a named placeholder edit object of a kind (1 a
// schema's provider list, 2 a class or provider with its variants, 3 a variant, 4 a property of
// a variant, 5 a value, 6 the class-name list) that hands out the entries its children are made
// from. Nodes are no project data; the view's controller owns them. Main thread only.
#include "QuorEditObjectDummy.h"

#include <QString>
#include <QtGlobal>

namespace Bo_ns {
class TListObject;
class TObjectsList;
} // namespace Bo_ns
namespace Krd_ns {
class IKRObject;
}

class TValidationBaseNode : public Bo_ns::TQuorEditObjectDummy
{
public:
    explicit TValidationBaseNode(quint32 kind) : NodeKind(kind) {}
    ~TValidationBaseNode() override = default;

    // Only this very node.
    bool IsSame(const Bo_ns::IQuorEditObject* other) const override { return other == this; }
    virtual int GetChildCount() { return 0; }
    virtual Bo_ns::TListObject* GetChild(int) { return nullptr; }

    const quint32 NodeKind;

protected:
    // Enters the object's configuration into the variant list unless a variant with its dump's
    // checksum is there already: the first object met with a configuration represents it.
    static void AddObjectVariant(Bo_ns::TObjectsList& variants, Krd_ns::IKRObject* object);
    // The list's entry by index; none past its end.
    static Bo_ns::TListObject* EntryAt(Bo_ns::TObjectsList& list, int index);
};
