#pragma once
// The snapshot logics of a virtual mixer: listed, added below the mixer's limit, cut, copied and
// pasted; new ones take the next free ID. Main thread only.
#include "TEditControllerKRBOBase.h"

class TEditControllerSnapshotLogic : public TEditControllerKRBOBase
{
public:
    TEditControllerSnapshotLogic(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);

    QString GetClassName() const override { return QStringLiteral("TEditControllerSnapshotLogic"); }
    // A virtual mixer, or a snapshot logic three parent steps below one, gives the mixer's vector.
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool IsOwnElement(Bo_ns::IBlockObject*& object) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    // The next free sibling ID from 1 up to the limit, not the number of elements.
    uint32_t GetElementCount() override;
    uint32_t GetControllerTypeID() override { return kCtrlKindSnapshotLogic; }

    uint32_t GetLimit() const { return FLimit; }

private:
    Bo_ns::IBOBaseVector* FContainer = nullptr;
    uint32_t FLimit = 0;
};
