#pragma once
// The list of a virtual mixer's PGM routing rules: number and label; rules are added, removed,
// cut, copied and pasted up to the device's limit. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
} // namespace Bo_ns

class TEditControllerPGMRules : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindPGMRules;

    TEditControllerPGMRules(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);

    QString GetClassName() const override { return QStringLiteral("TEditControllerPGMRules"); }
    uint32_t GetControllerTypeID() override { return QueryControllerTypeID(kControllerTypeID); }
    QString GetElementName() override { return QStringLiteral("PGM Routing Rule"); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;

    Bo_ns::IBOBaseVector* GetRules() const { return FRules; }
    Krd_ns::IVirtualMixer* GetMixer() const { return FMixer; }
    uint32_t GetLimit() const { return FLimit; }

private:
    Bo_ns::IBOBaseVector* FRules = nullptr;
    Krd_ns::IVirtualMixer* FMixer = nullptr;
    uint32_t FLimit = 0;
};
