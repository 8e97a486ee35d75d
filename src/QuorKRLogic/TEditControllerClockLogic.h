#pragma once
// The clock logics of a device's logic: listed, added against the device's limit and its free
// logic addresses, cut, copied and pasted. Main thread only.
#include "TEditControllerKRBOBase.h"
#include "TKRLogicListContext.h"

class TEditControllerClockLogic : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kLimitMessage = 0xA002004A;

    TEditControllerClockLogic(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerClockLogic() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerClockLogic"); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    QString GetContextCaption() override;
    QString GetElementName() override { return QStringLiteral("ClockLogic"); }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    // The Add handler: free logic address, then the limit.
    void OnAdd(QObject* sender);
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    uint32_t GetControllerTypeID() override { return kCtrlKindClockLogic; }

    const TKRLogicListContext& GetListContext() const { return FList; }

private:
    TKRLogicListContext FList;
};
