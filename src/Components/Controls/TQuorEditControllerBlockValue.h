/*
 * Extends the general edit controller with virtual hooks for adding, removing and announcing
 * elements, so a subclass can replace a single step. Code outside takes part through one stored
 * callback, which receives the vector and an undo type.
 */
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
    using TValuesChangedEvent = std::function<void(Bo_ns::IBVBaseVector *values, int undoType)>;

    using TQuorEditControllerBase::TQuorEditControllerBase;
    ~TQuorEditControllerBlockValue() override = default;

    QString GetClassName() const override { return QStringLiteral("TQuorEditControllerBlockValue"); }
    virtual void NotifyElementsChanged(TQuorEditControllerAction action, const TQuorECIndexSet &indices);
    // Sets option 2 and calls no base version.
    void InitOptions() override { FOptions.set(2); }
    // The object pointer comes by reference, so an implementation can hand back a different object
    // to the caller.
    virtual bool DoAddElement(Bo_ns::IQuorEditObject *&object, TQuorEditCtrlDragObject *params, void *source);
    virtual bool DoRemoveElement(Bo_ns::TListObject *entry);
    virtual Bo_ns::IBlockObject *GetElementContainer();
    void OnFillObjectsList(Bo_ns::TObjectsList *list, Bo_ns::TListObject *parent, int16_t level) override;
    // Holds one handler at a time: a new one replaces the last, an empty function removes it.
    void SetOnElementsChanged(TValuesChangedEvent event) { FOnElementsChanged = std::move(event); }

protected:
    Bo_ns::IBVBaseVector *GetValues();
    TValuesChangedEvent FOnElementsChanged;
};
