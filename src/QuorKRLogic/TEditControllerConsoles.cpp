/*
 * Lists, adds, renames and removes the consoles of one virtual mixer, and can shift a selected
 * console one place once the user agrees. InitContext takes the console view from the context and
 * the mixer from that view; filling, adding, removing and moving work on this pair and give up
 * when the mixer is missing. A row stands for a console object while the mixer removes by
 * position, so IndexOfConsole translates between the two each time. Actions without a rule of
 * their own here go on to the KRIO base.
 */
#include "TEditControllerConsoles.h"

#include "BaseDevice.h"
#include "IBaseDevice.h"
#include "IConsoleNet.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IVirtualMixer.h"
#include "KRObjectVec.h"
#include "KRRedirector.h"

#include "IBlockObject.h"
#include "ListObject.h"
#include "QuorPropertyManager.h"

#include "TQuorInfoFormatter.h"

#include <QKeySequence>

using namespace Bo_ns;
using Krd_ns::IConsoleNet;
using Krd_ns::IIOUnit;
using Krd_ns::IKRObject;
using Krd_ns::IKRRedirector;
using Krd_ns::IVirtualMixer;

namespace {

// The reply of ShowMessageById that lets a move go ahead; with any other reply the order stays as
// it is.
constexpr int kAnswerYes = 6;

// The mixer an object belongs to: the first object upwards that is a mixer or one of its children.
IVirtualMixer* OwningMixer(IBlockObject* object)
{
    // The walk starts at the object itself, so a mixer passed in is its own answer.
    for (IBlockObject* at = object; at; at = at->GetParent()) {
        if (auto* mixer = dynamic_cast<IVirtualMixer*>(at))
            return mixer;
        // A child that has no mixer does not end the search; the walk goes on with its parent.
        if (auto* child = dynamic_cast<Krd_ns::IVirtualMixerVirtualChild*>(at))
            if (IVirtualMixer* mixer = child->GetVirtualMixer())
                return mixer;
    }
    return nullptr;
}

} // namespace

TEditControllerConsoles::TEditControllerConsoles(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRIOUnit(container, init)
{
    FConsoleNets = nullptr;
    FMixer = nullptr;
    for (TQuorEditControllerAction action : {1, 7, 8, 100, 101})
        FSupportedActions.set(action);
    FOptions.set(3);
}

TEditControllerConsoles::~TEditControllerConsoles() = default;

IConsoleNet* TEditControllerConsoles::AsConsoleNet(IQuorEditObject* object)
{
    return object ? dynamic_cast<IConsoleNet*>(object) : nullptr;
}

// Finds the console by comparing pointers, so the result holds only until the mixer's consoles
// change and should not be kept.
int32_t TEditControllerConsoles::IndexOfConsole(IQuorEditObject* object)
{
    // The redirector answers 0 for a stranger too: the membership is checked here.
    if (!FConsoleNets || !AsConsoleNet(object))
        return -1;
    const quint32 count = FConsoleNets->GetCount();
    for (quint32 i = 0; i < count; ++i)
        if (FConsoleNets->GetItem(i) == object)
            return int32_t(i);
    return -1;
}

// ---- context ---------------------------------------------------------------------------------------

bool TEditControllerConsoles::InitContext(TQuorEditControllerBase*)
{
    // A context that is no console view clears both pointers, which turns filling, adding,
    // removing and moving into no-ops.
    auto* consoles = dynamic_cast<IKRRedirector*>(GetContext());
    IVirtualMixer* mixer = consoles ? consoles->AsVirtualMixerChild()->GetVirtualMixer() : nullptr;
    // Compared before the fields are overwritten, otherwise a change could never be seen. A new
    // mixer behind the same view counts as a change too.
    const bool changed = consoles != FConsoleNets || mixer != FMixer;
    FConsoleNets = consoles;
    FMixer = mixer;
    return changed;
}

// Takes the base's default context and, unless that is a console view already, climbs to the
// owning mixer and uses its console view. The context parameter is written only when the answer is
// true.
bool TEditControllerConsoles::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    IBlockObject* found = nullptr;
    if (!TEditControllerKRBOBase::GetDefaultContext(found, remote) || !found)
        return false;
    if (dynamic_cast<IKRRedirector*>(found)) {
        context = found;
        return true;
    }
    IVirtualMixer* mixer = OwningMixer(found);
    IKRRedirector* consoles = mixer ? mixer->GetConsoles() : nullptr;
    if (!consoles)
        return false;
    context = consoles->AsBlockObject();
    return true;
}

bool TEditControllerConsoles::IsOwnElement(IBlockObject*& object)
{
    return object && dynamic_cast<IConsoleNet*>(object) != nullptr;
}

// ---- list ------------------------------------------------------------------------------------------

void TEditControllerConsoles::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    if (!list || !FMixer || !FConsoleNets)
        return;
    // A mixer always has a console to configure.
    if (FConsoleNets->GetCount() == 0)
        FMixer->AddConsole();
    // Comes after the possible AddConsole, so a console made for an empty mixer can show up in the
    // same fill. Filling the list can therefore change the mixer's data.
    FConsoleNets->AddItemsToList(list);
}

QString TEditControllerConsoles::GetCellText(IQuorEditObject* object, int)
{
    // The column is ignored: each column shows the console's name, and an object that is no
    // console gives an empty text.
    IConsoleNet* console = AsConsoleNet(object);
    IKRObject* kr = console ? console->AsKRObject() : nullptr;
    return kr ? kr->AsEditObject()->GetName() : QString();
}

IIOUnit* TEditControllerConsoles::GetSelectedIOUnit()
{
    // The rows are console nets, not IO units, so the selected console's own unit is handed out;
    // null when the selection is no console.
    IConsoleNet* console = AsConsoleNet(GetSelectedObject());
    return console ? console->GetConsoleUnit() : nullptr;
}

// ---- actions ---------------------------------------------------------------------------------------

void TEditControllerConsoles::RegisterActions()
{
    const QString category = QStringLiteral("ConsoleEdit");
    RegisterAction(1, QStringLiteral("ECA_ADD"), QStringLiteral("Add Console"), nullptr,
                   QKeySequence(Qt::CTRL | Qt::Key_A), category);
    RegisterAction(8, QStringLiteral("ECA_RNM"), QStringLiteral("Rename Console ..."), nullptr,
                   QKeySequence(Qt::CTRL | Qt::Key_N), category);
    RegisterAction(7, QStringLiteral("ECA_DEL"), QStringLiteral("Remove Console"), nullptr,
                   QKeySequence(Qt::CTRL | Qt::Key_D), category);
    RegisterAction(kActMoveLeft, QStringLiteral("ECA_CONSOLE_MOVE_LEFT"), QStringLiteral("Move Left"), nullptr,
                   QKeySequence(Qt::CTRL | Qt::Key_Left), category);
    RegisterAction(kActMoveRight, QStringLiteral("ECA_CONSOLE_MOVE_RIGHT"), QStringLiteral("Move Right"), nullptr,
                   QKeySequence(Qt::CTRL | Qt::Key_Right), category);
}

bool TEditControllerConsoles::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    case 1: {
        if (!FMixer || !FConsoleNets || !FMixer->AsKRO())
            return false;
        // The limit is a constant of the mixer and the test is strict: with a limit of 4, adding
        // is offered at 3 consoles and refused at 4.
        const quint32 limit = FMixer->AsKRO()->GetConst(QStringLiteral("RESOURCE.MAX_CONSOLE_COUNT"), nullptr, 0);
        return FConsoleNets->GetCount() < limit;
    }
    // Enabled without a look at the selection; DoRemoveElement and SetObjectName check the object
    // they are given.
    case 7: case 8: return true;
    // The order changes the physical fader numbers: offered, but never run from the list.
    case kActMoveLeft: case kActMoveRight: return false;
    default: return TEditControllerKRIOUnit::IsActionEnabled(action, params);
    }
}

IBlockObject* TEditControllerConsoles::GetActionUndoObject(TQuorEditControllerAction action)
{
    // A console is a unit of the device: adding one changes the unit list, and the device saves
    // that list itself when it removes one. The console view alone would undo to a stray unit.
    if (action == 1) {
        // A missing mixer, device or unit list ends in null, so callers must expect no undo object
        // for an add.
        IKRObject* kr = FMixer ? FMixer->AsKRO() : nullptr;
        auto* device = kr ? dynamic_cast<Krd_ns::TBaseDevice*>(kr->GetDevice()) : nullptr;
        Krd_ns::TKRObjectVec* units = device ? device->GetIOUnitList() : nullptr;
        return units ? dynamic_cast<IBlockObject*>(units) : nullptr;
    }
    if (action == 7)
        return nullptr;
    return TEditControllerKRIOUnit::GetActionUndoObject(action);
}

bool TEditControllerConsoles::DoAddElement(IQuorEditObject*& object, TQuorEditCtrlDragObject*, void*)
{
    // Cleared first, so a refused or failed add leaves no stale object with the caller.
    object = nullptr;
    // Asks for the limit again, so it also holds for a call that did not test the action
    // beforehand.
    if (!FMixer || !IsActionEnabled(1, nullptr))
        return false;
    IBlockObject* made = FMixer->AddConsole();
    auto* console = made ? dynamic_cast<IConsoleNet*>(made) : nullptr;
    if (!console || !console->AsKRObject())
        return false;
    object = console->AsKRObject()->AsEditObject();
    return object != nullptr;
}

bool TEditControllerConsoles::DoRemoveElement(TListObject* entry)
{
    if (!entry || !FMixer || !FConsoleNets || !IsActionEnabled(7, nullptr))
        return false;
    // The position has to be read while the entry still has its object; after ReleaseObject there
    // would be nothing to look up.
    const int32_t index = IndexOfConsole(entry->GetEditObject());
    if (index < 0)
        return false;
    // The entry lets go of the console before the mixer removes it, so the list entry does not
    // keep hold of a removed console.
    entry->ReleaseObject();
    FMixer->RemoveConsole(quint32(index));
    IKRObject* kr = FMixer->AsKRO();
    // The fitting is updated after the removal, when the console is already gone. Without a device
    // this step is skipped and the removal still counts as done.
    if (Krd_ns::IBaseDevice* device = kr ? kr->GetDevice() : nullptr)
        device->UpdateHWFitting(false);
    return true;
}

// The name is written to the "Label" property of the console's IO unit, not to the console net.
// The undo save must stay ahead of the write, or it would record the new name.
bool TEditControllerConsoles::SetObjectName(IQuorEditObject* object, const QString& name, TQuorEditCtrlDragObject*)
{
    IConsoleNet* console = AsConsoleNet(object);
    IIOUnit* unit = console ? console->GetConsoleUnit() : nullptr;
    IKRObject* kr = unit ? unit->AsKRO() : nullptr;
    if (!kr || !kr->AsPropertyManager())
        return false;
    // Property writes record nothing themselves.
    SaveForUndo(kr->AsBO(), 8);
    // A result of 0 or less is reported as a failed rename.
    return kr->AsPropertyManager()->SetPropText(QStringLiteral("Label"), name) > 0;
}

void TEditControllerConsoles::DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                                                    TQuorEditControllerAction action, int32_t state,
                                                    TQuorEditCtrlDragObject* params)
{
    // Notices from other controllers, without parameters or for a disabled action stop here and do
    // not reach the base either.
    if (sender != this || !params || !params->ActionInfo().Enabled)
        return;
    // The rename parameters are filled before the base hears of the beginning action, so they are
    // in place when it handles the notice.
    if (action == 8 && state == eatActionBegin)
        InitRenameParams(params);
    TEditControllerKRIOUnit::DoOnNotifyActionState(master, sender, action, state, params);
}

bool TEditControllerConsoles::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                         bool& handled, bool& updateView)
{
    if (action != kActMoveLeft && action != kActMoveRight)
        return TEditControllerKRIOUnit::DoOnAction(action, params, handled, updateView);
    if (!params)
        return false;
    // MoveConsole reads the direction from the parameters, so it must be stored before the call.
    SetActionParam<int>(params, QStringLiteral("Direction"), action == kActMoveLeft ? -1 : 1);
    const bool moved = MoveConsole(params);
    handled = moved;
    updateView = moved;
    // The outcome of a move travels in handled and updateView; the return value is false in either
    // case.
    return false;
}

bool TEditControllerConsoles::MoveConsole(TQuorEditCtrlDragObject* params)
{
    if (!params || params->Objects().Size() == 0 || !FMixer)
        return false;
    // The question comes before position and direction are looked at, so it also appears for a
    // console that is already leftmost.
    if (Quorinfo_ns::QuorInfo().ShowMessageById(kMsgConsoleOrder, QStringLiteral("YN")) != kAnswerYes)
        return false;
    // The list shows the mixer's consoles only: the place is counted among them.
    const int32_t position = IndexOfConsole(params->Objects()[0].GetEditObject());
    if (position < 0)
        return false;
    // From position 2, direction -1 asks for position 1; from position 0 a move to the left does
    // nothing. To the right no bound is tested here, so MoveSelection's answer decides at the end
    // of the list.
    const int direction = GetActionParam<int>(params, QStringLiteral("Direction"));
    bool moved = false;
    if (direction < 0 && position > 0)
        moved = MoveSelection(position - 1);
    else if (direction > 0)
        moved = MoveSelection(position + 1);
    // The physical faders depend on the console order, so they are recalculated only after a real
    // move.
    if (moved)
        FMixer->RecalcPhysicalFaders(nullptr);
    return moved;
}
