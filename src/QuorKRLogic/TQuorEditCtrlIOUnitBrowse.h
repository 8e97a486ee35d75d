#pragma once
// The unit tree of a device's audio and logic IO configuration. By its browse mode it lists the
// device's units, one unit with its ports and their signals, one port, or the ports of one unit
// with the ports they are connected to (where drags move or swap connections); and it builds the
// parts menus from which units are added or retyped. Main thread only.
#include "TQuorEditCtrlInitIOUnitBase.h"
#include "TQuorEditCtrlOUnitBase.h"

#include "ListObject.h"

#include <QString>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class TCtrlIOUnitBrowseData;

inline constexpr uint32_t kCtrlKindIOUnitBrowse = 0x01120057;

struct TQuorEditCtrlInitIOUnitBrowse : TQuorEditCtrlInitIOUnitBase
{
    quint32 UnitFilter = 0;
    quint32 BrowseMode = 0;
};

class TQuorEditCtrlIOUnitBrowse : public TQuorEditCtrlOUnitBase
{
public:
    // Browse modes: what the top level of the tree holds.
    enum : quint32 {
        bmNone = 0,
        bmAllUnits = 2,
        bmUnit = 3,
        bmPort = 4,
        bmDeviceOnly = 5,
        bmUnitPorts = 6,
        bmUnitList = 7,
    };

    TQuorEditCtrlIOUnitBrowse(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TQuorEditCtrlIOUnitBrowse() override;

    QString GetClassName() const override { return QStringLiteral("TQuorEditCtrlIOUnitBrowse"); }
    uint32_t GetControllerTypeID() override { return kCtrlKindIOUnitBrowse; }

    void SetBrowseMode(quint32 mode);
    quint32 GetBrowseMode() const { return FBrowseMode; }
    void SetUnitFilter(quint32 filter);
    quint32 GetUnitFilter() const { return FUnitFilter; }
    // Fills "FltrObjs" from the hardware database's define list of that name.
    void SetPartFilter(const QString& name);
    const QString& GetPartFilter() const { return FPartFilter; }
    const Bo_ns::TObjectsList& GetPartFilterList() const { return *FFltrObjs; }
    // Replaces the parent's entries by one item per part type that passes the item filter; without
    // a type list the part filter list is used.
    void BuildTreeMenu(QMenu* parent, const std::function<void(QAction*)>& click,
                       const std::function<bool(const Bo_ns::TListObject&, int&)>& enable,
                       const Bo_ns::TObjectsList* types);

    // Overrides of the bases.
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    void DoClearObjectList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* owner) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    int GetCellColors(Bo_ns::IQuorEditObject* object, int column, TQuorCellColors& colors) override;
    void DoUpdateObject(Bo_ns::IQuorEditObject* object) override;
    bool IsObjectSelectable(Bo_ns::IQuorEditObject* object) override;
    bool IsObjectVisible(Bo_ns::IQuorEditObject* object) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    void NotifyElementsChanged(TQuorEditControllerAction action, const TQuorECIndexSet& indices) override;
    int OnUnitItemSelected(Krd_ns::TBUnitItemIdent* ident) override;
    void DoAfterExecuteAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                              bool success, bool& updateView) override;
    Krd_ns::IKRObject* GetKRObject(const Bo_ns::TListObject* entry) override;
    Krd_ns::IKRObject* AsKRObject(Bo_ns::IQuorEditObject* object) override;
    void OnSelectionEvent(Bo_ns::IQuorEditObject* object, int value) override;
    bool OnDragOver(TQuorEditCtrlDragObject* params) override;
    void OnDragDrop(TQuorEditCtrlDragObject* params) override;
    bool NeedsHibernate(TQuorEditControllerAction action, int32_t state, TQuorEditCtrlDragObject* params) override;
    // A property change of a row acts on the unit the row stands for.
    Bo_ns::IBlockObject* GetActionTarget(Bo_ns::TListObject* entry, TQuorEditControllerAction action) override;

protected:
    // The header of the current mode, with the column layout saved or loaded through the settings.
    void BuildBrowseColumns();

private:
    // The part type of a unit is in "FltrObjs".
    bool PassesPartFilter(Krd_ns::IIOUnit* unit) const;
    // The unit a row stands for: its referenced unit, else the device's unit of its number.
    Krd_ns::IIOUnit* RowUnit(TCtrlIOUnitBrowseData* row) const;
    void AddRow(Bo_ns::TObjectsList* list, TCtrlIOUnitBrowseData& row, qint32 value);
    void AddUnitRow(Bo_ns::TObjectsList* list, Krd_ns::IIOUnit* unit);
    void AddPortRows(Bo_ns::TObjectsList* list, Krd_ns::IIOUnit* unit, bool withPeers);
    void AddSignalRows(Bo_ns::TObjectsList* list, TCtrlIOUnitBrowseData* port);
    // The "Connected to" text of a peer port.
    static QString PeerText(Krd_ns::IIOUnit* peer, quint32 peerPort);

    quint32 FUnitFilter = 0;
    quint32 FBrowseMode = 0;
    std::unique_ptr<Bo_ns::TObjectsList> FFltrObjs;
    QString FPartFilter;
    std::unique_ptr<Bo_ns::TObjectsList> FTmpObjs;
};
