#pragma once
// Coverage node of kind 3: one configuration variant, represented by the first object met with
// it; its children are the properties its dump is made of.
#include "TValidationBaseNode.h"

#include "BlockObject.h"

class TValNodeObjectVariant : public TValidationBaseNode
{
public:
    static constexpr quint32 Kind = 3;

    // A variant entry: the object (its class view), the checksum and the dump text.
    explicit TValNodeObjectVariant(const Bo_ns::TListObject& variant);

    int GetChildCount() override;
    Bo_ns::TListObject* GetChild(int index) override;

    // The representative object; none once it is gone (the tree outlives edits until the next
    // rebuild, and its cells are painted meanwhile).
    Krd_ns::IKRObject* GetObject() const { return FAlive.IsAlive() ? FObject : nullptr; }
    const QString& GetDumpText() const { return FDumpText; }

private:
    Krd_ns::IKRObject* FObject = nullptr;
    Bo_ns::TBlockObjectHandle FAlive;
    QString FDumpText;
};
