#pragma once
// A controller whose context is a vector of values: it lists the values, adds
// default values at its end and erases them.
#include "TQuorEditControllerBase.h"

namespace Bo_ns {
class IBVBaseVector;
}

class TQuorEditControllerBlockValue : public TQuorEditControllerBase
{
public:
    using TQuorEditControllerBase::TQuorEditControllerBase;
    ~TQuorEditControllerBlockValue() override = default;

    QString GetClassName() const override { return QStringLiteral("TQuorEditControllerBlockValue"); }
    // Adds and removals report the values' container (the block object of the vector); nothing else.
    void NotifyElementsChanged(TQuorEditControllerAction action, const TQuorECIndexSet &indices) override;
    void InitOptions() override { FOptions.set(2); }
    bool DoAddElement(Bo_ns::IQuorEditObject *&object, TQuorEditCtrlDragObject *params, void *source) override;
    bool DoRemoveElement(Bo_ns::TListObject *entry) override;
    Bo_ns::IBlockObject *GetElementContainer() override;
    void OnFillObjectsList(Bo_ns::TObjectsList *list, Bo_ns::TListObject *parent, int16_t level) override;

protected:
    Bo_ns::IBVBaseVector *GetValues();
};
