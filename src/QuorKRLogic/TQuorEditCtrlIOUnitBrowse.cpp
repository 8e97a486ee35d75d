/*
 * Fills and drives a tree of one device's units, their ports and the signals on them, with
 * FBrowseMode choosing the top rows and the depth. OnFillObjectsList builds the rows level by
 * level; they carry device, unit and port numbers plus a reference object, and RowUnit and
 * AsKRObject lead from a row back to the project's objects. FTmpObjs is a scratch list shared by
 * the port and signal fillers, which clear it before and after use. On the ports page, dragging
 * one row onto another moves a connection: OnDragOver prepares and evaluates the change, and
 * OnDragDrop carries it out.
 */
#include "TQuorEditCtrlIOUnitBrowse.h"

#include "IKRConfig.h"
#include "IQuorKR5App.h"

#include "TCtrlIOUnitBrowseData.h"
#include "TModeMenuItem.h"
#include "TQuorUnitDragCtrlObj.h"
#include "TUndoEditScope.h"

#include "EditControllerTrace.h"
#include "IVisualizer.h"
#include "TVSTNodeDataHlpr.h"
#include "TVSTVisualizer.h"
#include "TVTFilterableStringTree.h"

#include "IBaseDevice.h"
#include "IIOConfig.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IOChannel.h"
#include "IOLogic.h"
#include "IOUnit.h"

#include "HWDefine.h"
#include "IHWInfoDB.h"
#include "IHWInterface.h"

#include "IBlockObject.h"
#include "ListObject.h"
#include "QuorPropertyManager.h"

#include <QHeaderView>
#include <QMenu>
#include <QScopeGuard>

using namespace Bo_ns;
using Krd_ns::IIOUnit;
using Krd_ns::TQuorUnitDragCtrlObj;
using Krd_ns::IKRObject;
using Krd_ns::TBUnitItemIdent;
using Krd_ns::TUnitItemIdent;

namespace {

const QString kNoDataObject = QStringLiteral("<NO DataObject>");

// Gives null for a null object as well as for an object of another type, so callers need a single
// test.
TCtrlIOUnitBrowseData* AsRow(IQuorEditObject* object)
{
    return dynamic_cast<TCtrlIOUnitBrowseData*>(object);
}

IKRObject* KRObjectOf(IQuorEditObject* object)
{
    return dynamic_cast<IKRObject*>(object);
}

IIOUnit* UnitOf(IQuorEditObject* object)
{
    IKRObject* kro = KRObjectOf(object);
    return kro ? kro->GetIOUnit() : nullptr;
}

QString NameOf(IQuorEditObject* object)
{
    return object ? object->GetName() : kNoDataObject;
}

// "<hardware label>: <label>" of a channel or logic port.
QString SignalText(IQuorEditObject* signal)
{
    if (!signal)
        return kNoDataObject;
    // The display name stands for signals that are not channels; a channel replaces it with its
    // hardware label.
    QString hardware = signal->GetDisplayName();
    if (auto* channel = dynamic_cast<Krd_ns::TIOChannel*>(signal))
        hardware = channel->GetHWLabel();
    return QStringLiteral("%1: %2").arg(hardware, signal->GetName());
}

QString PortLabel(IIOUnit* unit, quint32 port)
{
    return unit ? unit->GetInterfaceName(port) : kNoDataObject;
}

} // namespace

TQuorEditCtrlIOUnitBrowse::TQuorEditCtrlIOUnitBrowse(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TQuorEditCtrlOUnitBase(container, init),
      FFltrObjs(std::make_unique<TObjectsList>(nullptr, QStringLiteral("FltrObjs"))),
      FTmpObjs(std::make_unique<TObjectsList>(nullptr, QStringLiteral("TmpObjs")))
{
    // A plain base init leaves both members at their defaults. The fields are written directly,
    // because the setters would also try to refresh the list.
    if (auto* own = dynamic_cast<TQuorEditCtrlInitIOUnitBrowse*>(init)) {
        FUnitFilter = own->UnitFilter;
        FBrowseMode = own->BrowseMode;
    }
}

TQuorEditCtrlIOUnitBrowse::~TQuorEditCtrlIOUnitBrowse() = default;

// ---- settings ----------------------------------------------------------------------------------

void TQuorEditCtrlIOUnitBrowse::SetBrowseMode(quint32 mode)
{
    if (mode == FBrowseMode)
        return;
    // On the port pages the signal list follows the selection; the application window is told
    // of selections on every other page.
    SetNotifyFocusedObject(mode != bmPort && mode != bmUnitPorts);
    // Must be set before InitOptions, which derives option 4 from the mode, and before the refill,
    // which picks the top rows by it. In cmOff the new mode is only stored.
    FBrowseMode = mode;
    InitOptions();
    if (GetEditMode() != cmOff)
        UpdateObjectsList();
}

void TQuorEditCtrlIOUnitBrowse::SetUnitFilter(quint32 filter)
{
    if (filter == FUnitFilter)
        return;
    FUnitFilter = filter;
    if (GetEditMode() != cmOff)
        UpdateObjectsList();
}

void TQuorEditCtrlIOUnitBrowse::SetPartFilter(const QString& name)
{
    if (name == FPartFilter)
        return;
    FPartFilter = name;
    // Emptied before the database is asked, so that without a database no part types of the
    // previous filter stay behind.
    FFltrObjs->Clear();
    if (Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB()) {
        TObjectsList defines;
        db->ListDefines(name, &defines);
        // The list names the defines; the part types are their values.
        for (const TListObject& entry : defines)
            if (auto* define = dynamic_cast<Hwinfo_ns::THWDefine*>(entry.GetObject<Hwinfo_ns::IHWInfo>()))
                FFltrObjs->Add(TListObject(define->GetValue(), define->GetName()));
    }
    if (GetEditMode() != cmOff)
        UpdateObjectsList();
}

// The lookup goes by entry value, which SetPartFilter fills with the value of the define: a define
// of value 12 lets units of part type 12 pass. A null unit fails. Both the rows shown in
// bmUnitList and the enabling of action 7 depend on this test.
bool TQuorEditCtrlIOUnitBrowse::PassesPartFilter(IIOUnit* unit) const
{
    return unit && FFltrObjs->FindByValue(qint32(unit->GetPartType())) != nullptr;
}

void TQuorEditCtrlIOUnitBrowse::BuildTreeMenu(QMenu* parent, const std::function<void(QAction*)>& click,
                                              const std::function<bool(const TListObject&, int&)>& enable,
                                              const TObjectsList* types)
{
    EditControllerTrace::NamedScope scope(u"TQuorEditCtrlIOUnitBrowse::BuildTreeMenu", GetName());
    const TObjectsList& source = types ? *types : *FFltrObjs;
    EditControllerTrace::NamedProfile prof(u"TQuorEditCtrlIOUnitBrowse::BuildTreeMenu",
                                           QStringLiteral("%1 - ListSize(%2)").arg(GetName()).arg(source.Size()));
    // The status filter gets a copy, so whatever it does to the list leaves FFltrObjs, which
    // PassesPartFilter reads, as it was.
    TObjectsList typeList;
    for (const TListObject& entry : source)
        typeList.Add(entry);
    if (Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB())
        db->FilterPartsByItemStatus(&typeList, FItemFilter);
    prof.Step(u"HWInfoDBPtr->FilterPartByState(TypeList, ItemStatusFilter)");
    // Stays empty when the caller gave no enable function. Otherwise it holds that function by
    // reference, so it is valid only until this method returns and must not be kept by the menu.
    TModeMenuItemCallback callback;
    if (enable)
        callback = [&enable](void*, TListObject& entry, qint64, int& image, bool& enabled) {
            enabled = enable(entry, image);
        };
    BuildModeMenu(parent, click, callback, nullptr, typeList);
    prof.Step(u"::BuildModeMenu(ParentItem, Event, CallBack, &TypeList)");
}

// ---- options, context, columns -----------------------------------------------------------------

void TQuorEditCtrlIOUnitBrowse::InitOptions()
{
    TQuorEditCtrlOUnitBase::InitOptions();
    // The rows are owned clones, never the project's objects.
    FOptions.set(5);
    // Off for the same two modes that BuildBrowseColumns lays out as flat lists.
    FOptions.set(4, FBrowseMode != bmUnitPorts && FBrowseMode != bmUnitList);
}

bool TQuorEditCtrlIOUnitBrowse::InitContext(TQuorEditControllerBase* remote)
{
    const bool changed = TQuorEditCtrlOUnitBase::InitContext(remote);
    if (changed)
        BuildBrowseColumns();
    return changed;
}

void TQuorEditCtrlIOUnitBrowse::BuildBrowseColumns()
{
    auto* tree = dynamic_cast<TVTFilterableStringTree*>(GetVisualizer() ? GetVisualizer()->GetControl() : nullptr);
    if (!tree)
        return;
    IQuorKR5App* app = GetKR5App();
    IKRConfig* config = app ? app->GetConfig() : nullptr;
    tree->setUpdatesEnabled(false);
    // The settings object may throw while it reads; the tree must not stay frozen then.
    const auto unfreeze = qScopeGuard([tree] { tree->setUpdatesEnabled(true); });
    // Switched back on first because a flat mode may have left it off; the end of this method
    // switches it off again for the flat modes.
    tree->setRootIsDecorated(true);
    if (FBrowseMode == bmUnitPorts) {
        const TVSTHeaderInfo columns[] = {{QStringLiteral("Port"), 100, 0x1},
                                          {QStringLiteral("Connected to"), 200, 0x1}};
        TVSTVisualizer::SetupColumns(tree, columns, 2);
        // The second column keeps its own width instead of filling the view.
        tree->header()->setStretchLastSection(false);
        tree->header()->resizeSection(1, 200);
        // Loaded after the columns exist and have their default widths, so that the user's stored
        // widths win. Without a settings object the defaults of 100 and 200 remain.
        if (config)
            config->LoadTreeColumns(QString(), tree);
    } else {
        // Only the ports page has columns; the user's widths of it are kept before they go.
        if (config)
            config->SaveTreeColumns(QString(), tree);
        TVSTVisualizer::SetupColumns(tree, nullptr, 0);
        tree->header()->setStretchLastSection(true);
    }
    const bool flat = FBrowseMode == bmUnitPorts || FBrowseMode == bmUnitList;
    // In the flat modes a click marks the whole line, so both cells of a port are selected
    // together; in the tree modes it marks the single item.
    tree->setSelectionBehavior(flat ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    if (flat)
        tree->setRootIsDecorated(false);
}

// ---- filling -----------------------------------------------------------------------------------

void TQuorEditCtrlIOUnitBrowse::DoClearObjectList(TObjectsList* list, TListObject*)
{
    if (list)
        list->Clear();
}

// Callers pass a row from their own stack, so the entry has to own a copy of it. The value is the
// number that tells the row apart within its list: the unit, port or signal number, or 0 for the
// device row.
void TQuorEditCtrlIOUnitBrowse::AddRow(TObjectsList* list, TCtrlIOUnitBrowseData& row, qint32 value)
{
    TListObject entry(value, QString());
    entry.SetObject<IQuorEditObject>(&row, true);
    list->Add(entry);
}

// Adds nothing for a null unit or one without a project object. FDevice is used untested here,
// because OnFillObjectsList has already checked it and its project object.
void TQuorEditCtrlIOUnitBrowse::AddUnitRow(TObjectsList* list, IIOUnit* unit)
{
    IKRObject* object = unit ? unit->AsKRO() : nullptr;
    if (!object)
        return;
    TCtrlIOUnitBrowseData row;
    row.RowKind = TCtrlIOUnitBrowseData::rkUnit;
    row.SetDevice(quint8(FDevice->AsKRO()->AsBO()->GetID()));
    row.SetType(TBUnitItemIdent::itUnitOrPort);
    row.SetUnit(NumberOf(unit));
    row.SetRefObject(object->AsEditObject());
    row.SiblingID = NumberOf(unit);
    row.SetNameText(unit->GetUnitName());
    AddRow(list, row, qint32(row.SiblingID));
}

// Joins unit name and port name, with the location in brackets when there is one: unit "U1", port
// "A" and location "Studio" give "U1.A (Studio)". Without a peer the text is empty, and so is the
// cell.
QString TQuorEditCtrlIOUnitBrowse::PeerText(IIOUnit* peer, quint32 peerPort)
{
    if (!peer || !peer->AsKRO())
        return QString();
    QString text = QStringLiteral("%1.%2").arg(peer->GetUnitName(), peer->GetInterfaceName(peerPort));
    TQuorPropertyManager* props = peer->AsKRO()->AsPropertyManager();
    // An unset location is the placeholder reference, which shows nothing.
    if (props && props->GetPropUInt32(QStringLiteral("LocationID")) != 0) {
        const QString location = props->GetPropertyText(QStringLiteral("LocationID"), nullptr, QString());
        if (!location.isEmpty())
            text += QStringLiteral(" (%1)").arg(location);
    }
    return text;
}

// Lists the ports of a unit, one row each. With withPeers set, which only the ports page asks for,
// a row also records the other end of its connection in its reference object, PeerUnit, PeerPort
// and Text0. The reference object of a port row is therefore the connected unit and not the unit
// that has the port.
void TQuorEditCtrlIOUnitBrowse::AddPortRows(TObjectsList* list, IIOUnit* unit, bool withPeers)
{
    if (!unit || !unit->AsKRO() || !FDevice)
        return;
    const quint16 number = NumberOf(unit);
    FTmpObjs->Clear();
    // The interface flag is added to the user's filter word for this call only; FUnitFilter itself
    // does not change.
    if (Krd_ns::IIOConfig* config = FDevice->GetIOConfig())
        config->ListSignalPorts(TUnitItemIdent(number, 0), FUnitFilter | Krd_ns::TIOUnit::sfInterfaces,
                                FTmpObjs.get(), false);
    for (const TListObject& element : *FTmpObjs) {
        const auto port = quint16(element.GetValue());
        TCtrlIOUnitBrowseData row;
        row.RowKind = TCtrlIOUnitBrowseData::rkPort;
        row.SetDevice(quint8(FDevice->AsKRO()->AsBO()->GetID()));
        row.SetType(TBUnitItemIdent::itUnitOrPort);
        row.SetUnit(number);
        row.SetPort(port);
        row.SetNameText(PortLabel(unit, port));
        row.SecondValue = element.GetValue();
        // The stored type is tested before the object is fetched under it; an element of another
        // type leaves SecondObject null.
        row.SecondObject = element.IsType(typeid(Hwinfo_ns::IHWInfo)) ? element.GetObject<Hwinfo_ns::IHWInfo>()
                                                                       : nullptr;
        if (withPeers) {
            auto* own = dynamic_cast<Krd_ns::TIOUnit*>(unit);
            quint32 peerPort = 0;
            // Only a TIOUnit can be asked for its peer. For other units, and for ports without a
            // connection, the peer fields keep their initial values.
            IIOUnit* peer = own ? own->GetConnectedUnitAndPort(port, peerPort) : nullptr;
            auto* peerUnit = dynamic_cast<Krd_ns::TIOUnit*>(peer);
            if (peerUnit) {
                // A component's port is shown as the port of the unit that carries it.
                Krd_ns::TIOUnit* host = Krd_ns::TIOUnit::GetMappedPort(peerUnit, peerPort);
                if (host && host->AsKRO()) {
                    row.SetRefObject(host->AsKRO()->AsEditObject());
                    // Unit and port are stored as a pair because OnDragOver reads them together as
                    // the far end of the connection, and takes a PeerPort of 0 as a port that is
                    // free.
                    row.PeerUnit = NumberOf(host);
                    row.PeerPort = quint16(peerPort);
                    row.Text0 = PeerText(host, peerPort);
                }
            }
        }
        // The port number identifies the row within the unit's list.
        AddRow(list, row, qint32(port));
    }
    FTmpObjs->Clear();
}

// Lists the channels and logic signals on one port. The row passed in supplies the unit and port
// numbers, and the new rows copy them, so that RowUnit can still find the unit when a signal does
// not lead to one.
void TQuorEditCtrlIOUnitBrowse::AddSignalRows(TObjectsList* list, TCtrlIOUnitBrowseData* port)
{
    IIOUnit* unit = RowUnit(port);
    if (!unit || !FDevice)
        return;
    FTmpObjs->Clear();
    if (Krd_ns::IIOConfig* config = FDevice->GetIOConfig())
        config->ListPortSignals(TUnitItemIdent(port->GetUnit(), port->GetPort()), FUnitFilter, FTmpObjs.get());
    for (const TListObject& element : *FTmpObjs) {
        IQuorEditObject* signal = nullptr;
        // The list mixes two interface types, and each must be fetched under the type it was
        // stored with. Any other element leaves signal null and is skipped by the test below.
        if (element.IsType(typeid(Krd_ns::IKRChannel)))
            signal = dynamic_cast<IQuorEditObject*>(element.GetObject<Krd_ns::IKRChannel>());
        else if (element.IsType(typeid(Krd_ns::IIOLogic)))
            signal = dynamic_cast<IQuorEditObject*>(element.GetObject<Krd_ns::IIOLogic>());
        IKRObject* kro = KRObjectOf(signal);
        if (!kro)
            continue;
        TCtrlIOUnitBrowseData row;
        row.RowKind = TCtrlIOUnitBrowseData::rkSignal;
        row.SetDevice(port->GetDevice());
        row.SetUnit(port->GetUnit());
        row.SetPort(port->GetPort());
        row.SetRefObject(signal);
        row.SiblingID = quint16(kro->AsBO()->GetID());
        row.SetNameText(SignalText(signal));
        AddRow(list, row, qint32(row.SiblingID));
    }
    FTmpObjs->Clear();
}

// The top level follows the browse mode; below it the kind of the parent row decides, and the mode
// cuts some branches off. In bmAllUnits this gives device, units, ports; in bmUnit it gives unit,
// ports, signals; in bmDeviceOnly the device row gets no children. Nothing is added without a
// device that has a project object.
void TQuorEditCtrlIOUnitBrowse::OnFillObjectsList(TObjectsList* list, TListObject* parent, int16_t level)
{
    if (!list || !FDevice || !FDevice->AsKRO())
        return;
    const auto device = quint8(FDevice->AsKRO()->AsBO()->GetID());
    if (level == 0) {
        switch (FBrowseMode) {
        case bmAllUnits:
        case bmDeviceOnly: {
            TCtrlIOUnitBrowseData row;
            row.RowKind = TCtrlIOUnitBrowseData::rkDevice;
            row.SetDevice(device);
            row.SetRefObject(FDevice->AsKRO()->AsEditObject());
            row.SetNameText(QStringLiteral("All Units"));
            AddRow(list, row, 0);
            break;
        }
        case bmUnit:
            AddUnitRow(list, FUnit);
            break;
        case bmPort:
            if (FUnit && FUnit->AsKRO()) {
                TCtrlIOUnitBrowseData row;
                row.RowKind = TCtrlIOUnitBrowseData::rkPort;
                row.SetDevice(device);
                row.SetType(TBUnitItemIdent::itUnitOrPort);
                row.SetUnit(NumberOf(FUnit));
                row.SetPort(FPort);
                row.SetNameText(PortLabel(FUnit, FPort));
                row.SecondValue = FPort;
                // This row is built without the signal port list that AddPortRows uses, so the
                // hardware interface comes straight from the unit. SecondObject stays unset when
                // the unit has none for the port.
                if (Hwinfo_ns::IHWInterface* hw = FUnit->GetHWInterface(FPort))
                    row.SecondObject = hw->AsHWInfo();
                AddRow(list, row, qint32(FPort));
            }
            break;
        case bmUnitPorts:
            AddPortRows(list, FUnit, true);
            break;
        case bmUnitList:
            // Units of all part types get a row here; the part filter acts later, in
            // IsObjectVisible.
            for (IIOUnit* unit : FDevice->GetIOUnits())
                AddUnitRow(list, unit);
            break;
        default:
            break;
        }
        return;
    }
    TCtrlIOUnitBrowseData* row = parent ? AsRow(parent->GetEditObject()) : nullptr;
    if (!row)
        return;
    switch (row->RowKind) {
    case TCtrlIOUnitBrowseData::rkDevice:
        // The units the filter word lets through, as the device's IO configuration lists them.
        if (FBrowseMode != bmDeviceOnly)
            if (Krd_ns::IIOConfig* config = FDevice->GetIOConfig()) {
                TObjectsList units(nullptr, QStringLiteral("TmpObjs"));
                config->CollectUnits(FUnitFilter, &units, false);
                for (const TListObject& element : units)
                    if (IIOUnit* unit = element.GetObject<IIOUnit>())
                        AddUnitRow(list, unit);
            }
        break;
    case TCtrlIOUnitBrowseData::rkUnit:
        // A device row's child points at its unit through the reference object. If that yields no
        // unit, AddPortRows receives null and adds nothing.
        AddPortRows(list, UnitOf(row->GetRefObject()), false);
        break;
    case TCtrlIOUnitBrowseData::rkPort:
        if (FBrowseMode == bmUnit)
            AddSignalRows(list, row);
        break;
    default:
        break;
    }
}

// ---- cells and labels --------------------------------------------------------------------------

QString TQuorEditCtrlIOUnitBrowse::GetCellText(IQuorEditObject* object, int column)
{
    TCtrlIOUnitBrowseData* row = AsRow(object);
    if (!row)
        return QStringLiteral("dataobject invalid");
    // Column 1 is "Connected to", whose text only AddPortRows fills; all other column numbers give
    // the row's name.
    return column == 1 ? row->Text0 : row->GetNameText();
}

int TQuorEditCtrlIOUnitBrowse::GetCellColors(IQuorEditObject* object, int column, TQuorCellColors& colors)
{
    // Only unit rows wear their unit's tag colour, in the first column or across the row.
    TCtrlIOUnitBrowseData* row = AsRow(object);
    if (!row || row->RowKind != TCtrlIOUnitBrowseData::rkUnit || (column != 0 && column != -1))
        return 0;
    return TagColorsOf(row->GetRefObject(), colors) ? 1 : 0;
}

// Finds the unit a row belongs to. For a port row the reference object is skipped, because it is
// the connected peer and would give the wrong unit; the row's unit number is looked up in the
// device instead. Other rows try their reference object first and fall back on the number. Unit
// number 0 means no unit and gives null.
IIOUnit* TQuorEditCtrlIOUnitBrowse::RowUnit(TCtrlIOUnitBrowseData* row) const
{
    if (!row)
        return nullptr;
    if (row->RowKind != TCtrlIOUnitBrowseData::rkPort)
        if (IIOUnit* unit = UnitOf(row->GetRefObject()))
            return unit;
    return FDevice && row->GetUnit() ? FDevice->GetUnit(row->GetUnit()) : nullptr;
}

// Renews the name text a row copied when it was filled, so that a renamed unit, port or signal
// shows its new name without a refill.
void TQuorEditCtrlIOUnitBrowse::DoUpdateObject(IQuorEditObject* object)
{
    TCtrlIOUnitBrowseData* row = AsRow(object);
    if (!row)
        return;
    IIOUnit* unit = RowUnit(row);
    switch (row->RowKind) {
    case TCtrlIOUnitBrowseData::rkDevice:
        // In these two modes the device row keeps the fixed text "All Units" that it got when it
        // was filled.
        if (FBrowseMode != bmAllUnits && FBrowseMode != bmDeviceOnly)
            row->SetNameText(NameOf(row->GetRefObject()));
        break;
    case TCtrlIOUnitBrowseData::rkUnit:
        // This test also guards the call on unit: for a unit row RowUnit returns this very unit,
        // so unit is not null here.
        if (UnitOf(row->GetRefObject()))
            row->SetNameText(unit->GetUnitName());
        break;
    case TCtrlIOUnitBrowseData::rkPort:
        // When the unit is no longer found, PortLabel returns the placeholder text, so the row
        // shows that instead of an outdated name.
        row->SetNameText(PortLabel(unit, row->GetPort()));
        break;
    case TCtrlIOUnitBrowseData::rkSignal:
        if (row->GetRefObject())
            row->SetNameText(SignalText(row->GetRefObject()));
        break;
    default:
        break;
    }
}

void TQuorEditCtrlIOUnitBrowse::NotifyElementsChanged(TQuorEditControllerAction action, const TQuorECIndexSet& indices)
{
    // Row texts are copies, so they are renewed before the base class handles the change; the
    // other way round it could still meet the old names.
    if (action == 8 || action == kActInterfaceLabel)
        for (uint32_t index : indices)
            DoUpdateObject(GetObject(nullptr, index));
    TQuorEditCtrlOUnitBase::NotifyElementsChanged(action, indices);
}

// ---- selection, visibility, enabling -----------------------------------------------------------

bool TQuorEditCtrlIOUnitBrowse::IsObjectSelectable(IQuorEditObject* object)
{
    // The base class decides in bmAllUnits and bmUnit only, and in bmAllUnits the device row is
    // selectable without asking it. In the remaining modes every object can be selected.
    if (FBrowseMode == bmAllUnits) {
        TCtrlIOUnitBrowseData* row = AsRow(object);
        if (row && row->RowKind == TCtrlIOUnitBrowseData::rkDevice)
            return true;
        return TQuorEditCtrlOUnitBase::IsObjectSelectable(object);
    }
    if (FBrowseMode == bmUnit)
        return TQuorEditCtrlOUnitBase::IsObjectSelectable(object);
    return true;
}

bool TQuorEditCtrlIOUnitBrowse::IsObjectVisible(IQuorEditObject* object)
{
    TCtrlIOUnitBrowseData* row = AsRow(object);
    if (!row)
        return false;
    // The part filter hides rows in this mode alone. Hidden units keep their entries in the list,
    // and an object that is not a row is hidden in all modes.
    if (FBrowseMode == bmUnitList)
        return PassesPartFilter(RowUnit(row));
    return true;
}

bool TQuorEditCtrlIOUnitBrowse::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    case 7:
        // Allowed only in the two modes that list the device's units, and there only with the base
        // class's consent and a selected unit whose part type is in the filter. A null unit fails
        // that last test, which disables the action.
        if (FBrowseMode != bmUnitList && FBrowseMode != bmAllUnits)
            return false;
        return TQuorEditCtrlOUnitBase::IsActionEnabled(action, params) && PassesPartFilter(GetSelectedIOUnit());
    case 54:
        // Outside the ports page this action is available exactly when action 53 is supported.
        return FBrowseMode == bmUnitPorts || IsActionSupported(53);
    default:
        return TQuorEditCtrlOUnitBase::IsActionEnabled(action, params);
    }
}

int TQuorEditCtrlIOUnitBrowse::OnUnitItemSelected(TBUnitItemIdent* ident)
{
    // Selecting a port in the unit painter selects its unit's row.
    if (FBrowseMode == bmUnitList && ident)
        ident->SetPort(0);
    return 0;
}

void TQuorEditCtrlIOUnitBrowse::OnSelectionEvent(IQuorEditObject* object, int)
{
    // Events for an object other than the selected one are ignored; otherwise the handler receives
    // the whole selection, not just this object.
    if (object && object == GetSelectedObject() && FOnMultiSelect)
        FOnMultiSelect(this, GetSelectedList());
}

Krd_ns::IKRObject* TQuorEditCtrlIOUnitBrowse::GetKRObject(const TListObject* entry)
{
    return entry ? AsKRObject(entry->GetEditObject()) : nullptr;
}

// Maps a row to the project object that actions should work on. In bmDeviceOnly that is the device
// itself, whatever the reference object says. A port row gives its own unit, found by number,
// since its reference object would be the unit at the other end of the cable.
Krd_ns::IKRObject* TQuorEditCtrlIOUnitBrowse::AsKRObject(IQuorEditObject* object)
{
    TCtrlIOUnitBrowseData* row = AsRow(object);
    if (!row)
        return nullptr;
    switch (row->RowKind) {
    case TCtrlIOUnitBrowseData::rkDevice:
    case TCtrlIOUnitBrowseData::rkUnit:
    case TCtrlIOUnitBrowseData::rkSignal:
        if (FBrowseMode == bmDeviceOnly)
            return FDevice ? FDevice->AsKRO() : nullptr;
        return KRObjectOf(row->GetRefObject());
    case TCtrlIOUnitBrowseData::rkPort: {
        IIOUnit* unit = FDevice && row->GetUnit() ? FDevice->GetUnit(row->GetUnit()) : nullptr;
        return unit ? unit->AsKRO() : nullptr;
    }
    default:
        return nullptr;
    }
}

// ---- actions -----------------------------------------------------------------------------------

void TQuorEditCtrlIOUnitBrowse::DoAfterExecuteAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                                     bool& handled, bool success, bool& updateView)
{
    // Only a successful kActAddConnect is treated here; anything else goes through to the base
    // class unchanged.
    if (action != kActAddConnect || !success) {
        TQuorEditCtrlOUnitBase::DoAfterExecuteAction(action, params, handled, success, updateView);
        return;
    }
    TQuorUnitDragCtrlObj* drag = AsUnitDrag(params);
    if (!drag)
        return;
    // The refill comes first because the new unit has no row to select before it. The search then
    // uses an ident with port 0, which describes a unit. If no row is found the selection stays as
    // it is, yet the action still counts as handled.
    UpdateObjectsList();
    TBUnitItemIdent made(drag->GetTargetIdent().Unit, 0, TBUnitItemIdent::itUnitOrPort, nullptr, drag->GetTargetIdent().Device);
    int32_t index = -1;
    if (IQuorEditObject* listed = FindListObject(&made, index, nullptr))
        Select(listed, true);
    handled = true;
    updateView = true;
}

bool TQuorEditCtrlIOUnitBrowse::NeedsHibernate(TQuorEditControllerAction action, int32_t state,
                                               TQuorEditCtrlDragObject* params)
{
    if (action != kActSetUnitMode)
        return TQuorEditCtrlOUnitBase::NeedsHibernate(action, state, params);
    // For kActSetUnitMode the two states give opposite answers: 2 is true while the controller is
    // not in cmSleep, 6 while it is. Any other state gives false.
    if (state == 2)
        return GetEditMode() != cmSleep;
    if (state == 6)
        return GetEditMode() == cmSleep;
    return false;
}

// ---- moving connections on the ports page ------------------------------------------------------

bool TQuorEditCtrlIOUnitBrowse::OnDragOver(TQuorEditCtrlDragObject* params)
{
    TQuorUnitDragCtrlObj* drag = AsUnitDrag(params);
    // Accepts only a drag that began in this controller, with exactly one carried row and one
    // target row, which is why index 0 can be read below.
    if (!drag || drag->GetOwner() != this || drag->Objects().Size() != 1 || drag->Targets().Size() != 1)
        return false;
    if (FBrowseMode != bmUnitPorts) {
        TQuorEditControllerBase::OnDragOver(params);
        return false;
    }
    TCtrlIOUnitBrowseData* carried = AsRow(drag->Objects()[0].GetEditObject());
    TCtrlIOUnitBrowseData* target = AsRow(drag->Targets()[0].GetEditObject());
    // The rows of this page belong to a single unit, so equal port numbers mean that the row is
    // held over itself.
    if (!carried || !target || carried->GetPort() == target->GetPort())
        return false;
    // The far end of the carried cable stays where it is and its near end moves. If port 3 is
    // connected to unit 7 port 2 and is dragged onto port 5, the peer ident becomes port 5 of this
    // unit and the target ident unit 7 port 2. If port 5 has a connection of its own the two are
    // swapped; if its PeerPort is 0 the cable is just reconnected.
    drag->GetPeerIdent() = TUnitItemIdent(target->GetDevice(), target->GetUnit(), target->GetPort());
    drag->GetTargetIdent() = TUnitItemIdent(carried->GetDevice(), carried->PeerUnit, carried->PeerPort);
    drag->FEditType = target->PeerPort ? Krd_ns::uet_SwapUnitsAccept : Krd_ns::uet_ReConnectUnitAccept;
    // Reset before each evaluation, so that an acceptance from the previous target cannot be read
    // as the answer for this one.
    drag->FEditResult = Krd_ns::uer_UnknownResult;
    ExecuteAction(kActEvaluate, drag);
    drag->SetAccepted(drag->FEditResult == Krd_ns::uer_Accepted);
    // True says that the drag was dealt with here, even when the evaluation refused it; whether a
    // drop is allowed is in the accepted flag.
    return true;
}

void TQuorEditCtrlIOUnitBrowse::OnDragDrop(TQuorEditCtrlDragObject* params)
{
    TQuorUnitDragCtrlObj* drag = AsUnitDrag(params);
    if (!drag || drag->GetOwner() != this)
        return;
    if (FBrowseMode != bmUnitPorts) {
        TQuorEditControllerBase::OnDragDrop(params);
        return;
    }
    // A drop the evaluation refused changes nothing, and leaves no undo step.
    if (!drag->GetAccepted())
        return;
    // The two Accept types only asked whether the change is possible. Turning them into their
    // counterparts makes the same kActEvaluate action below carry the change out; a drag with any
    // other type ends here.
    if (drag->FEditType == Krd_ns::uet_SwapUnitsAccept)
        drag->FEditType = Krd_ns::uet_SwapUnits;
    else if (drag->FEditType == Krd_ns::uet_ReConnectUnitAccept)
        drag->FEditType = Krd_ns::uet_ReConnectUnit;
    else
        return;
    // Held to the end of the method. As it is declared before the undo scope, it is released only
    // after the undo step has closed.
    TECGUILockScope lock(this);
    // The evaluation action opens no undo step of its own, yet the drop moves up to two cables
    // over three units: one step keeps it undoable, and keeps an undo of an earlier step from
    // restoring one side of a moved cable only.
    TUndoEditScope edit(GetUndoManager(), GetActionName(kActReconnect));
    // The rows point into the connections about to change: drop them first.
    ClearObjectLists();
    // The peer and target idents set by the last OnDragOver are values and not pointers to rows,
    // so they outlast the cleared lists. The refill must follow the change, so that the rows show
    // the new connections.
    ExecuteAction(kActEvaluate, drag);
    UpdateObjectsList();
}

Bo_ns::IBlockObject* TQuorEditCtrlIOUnitBrowse::GetActionTarget(Bo_ns::TListObject* entry,
                                                                TQuorEditControllerAction action)
{
    // The base class's target is taken as it is, except for action 58, which also needs a target
    // with properties.
    if (Bo_ns::IBlockObject* target = TQuorEditCtrlOUnitBase::GetActionTarget(entry, action))
        if (action != 58 || dynamic_cast<Bo_ns::IQuorPropertyManager*>(target))
            return target;
    if (action != 58 || !entry)
        return nullptr;
    // Reached for action 58 only, when the base class found no usable target. The object behind
    // the row steps in, so a port row offers the block object of its unit.
    Krd_ns::IKRObject* object = AsKRObject(entry->GetEditObject());
    return object ? object->AsBO() : nullptr;
}
