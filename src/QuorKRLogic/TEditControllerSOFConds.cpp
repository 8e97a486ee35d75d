/*
 * Edits the sources of one input of a super output function: each row has a condition, an audio
 * source with its phase, and a level with its pot. InitContext caches the input, its vector and
 * the limit, which the enabled checks depend on. Clicks become pick actions that pass through
 * DoOnAction to OpenSourceWindow, which sends the application a message aimed at one property of
 * the selected source. Drops go through OnDragOver, which records the property in the drag, and
 * then OnDragDrop, which writes it. Row 0 is the default source and takes no condition.
 */
#include "TEditControllerSOFConds.h"

#include "TKRListShape.h"
#include "TKRSourceCells.h"
#include "TKRSourceDrops.h"

#include "AudioID.h"
#include "IKRObject.h"
#include "KRObjectVec.h"
#include "LogicID.h"
#include "PotID.h"
#include "SOFSource.h"
#include "SOFSources.h"
#include "SuperOutputFct.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"

#include <QKeySequence>

#include <optional>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

// Key under which a drag carries the name of the property to write. OpenSourceWindow and
// OnDragOver store it and OnDragDrop reads it, so they must all use the same key.
const QString kDropProperty = TKRSourceDrops::DropProperty();

// Handed to the shared drop helpers so that they can tell this list's elements from other objects;
// null gives false.
bool IsSource(IKRObject* element)
{
    return dynamic_cast<ISOFSource*>(element) != nullptr;
}

// The super output function that holds the input: the input's vector's parent.
TSuperOutputFct* FunctionOfInput(IBlockObject* input)
{
    IBlockObject* inputs = input ? input->GetParent() : nullptr;
    return dynamic_cast<TSuperOutputFct*>(inputs ? inputs->GetParent() : nullptr);
}

} // namespace

TEditControllerSOFConds::TEditControllerSOFConds(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    for (TQuorEditControllerAction action : {1, 3, 4, 5, 7, 50, 52, 53, 54, 100, 101, 102, 103, 104})
        FSupportedActions.set(action);
    FUndoActions.set(kActionSetPhase);
}

TEditControllerSOFConds::~TEditControllerSOFConds()
{
    TKRSourceCells::NotifyGone(this);
}

uint32_t TEditControllerSOFConds::GetControllerTypeID()
{
    return QueryControllerTypeID(kCtrlKindSOFConds);
}

// Columns 2 and 3 share "SourceID" because the phase belongs to the audio ID and is no property of
// its own. The number column 0 has no property: the result is false and name is left as it was.
bool TEditControllerSOFConds::ColumnProperty(int column, QString& name)
{
    switch (column) {
    case 1:
        name = QStringLiteral("ConditionID");
        return true;
    case 2:
    case 3:
        name = QStringLiteral("SourceID");
        return true;
    case 4:
        name = QStringLiteral("PotID");
        return true;
    default:
        return false;
    }
}

bool TEditControllerSOFConds::InitContext(TQuorEditControllerBase*)
{
    IBlockObject* context = GetContext();
    auto* input = dynamic_cast<ISOFSources*>(context);
    IBOBaseVector* container =
        input ? input->AsKRObjectVec()->AsBaseObjectVector()->GetBOBaseVector() : nullptr;
    // The limit belongs to the function, two levels above the sources: the input's parent is the
    // vector of inputs, and that vector's parent is the function.
    TSuperOutputFct* function = input ? FunctionOfInput(context) : nullptr;
    const uint32_t limit = TKRListShape::ReadLimit(function ? function->AsKRObject() : nullptr,
                                                   QStringLiteral("RESOURCE.MAX_SOF_CONDITIONS"));
    // FContainer needs no comparison, as it is derived from the input and follows it.
    const bool changed = input != FInput || limit != FLimit;
    FInput = input;
    FContainer = container;
    FLimit = limit;
    return changed;
}

// Works on object in place: a source is replaced by its own block object, and anything else
// becomes null along with the false result.
bool TEditControllerSOFConds::IsOwnElement(IBlockObject*& object)
{
    auto* source = dynamic_cast<ISOFSource*>(object);
    object = source ? source->AsKRObject()->AsBO() : nullptr;
    return source != nullptr;
}

void TEditControllerSOFConds::InitOptions()
{
    // Sibling IDs follow the rows (the default source keeps 0); a placeholder row to drop on.
    FOptions.set(1);
    FOptions.set(15);
}

QString TEditControllerSOFConds::GetContextCaption()
{
    // The function names its inputs, so the caption is asked of the parent. Without an input or
    // function it is empty.
    IBlockObject* input = FInput ? GetContext() : nullptr;
    TSuperOutputFct* function = FunctionOfInput(input);
    return function ? function->GetChildDisplayName(input) : QString();
}

QString TEditControllerSOFConds::GetCellText(IQuorEditObject* object, int column)
{
    const int32_t row = IndexOfObject(object);
    if (column == 0)
        return QString::number(row + 1);
    // The placeholder is no source, so it must be handled before the cast below. It shows its row
    // number, and its name in the source column.
    if (IsPlaceholder(object))
        return column == 2 && object ? object->GetName() : QString();
    IKRObject* element = AsKRObject(object);
    auto* source = dynamic_cast<ISOFSource*>(element);
    if (!source)
        return QString();
    switch (column) {
    case 1:
        // Row 0 is the default source, and the last argument tells the helper so.
        return TKRSourceCells::ConditionText(element, QStringLiteral("ConditionID"), row == 0);
    case 2:
        return TKRSourceCells::SourceText(element, QStringLiteral("SourceID"));
    case 3:
        return TKRSourceCells::PhaseText(element, QStringLiteral("SourceID"));
    case 4:
        return source->GetLevelText();
    default:
        return QString();
    }
}

// Gives null for an empty or multiple selection and for a selected entry that is no source, such
// as the placeholder. The pick and phase actions rely on this to act on exactly one source.
IKRObject* TEditControllerSOFConds::SingleSelected()
{
    if (GetSelectedCount() != 1)
        return nullptr;
    IKRObject* element = AsKRObject(GetSelectedObject());
    return dynamic_cast<ISOFSource*>(element) ? element : nullptr;
}

bool TEditControllerSOFConds::SelectionAvoidsDefault()
{
    return TKRSourceDrops::SelectionAvoidsDefault(this, IsSource);
}

bool TEditControllerSOFConds::IsActionEnabled(TQuorEditControllerAction action,
                                              TQuorEditCtrlDragObject* params)
{
    const uint32_t count = TKRListShape::CountOf(FContainer);
    switch (action) {
    case 1:
        // The count must be below the limit, so a limit of 4 allows Add at 3 sources and refuses
        // it at 4. Paste below has the same bound and also needs fitting clipboard content.
        return FContainer && count < FLimit;
    case 3:
    case 5:
    case kActionLevelOff:
    case kActionLevelZero:
        // Copy, cut and the two level actions accept any number of selected rows, unlike the pick
        // actions, which need exactly one.
        return GetSelectedCount() != 0;
    case 4:
        return FContainer && count < FLimit && CanPasteHere();
    case 7:
        return SelectionAvoidsDefault();
    case 50:
    case 52:
        return true;
    case 53:
        return false;
    case 54:
        // Only a single row may be dragged, and its index must be above 0, which keeps the default
        // source in first place.
        return params && params->Objects().Size() == 1 &&
               IndexOfObject(params->Objects()[0].GetEditObject()) > 0;
    case kActionPickCondition: {
        IKRObject* selected = SingleSelected();
        // Index 0 is refused because the default source takes no condition. The audio source and
        // pot of that row can still be picked.
        return selected && IndexOfObject(GetSelectedObject()) > 0;
    }
    case kActionPickSource:
    case kActionPickPot:
    case kActionSetPhase:
        return SingleSelected() != nullptr;
    default:
        return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

bool TEditControllerSOFConds::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TSOFSource::ClassID);
}

void TEditControllerSOFConds::RegisterActions()
{
    TKRListShape::RegisterRows(this,
                               {{1, u"ECA_SRCADD", u"Add..."},
                                {7, u"ECA_SRCDEL", u"Remove"},
                                {0, u"ECA_SRCDUMMMY", u"-"},
                                {5, u"ECA_SRCCUT", u"Cut"},
                                {3, u"ECA_SRCCOPY", u"Copy"},
                                {4, u"ECA_SRCPASTE", u"Paste"}},
                               [this](QObject* sender) { OnAdd(sender); });
    TKRSourceDrops::RegisterLevels(
        this, {
                  {kActionLevelOff, u"ECA_LEVEL1OFF", u"Set Level1 to \"Off\"", u"Level", TKRSourceCells::kLevelOff},
                  {kActionLevelZero, u"ECA_LEVEL1ZERO", u"Set Level1 to \"0dB\"", u"Level", 0},
              });
}

// The condition window is opened only after a source was really added. The second action works on
// the selection, so it reaches the new source only when that is the one selected row.
void TEditControllerSOFConds::OnAdd(QObject*)
{
    if (ExecuteAction(1, nullptr))
        ExecuteAction(kActionPickCondition, nullptr);
}

bool TEditControllerSOFConds::OpenSourceWindow(TQuorEditControllerAction action,
                                               TQuorEditCtrlDragObject* params)
{
    IKRObject* source = SingleSelected();
    if (!source)
        return false;
    QString name;
    uint32_t message = 0;
    switch (action) {
    case kActionPickCondition:
        // The default source is refused here as well, since this method can be reached without the
        // enabled check.
        if (TKRSourceCells::IsDefault(source))
            return false;
        name = QStringLiteral("ConditionID");
        message = TKRSourceCells::kMsgOpenLogicSource;
        break;
    case kActionPickSource:
        name = QStringLiteral("SourceID");
        message = TKRSourceCells::kMsgOpenAudioSource;
        break;
    // DoOnAction passes in just the three pick actions, so what remains here is the pot.
    default:
        name = QStringLiteral("PotID");
        message = TKRSourceCells::kMsgOpenPotSource;
        break;
    }
    // The name must be in the parameters before the message goes out, because the message carries
    // their pointer. Without parameters the aim alone names the property.
    if (params)
        SetActionParam<QString>(params, kDropProperty, name);
    SendToApp(message, quintptr(params), TKRSourceDrops::AimOf(source, message, name));
    return true;
}

bool TEditControllerSOFConds::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                         bool& handled, bool& updateView)
{
    switch (action) {
    case kActionPickCondition:
    case kActionPickSource:
    case kActionPickPot:
        // On failure handled stays as the caller set it; it is raised only once the message has
        // been sent.
        if (!OpenSourceWindow(action, params))
            return false;
        handled = true;
        return true;
    case kActionSetPhase: {
        // The selected source only, whatever the parameters carry.
        TAudioID* audio = TKRSourceCells::AudioOf(SingleSelected(),
                                                  GetActionParamStr(params, QStringLiteral("AudioIDProp")));
        if (!audio)
            return false;
        audio->SetPhase(GetActionParam<bool>(params, QStringLiteral("Phase")));
        handled = true;
        // The phase is set directly on the audio ID, so the view is asked to refresh its phase
        // column.
        updateView = true;
        return true;
    }
    default:
        return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
    }
}

// Turns a click into the pick action for its column. A negative index means no row was hit, and
// columns past 4 do nothing.
void TEditControllerSOFConds::OnObjectClick(int32_t flatIndex, int32_t column)
{
    if (flatIndex < 0)
        return;
    TQuorEditControllerAction action = 0;
    switch (column) {
    case 0:
    case 1:
        action = kActionPickCondition;
        break;
    case 2:
    case 3:
        action = kActionPickSource;
        break;
    case 4:
        action = kActionPickPot;
        break;
    default:
        return;
    }
    QString name;
    // A click on the row number counts as one on the condition. ColumnProperty knows no column 0,
    // so 1 is passed instead to get "ConditionID".
    ColumnProperty(column == 0 ? 1 : column, name);
    TKRSourceDrops::RunCellAction(this, action, name);
}

IQuorEditObject* TEditControllerSOFConds::DropTarget(TQuorEditCtrlDragObject* params)
{
    return TKRSourceDrops::DropTarget(this, params);
}

// The result is true in every case; whether the drop is accepted is left to AcceptDrop, which gets
// the property name, or an empty one when neither source supplies it.
bool TEditControllerSOFConds::OnDragOver(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return true;
    QString property;
    const bool onColumn = ColumnProperty(params->GetHitColumn(), property);
    // Stored in the drag itself because OnDragDrop does not look at the column again and reads the
    // property from there.
    if (onColumn)
        SetActionParam<QString>(params, kDropProperty, property);
    // A source window's direct assignment names its property; else the hit column does.
    const bool direct = TKRSourceCells::HasParam(params, QStringLiteral("AssignDirect"));
    const QString name = direct ? GetActionParamStr(params, kDropProperty) : onColumn ? property : QString();
    TKRSourceDrops::AcceptDrop(this, params, IsSource, direct, name);
    return true;
}

void TEditControllerSOFConds::OnDragDrop(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return;
    // The lock holds the selection aside; the property is set once it is back.
    std::optional<TECGUILockScope> lock(std::in_place, this);
    const TKRSourceCells::TCarriedCopy copy(params);
    // A drop that MoveWithin takes care of ends here, with no property written.
    if (TKRSourceDrops::MoveWithin(this, params))
        return;
    IQuorEditObject* targetObject = DropTarget(params);
    const QString property = GetActionParamStr(params, kDropProperty);
    // SetProperty below is given no row, so the selection decides what is written. With at most
    // one row selected, the row dropped on becomes the selection; with two or more selected, the
    // selection is kept.
    if (GetSelectedCount() <= 1 && targetObject && !IsObjectSelected(targetObject)) {
        ClearSelection(true);
        Select(targetObject, true);
    }
    if (!TKRSourceDrops::MayWrite(this, params, targetObject, property, copy.Value(), copy.IsLogic(), IsSource))
        return;
    lock.reset();
    SetProperty<IQuorClass*>(copy.Value(), property, nullptr, copy.Text());
}

// Adds a source and, when exactly one object is carried, fills in the matching property. The
// result is true once the source exists, even if nothing could be assigned to it.
bool TEditControllerSOFConds::DoAddElement(IQuorEditObject*& object, TQuorEditCtrlDragObject* params,
                                           void* source)
{
    if (!TEditControllerKRBOBase::DoAddElement(object, params, source))
        return false;
    // A plain Add carries no object, and several carried objects give no single value to assign,
    // so the new source stays as made.
    if (!params || params->Objects().Size() != 1)
        return true;
    IKRObject* made = AsKRObject(object);
    const TKRSourceCells::TCarriedCopy copy(params);
    IQuorClass* property = nullptr;
    // The carried kind names the property, whatever the column.
    if (TKRSourceCells::CarriedAudio(params))
        property = TKRSourceCells::AudioOf(made, QStringLiteral("SourceID"));
    else if (TKRSourceCells::CarriedLogic(params))
        property = TKRSourceCells::IsDefault(made)
                       ? nullptr
                       : TKRSourceCells::LogicOf(made, QStringLiteral("ConditionID"));
    else if (TKRSourceCells::CarriedPot(params))
        property = TKRSourceCells::PotOf(made, QStringLiteral("PotID"));
    if (property && copy.Value())
        property->Assign(copy.Value());
    return true;
}

IBlockObject* TEditControllerSOFConds::GetActionUndoObject(TQuorEditControllerAction action)
{
    // A property change of the list's elements is undone as one step with the whole list.
    if (action == 58 && GetContext())
        return GetContext();
    return TEditControllerKRBOBase::GetActionUndoObject(action);
}

bool TEditControllerSOFConds::AddInsertPlaceholder(TObjectsList* list, TQuorECIndexSet& indices)
{
    // The placeholder stands for a source still to be added, so it disappears when the limit is
    // reached; the base class is then not called at all.
    return IsActionEnabled(1, nullptr) && TEditControllerKRBOBase::AddInsertPlaceholder(list, indices);
}
