#pragma once
// The potentiometer controls of a device's logic: listed, added below the limit, cut, copied,
// pasted and moved; "Select ..." aims the logic-source frame at the selected control's
// "LogicID". Main thread only.
#include "TEditControllerKRBOBase.h"
#include "TKRLogicListContext.h"

class TQuorLogicFrame;

class TEditControllerPotCtrl : public TEditControllerKRBOBase
{
public:
    static constexpr TQuorEditControllerAction kActionSourceSelect = 100;

    TEditControllerPotCtrl(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);

    QString GetClassName() const override { return QStringLiteral("TEditControllerPotCtrl"); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    QString GetContextCaption() override;
    QString GetElementName() override { return QStringLiteral("Potentiometer Control"); }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    // "Select ...": the logic-source frame gets the selected control's "LogicID" as target.
    void OnSourceSelect(QObject* sender);
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    uint32_t GetControllerTypeID() override { return kCtrlKindPotCtrl; }

    const TKRLogicListContext& GetListContext() const { return FList; }

private:
    TKRLogicListContext FList;
    TQuorLogicFrame* FLogicFrame = nullptr;
    QObject* FFrameCallback = nullptr;
};
