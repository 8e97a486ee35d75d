#pragma once
// What a view of units (the unit painter) calls on its unit edit controller: edits carried by
// unit drag objects, compatibility queries, registration, the units and the selection.
#include "TUnitEditResult.h"
#include "UnitItemIdent.h"

#include <QtGlobal>

#include <vector>

namespace Bo_ns {
class TObjectsList;
}

namespace Krd_ns {

class IIOUnit;
class TBUnitItemIdent;
class TQuorUnitDragCtrlObj;
class TQuorUnitsEditViewInterf;

class TQuorUnitsEditViewCBInterf
{
public:
    // Runs the edit the drag object carries; its result stays in the drag object.
    virtual void OnEditCB(TQuorUnitDragCtrlObj* dragObject, bool* handled) = 0;
    virtual TUnitEditResult QueryEditAccept(intptr_t first, intptr_t second, intptr_t third,
                                            intptr_t fourth) = 0;
    virtual void OnViewNotify(intptr_t first, intptr_t second, intptr_t third) = 0;
    virtual void OnViewSelectionChanged(TQuorUnitsEditViewInterf* view) = 0;
    virtual void ListCompatibleUnitIdents(quint32 unitPort, std::vector<TUnitItemIdent>& idents,
                                          bool check) = 0;
    virtual int ListCompatibleUnitObjects(quint32 unitPort, Bo_ns::TObjectsList& units, bool check) = 0;
    virtual void ListPortCompatibleUnitIdents(quint32 port, quint32 extra,
                                              std::vector<TUnitItemIdent>& idents, bool check) = 0;
    // Appends the view and answers its UpdateView.
    virtual int RegisterView(TQuorUnitsEditViewInterf* view) = 0;
    virtual void UnregisterView(TQuorUnitsEditViewInterf* view) = 0;
    virtual int GetIOUnitCount() = 0;
    virtual IIOUnit* GetIOUnitAt(int index) = 0;
    virtual IIOUnit* FindIOUnit(quint16 unitNumber) = 0;
    virtual void GetConnectedIdent(bool follow, TUnitItemIdent& ident) = 0;
    virtual int GetSelectedType() = 0;
    virtual bool IsPortConnected(quint16 port) = 0;
    virtual bool IsSelectedPortConnected() = 0;
    virtual IIOUnit* GetSelectedUnit() = 0;
    // The controller keeps the ident.
    virtual TBUnitItemIdent* GetSelectedIdent() = 0;
    virtual TUnitEditResult ConnectUnit(const TUnitItemIdent& target) = 0;
    virtual TUnitEditResult ReConnectUnit(const TUnitItemIdent& target) = 0;
    virtual TUnitEditResult DisconnectUnit() = 0;
    virtual TUnitEditResult GetLastEditResult() = 0;

protected:
    ~TQuorUnitsEditViewCBInterf() = default;
};

} // namespace Krd_ns
