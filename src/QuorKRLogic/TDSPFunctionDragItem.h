#pragma once
// A DSP function of the catalogue as a palette carries it in a drag or an action's parameters:
// an edit object holding a copy of the catalogue record, so that a list that takes DSP functions
// knows the function it is given. Main thread only.
#include "DSPFunction.h"

#include "QuorEditObject.h"

class TDSPFunctionDragItem : public Bo_ns::TQuorEditObject
{
public:
    explicit TDSPFunctionDragItem(const Dspfunctions_ns::TDSPFunction& function);
    ~TDSPFunctionDragItem() override;

    QString GetName() const override;
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(Bo_ns::IQuorEditObject*) override {}

    const Dspfunctions_ns::TDSPFunction& GetFunction() const { return FFunction; }

private:
    Dspfunctions_ns::TDSPFunction FFunction;
};
