#pragma once
// The fader channels of a mixer that no fader carries yet: the source side of the channel
// assignment. A channel is dragged from here onto a fader; a channel dragged back here is
// unassigned through the frame's event. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

#include <functional>

namespace Krd_ns {
class IKRRedirector;
class IVirtualMixer;
} // namespace Krd_ns

class TEditControllerChAssFCh : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindChAssFCh;
    // (controller, the clicked object's row, column); (controller, channel to unassign).
    using TClickEvent = std::function<void(TEditControllerChAssFCh*, int32_t, int32_t)>;
    using TUnassignEvent = std::function<void(TEditControllerChAssFCh*, Bo_ns::IBlockObject*)>;

    TEditControllerChAssFCh(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerChAssFCh() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerChAssFCh"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    QString GetContextCaption() override;
    QString GetElementName() override { return QStringLiteral("Ch Assignment Source"); }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool IsObjectVisible(Bo_ns::IQuorEditObject* object) override;
    void RegisterActions() override {}
    void OnObjectClick(int32_t index, int32_t column) override;
    void DoDragStart(TQuorEditCtrlDragObject* object) override;
    bool OnDragOver(TQuorEditCtrlDragObject* object) override;
    void OnDragDrop(TQuorEditCtrlDragObject* object) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;

    void SetOnClick(TClickEvent event) { FOnClick = std::move(event); }
    void SetOnUnassign(TUnassignEvent event) { FOnUnassign = std::move(event); }
    Krd_ns::IVirtualMixer* GetMixer() const { return FMixer; }

private:
    TClickEvent FOnClick;
    TUnassignEvent FOnUnassign;
    Krd_ns::IVirtualMixer* FMixer = nullptr;
    Krd_ns::IKRRedirector* FChannels = nullptr;
};
