#pragma once
// Coverage node of kind 4: one property of a variant; its children are the distinct value texts
// the property took on every dumped object of the class.
#include "TValidationBaseNode.h"

class TValNodeObjectVariantItem : public TValidationBaseNode
{
public:
    static constexpr quint32 Kind = 4;

    // The key is "class:property".
    TValNodeObjectVariantItem(const QString& key, const QString& propertyName);

    int GetChildCount() override;
    Bo_ns::TListObject* GetChild(int index) override;

    const QString& GetKey() const { return FKey; }

private:
    QString FKey;
};
