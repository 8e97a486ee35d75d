#pragma once
// The logic monitor sets of the active project: added, removed and renamed; the set selected
// here gives the source list (TEditControllerLogicMonitorSet) its sources. Main thread only.
#include "TEditControllerKRBOBase.h"

class TEditControllerLogicMonitor : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindLogicMonitor;
    // A fixed number, not a device resource: the sets belong to the project.
    static constexpr uint32_t kMaxSets = 100;

    TEditControllerLogicMonitor(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerLogicMonitor() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerLogicMonitor"); }
    // The active project's vector of sets; false without a project.
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    QString GetContextCaption() override { return QStringLiteral("Logic Monitor"); }
    QString GetElementName() override { return QStringLiteral("Logic Monitor Set"); }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    void DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                               TQuorEditControllerAction action, int32_t state,
                               TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    void RegisterActions() override;
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
};
