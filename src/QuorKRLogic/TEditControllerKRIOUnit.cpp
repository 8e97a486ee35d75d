/*
 * Lists the keys, displays and encoders of one IO unit as numbered identifiers, finds the project
 * object behind an identifier, and turns drags into edits of the unit. FillUnitIdents gives an
 * element its number and AsKRObject undoes that numbering, so the offsets in the two must change
 * together. A drag-over evaluates the possible edit and leaves an action ID and edit type in the
 * drag object; the drop then executes what the last drag-over left there. When an edit stops with
 * success, EditStopped decides by its kind whether the list is rebuilt. The marks in FMarks are
 * shared by the drag code and the views, which learn of changes through OnMarksChanged.
 */
#include "TEditControllerKRIOUnit.h"

#include "IUnitPainterView.h"
#include "TQuorUnitDragCtrlObj.h"
#include "TQuorUnitEditController.h"
#include "TQuorUnitsEditViewInterf.h"
#include "TCtrlHWPartData.h"
#include "TQuorEditCtrlInitIOUnit.h"

#include "EditControllerTrace.h"

#include "BUnitItemIdent.h"
#include "IFaderCh.h"
#include "IBaseDevice.h"
#include "IEncoder.h"
#include "IKeyCarrier.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IKey.h"
#include "IOUnit.h"

#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IHWPartInfo.h"

#include "IBlockObject.h"
#include "IQuorDataObjects.h"
#include "ListObject.h"
#include "QuorPropertyManager.h"

#include <QAction>
#include <QKeySequence>

using namespace Bo_ns;
using Krd_ns::IIOUnit;
using Krd_ns::TQuorUnitDragCtrlObj;
using Krd_ns::IKRObject;
using Krd_ns::TBUnitItemIdent;
using Krd_ns::TIOUnit;
using Krd_ns::TUnitItemIdent;

namespace {

// Null in gives null out, so callers may pass an entry's object without testing it first.
TBUnitItemIdent* AsIdent(IQuorEditObject* object)
{
    return dynamic_cast<TBUnitItemIdent*>(object);
}

// The property system's value of an integer that is not set.
constexpr quint32 kNotSet = 0x7FFFFFFF;

// The offset a host's part combination gives its component's elements of one kind. A combination
// without the property shifts nothing: adding the not-set value would scatter the numbers.
quint32 CombiOffset(Hwinfo_ns::IHWInfo* combi, uint32_t kind)
{
    // Without a combination the element numbers stay as the hardware database lists them, apart
    // from the base that FillUnitIdents adds.
    if (!combi)
        return 0;
    const QString name = kind == TEditControllerKRIOUnit::ikKeys       ? QStringLiteral("KeyOffset")
                         : kind == TEditControllerKRIOUnit::ikDisplays ? QStringLiteral("DisplayOffset")
                                                                       : QStringLiteral("EncoderOffset");
    IQuorPropertyManager* props = combi->GetPropertyManager();
    if (!props || !props->HasProperty(name, true))
        return 0;
    const quint32 value = props->GetPropUInt32(name);
    // With the not-set value added, a key of value 3 would become 0x80000002, which the cut to 16
    // bits in FillUnitIdents turns into key 2: a wrong number that still looks valid.
    return value == kNotSet ? 0 : value;
}

// The host's part combination of a component number.
Hwinfo_ns::IHWInfo* ComponentCombi(Hwinfo_ns::IHWInfoDB* db, TIOUnit* host, quint32 component)
{
    // The combinations belong to the host's part and mode, so the host is asked here and not the
    // component. A null host is allowed and gives no combination.
    Hwinfo_ns::IHWPartInfo* part = host ? host->GetPartInfo() : nullptr;
    if (!db || !part)
        return nullptr;
    TObjectsList combis;
    db->ListComponents(part, host->GetModeBits(), &combis);
    // An entry's value is the component number and its object the combination. The first match
    // wins; no match gives null, which CombiOffset reads as no shift.
    for (const TListObject& entry : combis)
        if (quint32(entry.GetValue()) == component)
            return entry.GetObject<Hwinfo_ns::IHWInfo>();
    return nullptr;
}

} // namespace

TEditControllerKRIOUnit::TEditControllerKRIOUnit(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TQuorEditCtrlOUnitBase(container, init)
{
    FSupportedActions.set(kActShowKeyAuthorization);
    // With an init object of another type the kinds stay 0, and the list has no rows until
    // SetIdentKinds is called.
    if (auto* unitInit = dynamic_cast<TQuorEditCtrlInitIOUnit*>(init)) {
        FIdentKinds = unitInit->IdentKinds;
        FInitReference = unitInit->Reference;
    }
}

TEditControllerKRIOUnit::~TEditControllerKRIOUnit() = default;

// ---- identifiers -----------------------------------------------------------------------------------

bool TEditControllerKRIOUnit::SetIdentKinds(uint32_t kinds)
{
    // False means nothing changed: the list is not rebuilt and the event is not sent.
    if (kinds == FIdentKinds)
        return false;
    FIdentKinds = kinds;
    // The rebuild is requested before the event goes out and after the new kinds are stored, since
    // the fill reads FIdentKinds.
    UpdateObjectsList();
    if (OnIdentKindsChanged)
        return OnIdentKindsChanged(this, this);
    return true;
}

// Without a context unit nothing is added to the list, and the parent entry and level play no
// part.
void TEditControllerKRIOUnit::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    if (list && GetContextUnit())
        FillIdentObjectsList(list, GetContextUnit(), false);
}

// Works kind by kind in the fixed order keys, displays, encoders, and within a kind takes the unit
// before its components. Kinds of 10 (2 + 8) therefore give the unit's keys, its components' keys,
// the unit's encoders, then its components' encoders. The result is the sum over these groups.
int TEditControllerKRIOUnit::FillIdentObjectsList(TObjectsList* list, IIOUnit* unit, bool countOnly)
{
    EditControllerTrace::NamedProfile prof(u"TEditControllerKRIOUnit::FillIdentObjectsList", GetName());
    int count = 0;
    auto* owner = dynamic_cast<TIOUnit*>(unit);
    Krd_ns::IBaseDevice* device = owner ? owner->GetDevice() : nullptr;
    const auto fill = [&](uint32_t kind) {
        count += FillUnitIdents(list, unit, kind, countOnly);
        TIOUnit::TNumberList* components = owner ? owner->GetComponents() : nullptr;
        if (!components || !device)
            return;
        // The component list holds unit numbers that are looked up on the device. A number without
        // a unit is skipped, and so is the unit itself, whose elements would otherwise be listed
        // twice.
        for (quint32 i = 0; i < quint32(components->Size()); ++i)
            if (IIOUnit* component = device->GetUnit((*components)[i]); component && component != unit)
                count += FillUnitIdents(list, component, kind, countOnly);
    };
    if (FIdentKinds & ikKeys) {
        fill(ikKeys);
        prof.Step(u"Filled Key Idents");
    }
    if (FIdentKinds & ikDisplays) {
        fill(ikDisplays);
        prof.Step(u"Filled Display Idents");
    }
    if (FIdentKinds & ikEncoders) {
        fill(ikEncoders);
        prof.Step(u"Filled Encoder Idents");
    }
    return count;
}

// Asks the hardware database for the elements the unit's part has in its current mode and appends
// one entry per element. A unit that is no TIOUnit, or has no part information, counts as having
// none.
int TEditControllerKRIOUnit::FillUnitIdents(TObjectsList* list, IIOUnit* unit, uint32_t kind, bool countOnly)
{
    auto* owner = dynamic_cast<TIOUnit*>(unit);
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = owner ? owner->GetPartInfo() : nullptr;
    if (!db || !part)
        return 0;
    TObjectsList elements;
    // The owner needs no test here: a part was found, and that takes an owner.
    const quint32 mode = owner->GetModeBits();
    switch (kind) {
    case ikKeys: db->ListKeys(part, mode, &elements); break;
    case ikDisplays: db->ListDisplays(part, mode, &elements); break;
    default: db->ListEncoders(part, mode, &elements); break;
    }
    const int count = elements.Size();
    // Counting ends before any identifier is built. A null list is treated like a count-only call.
    if (countOnly || !list || count == 0)
        return count;

    // Keys keep the database's number, while displays and encoders count from one, so a display of
    // value 0 becomes port 1. AsKRObject subtracts that one again.
    quint32 offset = kind == ikKeys ? 0 : 1;
    IIOUnit* named = unit;
    // Elements of a mounted component appear under the host's name with the host's numbering. With
    // a DisplayOffset of 8, the component's display of value 2 becomes port 2 + 1 + 8 = 11. If the
    // owner is no TIOUnit, the component keeps its own name and numbers.
    if (owner->GetComponentID() != 0)
        if (auto* host = dynamic_cast<TIOUnit*>(owner->GetComponentOwner())) {
            named = host;
            offset += CombiOffset(ComponentCombi(db, host, owner->GetComponentID()), kind);
        }
    // The reference goes to the unit that names the element, the host for a component, because the
    // shifted number has a meaning only there.
    IKRObject* referenced = named->AsKRO();
    Krd_ns::IBaseDevice* device = owner->GetDevice();
    // The device ID is cut to its low eight bits; without a device the number is 0.
    const quint8 deviceNumber = device && device->AsKRO() ? quint8(device->AsKRO()->AsBO()->GetID()) : 0;
    for (const TListObject& element : elements) {
        // The sum is formed in 32 bits and then cut to 16, the width of an identifier's port.
        const quint16 number = quint16(quint32(element.GetValue()) + offset);
        // The entry holds a clone of its own.
        TBUnitItemIdent ident(NumberOf(named), number, quint16(kind),
                              referenced ? referenced->AsEditObject() : nullptr, deviceNumber);
        // The hardware's label of the element names the row in a list view.
        ident.SetNameText(QString::fromUtf16(element.GetCaption()));
        TListObject entry;
        entry.SetObject<IQuorEditObject>(&ident, true);
        // The entry's value is zero-based for displays although the port is not: port 11 is stored
        // as value 10. Keys and encoders store the port number unchanged.
        entry.SetValue(qint32(kind == ikDisplays ? number - 1 : number));
        list->Add(entry);
    }
    return count;
}

IKRObject* TEditControllerKRIOUnit::GetKRObject(const TListObject* entry)
{
    return entry ? AsKRObject(entry->GetEditObject()) : nullptr;
}

// Goes from the identifier to its referenced unit and from there to the element by type and port.
// If any step yields nothing, or the object is no identifier, the base decides.
IKRObject* TEditControllerKRIOUnit::AsKRObject(IQuorEditObject* object)
{
    TBUnitItemIdent* ident = AsIdent(object);
    auto* krObject = ident ? dynamic_cast<IKRObject*>(ident->GetRefObject()) : nullptr;
    auto* unit = krObject ? dynamic_cast<TIOUnit*>(krObject->GetIOUnit()) : nullptr;
    if (unit) {
        const quint16 number = ident->GetPort();
        IKRObject* found = nullptr;
        switch (ident->GetType()) {
        case TBUnitItemIdent::itKeyInterface:
            if (Krd_ns::IKey* key = unit->GetKey(number))
                found = key->AsKRO();
            break;
        case TBUnitItemIdent::itDisplayInterface:
            // Port 0 has to be refused: 0 - 1u wraps to 4294967295 and would be used as an index.
            // The encoder case leaves early for the same reason.
            if (number > 0)
                found = dynamic_cast<IKRObject*>(unit->GetDisplay(number - 1u));
            break;
        case TBUnitItemIdent::itEncoderInterface:
            if (number == 0)
                break;
            // A control carrier's encoder is the device's pot of the encoder's pot provider (at
            // its address; the pot ID carries the device too); a fader strip's its fader encoder.
            if (unit->GetKeyCarrierType() == Krd_ns::kctControl) {
                const TIOUnit::TEncoderPot* pot = unit->GetEncoderPot(number - 1u);
                Krd_ns::IEncoder* encoder = pot ? pot->Provider->GetEncoder() : nullptr;
                found = encoder ? encoder->AsKRO() : nullptr;
            } else if (unit->GetKeyCarrierType() == Krd_ns::kctFader) {
                found = dynamic_cast<IKRObject*>(unit->GetFaderEncoder(number - 1u));
            }
            break;
        default: break;
        }
        if (found)
            return found;
    }
    return TQuorEditCtrlOUnitBase::AsKRObject(object);
}

// The parameter is also an output: on true it may have been replaced by the enclosing key or unit,
// so the caller must go on with the new pointer. On false it is unchanged.
bool TEditControllerKRIOUnit::IsOwnElement(IBlockObject*& object)
{
    if (!object)
        return false;
    if (dynamic_cast<Krd_ns::IKey*>(object) || dynamic_cast<IIOUnit*>(object))
        return true;
    if (!QuorDataObjects || !dynamic_cast<IKRObject*>(object))
        return false;
    // An object inside a key or a unit stands for that key or unit.
    IBlockObject* found = nullptr;
    // Keys are searched before units. In the other order an object inside a key of a unit could be
    // reported as the unit, and the key would be lost.
    if (QuorDataObjects->FindObject(*Krd_ns::KeyClassID(), object, found, -1) && dynamic_cast<Krd_ns::IKey*>(found)) {
        object = found;
        return true;
    }
    // Cleared so that nothing the key search left behind can pass for a result of the unit search.
    found = nullptr;
    if (QuorDataObjects->FindObject(TIOUnit::ClassID, object, found, -1) && dynamic_cast<IIOUnit*>(found)) {
        object = found;
        return true;
    }
    return false;
}

// ---- the unit edit controller and the marks --------------------------------------------------------

void TEditControllerKRIOUnit::CreateUnitEditController()
{
    TQuorEditCtrlOUnitBase::CreateUnitEditController();
    Krd_ns::TQuorUnitEditController* uec = GetUnitEditController(false);
    if (!uec)
        return;
    uec->SetItemStatusFilter(FItemFilter);
    // An empty handler takes the place of one set earlier, so the view-update event has no effect
    // through this controller.
    uec->OnViewUpdate = [](void*) {};
    // A handler that is already assigned stays. The one set here captures this controller, so it
    // must not be called after the controller is gone.
    if (!uec->OnEditStop)
        uec->OnEditStop = [this](void* sender) { UEC_HandelEditStop(sender); };
    // The browser may have been set before the unit edit controller existed; SetPartsBrowseView
    // stored it for this moment.
    if (FPartsBrowseView)
        uec->SetPartsBrowser(FPartsBrowseView);
    JoinPainterView();
}

// Called after the unit edit controller is created and after the visualizer changes, because
// either can come first. Until both are there the call does nothing.
void TEditControllerKRIOUnit::JoinPainterView()
{
    // The painter that shows this controller's unit is a view of the unit edit controller: its
    // selection reaches the controller and the controller's edits rebuild it.
    Krd_ns::TQuorUnitEditController* uec = GetUnitEditController(false);
    auto* painter = dynamic_cast<IUnitPainterView*>(GetVisualizer());
    Krd_ns::TQuorUnitsEditViewInterf* view = painter ? painter->GetUnitsEditView() : nullptr;
    if (uec && view)
        view->SetEditController(uec);
}

void TEditControllerKRIOUnit::OnVisualizerChanged(IVisualizer* visualizer, int flag)
{
    TQuorEditCtrlOUnitBase::OnVisualizerChanged(visualizer, flag);
    JoinPainterView();
}

void TEditControllerKRIOUnit::SetPartsBrowseView(Krd_ns::TQuorPartsBrowseViewInterf* view)
{
    FPartsBrowseView = view;
    if (Krd_ns::TQuorUnitEditController* uec = GetUnitEditController(false))
        uec->SetPartsBrowser(view);
}

void TEditControllerKRIOUnit::UEC_HandelEditStop(void* sender)
{
    EditControllerTrace::NamedProfile prof(u"TEditControllerKRIOUnit::UEC_HandelEditStop", GetName());
    // The sender is the unit edit controller after a direct edit, the drag object after a drag's
    // edit; only the drag this controller handed it can be read back.
    Krd_ns::TQuorUnitEditController* uec = GetUnitEditController(false);
    if (!sender)
        return;
    if (uec && sender == static_cast<void*>(uec)) {
        EditStopped(uec->GetLastEditType(), uec->GetLastEditResult());
        return;
    }
    // The cast to the base class comes before the cast to void because a base part can lie at
    // another address than the whole object. A void pointer cannot be adjusted afterwards, so the
    // comparison needs the base's address on both sides.
    if (FRunningDrag && sender == static_cast<void*>(static_cast<TQuorEditCtrlDragObject*>(FRunningDrag)))
        UEC_HandelEditStop(FRunningDrag);
}

void TEditControllerKRIOUnit::UEC_HandelEditStop(TQuorUnitDragCtrlObj* drag)
{
    EditControllerTrace::NamedProfile prof(u"TEditControllerKRIOUnit::UEC_HandelEditStop", GetName());
    if (drag)
        EditStopped(drag->FEditType, drag->FEditResult);
}

// A failed or refused edit leaves the list as it is. An edit kind that changes the unit's elements
// has to be in this switch, or the list keeps showing the old ones.
void TEditControllerKRIOUnit::EditStopped(int32_t kind, int32_t result)
{
    if (result != Krd_ns::uer_Success)
        return;
    switch (kind) {
    case 4: case 12: case 16: case 21: case 22: case 23: case 24:
        UpdateObjectsList();
        break;
    default: break;
    }
}

void TEditControllerKRIOUnit::MarkMountPositions(quint32 partType, quint32 partMode, const QString& name)
{
    if (Krd_ns::TQuorUnitEditController* uec = GetUnitEditController(false))
        uec->MarkMountPositionsOf(partType, partMode, FMarks, name);
    // The event is sent even if no unit edit controller was there to change the marks, so a
    // listener must not take it as proof of new marks.
    if (OnMarksChanged)
        OnMarksChanged(this);
}

void TEditControllerKRIOUnit::MarkConnections(const TUnitItemIdent& ident)
{
    if (Krd_ns::TQuorUnitEditController* uec = GetUnitEditController(true))
        uec->MarkConnectionsOf(ident, FMarks, false);
    if (OnMarksChanged)
        OnMarksChanged(this);
}

// Sends the event even if there were no marks, so listeners can be called repeatedly with an empty
// list.
void TEditControllerKRIOUnit::ClearMarks()
{
    FMarks.clear();
    if (OnMarksChanged)
        OnMarksChanged(this);
}

// ---- actions ---------------------------------------------------------------------------------------

void TEditControllerKRIOUnit::RegisterActions()
{
    RegisterAction(7, QStringLiteral("ECA_IOUNIT_DELETE"), GetActionName(7), nullptr, QKeySequence(), QString());
    QAction* check = RegisterAction(kActShowKeyAuthorization, QStringLiteral("ECA_CHK_KEY_AUTH_STATE"),
                                    GetActionName(kActShowKeyAuthorization), nullptr, QKeySequence(), QString());
    // The item checks itself on every click and starts as the display is.
    if (check) {
        check->setCheckable(true);
        check->setChecked(FKeyAuthShown);
    }
}

QString TEditControllerKRIOUnit::GetActionName(TQuorEditControllerAction action)
{
    if (action == kActShowKeyAuthorization)
        return QStringLiteral("Show Key authorization");
    return TQuorEditCtrlOUnitBase::GetActionName(action);
}

void TEditControllerKRIOUnit::InitOptions()
{
    TQuorEditCtrlOUnitBase::InitOptions();
    // The list holds identifiers the entries own, which can be copied.
    FOptions.set(5);
    FUndoActions.set(100);
    FUndoActions.set(105);
}

bool TEditControllerKRIOUnit::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                         bool& handled, bool& updateView)
{
    if (action != kActShowKeyAuthorization)
        return TQuorEditCtrlOUnitBase::DoOnAction(action, params, handled, updateView);
    auto* check = qobject_cast<QAction*>(params ? params->GetSender() : nullptr);
    // Only the action registered by this controller is accepted as sender, since its check state
    // is the wanted display state. For another sender, or without parameters, handled stays
    // untouched.
    if (!check || check != GetAction(kActShowKeyAuthorization))
        return false;
    // A checkable QAction toggles before it reports the click, so the state read here is already
    // the new one.
    SetKeyAuthorizationShown(check->isChecked());
    handled = true;
    return true;
}

void TEditControllerKRIOUnit::SetKeyAuthorizationShown(bool shown)
{
    if (shown == FKeyAuthShown)
        return;
    // The state is stored before the painter is looked for, so GetKeyAuthorizationShown answers
    // correctly even with no painter to switch.
    FKeyAuthShown = shown;
    auto* visualizer = dynamic_cast<IUnitPainterView*>(GetVisualizer());
    if (!visualizer || !visualizer->HasPainter())
        return;
    const quint32 modes = visualizer->GetActivePainterModes();
    // Only the authorization bit is set or cleared; the painter's other modes are read first and
    // written back unchanged.
    visualizer->SetActivePainterModes(shown ? modes | IUnitPainterView::kAuthorizedKeyMode
                                            : modes & ~IUnitPainterView::kAuthorizedKeyMode);
}

void TEditControllerKRIOUnit::DoAfterExecuteAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                                   bool& handled, bool success, bool& updateView)
{
    // The marks go before the base runs, and whether or not the action succeeded.
    if (action == kActPartDragOver || action == kActPartDragEnd)
        ClearMarks();
    TQuorEditCtrlOUnitBase::DoAfterExecuteAction(action, params, handled, success, updateView);
}

void TEditControllerKRIOUnit::OnMasterRemoved(TQuorEditControllerBase* master)
{
    // Gives up the context controller when it is the master being removed, so no pointer to it is
    // kept as context. Other masters do not matter here.
    if (master && master == GetContextController())
        SetContextController(nullptr);
}

// ---- drag and drop ---------------------------------------------------------------------------------

int32_t TEditControllerKRIOUnit::Evaluate(TQuorUnitDragCtrlObj* drag, TQuorEditControllerAction action, int32_t kind)
{
    // The evaluation overwrites the drag's action ID and edit type, so a caller has to set both
    // again if a drop is to do something else.
    drag->SetActionID(action);
    drag->FEditType = Krd_ns::TUnitEditType(kind);
    bool handled = false;
    bool updateView = false;
    // The base is called by name, which goes past this class's own DoOnAction. The answer comes
    // back in the drag's FEditResult; the two flags are not used.
    TQuorEditCtrlOUnitBase::DoOnAction(action, drag, handled, updateView);
    return drag->FEditResult;
}

// Tells apart a part over an identifier, a part over anything else, and a dragged port. Where an
// edit is accepted, the drag is left with that edit's action; otherwise it is left with an
// evaluation, so a drop merely checks again. The drag must carry at least one object, which
// OnDragOver ensures.
bool TEditControllerKRIOUnit::UnitDragOver(TQuorUnitDragCtrlObj* drag)
{
    // Reset on each call, because some paths below evaluate nothing and an acceptance from the
    // previous move would otherwise still count in OnDragOver.
    drag->FEditResult = Krd_ns::uer_UnknownResult;
    IQuorEditObject* carried = drag->Objects()[0].GetEditObject();
    auto* part = dynamic_cast<TCtrlHWPartData*>(carried);
    TBUnitItemIdent* source = AsIdent(carried);
    TBUnitItemIdent* target = drag->Targets().Size() != 0 ? AsIdent(drag->Targets()[0].GetEditObject()) : nullptr;
    const auto partType = [part] { return part && part->PartInfo ? quint32(part->PartInfo->GetTypeID()) : 0u; };
    if (part && target) {
        // A part being dragged in has no identifier in the unit yet, so the target is blank and
        // the identifier under the drag is passed as the peer.
        drag->GetTargetIdent() = TUnitItemIdent();
        drag->GetPeerIdent() = TUnitItemIdent(*target);
        drag->FPeerType = target->GetType();
        drag->FPartInfo = part->PartInfo;
        drag->FModeID = part->ModeID;
        // The accept type only asks. On a yes, the action and type of the real edit replace it for
        // the drop.
        if (Evaluate(drag, kActEvaluate, Krd_ns::uet_AddConnectPartAccept) == Krd_ns::uer_Accepted) {
            drag->SetActionID(kActAddConnect);
            drag->FEditType = Krd_ns::uet_AddConnectPart;
        } else {
            drag->SetActionID(kActEvaluate);
            drag->FEditType = Krd_ns::uet_AddConnectPartAccept;
        }
        MarkMountPositions(partType(), part->ModeID, QStringLiteral("MOUNT"));
        return true;
    }
    if (part) {
        // Away from an identifier the mount positions are marked once, on entering. Later moves
        // answer false, which hands them to the base.
        if (drag->GetDragState() != dsDragEnter)
            return false;
        MarkMountPositions(partType(), part->ModeID, QStringLiteral("MOUNT"));
        return true;
    }
    if (!source || source->GetPort() == 0)
        return false;
    drag->GetTargetIdent() = TUnitItemIdent(*source);
    drag->FTargetType = source->GetType();
    drag->GetPeerIdent() = TUnitItemIdent();
    // With no connection there is nothing to move or cut. The drag counts as handled but still
    // carries the evaluation.
    if (Evaluate(drag, kActEvaluate, Krd_ns::uet_IsPortConnected) != Krd_ns::uer_PortConnected)
        return true;
    MarkConnections(drag->GetTargetIdent());
    // A target whose identifier is 0 counts as no target, so the drag is then judged as a
    // disconnect.
    const bool hasTarget = target && target->GetIdent() != 0;
    if (hasTarget) {
        // The connection check worked on this same drag object with a blank peer, so both ends are
        // set for the new question.
        drag->GetTargetIdent() = TUnitItemIdent(*source);
        drag->GetPeerIdent() = TUnitItemIdent(*target);
        if (Evaluate(drag, kActEvaluate, Krd_ns::uet_ReConnectUnitAccept) == Krd_ns::uer_Accepted) {
            drag->SetActionID(kActReconnect);
            drag->FEditType = Krd_ns::uet_ReConnectUnit;
        } else {
            drag->SetActionID(kActEvaluate);
            drag->FEditType = Krd_ns::uet_ConnectUnitAccept;
        }
        return true;
    }
    // A connected port over no target offers to disconnect, with the peer left blank.
    drag->GetTargetIdent() = TUnitItemIdent(*source);
    drag->GetPeerIdent() = TUnitItemIdent();
    if (Evaluate(drag, kActEvaluate, Krd_ns::uet_DisconnectUnitAccept) == Krd_ns::uer_Accepted) {
        drag->SetActionID(kActDisconnect);
        drag->FEditType = Krd_ns::uet_DisconnectUnit;
        MarkConnections(drag->GetTargetIdent());
    } else {
        drag->SetActionID(kActEvaluate);
        drag->FEditType = Krd_ns::uet_DisconnectUnitAccept;
    }
    return true;
}

// Decides unit drags that carry exactly one object through UnitDragOver. Unit drags with several
// objects do not reach the base, while other drags and empty ones go straight to it.
bool TEditControllerKRIOUnit::OnDragOver(TQuorEditCtrlDragObject* params)
{
    TQuorUnitDragCtrlObj* drag = AsUnitDrag(params);
    if (!drag || drag->Objects().Size() == 0)
        return TQuorEditCtrlOUnitBase::OnDragOver(params);
    drag->SetAccepted(false);
    bool handled = true;
    if (drag->Objects().Size() == 1)
        handled = UnitDragOver(drag);
    drag->SetAccepted(drag->FEditResult == Krd_ns::uer_Accepted);
    // The base is asked last and only if UnitDragOver declined, so what it sets in the drag is not
    // overwritten here.
    return handled || TQuorEditCtrlOUnitBase::OnDragOver(params);
}

// Nothing is evaluated here: the drop relies on the action ID and edit type of the last drag-over.
// A unit drag without exactly one object is dropped without effect, and other drags go to the
// base.
void TEditControllerKRIOUnit::OnDragDrop(TQuorEditCtrlDragObject* params)
{
    TQuorUnitDragCtrlObj* drag = AsUnitDrag(params);
    if (!drag || drag->Objects().Size() != 1) {
        if (!drag)
            TQuorEditCtrlOUnitBase::OnDragDrop(params);
        return;
    }
    ExecuteAction(drag->GetActionID(), drag);
}
