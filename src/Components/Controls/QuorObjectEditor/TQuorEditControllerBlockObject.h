#pragma once
// A controller whose context is a vector of block objects: it lists the
// vector's elements, adds new ones at its end and removes them.
#include "TQuorEditControllerBase.h"

class TQuorEditControllerBlockObject : public TQuorEditControllerBase
{
public:
    using TQuorEditControllerBase::TQuorEditControllerBase;
    ~TQuorEditControllerBlockObject() override = default;

    QString GetClassName() const override { return QStringLiteral("TQuorEditControllerBlockObject"); }
    void OnFillObjectsList(Bo_ns::TObjectsList *list, Bo_ns::TListObject *parent, int16_t level) override;
    // Adds and removals report the container, other changes the first changed object.
    void NotifyElementsChanged(TQuorEditControllerAction action, const TQuorECIndexSet &indices) override;
    bool DoAddElement(Bo_ns::IQuorEditObject *&object, TQuorEditCtrlDragObject *params, void *source) override;
    bool DoRemoveElement(Bo_ns::TListObject *entry) override;
};
