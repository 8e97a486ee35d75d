#pragma once
// Coverage node of kind 3: one configuration variant, represented by the first object met with
// it; its children are the properties its dump is made of.
#include "TValidationBaseNode.h"

class TValNodeObjectVariant : public TValidationBaseNode
{
public:
    static constexpr quint32 Kind = 3;

    // A variant entry: the object (its class view), the checksum and the dump text.
    explicit TValNodeObjectVariant(const Bo_ns::TListObject& variant);

    int GetChildCount() override;
    Bo_ns::TListObject* GetChild(int index) override;

    Krd_ns::IKRObject* GetObject() const { return FObject; }
    const QString& GetDumpText() const { return FDumpText; }

private:
    Krd_ns::IKRObject* FObject = nullptr;
    QString FDumpText;
};
