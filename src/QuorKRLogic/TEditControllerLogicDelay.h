#pragma once
// The logic delays of a device's logic: listed, added against the limit and a free logic address,
// cut, copied and pasted; "Source..." aims the logic-source frame at the selected delay's source.
// Main thread only.
#include "TEditControllerKRBOBase.h"
#include "TKRLogicListContext.h"

class TQuorLogicFrame;

class TEditControllerLogicDelay : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kLimitMessage = 0xA0020015;
    static constexpr TQuorEditControllerAction kActionSourceSelect = 100;

    TEditControllerLogicDelay(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);

    QString GetClassName() const override { return QStringLiteral("TEditControllerLogicDelay"); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    QString GetContextCaption() override;
    QString GetElementName() override { return QStringLiteral("LogicDelay"); }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool IsOwnElement(Bo_ns::IBlockObject*& object) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    void OnAdd(QObject* sender);
    // "Source...": the logic-source frame gets the selected delay's "Source" as target.
    void OnSourceSelect(QObject* sender);
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    uint32_t GetControllerTypeID() override { return kCtrlKindLogicDelay; }

    const TKRLogicListContext& GetListContext() const { return FList; }

private:
    TKRLogicListContext FList;
    TQuorLogicFrame* FLogicFrame = nullptr;
    QObject* FFrameCallback = nullptr;
};
