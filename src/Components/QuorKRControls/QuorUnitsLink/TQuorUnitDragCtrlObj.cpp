/*
 * Fills, empties and copies the data of one unit edit as it travels between a drag source and the
 * unit edit controller. Reset clears the base's part as well, ResetEdit only the edit. The two
 * Prepare methods load an accept query, and the controller writes its answer into the same object.
 */
#include "TQuorUnitDragCtrlObj.h"

namespace Krd_ns {

TQuorUnitDragCtrlObj::TQuorUnitDragCtrlObj(QObject* control, TQuorEditControllerBase* source)
    : TQuorEditCtrlDragObject(control, source), FPeerIdent(std::make_unique<TUnitItemIdent>()),
      FTargetIdent(std::make_unique<TUnitItemIdent>())
{
    // Needs both idents to exist already, since ResetEdit writes through them.
    Reset();
}

TQuorUnitDragCtrlObj::~TQuorUnitDragCtrlObj() = default;

void TQuorUnitDragCtrlObj::Reset()
{
    TQuorEditCtrlDragObject::Reset();
    FEditType = uet_Unkown;
    FEditResult = uer_UnknownResult;
    FState = 0;
    ResetEdit();
}

void TQuorUnitDragCtrlObj::ResetEdit()
{
    FPartInfo = nullptr;
    FModeID = 0;
    for (TUnitItemIdent* ident : {FPeerIdent.get(), FTargetIdent.get()}) {
        ident->Item = 0;
        ident->Unit = 0;
    }
    FItemIndex = -1;
    FEditType = uet_Unkown;
    FEditResult = uer_UnknownResult;
    FExtra = 0;
    FPeerType = 0;
    FTargetType = 0;
}

void TQuorUnitDragCtrlObj::CopyEditFrom(const TQuorUnitDragCtrlObj& other)
{
    // FState is left as it is in this object, unlike the fields below.
    FPartInfo = other.FPartInfo;
    FModeID = other.FModeID;
    *FPeerIdent = *other.FPeerIdent;
    *FTargetIdent = *other.FTargetIdent;
    FPeerType = other.FPeerType;
    FTargetType = other.FTargetType;
    FItemIndex = other.FItemIndex;
    FEditType = other.FEditType;
    FEditResult = other.FEditResult;
    FExtra = other.FExtra;
}

void TQuorUnitDragCtrlObj::PrepareReconnectCheck(const TUnitItemIdent& target, const TUnitItemIdent& peer)
{
    // The old answer is wiped first, so a stale result cannot pass for the answer to this query.
    FEditResult = uer_UnknownResult;
    *FTargetIdent = target;
    *FPeerIdent = peer;
    FEditType = uet_ReConnectUnitAccept;
}

void TQuorUnitDragCtrlObj::PrepareDisconnectCheck(const TUnitItemIdent& target, const TUnitItemIdent& peer)
{
    FEditResult = uer_UnknownResult;
    *FTargetIdent = target;
    *FPeerIdent = peer;
    FEditType = uet_DisconnectUnitAccept;
}

Qt::CursorShape TQuorUnitDragCtrlObj::GetDragCursor(bool accepted, int, int)
{
    return accepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor;
}

} // namespace Krd_ns
