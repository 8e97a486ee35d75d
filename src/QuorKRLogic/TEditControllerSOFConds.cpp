#include "TEditControllerSOFConds.h"

#include "TKRListShape.h"
#include "TKRSourceCells.h"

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

const QString kDropProperty = QStringLiteral("DropProperty");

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
    TSuperOutputFct* function = input ? FunctionOfInput(context) : nullptr;
    const uint32_t limit = TKRListShape::ReadLimit(function ? function->AsKRObject() : nullptr,
                                                   QStringLiteral("RESOURCE.MAX_SOF_CONDITIONS"));
    const bool changed = input != FInput || limit != FLimit;
    FInput = input;
    FContainer = container;
    FLimit = limit;
    return changed;
}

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
    IBlockObject* input = FInput ? GetContext() : nullptr;
    TSuperOutputFct* function = FunctionOfInput(input);
    return function ? function->GetChildDisplayName(input) : QString();
}

QString TEditControllerSOFConds::GetCellText(IQuorEditObject* object, int column)
{
    const int32_t row = IndexOfObject(object);
    if (column == 0)
        return QString::number(row + 1);
    if (IsPlaceholder(object))
        return column == 2 && object ? object->GetName() : QString();
    IKRObject* element = AsKRObject(object);
    auto* source = dynamic_cast<ISOFSource*>(element);
    if (!source)
        return QString();
    switch (column) {
    case 1:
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

IKRObject* TEditControllerSOFConds::SingleSelected()
{
    if (GetSelectedCount() != 1)
        return nullptr;
    IKRObject* element = AsKRObject(GetSelectedObject());
    return dynamic_cast<ISOFSource*>(element) ? element : nullptr;
}

bool TEditControllerSOFConds::SelectionAvoidsDefault()
{
    if (GetSelectedCount() == 0)
        return false;
    for (const TListObject& entry : *GetSelectedList()) {
        IKRObject* element = AsKRObject(entry.GetEditObject());
        if (!dynamic_cast<ISOFSource*>(element) || TKRSourceCells::IsDefault(element))
            return false;
    }
    return true;
}

bool TEditControllerSOFConds::IsActionEnabled(TQuorEditControllerAction action,
                                              TQuorEditCtrlDragObject* params)
{
    const uint32_t count = TKRListShape::CountOf(FContainer);
    switch (action) {
    case 1:
        return FContainer && count < FLimit;
    case 3:
    case 5:
    case kActionLevelOff:
    case kActionLevelZero:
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
        return params && params->Objects().Size() == 1 &&
               IndexOfObject(params->Objects()[0].GetEditObject()) > 0;
    case kActionPickCondition: {
        IKRObject* selected = SingleSelected();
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
    RegisterAction(
        kActionLevelOff, QStringLiteral("ECA_LEVEL1OFF"), QStringLiteral("Set Level1 to \"Off\""),
        [this](QObject*) {
            SetProperty<char>(char(TKRSourceCells::kLevelOff), QStringLiteral("Level"), nullptr, QString());
        },
        QKeySequence(), QString());
    RegisterAction(
        kActionLevelZero, QStringLiteral("ECA_LEVEL1ZERO"), QStringLiteral("Set Level1 to \"0dB\""),
        [this](QObject*) { SetProperty<char>(char(0), QStringLiteral("Level"), nullptr, QString()); },
        QKeySequence(), QString());
}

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
    intptr_t reference = 0;
    switch (action) {
    case kActionPickCondition:
        if (TKRSourceCells::IsDefault(source))
            return false;
        name = QStringLiteral("ConditionID");
        message = TKRSourceCells::kMsgOpenLogicSource;
        reference = intptr_t(TKRSourceCells::LogicOf(source, name));
        break;
    case kActionPickSource:
        name = QStringLiteral("SourceID");
        message = TKRSourceCells::kMsgOpenAudioSource;
        reference = intptr_t(TKRSourceCells::AudioOf(source, name));
        break;
    default: {
        name = QStringLiteral("PotID");
        message = TKRSourceCells::kMsgOpenPotSource;
        TPotID* pot = TKRSourceCells::PotOf(source, name);
        reference = intptr_t(pot ? static_cast<IPotID*>(pot) : nullptr);
        break;
    }
    }
    if (params)
        SetActionParam<QString>(params, kDropProperty, name);
    SendToApp(message, quintptr(params), reference);
    return true;
}

bool TEditControllerSOFConds::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                         bool& handled, bool& updateView)
{
    switch (action) {
    case kActionPickCondition:
    case kActionPickSource:
    case kActionPickPot:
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
        updateView = true;
        return true;
    }
    default:
        return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
    }
}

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
    ColumnProperty(column == 0 ? 1 : column, name);
    TQuorEditCtrlDragObject* params = CreateActionParams(action, nullptr, true, false);
    if (!params)
        return;
    SetActionParam<QString>(params, kDropProperty, name);
    if (IsActionEnabled(action, params))
        ExecuteAction(action, params);
    params->Reset();
}

IQuorEditObject* TEditControllerSOFConds::DropTarget(TQuorEditCtrlDragObject* params)
{
    if (params->Targets().Size() == 1)
        return params->Targets()[0].GetEditObject();
    return GetSelectedObject();
}

bool TEditControllerSOFConds::OnDragOver(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return true;
    IKRObject* dragged =
        params->Objects().Size() == 1 ? AsKRObject(params->Objects()[0].GetEditObject()) : nullptr;
    const bool carriesSource = dynamic_cast<ISOFSource*>(dragged) != nullptr;
    TLogicID* logic = TKRSourceCells::CarriedLogic(params);
    TAudioID* audio = TKRSourceCells::CarriedAudio(params);
    TPotID* pot = TKRSourceCells::CarriedPot(params);

    IKRObject* target = AsKRObject(DropTarget(params));
    if (!dynamic_cast<ISOFSource*>(target))
        target = nullptr;
    QString property;
    if (ColumnProperty(params->GetHitColumn(), property))
        SetActionParam<QString>(params, kDropProperty, property);

    TLogicID* targetLogic = nullptr;
    TAudioID* targetAudio = nullptr;
    TPotID* targetPot = nullptr;
    if (target) {
        if (TKRSourceCells::HasParam(params, QStringLiteral("AssignDirect"))) {
            const QString named = GetActionParamStr(params, kDropProperty);
            if (audio)
                targetAudio = TKRSourceCells::AudioOf(target, named);
            else if (logic)
                targetLogic = TKRSourceCells::LogicOf(target, named);
            else
                targetPot = TKRSourceCells::PotOf(target, named);
        } else if (ColumnProperty(params->GetHitColumn(), property)) {
            targetLogic = TKRSourceCells::LogicOf(target, property);
            targetAudio = TKRSourceCells::AudioOf(target, property);
            targetPot = TKRSourceCells::PotOf(target, property);
        }
    }
    const bool reorder = params->GetSourceController() == this && carriesSource &&
                         !TKRSourceCells::IsDefault(dragged) && params->GetHitIndex() > 0;
    const bool assignLogic =
        logic && targetLogic && !TKRSourceCells::IsDefault(target) && targetLogic->IsAccepted(logic, false);
    const bool assignAudio = audio && targetAudio && targetAudio->IsAccepted(*audio);
    const bool assignPot = pot && targetPot && targetPot->IsAccepted(*pot);
    const bool create = params->Targets().Size() == 1 &&
                        IsPlaceholder(params->Targets()[0].GetEditObject()) && IsActionEnabled(1, nullptr);
    params->SetAccepted(reorder || assignLogic || assignAudio || assignPot || create);
    return true;
}

void TEditControllerSOFConds::OnDragDrop(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return;
    // The lock holds the selection aside; the property is set once it is back.
    std::optional<TECGUILockScope> lock(std::in_place, this);
    const TKRSourceCells::TCarriedCopy copy(params);
    if (params->GetSourceController() == this) {
        IKRObject* dragged =
            params->Objects().Size() == 1 ? AsKRObject(params->Objects()[0].GetEditObject()) : nullptr;
        // The move is by the distance from the dragged row to the drop row.
        if (dragged && !TKRSourceCells::IsDefault(dragged) && params->GetHitIndex() > 0)
            MoveSelectionTo(params->GetHitIndex(), IndexOfObject(params->Objects()[0].GetEditObject()));
        return;
    }
    IQuorEditObject* targetObject = DropTarget(params);
    const QString property = GetActionParamStr(params, kDropProperty);
    if (GetSelectedCount() <= 1 && targetObject && !IsObjectSelected(targetObject)) {
        ClearSelection(true);
        Select(targetObject, true);
    }
    IKRObject* target = AsKRObject(targetObject);
    if (!dynamic_cast<ISOFSource*>(target) || property.isEmpty() || !copy.Value())
        return;
    if (!TKRSourceCells::PropertyOfCarriedKind(target, property, params))
        return;
    if (copy.IsLogic() && !SelectionAvoidsDefault())
        return;
    lock.reset();
    SetProperty<IQuorClass*>(copy.Value(), property, nullptr, copy.Text());
}

bool TEditControllerSOFConds::DoAddElement(IQuorEditObject*& object, TQuorEditCtrlDragObject* params,
                                           void* source)
{
    if (!TEditControllerKRBOBase::DoAddElement(object, params, source))
        return false;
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
    return IsActionEnabled(1, nullptr) && TEditControllerKRBOBase::AddInsertPlaceholder(list, indices);
}
