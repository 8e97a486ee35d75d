#pragma once
// The drag object of one unit edit: what is to be done, the dragged part and the two unit item
// idents the edit works on. The same object carries the request and, after the unit edit
// controller ran it, its answer. Main thread only.
#include "TQuorEditCtrlDragObject.h"
#include "TUnitEditResult.h"
#include "TUnitEditType.h"
#include "UnitItemIdent.h"

#include <QIcon>

#include <memory>
#include <vector>

namespace Hwinfo_ns {
class IHWPartInfo;
}

namespace Krd_ns {

class TQuorUnitDragCtrlObj : public TQuorEditCtrlDragObject
{
public:
    using TDragImages = std::vector<QIcon>;

    TQuorUnitDragCtrlObj(QObject* control, TQuorEditControllerBase* source);
    ~TQuorUnitDragCtrlObj() override;

    // The base's clear (objects, targets, parameters), then type, result and state and ResetEdit.
    void Reset() override;
    void Clear() { Reset(); }
    // Forgets the edit; the device numbers of both idents stay, so a reused object stays on its device.
    void ResetEdit();
    // Takes over another object's edit; the drag images and the base's contents stay as they are.
    void CopyEditFrom(const TQuorUnitDragCtrlObj& other);

    void SetPeerIdent(const TUnitItemIdent& ident) { *FPeerIdent = ident; }
    TUnitItemIdent& GetPeerIdent() { return *FPeerIdent; }
    void SetTargetIdent(const TUnitItemIdent& ident) { *FTargetIdent = ident; }
    TUnitItemIdent& GetTargetIdent() { return *FTargetIdent; }

    // The first step of a two-step reconnect or disconnect: the matching "accept" query.
    void PrepareReconnectCheck(const TUnitItemIdent& target, const TUnitItemIdent& peer);
    void PrepareDisconnectCheck(const TUnitItemIdent& target, const TUnitItemIdent& peer);

    // Images to show instead of the base's; the creator keeps them.
    TQuorUnitDragCtrlObj* SetDragImages(const TDragImages* images)
    {
        FDragImages = images;
        return this;
    }
    // Own images when set; the base has none of its own.
    const TDragImages* GetDragImages() const { return FDragImages; }
    // Whether the base's drag image is hidden: never while own images are shown.
    bool HideDragImage() const { return FDragImages == nullptr; }
    static Qt::CursorShape GetDragCursor(bool accepted, int x, int y);

    const TDragImages* FDragImages = nullptr;
    Hwinfo_ns::IHWPartInfo* FPartInfo = nullptr;
    quint32 FModeID = 0;
    // Owned; references stay valid for the object's life.
    std::unique_ptr<TUnitItemIdent> FPeerIdent;
    std::unique_ptr<TUnitItemIdent> FTargetIdent;
    quint32 FPeerType = 0;
    quint32 FTargetType = 0;
    qint32 FItemIndex = -1;
    TUnitEditType FEditType = uet_Unkown;
    TUnitEditResult FEditResult = uer_UnknownResult;
    qint32 FExtra = 0;
    qint32 FState = 0;
};

} // namespace Krd_ns
