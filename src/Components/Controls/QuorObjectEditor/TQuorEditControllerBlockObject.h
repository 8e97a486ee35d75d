#pragma once
// A controller whose context is a vector of block objects: it lists the
// vector's elements, adds new ones at its end and removes them.
#include "TQuorEditControllerBase.h"

class TQuorEditControllerBlockObject : public TQuorEditControllerBase
{
public:
    using TElementsChangedEvent = std::function<void(Bo_ns::IBlockObject *container, int undoType)>;

    using TQuorEditControllerBase::TQuorEditControllerBase;
    ~TQuorEditControllerBlockObject() override = default;

    QString GetClassName() const override { return QStringLiteral("TQuorEditControllerBlockObject"); }
    void OnFillObjectsList(Bo_ns::TObjectsList *list, Bo_ns::TListObject *parent, int16_t level) override;
    virtual void NotifyElementsChanged(TQuorEditControllerAction action, const TQuorECIndexSet &indices);
    virtual bool DoAddElement(Bo_ns::IQuorEditObject *&object, TQuorEditCtrlDragObject *params, void *source);
    virtual bool DoRemoveElement(Bo_ns::TListObject *entry);
    // The container new elements go into: the context.
    Bo_ns::IBlockObject *GetElementContainer() override { return FContext; }
    void SetOnElementsChanged(TElementsChangedEvent event) { FOnElementsChanged = std::move(event); }

protected:
    TElementsChangedEvent FOnElementsChanged;
};
