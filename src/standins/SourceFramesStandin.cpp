#include "SourceFramesStandin.h"

void TSourceFrameTarget::AssignTarget(int deviceNumber, QObject* linkControl, int flags,
                                      Bo_ns::IQuorEditObject* target)
{
    if (deviceNumber != 0)
        m_deviceNumber = deviceNumber;
    m_linkControl = linkControl;
    m_flags = flags;
    m_editTarget = target;
}

// ---- audio link field ---------------------------------------------------------------------------

void TQuorAudioLink::EnterAudioID(const Krd_ns::TAudioID& id)
{
    m_id = id;
    if (m_onIDChange)
        m_onIDChange(this);
}

// ---- the unit edit controller --------------------------------------------------------------------

#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IOUnit.h"

#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IHWPartInfo.h"
#include "IHWPartMode.h"

#include "ListObject.h"
#include "TQuorInfoFormatter.h"


using Krd_ns::IIOUnit;
using Krd_ns::TQuorUnitDragCtrlObj;
using Krd_ns::TUnitItemIdent;

void TQuorUnitEditController::SetDevice(Krd_ns::IBaseDevice* device)
{
    m_device = device;
    m_unit = nullptr;
    m_ident.SetIdent(0);
}

void TQuorUnitEditController::SetIdent(const Krd_ns::TBUnitItemIdent& ident)
{
    if (m_ident.GetIdent() == ident.GetIdent())
        return;
    m_ident.SetIdent(ident.GetIdent());
    m_unit = UnitOf(TUnitItemIdent(ident));
    Quorinfo_ns::QuorInfo().Print(0x2005, u"Selected Unit Ident(%u.%u) Ptr(%p) Name(%s)", uint(ident.GetUnit()),
                                  uint(ident.GetPort()), quintptr(static_cast<void*>(m_unit)),
                                  m_unit ? m_unit->GetUnitName() : QString());
    if (OnSelect)
        OnSelect(this, &m_ident, 0);
}

void TQuorUnitEditController::SetItemFilter(quint32 filter)
{
    if (m_itemFilter == filter)
        return;
    m_itemFilter = filter;
    if (OnViewUpdate)
        OnViewUpdate(this);
}

int TQuorUnitEditController::SetPartsBrowseView(void* view)
{
    m_partsView = view;
    return 0;
}

void TQuorUnitEditController::Release()
{
    m_partsView = nullptr;
    SetDevice(nullptr);
}

IIOUnit* TQuorUnitEditController::UnitOf(const TUnitItemIdent& ident) const
{
    return m_device && ident.Unit ? m_device->GetUnit(ident.Unit) : nullptr;
}

bool TQuorUnitEditController::IsPortConnected(quint16 port)
{
    return m_unit && port && m_unit->GetConnectedUnit(port);
}

void TQuorUnitEditController::GetConnectedIdent(bool, TUnitItemIdent& ident)
{
    ident = {};
    auto* unit = dynamic_cast<Krd_ns::TIOUnit*>(m_unit);
    quint32 peerPort = 0;
    IIOUnit* peer = unit && m_ident.GetPort() ? unit->GetConnectedUnitAndPort(m_ident.GetPort(), peerPort) : nullptr;
    if (peer && peer->AsKRO())
        ident = TUnitItemIdent(m_ident.GetDevice(), quint16(peer->AsKRO()->AsBO()->GetID()), quint16(peerPort));
}

bool TQuorUnitEditController::CanDeleteUnit(quint16 unitNumber)
{
    IIOUnit* unit = UnitOf(TUnitItemIdent(unitNumber, 0));
    return unit && unit->AsKRO() && !unit->IsBusy();
}

void TQuorUnitEditController::Stop(int32_t kind, int32_t result)
{
    m_kind = kind;
    m_result = result;
    if (OnEditStop)
        OnEditStop(this);
}

int32_t TQuorUnitEditController::RemoveIOUnit(IIOUnit* unit)
{
    const bool removed = m_device && unit && unit->AsKRO() && m_device->DeleteIOUnit(unit->AsKRO()->AsBO()->GetID());
    if (removed && unit == m_unit)
        m_unit = nullptr;
    Stop(Krd_ns::uet_DeleteUnit, removed ? Krd_ns::uer_Success : Krd_ns::uer_Failed);
    return m_result;
}

bool TQuorUnitEditController::SetUnitMode(IIOUnit* unit, quint32 mode, quint32)
{
    const bool changed = unit && unit->SetPartType(unit->GetPartType(), &mode, nullptr, nullptr);
    const int32_t result = changed ? Krd_ns::uer_Success : Krd_ns::uer_Failed;
    if (unit && unit == m_unit)
        Stop(Krd_ns::uet_ChangeUnitMode, result);
    return result == Krd_ns::uer_Success;
}

int32_t TQuorUnitEditController::ListUnitModes(Bo_ns::TObjectsList*)
{
    return Krd_ns::uer_Success;
}

void TQuorUnitEditController::ExecuteUnitEdit(TQuorUnitDragCtrlObj* drag, bool& handled)
{
    handled = false;
    if (!drag)
        return;
    if (OnEditBegin)
        OnEditBegin(this);
    drag->FEditResult = Krd_ns::TUnitEditResult(Execute(drag));
    handled = true;
    Stop(drag->FEditType, drag->FEditResult);
}

int32_t TQuorUnitEditController::Execute(TQuorUnitDragCtrlObj* drag)
{
    using D = TQuorUnitDragCtrlObj;
    IIOUnit* source = UnitOf(drag->GetTargetIdent());
    IIOUnit* target = UnitOf(drag->GetPeerIdent());
    const quint32 sourcePort = drag->GetTargetIdent().Item;
    const quint32 targetPort = drag->GetPeerIdent().Item;
    const auto answer = [](bool yes) { return yes ? Krd_ns::uer_Accepted : Krd_ns::uer_NotAccepted; };
    const auto done = [](bool yes) { return yes ? Krd_ns::uer_Success : Krd_ns::uer_Failed; };
    const quint32 partType = drag->FPartInfo ? quint32(drag->FPartInfo->GetTypeID()) : 0;
    switch (drag->FEditType) {
    case Krd_ns::uet_AddConnectPartAccept:
        return answer(partType && target && m_device->IsConnectableInterface(target, partType, QString()));
    case Krd_ns::uet_AddConnectPart: {
        if (!m_device || !partType)
            return Krd_ns::uer_Failed;
        const quint32 mode = drag->FModeID;
        IIOUnit* added = m_device->InsertIOUnit(partType, 0, &mode);
        if (!added || !added->AsKRO())
            return Krd_ns::uer_Failed;
        const quint16 number = quint16(added->AsKRO()->AsBO()->GetID());
        if (target) {
            const bool connected = targetPort ? m_device->ConnectTwoPartsInterfaces(added, target, targetPort, false)
                                              : m_device->ConnectPartsInterfaces(added, target, QString(), false);
            if (!connected) {
                Quorinfo_ns::QuorInfo().Print(0x2002,
                                              u"UEC::OnEditCB - Failed to connect new unit-type(%u) to unit(%u)-type(%u) "
                                              u"on unit-port(%u), new unit was removed!",
                                              partType, uint(drag->GetPeerIdent().Unit), target->GetPartType(),
                                              targetPort);
                m_device->DeleteIOUnit(number);
                return Krd_ns::uer_Failed;
            }
        }
        drag->GetTargetIdent() = TUnitItemIdent(drag->GetPeerIdent().Device, number, 0);
        return Krd_ns::uer_Success;
    }
    case Krd_ns::uet_ConnectUnitAccept:
        return answer(source && target && sourcePort && targetPort && !source->GetConnectedUnit(sourcePort) &&
                      !target->GetConnectedUnit(targetPort) && source->CanConnect(sourcePort, target, targetPort));
    case Krd_ns::uet_ConnectUnit:
        return done(source && target && source->ConnectPart(sourcePort, target, targetPort, false));
    case Krd_ns::uet_DisconnectUnitAccept:
        return answer(source && sourcePort && source->GetConnectedUnit(sourcePort));
    case Krd_ns::uet_DisconnectUnit:
        return done(source && sourcePort && source->DisconnectPort(sourcePort));
    case Krd_ns::uet_IsPortConnected: {
        auto* unit = dynamic_cast<Krd_ns::TIOUnit*>(source);
        quint32 peerPort = 0;
        IIOUnit* peer = unit && sourcePort ? unit->GetConnectedUnitAndPort(sourcePort, peerPort) : nullptr;
        if (!peer || !peer->AsKRO())
            return Krd_ns::uer_PortNotConnected;
        drag->GetPeerIdent() =
            TUnitItemIdent(drag->GetTargetIdent().Device, quint16(peer->AsKRO()->AsBO()->GetID()), quint16(peerPort));
        return Krd_ns::uer_PortConnected;
    }
    case Krd_ns::uet_ReConnectUnitAccept: {
        if (!source || !target || !sourcePort || !targetPort || !source->GetConnectedUnit(sourcePort))
            return Krd_ns::uer_NotAccepted;
        TUnitItemIdent peer;
        auto* unit = dynamic_cast<Krd_ns::TIOUnit*>(source);
        quint32 peerPort = 0;
        IIOUnit* current = unit ? unit->GetConnectedUnitAndPort(sourcePort, peerPort) : nullptr;
        if (current == target && peerPort == targetPort)
            return Krd_ns::uer_NotAccepted;
        return answer(!target->GetConnectedUnit(targetPort) && source->CanConnect(sourcePort, target, targetPort));
    }
    case Krd_ns::uet_ReConnectUnit: {
        if (!source || !target || !sourcePort || !targetPort)
            return Krd_ns::uer_Failed;
        auto* unit = dynamic_cast<Krd_ns::TIOUnit*>(source);
        quint32 oldPort = 0;
        IIOUnit* old = unit ? unit->GetConnectedUnitAndPort(sourcePort, oldPort) : nullptr;
        if (!old || !source->DisconnectPort(sourcePort))
            return Krd_ns::uer_Failed;
        if (source->ConnectPart(sourcePort, target, targetPort, false))
            return Krd_ns::uer_Success;
        // The old cable goes back, so that a refused reconnect loses nothing.
        source->ConnectPart(sourcePort, old, oldPort, false);
        return Krd_ns::uer_Failed;
    }
    case Krd_ns::uet_SwapUnitsAccept:
    case Krd_ns::uet_SwapUnits: {
        // Both ports are connected: each of the two peers goes to the other port.
        auto* from = dynamic_cast<Krd_ns::TIOUnit*>(source);
        auto* to = dynamic_cast<Krd_ns::TIOUnit*>(target);
        quint32 fromPeerPort = 0;
        quint32 toPeerPort = 0;
        IIOUnit* fromPeer = from && sourcePort ? from->GetConnectedUnitAndPort(sourcePort, fromPeerPort) : nullptr;
        IIOUnit* toPeer = to && targetPort ? to->GetConnectedUnitAndPort(targetPort, toPeerPort) : nullptr;
        const bool possible = fromPeer && toPeer && !(from == to && sourcePort == targetPort) &&
                              !(fromPeer == target && fromPeerPort == targetPort);
        if (drag->FEditType == Krd_ns::uet_SwapUnitsAccept)
            return answer(possible);
        if (!possible || !source->DisconnectPort(sourcePort))
            return Krd_ns::uer_Failed;
        if (!target->DisconnectPort(targetPort)) {
            source->ConnectPart(sourcePort, fromPeer, fromPeerPort, false);
            return Krd_ns::uer_Failed;
        }
        if (source->ConnectPart(sourcePort, target, targetPort, false)) {
            if (toPeer->ConnectPart(toPeerPort, fromPeer, fromPeerPort, false))
                return Krd_ns::uer_Success;
            source->DisconnectPort(sourcePort);
        }
        // Both old cables go back, so that a refused exchange loses nothing.
        source->ConnectPart(sourcePort, fromPeer, fromPeerPort, false);
        target->ConnectPart(targetPort, toPeer, toPeerPort, false);
        return Krd_ns::uer_Failed;
    }
    case Krd_ns::uet_DeleteUnit: {
        const bool removed = source && m_device->DeleteIOUnit(drag->GetTargetIdent().Unit);
        if (removed && source == m_unit)
            m_unit = nullptr;
        return done(removed);
    }
    case Krd_ns::uet_ChangeUnitMode: {
        IIOUnit* unit = nullptr;
        if (drag->Objects().Size() == 1)
            if (auto* object = dynamic_cast<Krd_ns::IKRObject*>(drag->Objects()[0].GetEditObject()))
                unit = object->GetIOUnit();
        const quint32 mode = quint32(drag->FExtra);
        return done(unit && unit->SetPartType(unit->GetPartType(), &mode, nullptr, nullptr));
    }
    default:
        return Krd_ns::uer_Failed;
    }
}

// ---- pot link field ---------------------------------------------------------------------------
#include "TQuorEditCtrlDragObject.h"

#include "PotID.h"

namespace {

// The one pot reference a drag carries; none for anything else.
Krd_ns::TPotID* CarriedPotID(TQuorEditCtrlDragObject* source)
{
    if (!source || source->Objects().Size() != 1)
        return nullptr;
    Bo_ns::IQuorEditObject* object = source->Objects()[0].GetEditObject();
    return object ? dynamic_cast<Krd_ns::TPotID*>(object) : nullptr;
}

} // namespace

TQuorPotLink::TQuorPotLink(QObject* parent) : QObject(parent)
{
    OnDragOver = [this](TQuorEditCtrlDragObject* source, const QPoint& pos, bool& accept) {
        DragOver(source, pos, accept);
    };
    OnDragDrop = [this](TQuorEditCtrlDragObject* source, const QPoint& pos) { DragDrop(source, pos); };
}

TQuorPotLink::~TQuorPotLink() = default;

void TQuorPotLink::SetTarget(Krd_ns::TPotID* target)
{
    m_target = target;
    m_pot = target ? std::make_unique<Krd_ns::TPotID>(*target) : nullptr;
}

void TQuorPotLink::SetPotID(const Krd_ns::TPotID& pot)
{
    m_pot = std::make_unique<Krd_ns::TPotID>(pot);
    if (m_target)
        m_target->Assign(m_pot.get());
}

QString TQuorPotLink::GetText() const
{
    if (!m_pot || !m_pot->IsAssigned())
        return QStringLiteral("(not assigned)");
    return m_pot->GetDescription(0, false);
}

void TQuorPotLink::DragOver(TQuorEditCtrlDragObject* source, const QPoint&, bool& accept)
{
    Krd_ns::TPotID* carried = CarriedPotID(source);
    accept = carried && m_target && m_target->IsAccepted(*carried);
}

void TQuorPotLink::DragDrop(TQuorEditCtrlDragObject* source, const QPoint&)
{
    Krd_ns::TPotID* carried = CarriedPotID(source);
    if (!carried)
        return;
    // The carried objects may be the drag's own copies: copy before they go.
    const Krd_ns::TPotID copy(*carried);
    source->ClearObjects();
    source->ClearTargets();
    SetPotID(copy);
}

// ---- marks of the unit edit controller -------------------------------------------------------------

int MarkMountPositionsOf(TQuorUnitEditController&, quint32, quint32, std::vector<TUnitItemIdent>& marks,
                         const QString&)
{
    marks.clear();
    return 0;
}

int MarkConnectionsOf(TQuorUnitEditController& uec, const TUnitItemIdent& ident, std::vector<TUnitItemIdent>& marks,
                      bool)
{
    marks.clear();
    Krd_ns::IBaseDevice* device = uec.GetDevice();
    auto* unit = device && ident.Unit ? dynamic_cast<Krd_ns::TIOUnit*>(device->GetUnit(ident.Unit)) : nullptr;
    quint32 peerPort = 0;
    IIOUnit* peer = unit && ident.Item ? unit->GetConnectedUnitAndPort(ident.Item, peerPort) : nullptr;
    if (!peer || !peer->AsKRO())
        return 0;
    marks.push_back(ident);
    marks.push_back(TUnitItemIdent(ident.Device, quint16(peer->AsKRO()->AsBO()->GetID()), quint16(peerPort)));
    return int(marks.size());
}
