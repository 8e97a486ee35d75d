/*
 * Drives the editing of a device's console: it lists the console unit, its mounted modules and its
 * free mount ports, and carries out pasting, type changes, group changes and controller port
 * changes on them. SetIOUnit finds the console for the context unit, stores it in FConsole and
 * points the console editor at that console's unit; the list, the default selection and the paste
 * work from there. The two combos are filled from the editor's OnAvailableConsolesChanged
 * callback, and a choice in them comes back as an action through DoOnAction. Finished edits return
 * through CEC_HandelEditStop to EditStopped, which refreshes the invalid module lists before the
 * base class hears of the edit. The editor is made on first demand and kept until the destructor.
 */
#include "TEditControllerConsoleUnit.h"

#include "TQuorUnitDragCtrlObj.h"

#include "IUnitPainterView.h"
#include "KeyCarrierRequest.h"
#include "TASCtrlConsole.h"
#include "TQuorEditCtrlInitConsUnit.h"

#include "EditControllerTrace.h"
#include "IQuorEditClipboard.h"
#include "QuorGUIUpdate.h"

#include "BUnitItemIdent.h"
#include "IBaseDevice.h"
#include "IConsoleNet.h"
#include "IConsoleNets.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IKeyCarrier.h"
#include "IOUnit.h"

#include "HWDefine.h"
#include "HWPartMode.h"
#include "IHWInfoDB.h"
#include "IHWPartInfo.h"

#include "IBlockObject.h"

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Bo_ns;
using Krd_ns::IBaseDevice;
using Krd_ns::IConsoleNet;
using Krd_ns::IIOUnit;
using Krd_ns::TQuorUnitDragCtrlObj;
using Krd_ns::IKRObject;
using Krd_ns::TBUnitItemIdent;
using Krd_ns::TIOUnit;
using Krd_ns::TQuorConsoleEditCtrlr;

namespace {

// Gives null for a null object as well as for an object of another class, so callers test just the
// result.
TBUnitItemIdent* AsIdent(IQuorEditObject* object)
{
    return dynamic_cast<TBUnitItemIdent*>(object);
}

// The console of a unit: the one whose console unit it is, else the one it is mounted in.
IConsoleNet* ConsoleOfUnit(IIOUnit* unit)
{
    // A unit that is no TIOUnit has no console here, and the result is null.
    auto* owner = dynamic_cast<TIOUnit*>(unit);
    if (!owner)
        return nullptr;
    // Without a device, or when the device's consoles do not know the unit, the answer falls
    // through to the net the unit is mounted in.
    IBaseDevice* device = owner->GetDevice();
    if (Krd_ns::IConsoleNets* consoles = device ? device->GetConsoleNets() : nullptr)
        if (IConsoleNet* console = consoles->FindConsoleByUnit(unit))
            return console;
    return owner->GetMountNet(nullptr);
}

// The edit kind of a console type change.
constexpr int32_t kEditConsoleType = 16;

// The part type a module is mounted as.
quint32 TypeOf(IIOUnit* unit)
{
    return unit ? unit->GetPartType() : 0;
}

// Releases an action's parameters on every path out.
struct TParamsRelease
{
    // Not owned: the destructor resets the object and does not delete it.
    TQuorEditCtrlDragObject* params;
    ~TParamsRelease()
    {
        if (params)
            params->Reset();
    }
};

} // namespace

// Registers the supported actions and takes over the two combos if the init object brings them.
// Without both combos neither pointer is set, and the combo handlers and FillConsoleCombos return
// at once.
TEditControllerConsoleUnit::TEditControllerConsoleUnit(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRIOUnit(container, init),
      FConsGrps(this, QStringLiteral("ECCU_ConsGrps")),
      FConsSizs(this, QStringLiteral("ECCU_ConsSizs")),
      FModsInvld(this, QStringLiteral("ECCU_ModsInvld")),
      FModsSoSC(this, QStringLiteral("ECCU_ModsSoSC"))
{
    for (TQuorEditControllerAction action : {3, 4, 5, 117, 150})
        FSupportedActions.set(action);
    SetAutoSelector(TASCtrlConsole::Instance());
    auto* consoleInit = dynamic_cast<TQuorEditCtrlInitConsUnit*>(init);
    if (consoleInit && consoleInit->GroupCombo && consoleInit->TypeCombo) {
        FGroupCombo = consoleInit->GroupCombo;
        FTypeCombo = consoleInit->TypeCombo;
        // The lambdas capture this while the combo is the connection's context, so Qt does not cut
        // the connection when the controller goes. The handle is kept for the destructor to do so.
        FGroupChange = QObject::connect(FGroupCombo, &QComboBox::currentIndexChanged, FGroupCombo,
                                        [this](int) { OnConsoleGroupChange(); });
        FTypeChange = QObject::connect(FTypeCombo, &QComboBox::currentIndexChanged, FTypeCombo,
                                       [this](int) { OnConsoleTypeChange(); });
    }
}

TEditControllerConsoleUnit::~TEditControllerConsoleUnit()
{
    // The combos outlive the controller in their frame: their events must not reach it.
    QObject::disconnect(FGroupChange);
    QObject::disconnect(FTypeChange);
    // Its filter runs read the console: they are stopped and waited for before anything goes.
    if (FConsoleEditCtrl) {
        // Shutdown comes before the callbacks are emptied, so that no filter run is still at work
        // while they are being replaced.
        FConsoleEditCtrl->Shutdown();
        // Whatever the teardown below still makes it do reaches no part of this controller.
        FConsoleEditCtrl->OnAvailableConsolesChanged = nullptr;
        FConsoleEditCtrl->OnEditStop = nullptr;
        FConsoleEditCtrl->OnChangeConsoleType = nullptr;
    }
    // Comes after the callbacks are emptied, since letting go of the context can make the editor
    // report once more.
    SetContextController(nullptr);
    FConsoleGroups.clear();
}

// ---- the console editor ------------------------------------------------------------------------------

TQuorConsoleEditCtrlr* TEditControllerConsoleUnit::GetConsoleEditController()
{
    // Makes the editor on the first call and returns the same one afterwards. SetIOUnit may call
    // this long before the editor is bound as unit edit controller, which GetUnitEditController
    // tracks separately in FUnitEditBound.
    if (FConsoleEditCtrl)
        return FConsoleEditCtrl.get();
    // Stored before it is bound: what the binding fires may ask for the editor again.
    FConsoleEditCtrl = std::make_unique<TQuorConsoleEditCtrlr>();
    TQuorConsoleEditCtrlr* editor = FConsoleEditCtrl.get();
    editor->OnAvailableConsolesChanged = [this](void* sender, const TConsoleGroups& groups) {
        FillConsoleCombos(sender, groups);
    };
    // The sender arrives untyped, so this reaches the void* overload, which sorts out whether the
    // editor or a running drag has finished.
    editor->OnEditStop = [this](void* sender) { CEC_HandelEditStop(sender); };
    editor->OnChangeConsoleType = [this](void*, IIOUnit* unit, quint32 type, quint32& mode) {
        return DoSetIOUnitTypeOf(nullptr, unit, type, &mode);
    };
    // Captures the editor and not this controller, which is why the destructor leaves this
    // callback set. The undo manager is looked up at the moment of asking, so it follows a later
    // change of the console unit.
    editor->OnGetUndoManager = [editor]() -> void* {
        auto* unit = dynamic_cast<TIOUnit*>(editor->GetConsoleUnit());
        return unit ? unit->GetUndoManager() : nullptr;
    };
    // The callbacks are in place before the filter and the console unit are set, so whatever these
    // two calls report already reaches the combos. Without a console the editor starts unbound,
    // and SetIOUnit gives it the unit later.
    editor->SetItemStatusFilter(FItemFilter);
    if (FConsole)
        editor->SetConsoleUnit(FConsole->GetConsoleUnit());
    return editor;
}

Krd_ns::TQuorUnitEditController* TEditControllerConsoleUnit::GetUnitEditController(bool create)
{
    // The console editor is this controller's unit edit controller; it is bound to the context once.
    if (!FUnitEditBound) {
        // A caller that does not want creation gets null until the binding has happened, even if
        // SetIOUnit has already made the console editor.
        if (!create)
            return nullptr;
        // Set before the creation starts: a nested call during the binding then returns the editor
        // instead of starting a second binding.
        FUnitEditBound = true;
        CreateUnitEditController();
    }
    return FConsoleEditCtrl.get();
}

void TEditControllerConsoleUnit::CreateUnitEditController()
{
    // The editor has to exist before the base class binds, because GetUnitEditController already
    // counts as bound by now and would hand out null otherwise.
    GetConsoleEditController();
    TEditControllerKRIOUnit::CreateUnitEditController();
}

// Calls the TEditControllerKRBOBase version by name and so passes over the handling of
// TEditControllerKRIOUnit, the direct base.
void TEditControllerConsoleUnit::OnEditModeChanged(int32_t& mode, int32_t& old)
{
    // The console editor stays while the controller sleeps: it is made once and kept.
    TEditControllerKRBOBase::OnEditModeChanged(mode, old);
}

// Follows a change of unit, of console, or of the console's unit object, and returns false if all
// three are as before. Two units on the same console give a change of unit alone: the console
// groups and the editor then stay as they are and just the list is rebuilt.
bool TEditControllerConsoleUnit::SetIOUnit(IIOUnit* unit, bool update)
{
    // The base is told not to update: the list is built from FConsole, which is still the old
    // console at this point. The rebuild follows at the end, if the caller wants one.
    const bool unitChanged = TEditControllerKRIOUnit::SetIOUnit(unit, false);
    IConsoleNet* console = unit ? ConsoleOfUnit(unit) : nullptr;
    // An undo writes the device's units back as new objects while the console net stays: the
    // editor then still holds the console unit that went, so it follows the net's unit as well.
    IIOUnit* consoleUnit = console ? console->GetConsoleUnit() : nullptr;
    // Compares unit pointers and not numbers, since a unit written back by an undo is another
    // object. With no editor yet there is nothing to lag behind.
    const bool editorBehind = FConsoleEditCtrl && FConsoleEditCtrl->GetConsoleUnit() != consoleUnit;
    if (!unitChanged && console == FConsole && !editorBehind)
        return false;
    if (console != FConsole || editorBehind) {
        FConsole = console;
        // Cleared even if no hardware database is found below; DoChangeConsoleGroup then refuses
        // any group number until the list is filled again.
        FConsGrps.Clear();
        IKRObject* object = unit ? unit->AsKRO() : nullptr;
        if (Hwinfo_ns::IHWInfoDB* db = object ? object->GetHWInfoDB() : nullptr) {
            TObjectsList defines(nullptr, QStringLiteral("ECCU_ConsGrpDefs"));
            db->ListDefines(QStringLiteral("CONSOLE_GROUPS"), &defines);
            // The groups under their own define names, which name their translations too.
            for (const TListObject& entry : defines)
                if (auto* define = dynamic_cast<Hwinfo_ns::THWDefine*>(entry.GetObject<Hwinfo_ns::IHWInfo>()))
                    FConsGrps.Add(TListObject(define->GetValue(),
                                              db->GetDefineName(QStringLiteral("CONSOLEGROUP"), define->GetValue())));
        }
        // Makes the editor if there is none yet. FConsole is already the new console here, so a
        // new editor binds to the right unit from the start. A null console unbinds the editor.
        if (TQuorConsoleEditCtrlr* editor = GetConsoleEditController())
            editor->SetConsoleUnit(console ? console->GetConsoleUnit() : nullptr);
    }
    if (update)
        UpdateObjectsList();
    return true;
}

// The number put into the idents of the list. Idents built for a lookup, as in DoCanSelect, must
// carry the same number to match; without a device it is 0.
quint8 TEditControllerConsoleUnit::GetDeviceNumber() const
{
    IBaseDevice* device = GetContextDevice();
    return device && device->AsKRO() ? quint8(device->AsKRO()->AsBO()->GetID()) : 0;
}

// ---- the list ----------------------------------------------------------------------------------------

void TEditControllerConsoleUnit::AppendIdent(TObjectsList* list, IIOUnit* unit, quint16 port, const QString& text)
{
    // A null unit or one without a project object adds no entry.
    IKRObject* object = unit ? unit->AsKRO() : nullptr;
    if (!object)
        return;
    const quint16 number = NumberOf(unit);
    // The entry holds a clone of its own.
    TBUnitItemIdent ident(number, port, TBUnitItemIdent::itUnitOrPort, object->AsEditObject(), GetDeviceNumber());
    ident.SetNameText(text);
    TListObject entry;
    entry.SetObject<IQuorEditObject>(&ident, true);
    // The value is the unit number alone, so entries of the same unit share it: console unit 3
    // with free ports 11 and 12 gives three entries of value 3. The port in the ident is what
    // tells them apart.
    entry.SetValue(qint32(number));
    list->Add(entry);
}

void TEditControllerConsoleUnit::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    EditControllerTrace::NamedProfile prof(u"TEditControllerConsoleUnit::OnFillObjectsList", GetName());
    // Leaves the list untouched while there is no console or device, so the controller then shows
    // nothing.
    if (!list || !FConsole || !GetContextDevice())
        return;
    // The console of the context unit (the data offers no desk unit that carries several).
    OnFillObjectsListConsole(list, FConsole);
}

// Appends in a fixed order: the console unit itself with port 0, then every mounted module
// followed by its operating elements, then the free mount ports.
void TEditControllerConsoleUnit::OnFillObjectsListConsole(TObjectsList* list, IConsoleNet* console)
{
    EditControllerTrace::NamedProfile prof(u"TEditControllerConsoleUnit::OnFillObjectsListConsole", GetName());
    IIOUnit* consoleUnit = console ? console->GetConsoleUnit() : nullptr;
    IBaseDevice* device = GetContextDevice();
    if (!consoleUnit || !device)
        return;
    TObjectsList mounted(nullptr, QStringLiteral("ECCU_SubMounted"));
    // Both lists are fetched before the first entry is appended, so the three sections describe
    // the same state of the console.
    console->GetSubMountedUnits(consoleUnit, &mounted, true);
    prof.Step(u"Console->GetSubMountedUnits(ConsoleUnit, true)");
    TObjectsList freePorts(nullptr, QStringLiteral("ECCU_FreePorts"));
    // The 2 asks for free ports, as the trace step below names it; ListDirectlyMounted passes 1 to
    // get the connected ones.
    device->GetUnitPorts(consoleUnit, 2, QString(), QStringLiteral("RESOURCE.MOUNT"), &freePorts);
    prof.Step(u"Device->GetUnitPorts(ConsoleUnit, pcs_Free, \"RESOURCE.MOUNT\")");

    AppendIdent(list, consoleUnit, 0, consoleUnit->GetUnitName());
    for (const TListObject& entry : mounted) {
        IKRObject* object = entry.GetObject<IKRObject>();
        IIOUnit* module = object ? object->GetIOUnit() : nullptr;
        if (!module)
            continue;
        // The entry's data carries the module's port; the cast keeps its low 16 bits, as
        // GetFirstMountedModule does with its mask.
        AppendIdent(list, module, quint16(entry.GetData()), module->GetUnitName());
        // A configurable sub-part carries no operating elements of its own.
        if (module->GetPartClassCode() != 7)
            FillIdentObjectsList(list, module, false);
    }
    prof.Step(u"FillIdentObjectsList");
    // A free port is listed as the console unit plus a port number, captioned with the interface's
    // name. Paste looks for port entries of this kind as its targets.
    for (const TListObject& port : freePorts)
        AppendIdent(list, consoleUnit, quint16(port.GetValue()), consoleUnit->GetInterfaceName(quint32(port.GetValue())));
    prof.Step(u"Filled free console mount ports");
}

// Adds the modules that both sources agree on: those connected to a mount port of the console and
// also reported by the console as mounted. Entries keep the console's order, and the list is
// appended to without being cleared, so callers pass an empty one.
void TEditControllerConsoleUnit::ListDirectlyMounted(TObjectsList& list)
{
    IIOUnit* consoleUnit = FConsole ? FConsole->GetConsoleUnit() : nullptr;
    IBaseDevice* device = GetContextDevice();
    if (!consoleUnit || !device)
        return;
    // The console's mount ports say who sits on it directly; the console says which of those are
    // modules.
    TObjectsList connected(nullptr, QStringLiteral("ECCUSubMntPorts"));
    device->GetUnitPorts(consoleUnit, 1, QString(), QStringLiteral("RESOURCE.MOUNT"), &connected);
    TObjectsList mounted(nullptr, QStringLiteral("ECCUSubMntUnits"));
    FConsole->GetSubMountedUnits(consoleUnit, &mounted, false);
    for (const TListObject& entry : mounted) {
        const bool direct = std::any_of(connected.begin(), connected.end(), [&entry](const TListObject& port) {
            // The port's data packs the unit and item at the other end. If it unpacks to unit 5,
            // item 2, the mounted entry with value 5 and data 2 is kept, while one with value 5
            // and data 3 is not.
            const Krd_ns::TUnitItemIdent remote(port.GetData());
            return qint32(remote.Unit) == entry.GetValue() && remote.Item == entry.GetData();
        });
        if (direct)
            list.Add(entry);
    }
}

// Finds the module that DoCanSelect offers as default selection. The outputs are cleared first, so
// with nothing mounted the caller gets null and 0 along with false.
bool TEditControllerConsoleUnit::GetFirstMountedModule(IIOUnit*& unit, quint16& port)
{
    unit = nullptr;
    port = 0;
    TObjectsList mounted(nullptr, QStringLiteral("ECCUSubMntUnits"));
    ListDirectlyMounted(mounted);
    std::vector<TListObject> entries(mounted.begin(), mounted.end());
    if (entries.empty())
        return false;
    // Sorted in a copy so that the choice rests on the entries' own numbers and not on the order
    // in which the console reports them.
    std::sort(entries.begin(), entries.end(), ListObject_ByValueOrData());
    IKRObject* object = entries.front().GetObject<IKRObject>();
    unit = object ? object->GetIOUnit() : nullptr;
    port = quint16(entries.front().GetData() & 0xFFFF);
    return unit != nullptr;
}

// Replaces an empty selection request by the first mounted module and refuses nothing: it returns
// true in every case. A request that already names an object passes unchanged.
bool TEditControllerConsoleUnit::DoCanSelect(IQuorEditObject*& object)
{
    // The default is held back while an action runs or the selection is being cleared; otherwise a
    // module would be put in where the caller is asking for none.
    if (object || !FConsole || IsActionRunning(0) || (GetState() & esInClearSelection) ||
        GetObjectCount(GetRootEntry(), false, false) == 0)
        return true;
    IIOUnit* unit = nullptr;
    quint16 port = 0;
    if (GetFirstMountedModule(unit, port) && unit->AsKRO()) {
        // Serves just as the search key, so it has no object to refer to. The object handed out is
        // the list's own entry, or null if the list does not hold the module.
        const TBUnitItemIdent wanted(quint16(unit->AsKRO()->AsBO()->GetID()), port, TBUnitItemIdent::itUnitOrPort,
                                     nullptr, GetDeviceNumber());
        int32_t index = -1;
        object = FindListObject(&wanted, index, nullptr);
    }
    return true;
}

// Decides whether Copy and Cut are enabled. One directly mounted module in the selection is
// enough, whatever else is selected with it.
bool TEditControllerConsoleUnit::HasMountedModuleSelected()
{
    TObjectsList* selected = GetSelectedList();
    if (!FConsole || !selected || selected->Size() == 0)
        return false;
    TObjectsList mounted(nullptr, QStringLiteral("ECCUSubMntUnits"));
    ListDirectlyMounted(mounted);
    for (const TListObject& entry : *selected) {
        const TBUnitItemIdent* ident = AsIdent(entry.GetEditObject());
        // Unit and port must both match, so an entry for another port of the same module does not
        // count.
        if (ident && mounted.IndexOfValueData(qint32(ident->GetUnit()), ident->GetPort()) >= 0)
            return true;
    }
    return false;
}

// Returns the unit behind the selected entry. For a key, display or encoder this is the module
// carrying it, which lets DoSetControllerModule work when just an element of the module is
// selected.
IIOUnit* TEditControllerConsoleUnit::GetSelectedIOUnit()
{
    IBaseDevice* device = GetContextDevice();
    TBUnitItemIdent* ident = AsIdent(GetSelectedObject());
    if (!device || !ident)
        return nullptr;
    const quint16 kind = ident->GetType() & TBUnitItemIdent::itInterfaceMask;
    const bool known = ident->IsUnit() || kind == TBUnitItemIdent::itKeyInterface ||
                       kind == TBUnitItemIdent::itDisplayInterface || kind == TBUnitItemIdent::itEncoderInterface;
    // Any other kind of entry gives null, although its ident holds a unit number too.
    return known ? device->GetUnit(ident->GetUnit()) : nullptr;
}

// Names the paste target for the action caption. The referenced object's name goes before the
// ident's own label, and a selection that is no unit, or no selection at all, reads as an empty
// console.
QString TEditControllerConsoleUnit::GetElementName()
{
    TBUnitItemIdent* ident = AsIdent(GetSelectedObject());
    if (!ident || !ident->IsUnit())
        return QStringLiteral("Empty Console");
    IQuorEditObject* referenced = ident->GetRefObject();
    return referenced ? referenced->GetName() : ident->GetLabel();
}

// ---- actions -----------------------------------------------------------------------------------------

void TEditControllerConsoleUnit::InitOptions()
{
    // The base runs first so that the bits set and reset below have the last word.
    TEditControllerKRIOUnit::InitOptions();
    // A rebuilt list gets a module selected by the auto-selector.
    FOptions.set(3);
    for (TQuorEditControllerAction action : {4, 105, 117})
        FUndoActions.set(action);
    // A console's type change is the console editor's own step ("Change console type.").
    FUndoActions.reset(113);
}

void TEditControllerConsoleUnit::RegisterActions()
{
    QAction* check = RegisterAction(kActShowControllerAssignment, QStringLiteral("ECA_CHK_CONTRLR_ASSIGNESTATE"),
                                    QStringLiteral("Show Controller assignement"), nullptr, QKeySequence(), QString());
    // The menu item or button bound to it flips the check; the action reads it.
    if (check) {
        check->setCheckable(true);
        // The check starts from the stored flag. SetShowControllerAssignment ignores a value equal
        // to that flag, so the two have to agree from the beginning.
        check->setChecked(FShowCtrlAssignment);
    }
    RegisterAction(3, QStringLiteral("ECA_COPY_MODULES"), QStringLiteral("Copy"), [this](QObject* s) { OnCopy(s); },
                   QKeySequence(Qt::CTRL | Qt::Key_C), QString());
    RegisterAction(5, QStringLiteral("ECA_CUT_MODULES"), QStringLiteral("Cut"), [this](QObject* s) { OnCut(s); },
                   QKeySequence(Qt::CTRL | Qt::Key_X), QString());
    RegisterAction(4, QStringLiteral("ECA_PAST_MODULES"), QStringLiteral("Paste"), nullptr,
                   QKeySequence(Qt::CTRL | Qt::Key_V), QString());
    TEditControllerKRIOUnit::RegisterActions();
}

QString TEditControllerConsoleUnit::GetActionName(TQuorEditControllerAction action)
{
    switch (action) {
    case 3: return QStringLiteral("Copy Module");
    case 4: return QStringLiteral("Past Module");
    case 5: return QStringLiteral("Cut Module");
    case 7: return QStringLiteral("Delete Module");
    case 106: return QStringLiteral("Add + Connect Module");
    case 107: return QStringLiteral("Reconnect Module");
    case 108: return QStringLiteral("Disconnect Module");
    case 113: case kActChangeConsoleType: return QStringLiteral("Change Type");
    case kActSetControllerModule: return QStringLiteral("Set Controller Module");
    case kActChangeConsoleGroup: return QStringLiteral("Change group of console types");
    default: return TEditControllerKRIOUnit::GetActionName(action);
    }
}

QString TEditControllerConsoleUnit::GetActionCaption(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    // Paste adds its target to the name: with nothing selected the caption reads "Past Module
    // Empty Console".
    if (action == 4)
        return GetActionName(action) + QLatin1Char(' ') + GetElementName();
    return TEditControllerKRIOUnit::GetActionCaption(action, params);
}

bool TEditControllerConsoleUnit::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    case 3: case 5: return HasMountedModuleSelected();
    // Asked here and now: whether the clipboard fits depends on the selected ports.
    case 4: return CanPaste(this);
    // These are offered at any time; their handlers do their own checks when the action runs.
    case 52: case kActShowControllerAssignment: case kActChangeConsoleGroup: case kActChangeConsoleType: return true;
    default: return TEditControllerKRIOUnit::IsActionEnabled(action, params);
    }
}

// Tells whether every copied module fits the selected entry at the same position. It changes
// nothing, and DoPasteModules asks about the fit again while it works.
bool TEditControllerConsoleUnit::CanPaste(TQuorEditControllerBase*)
{
    IQuorEditClipboard* clipboard = GetClipboard();
    TObjectsList* selected = GetSelectedList();
    if (!clipboard || !selected || clipboard->GetContentClassID() != QUuid(TBUnitItemIdent::ClassID))
        return false;
    TObjectsList* copied = clipboard->GetList();
    // The pairing goes by index, so the counts must be equal and not zero: two copied modules need
    // exactly two selected ports, and a third selected entry disables Paste.
    if (!copied || copied->Size() != selected->Size() || copied->Size() == 0)
        return false;
    for (int i = 0; i < copied->Size(); ++i) {
        TBUnitItemIdent* source = AsIdent((*copied)[i].GetEditObject());
        TBUnitItemIdent* target = AsIdent((*selected)[i].GetEditObject());
        // The source must name a real unit, where 0 stands for none, and the target must be a port
        // entry.
        if (!source || source->GetUnit() == 0 || !target || !target->IsPort())
            return false;
        IIOUnit* copiedUnit = UnitOfObject(source);
        IIOUnit* targetUnit = UnitOfObject(target);
        IBaseDevice* device = targetUnit && targetUnit->AsKRO() ? targetUnit->AsKRO()->GetDevice() : nullptr;
        if (!copiedUnit || !device || !device->IsConnectableInterface(targetUnit, TypeOf(copiedUnit), QString()))
            return false;
    }
    return true;
}

// Works in two stages: the first switch settles the unit type change and sends foreign actions to
// the base, the second runs the actions that need the console editor. A new action of this class
// must be added to both, or it ends up in the base or in the type change of the default branch.
bool TEditControllerConsoleUnit::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                            bool& handled, bool& updateView)
{
    switch (action) {
    case 113:
        // A type change the console editor refuses is a failed action.
        updateView = DoSetIOUnitType(params);
        handled = true;
        return updateView;
    case 4: case kActSetControllerModule: case kActShowControllerAssignment: case kActChangeConsoleGroup:
    case kActChangeConsoleType:
        break;
    default:
        return TEditControllerKRIOUnit::DoOnAction(action, params, handled, updateView);
    }
    if (!GetConsoleEditController())
        return false;
    bool success = false;
    switch (action) {
    case 4:
        success = DoPasteModules(params);
        break;
    case kActSetControllerModule:
        // A refused port change shows in updateView and not in the return value.
        updateView = DoSetControllerModule(params);
        success = true;
        break;
    case kActShowControllerAssignment: {
        // The wanted state is read from the checkable action that sent the request. Any other
        // sender ends here with handled untouched.
        auto* check = qobject_cast<QAction*>(params ? params->GetSender() : nullptr);
        if (!check)
            return false;
        SetShowControllerAssignment(check->isChecked());
        break;
    }
    case kActChangeConsoleGroup:
        success = DoChangeConsoleGroup(params);
        break;
    default:
        success = DoChangeConsoleType(params);
        break;
    }
    handled = true;
    return success;
}

// Mounts a new module of the same type for each copied one, copies its content over and, after a
// cut, deletes the originals. The walk stops at the first failure without taking back what is
// already mounted. With three cut modules and a failure at the second, the first one has moved,
// the other two stay in place, and the result is false.
bool TEditControllerConsoleUnit::DoPasteModules(TQuorEditCtrlDragObject* params)
{
    IQuorEditClipboard* clipboard = GetClipboard();
    TObjectsList* selected = GetSelectedList();
    TObjectsList* copied = clipboard ? clipboard->GetList() : nullptr;
    Krd_ns::IKRProject* project = GetActiveProject();
    if (!copied || !selected || clipboard->GetContentClassID() != QUuid(TBUnitItemIdent::ClassID) ||
        copied->Size() != selected->Size())
        return false;
    // The walk works on copies: every mounted module rebuilds the list and its selection.
    std::vector<std::pair<TBUnitItemIdent*, std::unique_ptr<TBUnitItemIdent>>> pairs;
    for (int i = 0; i < copied->Size(); ++i) {
        TBUnitItemIdent* target = AsIdent((*selected)[i].GetEditObject());
        // The sources stay the clipboard's own objects, so the clipboard may not be cleared before
        // the walk is over. A selected entry that is no unit ident becomes a null target and fails
        // the walk.
        pairs.emplace_back(AsIdent((*copied)[i].GetEditObject()), target ? std::make_unique<TBUnitItemIdent>(*target)
                                                                        : nullptr);
        if (pairs.back().second && target)
            pairs.back().second->AssignRefFrom(*target);
    }
    // The cut originals that were pasted leave their old places; those the walk did not reach
    // stay where they are.
    std::vector<IIOUnit*> pastedOriginals;
    bool result = true;
    for (auto& [source, target] : pairs) {
        if (!result)
            break;
        IIOUnit* copiedUnit = source && source->GetUnit() != 0 ? UnitOfObject(source) : nullptr;
        IIOUnit* targetUnit = target && target->IsPort() ? UnitOfObject(target.get()) : nullptr;
        IBaseDevice* device = targetUnit && targetUnit->AsKRO() ? targetUnit->AsKRO()->GetDevice() : nullptr;
        auto* copiedIOUnit = dynamic_cast<TIOUnit*>(copiedUnit);
        TBUnitItemIdent made;
        // Asked anew for each pair, because the modules mounted a moment ago have already changed
        // what the console can take.
        result = copiedIOUnit && device &&
                 device->IsConnectableInterface(targetUnit, TypeOf(copiedUnit), QString());
        if (result) {
            // The new module starts with the mode bits of the copied one, ahead of the content
            // taken over by AssignFrom below.
            const quint32 mode = copiedIOUnit->GetModeBits();
            result = AddConnectIOUnit(TypeOf(copiedUnit), &mode, target.get(), &made);
        }
        if (result) {
            // AddConnectIOUnit fills in the ident of what it made; the project turns that ident
            // into the unit itself.
            IIOUnit* added = project ? project->GetUnitByIdent(made) : nullptr;
            auto* addedIOUnit = dynamic_cast<TIOUnit*>(added);
            // The new module takes over the copied one's keys and their configuration.
            if (addedIOUnit)
                addedIOUnit->AssignFrom(copiedIOUnit->AsKRO()->AsEditObject());
            result = addedIOUnit != nullptr;
        }
        if (result)
            pastedOriginals.push_back(copiedUnit);
    }
    // Mode 5 has the number of the cut action. After a plain copy the originals and the clipboard
    // stay, so the same modules can be pasted again.
    if (clipboard->GetMode() == 5) {
        if (params)
            params->ClearObjects();
        // Each original goes through its own device: the list's Delete takes one module at a
        // time, so the clipboard's own removal would leave several cut modules where they were.
        std::vector<std::pair<IBaseDevice*, quint32>> originals;
        // Devices and numbers are noted down while all units still exist; from here on no unit
        // pointer is used, since the deletions below end those objects.
        for (IIOUnit* unit : pastedOriginals)
            if (IKRObject* object = unit ? unit->AsKRO() : nullptr)
                originals.emplace_back(object->GetDevice(), quint32(object->AsBO()->GetID()));
        // Emptied before the originals are deleted, so that it does not hold on to units that are
        // gone. This also happens after a walk that stopped early: cut modules it did not reach
        // remain mounted but are no longer on the clipboard.
        clipboard->Clear();
        for (const auto& [owner, number] : originals)
            if (owner)
                owner->DeleteIOUnit(number);
    }
    // Runs after a failure too, as some modules may have been mounted before it.
    UpdateObjectsList();
    return result;
}

bool TEditControllerConsoleUnit::DoSetControllerModule(TQuorEditCtrlDragObject* params)
{
    TQuorConsoleEditCtrlr* editor = GetConsoleEditController();
    if (!editor || !params)
        return false;
    // A 0 stands for none, and the combination picks the operation. Port 4 with controller 9
    // reconnects, port 4 with controller 0 disconnects, controller 9 without a current port
    // connects, and with neither set nothing is done and the result is false.
    const quint16 controller = GetActionParam<quint16>(params, QStringLiteral("ControllerID"));
    const quint16 portNew = GetActionParam<quint16>(params, QStringLiteral("PortNew"));
    const quint16 portCurrent = GetActionParam<quint16>(params, QStringLiteral("PortCurrent"));
    // The editor works on the module selected here.
    if (IIOUnit* selected = GetSelectedIOUnit())
        editor->SetSelectedIdent(
            TBUnitItemIdent(NumberOf(selected), 0, TBUnitItemIdent::itUnitOrPort, nullptr, GetDeviceNumber()));
    bool result = false;
    {
        // Held for the port change alone: the inner block ends before the fitting is brought up to
        // date and the list is rebuilt.
        TECGUILockScope lock(this);
        // The selected module's network slot (PortCurrent) moves, is freed or is connected.
        if (portCurrent && controller)
            result = editor->ReconnectControllerPort(portCurrent, controller, portNew);
        else if (portCurrent)
            result = editor->DisconnectControllerPort(portCurrent);
        else if (controller)
            result = editor->ConnectControllerPort(controller, portNew);
    }
    // The fitting is outdated whatever happened.
    if (IBaseDevice* device = editor->GetDevice()) {
        device->InvalidateHWFitting();
        device->UpdateHWFitting(false);
    }
    UpdateObjectsList();
    return result;
}

// Answers the search for a key carrier and leaves other messages to the base. The first selected
// unit that has a key context wins, in the order of the selection.
intptr_t TEditControllerConsoleUnit::DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    if (msg != QUOR_WM_EC_GET_KEY_CARRIER)
        return TEditControllerKRIOUnit::DoHandleECMsg(msg, wParam, lParam);
    // The message's wParam carries the address of the caller's request. The carrier is written
    // there and 1 returned; on 0 the request is left as it came.
    auto* request = reinterpret_cast<TKeyCarrierRequest*>(wParam);
    TObjectsList* selected = GetSelectedList();
    if (!request || !selected)
        return 0;
    for (const TListObject& entry : *selected) {
        IIOUnit* unit = UnitOfObject(AsIdent(entry.GetEditObject()));
        auto* carrier = dynamic_cast<Krd_ns::IKeyCarrier*>(unit);
        if (carrier && carrier->GetKeyContextKind() != 0) {
            request->carrier = carrier;
            return 1;
        }
    }
    return 0;
}

// ---- console type and group --------------------------------------------------------------------------

bool TEditControllerConsoleUnit::DoSetIOUnitType(TQuorEditCtrlDragObject* params)
{
    TQuorConsoleEditCtrlr* editor = GetConsoleEditController();
    if (!editor || !params)
        return false;
    // Both numbers are read before ClearObjects empties the parameter object's list.
    const quint32 mode = GetActionParam<quint32>(params, QStringLiteral("ModeID"));
    const quint32 type = GetActionParam<quint32>(params, QStringLiteral("TypeID"));
    const TListObject entry(qint32(type), QString(), mode);
    params->ClearObjects();
    TListObject typed = entry;
    if (!editor->SetConsoleType(typed, true))
        return false;
    // A type the user chose is kept: no automatic switching away from it.
    editor->SetACTSEnabled(false);
    return true;
}

// Turns the group number from the combo into the group's define name, which is what the editor
// takes. The names come from FConsGrps as SetIOUnit filled it.
bool TEditControllerConsoleUnit::DoChangeConsoleGroup(TQuorEditCtrlDragObject* params)
{
    TQuorConsoleEditCtrlr* editor = GetConsoleEditController();
    if (!editor || !params)
        return false;
    const qint32 group = qint32(GetActionParam<quint32>(params, QStringLiteral("GroupID")));
    TListObject found;
    // An unknown number leaves before the editor is touched, so neither the group nor automatic
    // switching changes.
    if (!FConsGrps.GetByValue(group, found))
        return false;
    // Group 1 stands for no group: the editor then switches the console type by itself.
    editor->SetACTSEnabled(group == 1);
    editor->SetConsoleGroup(found.Caption(), false);
    return true;
}

bool TEditControllerConsoleUnit::DoChangeConsoleType(TQuorEditCtrlDragObject* params)
{
    if (!GetConsoleEditController() || !params)
        return false;
    const quint32 type = GetActionParam<quint32>(params, QStringLiteral("TypeID"));
    const quint32 mode = GetActionParam<quint32>(params, QStringLiteral("ModeID"));
    // Held until the type change has returned.
    TECGUILockScope lock(this);
    return SetIOUnitType(type, nullptr, &mode);
}

// Turns the user's choice into an action, so that it takes the same way through DoOnAction as any
// other command. An index below 0 means that nothing is chosen.
void TEditControllerConsoleUnit::OnConsoleGroupChange()
{
    if (!FGroupCombo || FGroupCombo->currentIndex() < 0)
        return;
    TQuorEditCtrlDragObject* params = CreateActionParams(kActChangeConsoleGroup, FGroupCombo, true, false);
    if (!params)
        return;
    // Covers the normal end as well as an exception thrown while the action runs.
    TParamsRelease release{params};
    SetActionParam<quint32>(params, QStringLiteral("GroupID"), FGroupCombo->currentData().toUInt());
    ExecuteAction(kActChangeConsoleGroup, params);
}

void TEditControllerConsoleUnit::OnConsoleTypeChange()
{
    if (!FTypeCombo || !GetConsoleEditController())
        return;
    // The item's data is an index into FConsSizs and not the combo row. The rows differ once a
    // type is left out: if entry 1 of three has no part info, row 1 shows entry 2 and holds the
    // number 2.
    const int index = FTypeCombo->currentIndex() < 0 ? -1 : FTypeCombo->currentData().toInt();
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (index < 0 || index >= FConsSizs.Size() || !db)
        return;
    const TListObject& entry = FConsSizs[index];
    Hwinfo_ns::IHWPartInfo* part = db->GetPartInfo(quint32(entry.GetValue()));
    auto* mode = dynamic_cast<Hwinfo_ns::THWPartMode*>(part ? db->GetPartMode(part, entry.GetData()) : nullptr);
    if (!part)
        return;
    TQuorEditCtrlDragObject* params = CreateActionParams(kActChangeConsoleType, FTypeCombo, true, false);
    if (!params)
        return;
    TParamsRelease release{params};
    // The entry is a reference into FConsSizs, which FillConsoleCombos clears and refills. Its
    // numbers therefore go into the parameters before the action runs, and it is not read
    // afterwards.
    SetActionParam<quint32>(params, QStringLiteral("TypeID"), quint32(entry.GetValue()));
    // The mode's own ID is used where the database knows the mode, otherwise the data stored with
    // the entry.
    SetActionParam<quint32>(params, QStringLiteral("ModeID"), mode ? quint32(mode->GetID()) : entry.GetData());
    ExecuteAction(kActChangeConsoleType, params);
}

// Rebuilds both combos from the groups the editor reports and selects the current console unit in
// them. The type combo lists the consoles of the selected group, so the group has to be settled
// first.
void TEditControllerConsoleUnit::FillConsoleCombos(void*, const TConsoleGroups& groups)
{
    if (!FGroupCombo || !FTypeCombo)
        return;
    FConsoleGroups = groups;
    // Works on the controller's own copy, because the groups handed in are const. The ascending
    // order also decides which group is selected below.
    std::stable_sort(FConsoleGroups.begin(), FConsoleGroups.end(),
                     [](const TConsoleGroup& a, const TConsoleGroup& b) { return a.GroupID < b.GroupID; });
    TQuorConsoleEditCtrlr* editor = FConsoleEditCtrl.get();
    auto* unit = dynamic_cast<TIOUnit*>(editor ? editor->GetConsoleUnit() : nullptr);
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (!db)
        return;
    // Filling the lists is no choice of the user's.
    const QSignalBlocker groupBlock(FGroupCombo);
    const QSignalBlocker typeBlock(FTypeCombo);

    bool hasGroup = false;
    quint32 selectedGroup = 0;
    FGroupCombo->clear();
    for (const TConsoleGroup& group : FConsoleGroups) {
        FGroupCombo->addItem(db->Translate(db->GetDefineName(QStringLiteral("CONSOLEGROUP"), qint32(group.GroupID))),
                             group.GroupID);
        // There is no break, so the last match wins: if groups 1 and 5 both hold the current type
        // and mode, 5 is selected, and group 1 shows up when no higher group fits. The separate
        // flag lets a group numbered 0 count as a match.
        if (unit && group.Consoles.IndexOfValueData(qint32(unit->GetPartType()), unit->GetModeID()) >= 0) {
            hasGroup = true;
            selectedGroup = group.GroupID;
        }
    }
    // Looked up by the group number stored with the item. Without a match nothing is selected and
    // both combos are disabled.
    FGroupCombo->setCurrentIndex(hasGroup ? FGroupCombo->findData(selectedGroup) : -1);
    FGroupCombo->setEnabled(hasGroup);
    FitComboDropDownWidth(FGroupCombo);

    FTypeCombo->clear();
    FTypeCombo->setEnabled(FGroupCombo->isEnabled());
    FConsSizs.Clear();
    FTypeCombo->setPlaceholderText(QString());
    if (hasGroup) {
        // The search cannot come up empty, since selectedGroup was taken from this same list.
        const auto group = std::find_if(FConsoleGroups.begin(), FConsoleGroups.end(),
                                        [selectedGroup](const TConsoleGroup& g) { return g.GroupID == selectedGroup; });
        for (const TListObject& entry : group->Consoles)
            FConsSizs.Add(entry);
        int selectedType = -1;
        for (int i = 0; i < FConsSizs.Size(); ++i) {
            const TListObject& entry = FConsSizs[i];
            Hwinfo_ns::IHWPartInfo* part = db->GetPartInfo(quint32(entry.GetValue()));
            // The type is left out of the combo but keeps its place in FConsSizs, which is why
            // items carry the index i.
            if (!part)
                continue;
            auto* mode = dynamic_cast<Hwinfo_ns::THWPartMode*>(db->GetPartMode(part, entry.GetData()));
            QString text = part->GetName();
            // Mode 0 adds no label. The text reads "Name (Label), Description" with another mode
            // and "Name, Description" without one.
            if (mode && mode->GetID() != 0)
                text += QStringLiteral(" (%1)").arg(mode->GetLabel());
            text += QStringLiteral(", %1").arg(part->GetDescription(nullptr));
            FTypeCombo->addItem(text, i);
            // The mode is compared by its active function block bits with the unit's mode bits,
            // while the group search above compares mode IDs. An entry without a known mode cannot
            // become the selected one.
            if (unit && quint32(entry.GetValue()) == unit->GetPartType() && mode &&
                mode->GetActiveFctBlockBits() == unit->GetModeBits())
                selectedType = FTypeCombo->count() - 1;
        }
        // Stays at -1 if no entry matches exactly; the list is then filled and enabled but shows
        // no choice.
        FTypeCombo->setCurrentIndex(selectedType);
    } else {
        FTypeCombo->setPlaceholderText(QStringLiteral("filter consoles ..."));
    }
    FitComboDropDownWidth(FTypeCombo);
}

// ---- edits of the console editor and the controller assignment --------------------------------------

void TEditControllerConsoleUnit::CEC_HandelEditStop(void* sender)
{
    // A drag this controller handed the editor comes back as an untyped sender.
    if (FRunningDrag && sender && sender == static_cast<void*>(static_cast<TQuorEditCtrlDragObject*>(FRunningDrag))) {
        // Goes to the typed overload, so type and result are read from the drag itself and not
        // from the editor's last edit. The comparison above first casts to
        // TQuorEditCtrlDragObject, because the address of a base part can differ from that of the
        // whole object.
        CEC_HandelEditStop(FRunningDrag);
        return;
    }
    TQuorConsoleEditCtrlr* editor = FConsoleEditCtrl.get();
    // The editor's last type and result count just when the editor itself reports. For any other
    // sender both are 0, so nothing is refreshed and the notice is merely passed on.
    const bool fromEditor = editor && sender == static_cast<void*>(editor);
    EditStopped(fromEditor ? editor->GetLastEditType() : 0, fromEditor ? editor->GetLastEditResult() : 0, sender,
                nullptr);
}

void TEditControllerConsoleUnit::CEC_HandelEditStop(TQuorUnitDragCtrlObj* drag)
{
    EditStopped(drag ? drag->FEditType : 0, drag ? drag->FEditResult : 0, nullptr, drag);
}

// The common end of both overloads: refreshes what a successful edit has outdated, then informs
// the base class. The base hears of failed edits as well.
void TEditControllerConsoleUnit::EditStopped(int32_t kind, int32_t state, void* sender, TQuorUnitDragCtrlObj* drag)
{
    EditControllerTrace::NamedProfile prof(u"TEditControllerConsoleUnit::CEC_HandelEditStop", GetName());
    const bool done = state == Krd_ns::uer_Success;
    // A failed edit is switched on as 0, which matches no case, so the lists of invalid modules
    // stay as they are.
    switch (done ? kind : 0) {
    case 4: case 12: case 16: case 18: case 21: case 22: case 23: case 24:
        UpdateInvalidCtrlrConsMods();
        prof.Step(u"UpdateInvalidCtrlrConsMods()");
        break;
    default: break;
    }
    // A new console type can have another size, so the view is fitted again; a visualizer that is
    // no unit painter is passed over.
    if (done && kind == kEditConsoleType)
        if (auto* painter = dynamic_cast<IUnitPainterView*>(GetVisualizer())) {
            painter->FitAndCenterView();
            prof.Step(u"up->FitAndCenterView()");
        }
    // Comes last, so that the lists of invalid modules are current when the base reacts.
    if (drag)
        UEC_HandelEditStop(drag);
    else
        UEC_HandelEditStop(sender);
    prof.Step(u"UEC_HandelEditStop(Sender)");
}

// Refills the lists of modules with an invalid controller connection. Without an editor it returns
// before clearing or reporting anything.
void TEditControllerConsoleUnit::UpdateInvalidCtrlrConsMods()
{
    TQuorConsoleEditCtrlr* editor = FConsoleEditCtrl.get();
    if (!editor)
        return;
    // Cleared even when the display is switched off: the listener below then finds empty lists and
    // can drop its marks.
    FModsInvld.Clear();
    FModsSoSC.Clear();
    if (FShowCtrlAssignment)
        editor->GetInvalidCtrlrConnectedModules(&FModsInvld, &FModsSoSC);
    // Called after every refresh, whether or not the lists differ from before.
    if (OnInvalidModulesChanged)
        OnInvalidModulesChanged(this);
}

void TEditControllerConsoleUnit::SetShowControllerAssignment(bool show)
{
    if (show == FShowCtrlAssignment)
        return;
    // Stored before the update, which reads the flag to decide whether to fill the lists.
    FShowCtrlAssignment = show;
    UpdateInvalidCtrlrConsMods();
}
