#pragma once
// Coverage node of kind 5: one distinct value text of a property; a leaf.
#include "TValidationBaseNode.h"

class TValNodeObjectVariantData : public TValidationBaseNode
{
public:
    static constexpr quint32 Kind = 5;

    explicit TValNodeObjectVariantData(const QString& valueText) : TValidationBaseNode(Kind) { SetName(valueText); }
};
