#pragma once
// A DSP function of the catalogue as a drag carries it, for example from a palette of the
// catalogue's functions onto a fixed processing's function list. The record is not owned.
#include "DSPFunction.h"

#include "QuorEditObject.h"

class TDSPFunctionDragItem : public Bo_ns::TQuorEditObject
{
public:
    explicit TDSPFunctionDragItem(const Dspfunctions_ns::TDSPFunction* function) : FFunction(function) {}

    QString GetName() const override { return FFunction ? FFunction->GetDisplayText() : QString(); }
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(Bo_ns::IQuorEditObject*) override {}
    void* GetEditData() const override { return nullptr; }

    const Dspfunctions_ns::TDSPFunction* GetFunction() const { return FFunction; }

private:
    const Dspfunctions_ns::TDSPFunction* FFunction;
};
