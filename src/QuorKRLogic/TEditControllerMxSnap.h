#pragma once
// The list of a device's mixer snapshots: number, label, the authorisation groups that may save
// each and the virtual mixers it may be loaded to, and the assignment of both. The device keeps
// the snapshots, so none are added or removed here; as context controller of the mixer list its
// selection decides that list's check boxes. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
} // namespace Bo_ns

class TEditControllerMxSnap : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindMxSnap;

    TEditControllerMxSnap(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);

    QString GetClassName() const override { return QStringLiteral("TEditControllerMxSnap"); }
    uint32_t GetControllerTypeID() override { return QueryControllerTypeID(kControllerTypeID); }
    QString GetElementName() override { return QStringLiteral("Mx Snapshot"); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;

    Bo_ns::IBOBaseVector* GetSnapshots() const { return FSnapshots; }

private:
    Bo_ns::IBOBaseVector* FSnapshots = nullptr;
};
