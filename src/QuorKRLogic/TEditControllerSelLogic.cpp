/*
 * Lists selector logics, adds new ones and lets the audio frame choose their left and right
 * sources. Most list behaviour comes from FList and TKRListShape; this code adds the condition
 * that a device has selectors and the choice of the side. InitContext fills FList and FDevice, on
 * which the caption, the enabling of actions and OnAdd rely. The audio frame and the two link
 * controls are taken from the init object and held as plain pointers.
 */
#include "TEditControllerSelLogic.h"

#include "TKRListShape.h"
#include "TQuorEditCtrlInitSelLogic.h"

#include "TQuorAudioFrm.h"

#include "TQuorInfoFormatter.h"

#include "Audio.h"
#include "AudioID.h"
#include "IBaseDevice.h"
#include "SelectorLogic.h"

#include "IBlockObject.h"
#include "QuorPropertyManager.h"

#include <QAction>

using namespace Bo_ns;
using namespace Krd_ns;

TEditControllerSelLogic::TEditControllerSelLogic(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    for (TQuorEditControllerAction action : {1, 3, 4, 5, 7, 50, 52, 53, 54, 100, 101})
        FSupportedActions.set(action);
    // With any other kind of init object the frame and links stay null, and OnSourceSelect returns
    // without showing anything.
    if (auto* selInit = dynamic_cast<TQuorEditCtrlInitSelLogic*>(init)) {
        FAudioFrame = selInit->AudioFrame;
        FLeftLink = selInit->LeftLink;
        FRightLink = selInit->RightLink;
    }
}

bool TEditControllerSelLogic::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    const bool found = TEditControllerKRBOBase::GetDefaultContext(context, remote);
    // The context is changed in place after the base class has chosen it, so that a single
    // selector logic leads to the list that holds it. The result remains the base class's answer.
    TKRListShape::MapElementToVector<ISelectorLogic>(context);
    return found;
}

QString TEditControllerSelLogic::GetContextCaption()
{
    if (!FList.GetOwner())
        return QStringLiteral("(no context) Selector Logics");
    return FList.Caption(QStringLiteral(", Selector Logics"));
}

bool TEditControllerSelLogic::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    bool answered = false;
    // The list's result counts only when it sets answered; otherwise the side actions and then the
    // base class decide.
    const bool enabled = FList.ActionEnabled(this, action, true, answered);
    if (answered)
        return enabled;
    if (action == kActionLeftSource || action == kActionRightSource)
        return FList.GetContainer() && GetSelectedCount() != 0;
    return TEditControllerKRBOBase::IsActionEnabled(action, params);
}

QString TEditControllerSelLogic::GetCellText(Bo_ns::IQuorEditObject* object, int column)
{
    return TKRListShape::NumberAndLabel(this, object, column);
}

bool TEditControllerSelLogic::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, TSelectorLogic::ClassID);
}

void TEditControllerSelLogic::RegisterActions()
{
    TKRListShape::RegisterStandardRows(this, [this](QObject* sender) { OnAdd(sender); });
    // Both rows share one handler, which tells them apart by the action's data.
    TKRListShape::RegisterRows(this,
                               {{kActionLeftSource, u"ECA_SOURCE_LSEL", u"Source..."},
                                {kActionRightSource, u"ECA_SOURCE_RSEL", u"Source..."}},
                               {}, [this](QObject* sender) { OnSourceSelect(sender); });
}

// The conditions are tested in order, and the first that fails ends the add: a logic address, at
// least one selector on the device, then the limit.
void TEditControllerSelLogic::OnAdd(QObject*)
{
    if (!TKRListShape::CheckLogicAddresses(FList.GetOwnerObject(), 1))
        return;
    auto* audio = dynamic_cast<TAudio*>(FDevice ? FDevice->GetAudio() : nullptr);
    TKRObjectVec* selectors = audio ? audio->GetVector(TAudio::Selectors) : nullptr;
    // No device, no audio object and an empty selector list all end in the same message.
    if (!selectors || selectors->Size() == 0) {
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgNoSelectors, QStringLiteral("O"));
        return;
    }
    TKRListShape::AddBelowLimit(this, FList.GetContainer(), FList.GetLimit(), kLimitMessage);
}

void TEditControllerSelLogic::OnSourceSelect(QObject* sender)
{
    // Stays 0 for an unknown sender; the frame is then shown without a new target. The null tests
    // on the sender keep a missing sender from matching a link that is null too.
    TQuorEditControllerAction side = 0;
    if (auto* action = qobject_cast<QAction*>(sender))
        side = action->data().toInt();
    else if (sender && sender == FLeftLink)
        side = kActionLeftSource;
    else if (sender && sender == FRightLink)
        side = kActionRightSource;
    if (GetSelectedCount() == 0)
        return;
    auto* logic = dynamic_cast<ISelectorLogic*>(GetSelectedObject());
    if (!logic || !FAudioFrame)
        return;
    if (side == kActionLeftSource || side == kActionRightSource) {
        const bool left = side == kActionLeftSource;
        TQuorPropertyManager* properties = logic->AsKRO()->AsPropertyManager();
        // May be null when the property is missing or of another type; the frame is given the
        // target all the same.
        auto* source = dynamic_cast<TAudioID*>(
            properties ? properties->GetPropObject(left ? QStringLiteral("Left") : QStringLiteral("Right")) : nullptr);
        FAudioFrame->AssignTarget(TKRListShape::DeviceNumber(FList.GetOwnerObject()), left ? FLeftLink : FRightLink,
                                  false, source);
    }
    FAudioFrame->ShowHostForm();
}

void TEditControllerSelLogic::InitOptions()
{
    FOptions.set(2);
}

bool TEditControllerSelLogic::InitContext(TQuorEditControllerBase*)
{
    // Init comes first because the owner read below belongs to the new context. The device is
    // compared before it is stored, so the same list under another device still counts as a
    // change.
    bool changed = FList.Init(FContext, QStringLiteral("RESOURCE.MAX_SELECTOR_LOGICS"));
    IKRObject* owner = FList.GetOwnerObject();
    IBaseDevice* device = owner ? owner->GetDevice() : nullptr;
    changed = changed || device != FDevice;
    FDevice = device;
    return changed;
}
