#pragma once
// The controller behind the list of virtual keys of one virtual mixer: the mixer's virtual key
// carriers (one key each) by ID and name, added while the device has room under its limit and a
// free logic address, removed, cut, copied and pasted; rows refreshed when a keys list changes
// the function or the label of their keys. The limit counts the carriers of every mixer of the
// device. Main thread only.
#include "TEditControllerKRBOBase.h"

namespace Krd_ns {
class IAllocProvider;
class IKeyCarrierCollector;
} // namespace Krd_ns

class TEditControllerVirtualKey : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindVirtualKey;
    static constexpr uint32_t kMsgNoLogicAddresses = 0x21020025;

    TEditControllerVirtualKey(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);

    QString GetClassName() const override { return QStringLiteral("TEditControllerVirtualKey"); }
    uint32_t GetControllerTypeID() override;
    QString GetElementName() override { return QStringLiteral("Virtual Key"); }
    QString GetContextCaption() override;
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    void InitOptions() override {}
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool IsOwnElement(Bo_ns::IBlockObject*& object) override;
    void DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                               TQuorEditControllerAction action, int32_t state,
                               TQuorEditCtrlDragObject* params) override;
    // Column 0 the carrier's sibling ID, 1 its name.
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    QString GetActionName(TQuorEditControllerAction action) override;
    bool DoAddElement(Bo_ns::IQuorEditObject*& object, TQuorEditCtrlDragObject* params, void* source) override;
    // The device-wide vector of virtual key carriers: Remove deletes from it.
    Bo_ns::IBlockObject* GetElementContainer() override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;

    // Add's handler: refuses with a message when the device has no free logic address.
    void OnAddVirtualKey(QObject* sender);

    Krd_ns::IKeyCarrierCollector* GetCollector() const { return FCollector; }
    uint32_t GetLimit() const { return FLimit; }

protected:
    // The device's allocation provider, asked for a free logic address before an add.
    virtual Krd_ns::IAllocProvider* GetIDAllocator();

private:
    // The number of virtual keys of the whole device, held against the limit.
    uint32_t DeviceKeyCount();
    bool HasRoom() { return FCollector && DeviceKeyCount() < FLimit; }

    Krd_ns::IKeyCarrierCollector* FCollector = nullptr;
    uint32_t FLimit = 0;
};
