#pragma once
// The rotary selectors of a device: number and name; selectors are added, removed, cut, copied,
// pasted, moved and dragged up to the device's limit. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
}

class TEditControllerSelector : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindSelector;

    TEditControllerSelector(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerSelector() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerSelector"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    QString GetElementName() override { return QStringLiteral("Selector"); }
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;

    Bo_ns::IBOBaseVector* GetSelectors() const { return FSelectors; }
    uint32_t GetLimit() const { return FLimit; }

private:
    Bo_ns::IBOBaseVector* FSelectors = nullptr;
    uint32_t FLimit = 0;
};
