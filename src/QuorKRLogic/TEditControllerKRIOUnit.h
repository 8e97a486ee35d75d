#pragma once
// The controller behind the graphical editor of one IO unit or console module: lists the unit's
// keys, displays and encoders (with those of the components mounted in it) as identifiers, turns
// drags of hardware parts and of ports into mounting, reconnecting and disconnecting through the
// unit edit controller, and switches the painter's key-authorization display. Main thread only.
#include "KRControllerKinds.h"
#include "TQuorEditCtrlOUnitBase.h"

#include "UnitItemIdent.h"

#include <functional>
#include <vector>

namespace Krd_ns {
class TQuorPartsBrowseViewInterf;
}

class TEditControllerKRIOUnit : public TQuorEditCtrlOUnitBase
{
public:
    enum : TQuorEditControllerAction {
        kActShowKeyAuthorization = 120,
    };
    // Identifier kinds.
    enum : uint32_t {
        ikKeys = 2,
        ikDisplays = 4,
        ikEncoders = 8,
    };
    using TControllerEvent = std::function<void(TEditControllerKRIOUnit* sender)>;
    using TKindsChangedEvent = std::function<bool(TEditControllerKRIOUnit* sender, TEditControllerKRIOUnit* ctrl)>;

    TEditControllerKRIOUnit(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerKRIOUnit() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerKRIOUnit"); }
    uint32_t GetControllerTypeID() override { return kCtrlKindKRIOUnit; }

    // The paint mode the unit painter draws this controller's unit with.
    virtual int GetPaintMode() { return 1; }
    // Stores new kinds and rebuilds the lists; the event's answer when it is assigned.
    virtual bool SetIdentKinds(uint32_t kinds);
    uint32_t GetIdentKinds() const { return FIdentKinds; }

    // Appends the identifiers of the unit's elements of the listed kinds (with its components');
    // answers their number. With count only nothing is added.
    int FillIdentObjectsList(Bo_ns::TObjectsList* list, Krd_ns::IIOUnit* unit, bool countOnly);
    void SetKeyAuthorizationShown(bool shown);
    bool GetKeyAuthorizationShown() const { return FKeyAuthShown; }
    void MarkMountPositions(quint32 partType, quint32 partMode, const QString& name);
    void MarkConnections(const Krd_ns::TUnitItemIdent& ident);
    void ClearMarks();
    const std::vector<Krd_ns::TUnitItemIdent>& GetMarks() const { return FMarks; }
    // The edit-stop handler given to the unit edit controller.
    void UEC_HandelEditStop(void* sender);
    void UEC_HandelEditStop(Krd_ns::TQuorUnitDragCtrlObj* drag);
    // The parts browser, handed to the unit edit controller.
    void SetPartsBrowseView(Krd_ns::TQuorPartsBrowseViewInterf* view);
    // The painter of the controller's view joins the unit edit controller as its view.
    void JoinPainterView();
    void* GetInitReference() const { return FInitReference; }

    TControllerEvent OnMarksChanged;
    TKindsChangedEvent OnIdentKindsChanged;

    // Overrides of the bases.
    Krd_ns::IIOUnit* GetSelectedIOUnit() override { return GetContextUnit(); }
    void CreateUnitEditController() override;
    void OnVisualizerChanged(IVisualizer* visualizer, int flag) override;
    bool IsOwnElement(Bo_ns::IBlockObject*& object) override;
    void DoAfterExecuteAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                              bool success, bool& updateView) override;
    void RegisterActions() override;
    QString GetActionName(TQuorEditControllerAction action) override;
    void OnMasterRemoved(TQuorEditControllerBase* master) override;
    void DoReleaseContext() override {}
    bool OnDragOver(TQuorEditCtrlDragObject* params) override;
    void OnDragDrop(TQuorEditCtrlDragObject* params) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    void InitOptions() override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    Krd_ns::IKRObject* GetKRObject(const Bo_ns::TListObject* entry) override;
    Krd_ns::IKRObject* AsKRObject(Bo_ns::IQuorEditObject* object) override;

protected:
    // The elements of one kind of one unit; answers their number.
    int FillUnitIdents(Bo_ns::TObjectsList* list, Krd_ns::IIOUnit* unit, uint32_t kind, bool countOnly);
    // The drag-over decision for a unit drag carrying one object; false when it is not this
    // controller's to decide.
    bool UnitDragOver(Krd_ns::TQuorUnitDragCtrlObj* drag);
    // Evaluates the drag's operation kind now through the unit edit controller.
    // The lists are rebuilt after the operations that change the unit's elements.
    void EditStopped(int32_t kind, int32_t result);
    int32_t Evaluate(Krd_ns::TQuorUnitDragCtrlObj* drag, TQuorEditControllerAction action, int32_t kind);

    bool FKeyAuthShown = false;
    std::vector<Krd_ns::TUnitItemIdent> FMarks;
    uint32_t FIdentKinds = 0;
    Krd_ns::TQuorPartsBrowseViewInterf* FPartsBrowseView = nullptr;
    quint8 FFlag = 0;
    void* FInitReference = nullptr;
};
