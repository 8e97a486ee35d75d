#pragma once
// The project's channel snapshot types: number and label; types are added up to the limit,
// removed, copied, pasted, moved, and given authorisation groups. The first type (sibling ID 1)
// always stays; a new type takes the lowest free ID from 2. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
} // namespace Bo_ns
namespace Krd_ns {
class IGlobalData;
} // namespace Krd_ns

class TEditControllerChSnap : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindChSnap;
    // The type every project keeps.
    static constexpr uint32_t kFirstTypeID = 1;

    TEditControllerChSnap(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);

    QString GetClassName() const override { return QStringLiteral("TEditControllerChSnap"); }
    uint32_t GetControllerTypeID() override { return QueryControllerTypeID(kControllerTypeID); }
    QString GetElementName() override { return QStringLiteral("Ch Snapshot Type"); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    // The ID a new type takes: the lowest from 2 up that no type holds.
    uint32_t GetElementCount() override;
    bool DoAddElement(Bo_ns::IQuorEditObject*& object, TQuorEditCtrlDragObject* params, void* source) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;

    Bo_ns::IBOBaseVector* GetTypes() const { return FTypes; }
    Krd_ns::IGlobalData* GetGlobalData() const { return FGlobal; }
    uint32_t GetLimit() const { return FLimit; }

private:
    bool SelectionHoldsFirstType();

    Bo_ns::IBOBaseVector* FTypes = nullptr;
    Krd_ns::IGlobalData* FGlobal = nullptr;
    uint32_t FLimit = 0;
};
