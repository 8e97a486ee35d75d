/*
 * Runs the editable list of one output function's conditions, where row 0 is the default condition
 * and takes no logic source. ColumnProperty maps a column to a property name, which the click,
 * drag and add paths use to pick the value to work on. A click leads to an application message
 * asking for a source window. A drop passes through OnDragOver, which leaves the property name in
 * the drag object, and then OnDragDrop, which reads it and writes the value. InitContext has to
 * run first, as the container and limit it stores decide whether rows can be added.
 */
#include "TEditControllerOutputFctConds.h"

#include "TKRListShape.h"
#include "TKRSourceCells.h"
#include "TKRSourceDrops.h"

#include "AudioID.h"
#include "IKRObject.h"
#include "LogicID.h"
#include "OFCondition.h"
#include "OutputFct.h"
#include "PotID.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"

#include <QKeySequence>

#include <optional>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const QString kDropProperty = TKRSourceDrops::DropProperty();

bool IsCondition(IKRObject* element)
{
    return dynamic_cast<IOFCondition*>(element) != nullptr;
}

} // namespace

TEditControllerOutputFctConds::TEditControllerOutputFctConds(IQuorEC_Container* container,
                                                             TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    for (TQuorEditControllerAction action : {1, 3, 4, 5, 7, 50, 52, 53, 54})
        FSupportedActions.set(action);
    for (TQuorEditControllerAction action = 100; action <= 107; ++action)
        FSupportedActions.set(action);
    for (TQuorEditControllerAction action = 109; action <= 115; ++action)
        FSupportedActions.set(action);
    for (TQuorEditControllerAction action : {107, 109, 110, 111, 112, 113, 114, 115})
        FUndoActions.set(action);
}

TEditControllerOutputFctConds::~TEditControllerOutputFctConds()
{
    // No source window may keep a target of this list once it is gone.
    TKRSourceCells::NotifyGone(this);
}

uint32_t TEditControllerOutputFctConds::GetControllerTypeID()
{
    return QueryControllerTypeID(kCtrlKindOutputFctConds);
}

// The phase cells share the property of their source, so columns 2 and 3 both give Source1. For
// column 0 and unknown columns it returns false and leaves name as it was, so a caller has to test
// the result or pass in an empty string.
bool TEditControllerOutputFctConds::ColumnProperty(int column, QString& name)
{
    switch (column) {
    case 1:
        name = QStringLiteral("Condition");
        return true;
    case 2:
    case 3:
        name = QStringLiteral("Source1");
        return true;
    case 4:
        name = QStringLiteral("Pot1");
        return true;
    case 5:
    case 6:
        name = QStringLiteral("Source2");
        return true;
    case 7:
        name = QStringLiteral("Pot2");
        return true;
    default:
        return false;
    }
}

bool TEditControllerOutputFctConds::InitContext(TQuorEditControllerBase*)
{
    IBlockObject* context = GetContext();
    auto* container = dynamic_cast<IBOBaseVector*>(context);
    // The context is the vector of conditions, and the output function is its parent. A missing
    // context gives null for both.
    auto* function = dynamic_cast<IOutputFct*>(context ? context->GetParent() : nullptr);
    const uint32_t limit = TKRListShape::ReadLimit(function ? function->AsKRObject() : nullptr,
                                                   QStringLiteral("RESOURCE.MAX_OUTPUT_FCT_CONDITIONS"));
    if (!context) {
        // Without a list the source windows lose their aim, without being shown.
        SendToApp(TKRSourceCells::kMsgAimLogicSource, 0, 0);
        SendToApp(TKRSourceCells::kMsgAimAudioSource, 0, intptr_t(&TAudioID::Empty()));
    }
    // Compared before the members are overwritten, since afterwards the old values are gone; a
    // different limit alone is enough to report a change.
    const bool changed = function != FOutputFct || limit != FLimit || container != FContainer;
    FContainer = container;
    FOutputFct = function;
    FLimit = limit;
    return changed;
}

void TEditControllerOutputFctConds::InitOptions()
{
    // Sibling IDs follow the rows (the default condition keeps 0); a placeholder row to drop on.
    FOptions.set(1);
    FOptions.set(15);
}

QString TEditControllerOutputFctConds::GetContextCaption()
{
    return FOutputFct ? FOutputFct->AsKRObject()->GetDisplayName() : QString();
}

QString TEditControllerOutputFctConds::GetCellText(IQuorEditObject* object, int column)
{
    const int32_t row = IndexOfObject(object);
    // Answered before the type check, so a row whose object is no condition still shows its
    // number; row 0 shows 1.
    if (column == 0)
        return QString::number(row + 1);
    IKRObject* condition = AsKRObject(object);
    if (!dynamic_cast<IOFCondition*>(condition))
        return QString();
    switch (column) {
    case 1:
        return TKRSourceCells::ConditionText(condition, QStringLiteral("Condition"), row == 0);
    case 2:
        return TKRSourceCells::SourceText(condition, QStringLiteral("Source1"));
    case 3:
        return TKRSourceCells::PhaseText(condition, QStringLiteral("Source1"));
    case 4:
        return TKRSourceCells::LevelText(condition, QStringLiteral("Level1"), QStringLiteral("Pot1"));
    case 5:
        return TKRSourceCells::SourceText(condition, QStringLiteral("Source2"));
    case 6:
        return TKRSourceCells::PhaseText(condition, QStringLiteral("Source2"));
    case 7:
        return TKRSourceCells::LevelText(condition, QStringLiteral("Level2"), QStringLiteral("Pot2"));
    default:
        return QString();
    }
}

bool TEditControllerOutputFctConds::SelectionAvoidsDefault()
{
    return TKRSourceDrops::SelectionAvoidsDefault(this, IsCondition);
}

bool TEditControllerOutputFctConds::IsActionEnabled(TQuorEditControllerAction action,
                                                    TQuorEditCtrlDragObject* params)
{
    const uint32_t count = TKRListShape::CountOf(FContainer);
    switch (action) {
    case 1:
        // With a limit of 4, one more condition can be added at a count of 3, and at 4 adding is
        // off.
        return FContainer && count < FLimit;
    case 3:
    case 5:
    case 101:
    case 102:
    case 103:
    case 104:
    case 105:
    case 106:
    case 110:
    case 111:
    case 112:
    case 113:
    case 114:
    case 115:
        return GetSelectedCount() != 0;
    case 4:
        return FContainer && count < FLimit && CanPasteHere();
    case 7:
    case 100:
    case 109:
        return SelectionAvoidsDefault();
    case 50:
    case 52:
        return true;
    case 53:
        return false;
    case 54:
        // Takes exactly one dragged row, and not row 0, so that the default condition keeps the
        // first place; a negative index fails the test too.
        return params && params->Objects().Size() == 1 &&
               IndexOfObject(params->Objects()[0].GetEditObject()) > 0;
    case 107: {
        if (GetSelectedCount() == 0)
            return false;
        TAudioID* audio = TKRSourceCells::AudioOf(AsKRObject(GetSelectedObject()),
                                                  GetActionParamStr(params, QStringLiteral("AudioIDProp")));
        // The phase can be set when the named audio source of the selected condition finds a
        // provider; a source without one leaves the action off.
        return audio && audio->FindProvider() != nullptr;
    }
    default:
        return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

bool TEditControllerOutputFctConds::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TOFCondition::ClassID);
}

void TEditControllerOutputFctConds::RegisterActions()
{
    TKRListShape::RegisterRows(this,
                               {{1, u"ECA_SRCADD", u"Add..."},
                                {7, u"ECA_SRCDEL", u"Remove"},
                                {0, u"ECA_SRCDUMMMY", u"-"},
                                {5, u"ECA_SRCCUT", u"Cut"},
                                {3, u"ECA_SRCCOPY", u"Copy"},
                                {4, u"ECA_SRCPASTE", u"Paste"}},
                               [this](QObject* sender) { OnAdd(sender); });
    // Each entry carries the property it writes and the fixed value for it, so these four actions
    // need no case of their own in DoOnAction.
    TKRSourceDrops::RegisterLevels(
        this, {
                  {kActionLevel1Off, u"ECA_LEVEL1OFF", u"Set Level1 to \"Off\"", u"Level1", TKRSourceCells::kLevelOff},
                  {kActionLevel2Off, u"ECA_LEVEL2OFF", u"Set Level2 to \"Off\"", u"Level2", TKRSourceCells::kLevelOff},
                  {kActionLevel1Zero, u"ECA_LEVEL1ZERO", u"Set Level1 to \"0dB\"", u"Level1", 0},
                  {kActionLevel2Zero, u"ECA_LEVEL2ZERO", u"Set Level2 to \"0dB\"", u"Level2", 0},
              });
}

void TEditControllerOutputFctConds::OnAdd(QObject*)
{
    // The new condition is selected: its logic source is asked for at once.
    if (ExecuteAction(1, nullptr))
        ExecuteAction(kActionPickCondition, nullptr);
}

// Aims a source window at one property of the selected condition and asks the application to open
// it. False means no message was sent, either because no condition is selected or because the
// logic source of the default condition was asked for.
bool TEditControllerOutputFctConds::OpenSourceWindow(TQuorEditControllerAction action,
                                                     TQuorEditCtrlDragObject* params)
{
    IKRObject* condition = AsKRObject(GetSelectedObject());
    if (!dynamic_cast<IOFCondition*>(condition))
        return false;
    QString name;
    uint32_t message = 0;
    switch (action) {
    case kActionPickCondition:
        // The default condition takes no logic source, so no window is aimed at it.
        if (TKRSourceCells::IsDefault(condition))
            return false;
        name = QStringLiteral("Condition");
        message = TKRSourceCells::kMsgOpenLogicSource;
        break;
    case kActionPickSource1:
    case kActionPickSource2:
        name = action == kActionPickSource1 ? QStringLiteral("Source1") : QStringLiteral("Source2");
        message = TKRSourceCells::kMsgOpenAudioSource;
        break;
    default:
        name = action == kActionPickPot1 ? QStringLiteral("Pot1") : QStringLiteral("Pot2");
        message = TKRSourceCells::kMsgOpenPotSource;
        break;
    }
    // The name goes into the drag object under the key that OnDragOver and OnDragDrop read; null
    // params are allowed and the message then carries 0.
    if (params)
        SetActionParam<QString>(params, kDropProperty, name);
    SendToApp(message, quintptr(params), TKRSourceDrops::AimOf(condition, message, name));
    return true;
}

// Sets the phase given in params instead of toggling it, so a mixed selection ends up uniform.
// Objects that are no condition or lack the named audio source are skipped, and one written entry
// is enough for true: of three objects with one foreign, two are set and the view is refreshed.
bool TEditControllerOutputFctConds::SwitchPhase(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return false;
    const QString name = GetActionParamStr(params, QStringLiteral("AudioIDProp"));
    const bool phase = GetActionParam<bool>(params, QStringLiteral("Phase"));
    bool processed = false;
    for (const TListObject& entry : params->Objects()) {
        IKRObject* condition = AsKRObject(entry.GetEditObject());
        if (!dynamic_cast<IOFCondition*>(condition))
            continue;
        if (TAudioID* audio = TKRSourceCells::AudioOf(condition, name)) {
            audio->SetPhase(phase);
            processed = true;
        }
    }
    return processed;
}

// For the cases treated here, handled is set only after the work succeeded. The phase case also
// asks for a view update, while opening a source window changes no cell and does not.
bool TEditControllerOutputFctConds::DoOnAction(TQuorEditControllerAction action,
                                               TQuorEditCtrlDragObject* params, bool& handled,
                                               bool& updateView)
{
    switch (action) {
    case kActionPickCondition:
    case kActionPickSource1:
    case kActionPickSource2:
    case kActionPickPot1:
    case kActionPickPot2:
        if (!OpenSourceWindow(action, params))
            return false;
        handled = true;
        return true;
    case kActionSetPhase:
        if (!SwitchPhase(params))
            return false;
        handled = true;
        updateView = true;
        return true;
    default:
        return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
    }
}

// Turns a click on a cell into the action that opens the source window for its property. A click
// on column 6 runs the Source2 action, because the phase cell belongs to that source; column 0 and
// a negative row do nothing.
void TEditControllerOutputFctConds::OnObjectClick(int32_t flatIndex, int32_t column)
{
    if (flatIndex < 0)
        return;
    TQuorEditControllerAction action = 0;
    switch (column) {
    case 1:
        if (flatIndex == 0)
            return;
        action = kActionPickCondition;
        break;
    case 2:
    case 3:
        action = kActionPickSource1;
        break;
    case 4:
        action = kActionPickPot1;
        break;
    case 5:
    case 6:
        action = kActionPickSource2;
        break;
    case 7:
        action = kActionPickPot2;
        break;
    default:
        return;
    }
    QString name;
    ColumnProperty(column, name);
    TKRSourceDrops::RunCellAction(this, action, name);
}

IQuorEditObject* TEditControllerOutputFctConds::DropTarget(TQuorEditCtrlDragObject* params)
{
    return TKRSourceDrops::DropTarget(this, params);
}

// Returns true in each case; whether the drop is acceptable is left to AcceptDrop, which gets an
// empty name when no property is known.
bool TEditControllerOutputFctConds::OnDragOver(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return true;
    QString property;
    const bool onColumn = ColumnProperty(params->GetHitColumn(), property);
    // Stored for OnDragDrop, which reads the property from params and does not look at the column
    // again.
    if (onColumn)
        SetActionParam<QString>(params, kDropProperty, property);
    // A source window's direct assignment names its property; else the hit column does.
    const bool direct = TKRSourceCells::HasParam(params, QStringLiteral("AssignDirect")) &&
                        TKRSourceCells::HasParam(params, kDropProperty);
    const QString name = direct ? GetActionParamStr(params, kDropProperty) : onColumn ? property : QString();
    TKRSourceDrops::AcceptDrop(this, params, IsCondition, direct, name);
    return true;
}

void TEditControllerOutputFctConds::OnDragDrop(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return;
    // The lock holds the selection aside; the property is set once it is back.
    std::optional<TECGUILockScope> lock(std::in_place, this);
    // Taken up front, because the value and its text are still needed after the lock has been
    // released at the end.
    const TKRSourceCells::TCarriedCopy copy(params);
    // Reordering never moves the default condition nor puts anything above it.
    if (TKRSourceDrops::MoveWithin(this, params))
        return;
    IQuorEditObject* targetObject = DropTarget(params);
    const QString property = GetActionParamStr(params, kDropProperty);
    // A single selected row gives way to the drop target, so dropping on row 5 with row 2 selected
    // leaves row 5 selected. Several selected rows are kept as they are.
    if (GetSelectedCount() == 1 && targetObject && GetSelectedObject() != targetObject) {
        ClearSelection(true);
        Select(targetObject, true);
    }
    if (!TKRSourceDrops::MayWrite(this, params, targetObject, property, copy.Value(), copy.IsLogic(),
                                  IsCondition))
        return;
    // Ended by hand here, which is why the lock sits in an optional; the early returns above leave
    // it to the destructor.
    lock.reset();
    SetProperty<IQuorClass*>(copy.Value(), property, nullptr, copy.Text());
}

// Adds the element through the base class and, when exactly one object is dropped on a property
// column, tries to fill that property from it. The result stays true when nothing is filled,
// because the element has already been added. An audio source dropped on column 5 asks for Source2
// of the new condition.
bool TEditControllerOutputFctConds::DoAddElement(IQuorEditObject*& object, TQuorEditCtrlDragObject* params,
                                                 void* source)
{
    if (!TEditControllerKRBOBase::DoAddElement(object, params, source))
        return false;
    QString name;
    if (!params || params->Objects().Size() != 1 || !ColumnProperty(params->GetHitColumn(), name))
        return true;
    IKRObject* made = AsKRObject(object);
    IQuorClass* property = TKRSourceCells::PropertyOfCarriedKind(made, name, params);
    const TKRSourceCells::TCarriedCopy copy(params);
    if (property && copy.Value() && !(copy.IsLogic() && TKRSourceCells::IsDefault(made)))
        property->Assign(copy.Value());
    return true;
}

IBlockObject* TEditControllerOutputFctConds::GetActionUndoObject(TQuorEditControllerAction action)
{
    // A property change of the list's elements is undone as one step with the whole list.
    if (action == 58 && GetContext())
        return GetContext();
    return TEditControllerKRBOBase::GetActionUndoObject(action);
}

// The placeholder row depends on action 1, so it disappears when the list is full or has no
// container. Null params are fine there, as that case reads just the container, the count and the
// limit.
bool TEditControllerOutputFctConds::AddInsertPlaceholder(TObjectsList* list, TQuorECIndexSet& indices)
{
    return IsActionEnabled(1, nullptr) && TEditControllerKRBOBase::AddInsertPlaceholder(list, indices);
}
