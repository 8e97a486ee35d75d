/*
 * Shows a key's encoder functions with one row per encoder bus, and adds or removes the key's
 * entries as functions are chosen. FBusRows is the fixed set of rows, built from a neutral default
 * object; each row's value is the position of the key's entry in FKeyEntries, or kNoEntry. LoadKey
 * rebuilds this mapping and RowGroup follows it to the key's entry or the neutral one. After
 * entries are added or deleted, LoadKey must run before the rows are used again. OnChangeFunction
 * ties this to action 58, acting before and after it.
 */
#include "TEditControllerFEFunctionSet.h"
#include "IQuorKR5App.h"
#include "TUndoEditScope.h"

#include "IVisualizer.h"
#include "TVSTNodeDataHlpr.h"
#include "TVSTTreeModel.h"
#include "TVSTVisualizer.h"
#include "TVTFilterableStringTree.h"

#include "IBaseDevice.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IKey.h"
#include "KRXMLObject.h"

#include "IQuorApp.h"
#include "IQuorEditorContainerProvider.h"
#include "IQuorProperty.h"
#include "IQuorPropertyManager.h"
#include "IQuorXMLDefined.h"
#include "IUndoManager.h"
#include "QuorPropertyData.h"

#include <QHeaderView>
#include <QScopeGuard>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

// The key's list property of its function entries.
const QString& EntryListName()
{
    static const QString name = QStringLiteral("data");
    return name;
}

const QString& EncBusIdx()
{
    static const QString name = QStringLiteral("EncBusIdx");
    return name;
}

// The row's bus number as an entry stores it: 1 to the bus count, anything else has no row.
bool IsBusNumber(quint32 bus)
{
    return bus >= 1 && bus <= quint32(TEditControllerFEFunctionSet::kBusCount);
}

IQuorPropertyManager* GroupOf(IQuorPropertyManager* owner, const QString& name)
{
    // A missing owner and a property that is not a group both end in null.
    return owner ? dynamic_cast<IQuorPropertyManager*>(owner->GetPropObject(name, true)) : nullptr;
}

} // namespace

TEditControllerFEFunctionSet::TEditControllerFEFunctionSet(IQuorEC_Container* container,
                                                           TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    // The base bound the view before this class was made: the view is set up now.
    if (IVisualizer* visualizer = GetVisualizer())
        OnVisualizerChanged(visualizer, 0);
    // These three values are evaluated here against the project that is active now, and later
    // compared with function numbers.
    FEncFctSet = EvaluateValue(QStringLiteral("$KeyFunction.EncFctSet"));
    FFaderEncFctSet = EvaluateValue(QStringLiteral("$KeyFunction.FaderEncFctSet"));
    FDontChange = EvaluateValue(QStringLiteral("$FEF.DontChange"));

    // The neutral entries belong to no device: the project never holds them, and a device taken
    // as their parent could be deleted while the table lives, leaving them a parent that is gone.
    FDefault = std::make_unique<TKRXMLObject>(nullptr, 0, QStringLiteral("KeyFunction.EncFctSet"), false, 0);
    const QString entryName = FDefault->GetXMLGroupElemName(kEntryGroup);
    // Element names count from 0 but bus numbers from 1: the element ending in 0 becomes the row
    // of bus 1.
    for (int n = 0; n < kBusCount; ++n)
        FDefault->AddXMLArrayElement(kEntryGroup, QStringLiteral("%1%2").arg(entryName).arg(n));
    // The captions of the listed rows serve as property paths from here on, both for the bus
    // number below and in RowGroup.
    FDefault->ListGroupProperties(FBusRows, EntryListName());
    int bus = 0;
    for (TListObject& row : FBusRows) {
        row.SetValue(kNoEntry);
        FDefault->SetPropUInt8(QStringLiteral("%1.%2").arg(row.Caption(), EncBusIdx()), quint8(++bus));
    }
}

TEditControllerFEFunctionSet::~TEditControllerFEFunctionSet()
{
    // The lists point into the default object and the key: they go first.
    ClearObjectLists();
    FBusRows.Clear();
    FKeyEntries.Clear();
}

uint32_t TEditControllerFEFunctionSet::GetControllerTypeID()
{
    return QueryControllerTypeID(kControllerTypeID);
}

// Without a provider the result is 0. Without an active project the expression is still evaluated,
// with a null target.
quint32 TEditControllerFEFunctionSet::EvaluateValue(const QString& expression)
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    IQuorEditorContainerProvider* provider = app ? app->GetEditorContainerProvider() : nullptr;
    IKRProject* project = GetActiveProject();
    IKRObject* object = project ? project->AsKRO() : nullptr;
    auto* target = object ? dynamic_cast<IQuorClass*>(object->AsBO()) : nullptr;
    return provider ? quint32(provider->EvaluateCondition(expression, target)) : 0;
}

bool TEditControllerFEFunctionSet::IsEncoderSetKey(IKey* key) const
{
    TQuorPropertyManager* manager = key && key->AsKRO() ? key->AsKRO()->AsPropertyManager() : nullptr;
    // The property is tested before it is read, so a key without a function is turned away here
    // and not judged by a default number.
    if (!manager || !manager->HasProperty(QStringLiteral("FunctionID"), true))
        return false;
    const quint32 function = manager->GetPropUInt32(QStringLiteral("FunctionID"));
    return function == FEncFctSet || function == FFaderEncFctSet;
}

qint32 TEditControllerFEFunctionSet::GetEntryIndexOfRow(int row) const
{
    // A row outside the table answers like a row without an entry.
    return row >= 0 && row < FBusRows.Size() ? FBusRows[row].GetValue() : kNoEntry;
}

bool TEditControllerFEFunctionSet::InitContext(TQuorEditControllerBase*)
{
    auto* key = dynamic_cast<IKey*>(GetContext());
    const bool changed = key != FKey;
    // The key is stored before LoadKey, which reads it from the field. For an unchanged key
    // nothing is loaded here; OnFillObjectsList loads anew on each fill.
    if (changed) {
        FKey = key;
        LoadKey();
    }
    return changed;
}

bool TEditControllerFEFunctionSet::GetContextFromController(TQuorEditControllerBase* remote,
                                                            IBlockObject*& context)
{
    // Exactly one key must be selected, since the table can show the entries of one key only. The
    // context is assigned after the last test, so a refusal leaves it alone.
    if (!remote || remote->GetSelectedCount() != 1)
        return false;
    auto* key = dynamic_cast<IKey*>(remote->GetSelectedObject());
    if (!key || !IsEncoderSetKey(key))
        return false;
    context = key->AsKRO()->AsBO();
    return true;
}

void TEditControllerFEFunctionSet::LoadKey()
{
    // Old positions are wiped before the key is examined, so a null key or one with another
    // function leaves neutral rows and no index into the cleared list.
    FKeyEntries.Clear();
    for (TListObject& row : FBusRows)
        row.SetValue(kNoEntry);
    if (!IsEncoderSetKey(FKey))
        return;
    TQuorPropertyManager* manager = FKey->AsKRO()->AsPropertyManager();
    manager->ListGroupProperties(FKeyEntries, EntryListName());
    // Entries may come in any bus order. With bus 3 at position 0 and bus 1 at position 1, row 2
    // gets 0, row 0 gets 1 and the other rows stay without an entry. If two entries name the same
    // bus, the later position wins.
    for (int position = 0; position < FKeyEntries.Size(); ++position) {
        const quint32 bus =
            manager->GetPropUInt8(QStringLiteral("%1.%2").arg(FKeyEntries[position].Caption(), EncBusIdx()));
        // An entry for a bus the table has no row for is left out: it must not take another bus's row.
        if (IsBusNumber(bus) && int(bus) <= FBusRows.Size())
            FBusRows[int(bus) - 1].SetValue(position);
    }
}

// Resolves a row to the properties it shows: the key's entry if there is one, else the neutral
// entry of the same row. Null means a row or a position out of range, or no key.
IQuorPropertyManager* TEditControllerFEFunctionSet::RowGroup(int row) const
{
    if (row < 0 || row >= FBusRows.Size())
        return nullptr;
    const TListObject& entry = FBusRows[row];
    if (entry.GetValue() == kNoEntry)
        return GroupOf(FDefault.get(), entry.Caption());
    const int index = entry.GetValue();
    // The stored position is only as fresh as the last LoadKey, so it is tested against the list
    // before use.
    if (!FKey || index < 0 || index >= FKeyEntries.Size())
        return nullptr;
    return GroupOf(FKey->AsKRO()->AsPropertyManager(), FKeyEntries[index].Caption());
}

void TEditControllerFEFunctionSet::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    if (!FKey || !list)
        return;
    // The key may have changed outside this table (an undo step puts entries back or takes them).
    LoadKey();
    for (int row = 0; row < FBusRows.Size(); ++row) {
        // An unresolved row is still added, with a null object, so that list index and bus row
        // stay equal. GetCellText then shows its fallback text.
        auto* object = dynamic_cast<IQuorEditObject*>(RowGroup(row));
        list->Add(TListObject(object, 0, FBusRows[row].Caption(), quint32(FBusRows[row].GetValue())));
    }
}

QString TEditControllerFEFunctionSet::GetCellText(IQuorEditObject* object, int column)
{
    static const QString none = QStringLiteral("<NO properties>");
    auto* group = dynamic_cast<IQuorPropertyManager*>(object);
    if (!group)
        return none;
    switch (column) {
    case 0:
        return QStringLiteral("Encoder bus %1").arg(quint32(group->GetPropInt32(EncBusIdx())));
    case 1:
        return group->GetPropertyText(QStringLiteral("function"), nullptr, QString());
    case 2: {
        // The parameter is stored from 0 and shown from 1: a stored 4 reads as number 5.
        const quint8 number = quint8(group->GetPropUInt8(QStringLiteral("Parameter")) + 1);
        // The entry's function is not examined here; the property that exists tells what the
        // number counts. The first match wins, and with no match the cell stays empty.
        if (group->HasProperty(QStringLiteral("EQNumber"), true))
            return QStringLiteral("EQ #%1").arg(number);
        if (group->HasProperty(QStringLiteral("VFFNumber"), true))
            return QStringLiteral("VarFilter #%1").arg(number);
        if (group->HasProperty(QStringLiteral("AuxBusNr"), true))
            return QStringLiteral("Aux Bus #%1").arg(number);
        return QString();
    }
    default:
        return none;
    }
}

void TEditControllerFEFunctionSet::OnVisualizerChanged(IVisualizer* visualizer, int)
{
    auto* tree = visualizer ? dynamic_cast<TVTFilterableStringTree*>(visualizer->GetControl()) : nullptr;
    if (!tree)
        return;
    // Painting is held back while the columns are rebuilt, and the guard turns it on again when
    // the method is left.
    tree->setUpdatesEnabled(false);
    const auto unfreeze = qScopeGuard([tree] { tree->setUpdatesEnabled(true); });
    tree->setRootIsDecorated(true);
    const TVSTHeaderInfo columns[] = {{QStringLiteral("Encoder"), 120, 0x1},
                                      {QStringLiteral("Function"), 120, 0x1},
                                      {QStringLiteral("Parameter"), 100, 0x1}};
    TVSTVisualizer::SetupColumns(tree, columns, 3);
    tree->header()->setVisible(true);
    tree->header()->setSectionsMovable(false);
    // The parameter column keeps its width; the view's room beyond it stays empty.
    tree->header()->setStretchLastSection(false);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
}

// Creates the key's entry for a row and returns its properties, or null if there is no key, the
// row is out of range or the element could not be added. The caller has to run LoadKey afterwards,
// as the row mapping is not touched here.
IQuorPropertyManager* TEditControllerFEFunctionSet::AddEntry(int row)
{
    auto* defined = FKey ? dynamic_cast<IQuorXMLDefined*>(FKey->AsKRO()) : nullptr;
    if (!defined || row < 0 || row >= kBusCount)
        return nullptr;
    TQuorPropertyManager* manager = FKey->AsKRO()->AsPropertyManager();
    const QString prefix = defined->GetXMLGroupElemName(kEntryGroup);
    // Entries read from a file are numbered in their order, not by bus: the row's name may be
    // another bus's entry already, which must not be overwritten. The next free number serves then.
    int number = quint8(row);
    // For row 2 the search starts at number 2. If that name is taken and 3 is free, the entry is
    // named with 3 and still belongs to bus 3, because the bus is stored in the entry and not read
    // from its name.
    while (manager->HasProperty(QStringLiteral("%1%2").arg(prefix).arg(number), false))
        ++number;
    const QString name = QStringLiteral("%1%2").arg(prefix).arg(number);
    IBlockObject* keyObject = FKey->AsKRO()->AsBO();
    const QString caption = QStringLiteral("Add Encoder Function Set");
    IUndoManager* undo = FindUndoManager(keyObject);
    // The scope is opened before the key is saved and closes on return, so record and change fall
    // into the same step.
    TUndoEditScope edit(undo, caption);
    // Saved before the element is added, so the record holds the key without it.
    if (undo)
        undo->SaveObject(keyObject, caption, QString(), QString());
    if (!defined->AddXMLArrayElement(kEntryGroup, name))
        return nullptr;
    IQuorPropertyManager* group = GroupOf(manager, name);
    // LoadKey finds the row by this number, which is one above the row index.
    if (group)
        group->SetPropInt32(EncBusIdx(), row + 1);
    return group;
}

void TEditControllerFEFunctionSet::DeleteEntry(int row)
{
    auto* defined = FKey ? dynamic_cast<IQuorXMLDefined*>(FKey->AsKRO()) : nullptr;
    const qint32 index = GetEntryIndexOfRow(row);
    // A row that shows the neutral entry has nothing to delete, and a position beyond the list is
    // refused before it is used.
    if (!defined || index == kNoEntry || index < 0 || index >= FKeyEntries.Size())
        return;
    // The row's own entry goes, whatever number its name carries.
    const QString name = FKeyEntries[index].Caption();
    IBlockObject* keyObject = FKey->AsKRO()->AsBO();
    const QString caption = QStringLiteral("Delete Encoder Function Set");
    IUndoManager* undo = FindUndoManager(keyObject);
    TUndoEditScope edit(undo, caption);
    // The record is taken while the entry still exists, so undoing can bring it back.
    if (undo)
        undo->SaveObject(keyObject, caption, QString(), QString());
    // FKeyEntries and the row still point at the removed entry after this; the caller must reload
    // them.
    defined->DeleteXMLArrayElement(kEntryGroup, name);
}

// Tells the key's own entries from the neutral ones by their parent. The neutral entries hang on
// the default object, so they give null here and get no undo record on the key.
IBlockObject* TEditControllerFEFunctionSet::KeyOfEntry(IQuorPropertyManager* group) const
{
    auto* entry = dynamic_cast<IBlockObject*>(group);
    IBlockObject* key = FKey ? FKey->AsKRO()->AsBO() : nullptr;
    return entry && key && entry->GetParent() == key ? key : nullptr;
}

// Changes to an entry of the key are recorded on the key as a whole; objects that are not such
// entries take the base class's way.
int32_t TEditControllerFEFunctionSet::SetObjectProperty(IQuorEditObject* object,
                                                        IQuorPropertyManager* manager, const QString& name,
                                                        const TQuorPropertyData& data)
{
    IBlockObject* key = KeyOfEntry(manager);
    if (!key)
        return TEditControllerKRBOBase::SetObjectProperty(object, manager, name, data);
    IUndoManager* undo = FindUndoManager(key);
    // A key saved in this step already (its entry was just added) is put back from that record.
    const bool save = undo && undo->GetSavedCount(key) == 0;
    if (save)
        undo->SaveObject(key, QStringLiteral("Set"), name, data.AsText());
    // The call names the block object class directly and passes over the nearer base class, as the
    // key has been recorded above.
    const int32_t code = TQuorEditControllerBlockObject::SetObjectProperty(object, manager, name, data);
    // A result other than 1 drops the record again, but only one made by this call. Otherwise the
    // record AddEntry made in the same step would be lost.
    if (save && code != 1)
        undo->DiscardLastSaved();
    return code;
}

void TEditControllerFEFunctionSet::DoOnNotifyActionState(TQuorEditControllerBase* master,
                                                         TQuorEditControllerBase* sender,
                                                         TQuorEditControllerAction action, int32_t state,
                                                         TQuorEditCtrlDragObject* params)
{
    // The entries are adjusted before the base class is told of the action, so it already meets
    // the new rows and parameters.
    if (action == 58)
        OnChangeFunction(state, params);
    else if (action == kActionSetKeyFunction) {
        // Sleep begins only from edit mode and waking only from sleep, so a controller in another
        // mode is left as it is by either notice.
        if (state == eatActionEnter && GetEditMode() == cmEdit)
            Hibernate();
        else if (state == eatActionDone && GetEditMode() == cmSleep)
            WakeUp(sender);
    }
    TEditControllerKRBOBase::DoOnNotifyActionState(master, sender, action, state, params);
}

// Runs at two moments of a function change. At the beginning a row without an entry gets one, or
// the parameter is set back to 0; at the end the entry is deleted if the chosen value means no
// change. Changes to several objects or to other properties are ignored.
void TEditControllerFEFunctionSet::OnChangeFunction(int32_t state, TQuorEditCtrlDragObject* params)
{
    if (!params || params->Objects().Size() != 1 ||
        GetActionParamStr(params, QStringLiteral("PropertyName")) != QLatin1String("FUNCTION"))
        return;
    const quint32 value = quint8(GetActionParam<int>(params, QStringLiteral("PropertyValue")));
    // The row is looked up while the list still holds the object; below, the lists are rebuilt. An
    // object that is not in this table gives a negative index.
    const int row = IndexOfObject(params->Objects()[0].GetEditObject());
    if (row < 0)
        return;
    // Evaluated anew at each notice, so an entry added at the beginning counts as present at the
    // end.
    const bool hasEntry = GetEntryIndexOfRow(row) != kNoEntry;
    const bool dontChange = value == FDontChange;
    if (state == eatActionBegin) {
        // Choosing the no-change value on a row without an entry creates nothing, so the key does
        // not collect empty entries.
        IQuorPropertyManager* added = !hasEntry && !dontChange ? AddEntry(row) : nullptr;
        if (added) {
            // Under the lock the mapping is reloaded before the list is refilled, and the row is
            // selected last, when its object is the new entry.
            TECGUILockScope lock(this);
            ClearSelection(false);
            LoadKey();
            UpdateObjectsList();
            SelectByIndex(uint32_t(row));
            // The action sets the function on the new entry, not on the row's default.
            params->ClearObjects();
            params->Objects().Add(
                TListObject(dynamic_cast<IQuorEditObject*>(added), 0, FBusRows[row].Caption(), 0));
        } else if (hasEntry || dontChange) {
            // Another function's parameter means something else: it starts again from the first.
            if (auto* selected = dynamic_cast<IQuorPropertyManager*>(GetSelectedObject())) {
                // The key's entry is put back with its old parameter by the same undo step.
                IBlockObject* keyObject = KeyOfEntry(selected);
                // On a neutral row there is no key object and so no record. A key already saved in
                // this step is not saved twice.
                IUndoManager* undo = keyObject ? FindUndoManager(keyObject) : nullptr;
                if (undo && undo->GetSavedCount(keyObject) == 0)
                    undo->SaveObject(keyObject, QStringLiteral("Set"), QStringLiteral("Parameter"),
                                     QStringLiteral("0"));
                selected->SetPropUInt8(QStringLiteral("Parameter"), 0);
            }
        }
    } else if (state == eatActionDone && hasEntry && dontChange) {
        // Deletion waits for the end of the action, which works on this very entry while it runs.
        TECGUILockScope lock(this);
        ClearSelection(false);
        // Rows and parameters refer to the entry, so they are emptied before it goes. DeleteEntry
        // finds it through FBusRows and FKeyEntries, which is why LoadKey follows and does not
        // precede it.
        ClearObjectLists();
        params->ClearObjects();
        DeleteEntry(row);
        LoadKey();
        UpdateObjectsList();
        // The row above is selected, for example row 2 after row 3. After row 0 nothing is
        // selected.
        if (row > 0)
            SelectByIndex(uint32_t(row - 1));
    }
}
