#pragma once
// The controller behind the bus list of one virtual mixer: its summing buses (PGM, Aux, PFL)
// followed by its N-1 buses. It adds a bus of a chosen type within the device's bus limits (a
// paste obeys the same limits), removes, cuts, copies and pastes buses, moves them on network
// devices, and shows one property column chosen by its filter kind. Main thread only.
#include "TEditControllerKRBOBase.h"

namespace Krd_ns {
class IVirtualMixer;
}

class TEditControllerMixing : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindMixing;
    static constexpr TQuorEditControllerAction kActionAddPGM = 100;
    static constexpr TQuorEditControllerAction kActionAddPFL = 101;
    static constexpr TQuorEditControllerAction kActionAddAux = 102;
    static constexpr TQuorEditControllerAction kActionAddCF = 103;

    TEditControllerMixing(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);

    QString GetClassName() const override { return QStringLiteral("TEditControllerMixing"); }
    uint32_t GetControllerTypeID() override;
    QString GetElementName() override { return QStringLiteral("Bus"); }
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool GetContextFromController(TQuorEditControllerBase* remote, Bo_ns::IBlockObject*& context) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    bool DoAddElement(Bo_ns::IQuorEditObject*& object, TQuorEditCtrlDragObject* params, void* source) override;
    bool DoRemoveElement(Bo_ns::TListObject* entry) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    Bo_ns::ISortableContainer* GetSortTarget(int16_t level) override;

    // The counts the enabling compares with the limits, as last recounted.
    uint32_t GetBusCount() const { return FBusCount; }
    uint32_t GetBusObjectCount() const { return FBusObjectCount; }
    uint32_t GetPFLCount() const { return FPFLCount; }
    bool CanAddN1() const { return FCanAddN1; }

private:
    void Recount();
    // Whether the objects are there and none of them is an N-1 bus, on a network device.
    bool CanMove(const Bo_ns::TObjectsList& objects);

    Krd_ns::IVirtualMixer* FMixer = nullptr;
    uint32_t FMaxBuses = 0;
    uint32_t FMaxCleanFeeds = 0;
    uint32_t FMaxPFLBuses = 0;
    uint32_t FCleanFeedIDCount = 0;
    uint32_t FMaxBusObjects = 0;
    uint32_t FBusCount = 0;
    uint32_t FBusObjectCount = 0;
    uint32_t FPFLCount = 0;
    bool FCanAddN1 = false;
};
