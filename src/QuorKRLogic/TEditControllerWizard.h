#pragma once
// The guided set-up's controller of one device: the set-up pages change the device only through
// its actions (one undo step each), which write the device's wizard data or the status elements
// of its main TFT views; it also answers the pages' questions for the special IO units of the
// wizard data (message 1334). Main thread only.
#include "TEditControllerKRBOBase.h"

#include <functional>

namespace Krd_ns {
class IBaseDevice;
class TWizardData;
} // namespace Krd_ns

class TEditControllerWizard : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindWizard;
    static constexpr TQuorEditControllerAction kActionStatusLabel = 100;
    static constexpr TQuorEditControllerAction kActionStatusColor = 101;
    static constexpr TQuorEditControllerAction kActionStatusLogic = 102;
    static constexpr TQuorEditControllerAction kActionFlag = 103;
    static constexpr TQuorEditControllerAction kActionAudio = 104;
    static constexpr TQuorEditControllerAction kActionLogic = 105;
    static constexpr TQuorEditControllerAction kActionBusSetting = 106;
    static constexpr TQuorEditControllerAction kActionBusLogic = 107;
    static constexpr TQuorEditControllerAction kActionBusNumber = 108;
    static constexpr TQuorEditControllerAction kActionBusObject = 109;
    static constexpr TQuorEditControllerAction kActionSourceList = 110;
    // The pages' question for a unit of the wizard data (wParam the unit's code).
    static constexpr uint32_t kMsgWizardElement = 0x400 + 310;
    // The control type whose status elements the actions 100 to 102 change: a text control.
    static constexpr quint16 kStatusControlType = 1;

    // The element-request handler: gets every object that message 1334 found, and its result is
    // the answer (the hardware page opens the module's IO configuration and answers the object).
    using TResolveObjectEvent = std::function<Bo_ns::IBlockObject*(Bo_ns::IBlockObject* object)>;

    TEditControllerWizard(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerWizard() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerWizard"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    QString GetElementName() override { return QStringLiteral("Wizard"); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    void InitOptions() override {}
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    intptr_t DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam) override;

    void SetOnResolveObject(TResolveObjectEvent event) { FOnResolveObject = std::move(event); }
    Krd_ns::IBaseDevice* GetDevice() const { return FDevice; }
    // The wizard data's object that message 1334 selects by the code; none when there is none.
    Bo_ns::IBlockObject* FindWizardElement(quintptr code);

private:
    Krd_ns::TWizardData* WizardData() const;
    bool SetMainViewStatus(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params);
    bool SetWizardElement(TQuorEditCtrlDragObject* params);
    bool SetBusParameter(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params);
    bool SetSourceList(TQuorEditCtrlDragObject* params);
    // Records the object with the undo manager before the action changes it.
    void SaveForUndo(Bo_ns::IBlockObject* object, TQuorEditControllerAction action);

    Krd_ns::IBaseDevice* FDevice = nullptr;
    TResolveObjectEvent FOnResolveObject;
};
