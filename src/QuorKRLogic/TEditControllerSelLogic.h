#pragma once
// The selector logics of a device's logic: listed, added against the limit and a free logic
// address when the device has selectors, cut, copied and pasted; the left and right source
// actions aim the audio-source frame at the selected logic's "Left" or "Right". Main thread only.
#include "TEditControllerKRBOBase.h"
#include "TKRLogicListContext.h"

class TQuorAudioFrm;

class TEditControllerSelLogic : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kLimitMessage = 0xA0020036;
    static constexpr uint32_t kMsgNoSelectors = 0xA0020037;
    static constexpr TQuorEditControllerAction kActionLeftSource = 100;
    static constexpr TQuorEditControllerAction kActionRightSource = 101;

    TEditControllerSelLogic(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);

    QString GetClassName() const override { return QStringLiteral("TEditControllerSelLogic"); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    QString GetContextCaption() override;
    QString GetElementName() override { return QStringLiteral("Selector Logic"); }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    void OnAdd(QObject* sender);
    // The side comes from the sender: an action's id, or the left or right link control.
    void OnSourceSelect(QObject* sender);
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    uint32_t GetControllerTypeID() override { return kCtrlKindSelLogic; }

    const TKRLogicListContext& GetListContext() const { return FList; }

private:
    TKRLogicListContext FList;
    Krd_ns::IBaseDevice* FDevice = nullptr;
    TQuorAudioFrm* FAudioFrame = nullptr;
    QObject* FLeftLink = nullptr;
    QObject* FRightLink = nullptr;
};
