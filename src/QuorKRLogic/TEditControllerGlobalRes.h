#pragma once
// The global resources of the open project: listed, added, removed, cut, copied and pasted up to
// the project's resource limit, and only while the project has a device to own them. Main thread
// only.
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
}

class TEditControllerGlobalRes : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindGlobalRes;

    TEditControllerGlobalRes(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerGlobalRes() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerGlobalRes"); }
    uint32_t GetControllerTypeID() override { return QueryControllerTypeID(kControllerTypeID); }
    QString GetElementName() override { return QStringLiteral("Global Resource"); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;

    uint32_t GetLimit() const { return FLimit; }
    Krd_ns::IKRProject* GetProject() const { return FProject; }

private:
    Bo_ns::IBOBaseVector* FResources = nullptr;
    Krd_ns::IKRProject* FProject = nullptr;
    uint32_t FLimit = 0;
};
