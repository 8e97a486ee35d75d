#pragma once
// The project's global pots as a table with one row per global pot number ("GLOBAL_POT_COUNT"):
// a global pot exists only while its row needs it. Selecting an empty row makes the pot, leaving
// the row deletes it again while it is not in use; a pot takes its source pot by drop or through
// the pot picker. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

#include <memory>

namespace Krd_ns {
class IGlobalData;
class IKRObject;
class TGlobalPot;
class TKRObjectVec;
class TPotID;
} // namespace Krd_ns

class TEditControllerGlobalPot : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindGlobalPot;
    static constexpr TQuorEditControllerAction kActionAssignSource = 100;
    // To the application window: open the pot picker for a reference (parameters, IPotID).
    static constexpr uint32_t kMsgShowPotSource = 0x400 + 116;

    TEditControllerGlobalPot(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerGlobalPot() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerGlobalPot"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    QString GetElementName() override { return QStringLiteral("Global Pot."); }
    QString GetContextCaption() override { return QStringLiteral("Global Potentiometer"); }
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool DoCanSelect(Bo_ns::IQuorEditObject*& object) override;
    bool SelectByIndex(uint32_t flatIndex) override;
    bool OnObjectDeselected(Bo_ns::IQuorEditObject* object) override;
    void OnObjectClick(int32_t index, int32_t column) override;
    bool OnDragOver(TQuorEditCtrlDragObject* object) override;
    void OnDragDrop(TQuorEditCtrlDragObject* object) override;
    void OnEditModeChanged(int32_t& mode, int32_t& old) override;

    // The real pot with the number when the global data holds one, else the row's placeholder.
    Krd_ns::IKRObject* GetPotByID(quint32 id);
    Krd_ns::IGlobalData* GetGlobalData() const { return FGlobal; }
    uint32_t GetRowCount() const;

protected:
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;

private:
    // A placeholder row gets its pot: made in the global data, put into the row; the pot's edit
    // object, or none when the row keeps its placeholder.
    Bo_ns::IQuorEditObject* MakeRowPot(Bo_ns::IQuorEditObject* object);
    bool RemovePots(TQuorEditCtrlDragObject* params);
    Krd_ns::TGlobalPot* RealPot(Bo_ns::IQuorEditObject* object);
    Krd_ns::TPotID* CarriedPotID(TQuorEditCtrlDragObject* object);
    Bo_ns::IQuorEditObject* DropTarget(TQuorEditCtrlDragObject* object);

    Krd_ns::IGlobalData* FGlobal = nullptr;
    Krd_ns::TKRObjectVec* FPots = nullptr;
    // One element per row, numbered from 1; never part of the project.
    std::unique_ptr<Krd_ns::TKRObjectVec> FPlaceholders;
};
