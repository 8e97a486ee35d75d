#pragma once
// The faders of a mixer with the channel each carries on its first layer: the destination side
// of the channel assignment. A free channel dropped on a fader is assigned to it, a fader's
// channel dropped on another fader switches the two faders' channels and layer plug-ins, and a
// fader's channel is unassigned. Each is one undo step. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

#include <memory>

namespace Bo_ns {
class IItemIDProvider;
class TObjectsList;
} // namespace Bo_ns
namespace Krd_ns {
class IFader;
class IFaderCh;
class IKRRedirector;
class IVirtualMixer;
} // namespace Krd_ns

class TEditControllerChAssFader : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindChAssFader;
    static constexpr TQuorEditControllerAction kActionAssign = 100;
    static constexpr TQuorEditControllerAction kActionSwitch = 101;
    static constexpr TQuorEditControllerAction kActionUnassign = 102;
    // Item-ID schemas of the carried objects.
    static constexpr uint32_t kSchemaFaderChannel = 7;
    static constexpr uint32_t kSchemaFader = 84;

    TEditControllerChAssFader(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerChAssFader() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerChAssFader"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    QString GetContextCaption() override;
    QString GetElementName() override { return QStringLiteral("Ch Assignment Dest"); }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    void RegisterActions() override;
    QString GetActionName(TQuorEditControllerAction action) override;
    void OnObjectClick(int32_t index, int32_t column) override;
    void DoDragStart(TQuorEditCtrlDragObject* object) override;
    bool OnDragOver(TQuorEditCtrlDragObject* object) override;
    void OnDragDrop(TQuorEditCtrlDragObject* object) override;
    void DoOnSelectChange() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;

    // The Unassign handler: takes the channel off the selected fader.
    void OnUnassign(QObject* sender);
    // The channel offered for Assign; none until a frame sets it.
    void SetSourceChannel(Krd_ns::IFaderCh* channel) { FSourceChannel = channel; }
    void SetSelectNext(bool on) { FSelectNext = on; }
    // A drag between the two lists carries one item-ID provider (of a channel or a fader).
    static Bo_ns::IItemIDProvider* CarriedProvider(TQuorEditCtrlDragObject* object);
    static void CarryProvider(TQuorEditCtrlDragObject* object, Bo_ns::IItemIDProvider* provider);
    Bo_ns::TObjectsList* GetAllowedProcessings() const { return FAllowed.get(); }
    uint32_t GetFaderLimit() const { return FFaderLimit; }

protected:
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;

private:
    bool Assign(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params);
    Krd_ns::IFader* FaderAt(int32_t flatIndex);

    bool FSelectNext = false;
    std::unique_ptr<Bo_ns::TObjectsList> FAllowed;
    Krd_ns::IKRRedirector* FFaders = nullptr;
    Krd_ns::IVirtualMixer* FMixer = nullptr;
    quint32 FLayer = 0;
    uint32_t FFaderLimit = 0;
    uint32_t FAssignments = 0;
    Krd_ns::IFaderCh* FSourceChannel = nullptr;
    Krd_ns::IFader* FSelectedFader = nullptr;
};
