/*
 * Fills a list with the units and ports that the context port can be connected to, and turns a
 * click on an entry into a connect, reconnect or disconnect. The context of device, unit and port
 * comes from the base class, and filling needs a device, a unit and the active flag. A click first
 * runs an evaluate action and goes on to the real action only if the result is accepted. The
 * remote identifier of the base marks the current peer, both for hiding it and for recognising a
 * click on it.
 */
#include "TQuorEditCtrlOUnitConnect.h"

#include "TQuorUnitDragCtrlObj.h"

#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IOUnit.h"

#include "IBlockObject.h"
#include "ListObject.h"
#include "QuorPropertyManager.h"

#include <algorithm>

using namespace Bo_ns;
using Krd_ns::IIOUnit;
using Krd_ns::TQuorUnitDragCtrlObj;
using Krd_ns::IKRObject;
using Krd_ns::TBUnitItemIdent;
using Krd_ns::TUnitItemIdent;

TQuorEditCtrlOUnitConnect::~TQuorEditCtrlOUnitConnect() = default;

// Gives the edit type that carries out a port action, or 0 for any other action. The matching
// accept types, which only ask for permission, are chosen in OnObjectClick.
int32_t TQuorEditCtrlOUnitConnect::KindOfPortAction(TQuorEditControllerAction action)
{
    switch (action) {
    case kActConnect: return Krd_ns::uet_ConnectUnit;
    case kActDisconnect: return Krd_ns::uet_DisconnectUnit;
    case kActReconnect: return Krd_ns::uet_ReConnectUnit;
    default: return 0;
    }
}

void TQuorEditCtrlOUnitConnect::InitOptions()
{
    TQuorEditCtrlOUnitBase::InitOptions();
    FOptions.set(5);
}

void TQuorEditCtrlOUnitConnect::SetActive(bool active)
{
    if (active == FActive)
        return;
    // The flag is stored even while the edit mode is off, so a later fill sees the right state. It
    // must be set before the update below, because OnFillObjectsList adds nothing while it is
    // false.
    FActive = active;
    if (GetEditMode() == cmOff)
        return;
    UpdateObjectsList();
    UpdateGUI(true);
}

bool TQuorEditCtrlOUnitConnect::IsObjectVisible(IQuorEditObject* object)
{
    // Only the current peer can be hidden. A null object, or a remote identifier of 0 (no peer),
    // leaves the entry visible.
    if (!FHideConnectedPeer)
        return true;
    return !(object && FRemoteIdent->GetIdent() != 0 && FRemoteIdent->IsSame(object));
}

void TQuorEditCtrlOUnitConnect::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    if (!list || !FUnit || !FDevice || !FActive)
        return;
    IIOUnit* peer = nullptr;
    quint32 peerPort = 0;
    auto* unit = dynamic_cast<Krd_ns::TIOUnit*>(FUnit);
    // Without a context port there is no peer to look up, and the candidates stay in the order the
    // device lists them.
    if (FPort && unit)
        peer = unit->GetConnectedUnitAndPort(FPort, peerPort);
    if (!FTmpObjs)
        FTmpObjs = std::make_unique<TObjectsList>(nullptr, QStringLiteral("TmpObjs"));
    TObjectsList& candidates = *FTmpObjs;
    TBUnitItemIdent context;
    GetContextIdent(context);
    FDevice->ListCompatibleUnitsOfItem(TUnitItemIdent(context), &candidates, false, true);
    if (auto* peerUnit = dynamic_cast<Krd_ns::TIOUnit*>(peer)) {
        // A component's port is shown as the port of the unit that carries it.
        quint32 mapped = peerPort;
        Krd_ns::TIOUnit* host = Krd_ns::TIOUnit::GetMappedPort(peerUnit, mapped);
        const qint32 packed = qint32(TUnitItemIdent(NumberOf(host), quint16(mapped)).GetUnitItem());
        // The peer is added by hand only if the device did not offer it, so the present connection
        // is listed without appearing twice. The comparison uses the packed unit and port of the
        // host, the same form as the candidates' values.
        const bool offered = std::any_of(candidates.begin(), candidates.end(),
                                         [packed](const TListObject& entry) { return entry.GetValue() == packed; });
        if (!offered) {
            TListObject entry(packed, QStringLiteral("%1.%2").arg(peer->GetUnitName(), host->GetInterfaceName(mapped)));
            entry.SetObject<IKRObject>(peerUnit, false);
            candidates.Add(entry);
        }
        // Sorts by packed value, then by caption without regard to case, so an added peer moves
        // from the end to its place.
        std::stable_sort(candidates.begin(), candidates.end(), [](const TListObject& a, const TListObject& b) {
            if (a.GetValue() != b.GetValue())
                return a.GetValue() < b.GetValue();
            return a.Caption().compare(b.Caption(), Qt::CaseInsensitive) < 0;
        });
    }
    const quint8 device = context.GetDevice();
    for (const TListObject& candidate : candidates) {
        IKRObject* object = candidate.GetObject<IKRObject>();
        TBUnitItemIdent ident = TBUnitItemIdent::FromWord(quint32(candidate.GetValue()), device,
                                                          TBUnitItemIdent::itUnitOrPort,
                                                          object ? object->AsEditObject() : nullptr);
        QString text = candidate.Caption();
        // The location is appended only for an object with an IO unit, a nonzero LocationID and a
        // nonempty text: "A.1" at "Rack" becomes "A.1 (Rack)".
        if (object && object->GetIOUnit() && object->AsPropertyManager()->GetPropUInt32(QStringLiteral("LocationID")) != 0) {
            const QString location =
                object->AsPropertyManager()->GetPropertyText(QStringLiteral("LocationID"), nullptr, QString());
            if (!location.isEmpty())
                text += QStringLiteral(" (%1)").arg(location);
        }
        ident.SetNameText(text);
        TListObject entry(0, QString());
        entry.SetObject<IQuorEditObject>(&ident, true);
        list->Add(entry);
    }
    // The scratch list is a member reused by each fill, so it is emptied here to keep old
    // candidates out of the next one.
    candidates.Clear();
}

void TQuorEditCtrlOUnitConnect::OnObjectClick(int32_t index, int32_t)
{
    auto* clicked = index >= 0 ? dynamic_cast<TBUnitItemIdent*>(GetObject(nullptr, uint32_t(index))) : nullptr;
    int32_t peerIndex = -1;
    if (FRemoteIdent->GetIdent() != 0)
        FindListObject(FRemoteIdent.get(), peerIndex, nullptr);
    // Reconnect is the default, for a connected port and an entry other than its peer. With the
    // peer at index 3, a click on 3 disconnects and a click on 5 reconnects; on an unconnected
    // port either click connects.
    TQuorEditControllerAction action = kActReconnect;
    int32_t check = Krd_ns::uet_ReConnectUnitAccept;
    if (!IsContextPortConnected()) {
        action = kActConnect;
        check = Krd_ns::uet_ConnectUnitAccept;
    } else if (index == peerIndex) {
        action = kActDisconnect;
        check = Krd_ns::uet_DisconnectUnitAccept;
    }
    TBUnitItemIdent context;
    GetContextIdent(context);
    const TUnitItemIdent target = clicked ? TUnitItemIdent(*clicked) : TUnitItemIdent();

    auto* drag = dynamic_cast<TQuorUnitDragCtrlObj*>(CreateActionParams(kActEvaluate, nullptr, false, false));
    if (!drag)
        return;
    drag->GetTargetIdent() = TUnitItemIdent(context);
    drag->GetPeerIdent() = target;
    drag->FEditType = Krd_ns::TUnitEditType(check);
    drag->FEditResult = Krd_ns::uer_UnknownResult;
    ExecuteAction(kActEvaluate, drag);
    // The result is read before Reset, and the action below gets newly created parameters instead
    // of reusing these.
    const bool allowed = drag->FEditResult == Krd_ns::uer_Accepted;
    drag->Reset();
    if (!allowed)
        return;
    drag = dynamic_cast<TQuorUnitDragCtrlObj*>(CreateActionParams(kActEvaluate, nullptr, false, false));
    if (!drag)
        return;
    drag->GetTargetIdent() = TUnitItemIdent(context);
    drag->FTargetType = context.GetType();
    drag->GetPeerIdent() = target;
    drag->FEditType = Krd_ns::TUnitEditType(KindOfPortAction(action));
    drag->SetActionID(action);
    ExecuteAction(action, drag);
    drag->Reset();
}
