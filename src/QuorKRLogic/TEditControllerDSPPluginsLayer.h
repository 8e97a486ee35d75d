#pragma once
// The channel processing chain of one fader layer: the layer's DSP plug-ins in chain order, each
// shown with its catalogue name and processing ticks. A plug-in is assigned at a row (a DSP
// function dropped from a catalogue palette, or the preset plug-in type), unassigned, or moved
// by dragging it inside the list; the layer records each change as one undo step.
// Main thread only.
#include "KRControllerKinds.h"

#include "TQuorEditControllerBlockValue.h"

#include <QKeySequence>

#include <functional>

namespace Dspfunctions_ns {
struct TDSPFunction;
}
namespace Krd_ns {
class ILayer;
}

class TEditControllerDSPPluginsLayer : public TQuorEditControllerBlockValue
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindDSPPluginsLayer;
    static constexpr TQuorEditControllerAction kActionAssign = 100;
    static constexpr TQuorEditControllerAction kActionUnassign = 101;
    static constexpr TQuorEditControllerAction kActionReorder = 102;
    // A catalogue record's flag that marks the function with "(*)".
    static constexpr quint32 kMarkedFlag = 0x04;

    // (the DSP function to assign, in/out enabled): the host's say on the Assign action.
    using TCheckAssignEvent =
        std::function<void(const Dspfunctions_ns::TDSPFunction& function, bool& enabled)>;

    TEditControllerDSPPluginsLayer(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerDSPPluginsLayer() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerDSPPluginsLayer"); }
    QString GetElementName() override { return QStringLiteral("DSPPlugin"); }
    bool InitContext(TQuorEditControllerBase* remote) override;
    void AttachUndoManager() override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    void RegisterActions() override;
    QString GetActionName(TQuorEditControllerAction action) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    int GetImageIndex(Bo_ns::IQuorEditObject* object, int column) override;
    void OnObjectClick(int32_t index, int32_t column) override;
    bool OnDragOver(TQuorEditCtrlDragObject* params) override;
    void OnDragDrop(TQuorEditCtrlDragObject* params) override;
    void OnElementActionDone(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }

    // Action 100 with the selected row (-1: append) and the preset plug-in type.
    virtual void OnAssign(QObject* sender);
    // Action 101 on the selected row; nothing without a selection.
    virtual void OnUnassign(QObject* sender);

    void SetOnCheckAssign(TCheckAssignEvent event) { OnCheckAssign = std::move(event); }
    void SetAssignPluginID(quint32 type) { FAssignPluginID = type; }
    quint32 GetAssignPluginID() const { return FAssignPluginID; }
    Krd_ns::ILayer* GetLayer() const { return FLayer; }
    quint32 GetDSPMask() const { return FDSPMask; }

protected:
    // The device's DSP mask, the high part of the catalogue keys; 0 without fitting data.
    virtual quint32 ReadDSPMask(Krd_ns::ILayer* layer);

private:
    // The catalogue's record of the plug-in type on this device; none when it has none.
    const Dspfunctions_ns::TDSPFunction* FindFunction(quint32 type) const;
    const Dspfunctions_ns::TDSPFunction* FunctionOf(Bo_ns::IQuorEditObject* object) const;
    // The function a drag carries first; none for anything else.
    static const Dspfunctions_ns::TDSPFunction* CarriedFunction(TQuorEditCtrlDragObject* params);
    uint32_t ChainSize() const;

    TCheckAssignEvent OnCheckAssign;
    quint32 FAssignPluginID = 0;
    Krd_ns::ILayer* FLayer = nullptr;
    quint32 FDSPMask = 0;
};
