/*
 * Edits the source references of the one logic function selected in a master controller.
 * GetContextFromController turns that selection into the function's source vector, and InitContext
 * finds the function again as the vector's parent and reads the limit. FLogicFct is not owned and
 * is null while no function is chosen, so the methods test it first. Sources change in two ways:
 * OnSourceSelect sends a target reference to the application, while a drop assigns the dragged
 * reference here, inside an undo operation. New sources are represented by the destination
 * reference until they exist.
 */
#include "TEditControllerLogicFctSrc.h"

#include "TEditControllerKRBOBase.h"
#include "LogicFlankImage.h"
#include "TKRListShape.h"
#include "TQuorEditCtrlInitTypeSingleLogic.h"

#include "IQuorEditClipboard.h"

#include "IBaseDevice.h"
#include "IKRObject.h"
#include "ILogic.h"
#include "LogicFct.h"
#include "LogicID.h"

#include "BVBaseVector.h"
#include "IBlockObject.h"
#include "IUndoManager.h"

using namespace Bo_ns;
using namespace Krd_ns;

TEditControllerLogicFctSrc::TEditControllerLogicFctSrc(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TQuorEditControllerBlockValue(container, init)
{
    // These are the same numbers that IsActionEnabled answers itself, 100 being
    // kActionSourceSelect; a new action needs an entry in both places.
    for (TQuorEditControllerAction action : {1, 3, 4, 5, 7, 50, 52, 100})
        FSupportedActions.set(action);
    if (auto* logicInit = dynamic_cast<TQuorEditCtrlInitTypeSingleLogic*>(init))
        FLogicFrame = logicInit->LogicFrame;
    // The order fixes the image indexes: flank 1 gets index 0, 2 gets 1, 3 gets 2 and 0 gets 3.
    // GetImageIndex relies on it, so the two must change together.
    for (int flank : {1, 2, 3, 0})
        FFlankImages.push_back(LogicFlankImage(flank));
}

TEditControllerLogicFctSrc::~TEditControllerLogicFctSrc()
{
    // Link fields that hold this controller let go of it before anything is torn down.
    TGoneRecord record{this, nullptr};
    // The record lives on the stack, so its address is valid only until this destructor ends and a
    // receiver must not keep it.
    SendToApp(kMsgControllerGone, quintptr(&record), 2);
    ReleaseLogicDest();
}

void* TEditControllerLogicFctSrc::GetInterface(const QUuid& id)
{
    if (id == IQuorLogicTreeDest::InterfaceID)
        return static_cast<IQuorLogicTreeDest*>(this);
    return TQuorEditControllerBlockValue::GetInterface(id);
}

bool TEditControllerLogicFctSrc::GetContextFromController(TQuorEditControllerBase* remote, IBlockObject*& context)
{
    if (!remote)
        return false;
    // No selection or several selected functions still count as an answer: the context becomes
    // null and the list has nothing to show. The false results elsewhere in this method leave the
    // context untouched.
    if (remote->GetSelectedCount() != 1) {
        context = nullptr;
        return true;
    }
    auto* function = dynamic_cast<ILogicFct*>(remote->GetSelectedObject());
    if (!function)
        return false;
    context = dynamic_cast<IBlockObject*>(function->GetSources());
    return true;
}

bool TEditControllerLogicFctSrc::InitContext(TQuorEditControllerBase*)
{
    auto* function = dynamic_cast<ILogicFct*>(FContext ? FContext->GetParent() : nullptr);
    const uint32_t limit = TKRListShape::ReadLimit(function ? function->AsKRObject() : nullptr,
                                                   QStringLiteral("RESOURCE.MAX_LOGIC_FUNCTION_SOURCES"));
    // The result tells whether the function or the limit differs from before, so the old values
    // must be compared before they are overwritten.
    const bool changed = function != FLogicFct || limit != FLimit;
    FLogicFct = function;
    FLimit = limit;
    // The reference hangs under the previous function, and GetLogicDest would keep returning it if
    // it were not dropped here.
    ReleaseLogicDest();
    return changed;
}

void TEditControllerLogicFctSrc::AttachUndoManager()
{
    // The lookup is borrowed from TEditControllerKRBOBase, which is not a base of this class.
    // Without a context the manager held so far stays.
    if (FContext)
        FUndoManager = TEditControllerKRBOBase::FindUndoManager(FContext);
}

QString TEditControllerLogicFctSrc::GetContextCaption()
{
    return FLogicFct ? FLogicFct->AsKRObject()->GetDisplayName() : QString();
}

uint32_t TEditControllerLogicFctSrc::GetTotalSources() const
{
    // The way up is from the function to the vector holding it and on to the ILogic, which knows
    // the device-wide count. If that chain breaks, only this function's own sources are counted.
    IBlockObject* vector = FLogicFct ? TKRListShape::HoldingVector(FLogicFct->AsKRObject()) : nullptr;
    auto* logic = dynamic_cast<ILogic*>(vector ? vector->GetParent() : nullptr);
    return logic ? logic->GetLogicFctSourceCount() : SourceCount();
}

bool TEditControllerLogicFctSrc::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    // The limit is shared by the device's functions. With a limit of 10 and 10 sources in use
    // elsewhere, a function without sources has no room either; at 9 one more can be added.
    const bool room = FLogicFct && GetTotalSources() < FLimit;
    switch (action) {
    case 1: return room;
    case 3:
    case 5:
    case 7: return GetSelectedCount() != 0;
    case 4: return room && CanPasteHere();
    // A selected source can still be edited when the limit is reached, since that adds nothing;
    // without a selection the action means adding and needs room.
    case kActionSourceSelect: return FLogicFct && (GetSelectedCount() != 0 || room);
    case 50:
    case 52: return true;
    default: return TQuorEditControllerBlockValue::IsActionEnabled(action, params);
    }
}

QString TEditControllerLogicFctSrc::GetCellText(IQuorEditObject* object, int column)
{
    // Column 0 is the position counted from 1, column 1 has no text because GetImageIndex fills
    // it, and column 2 is the description.
    if (column == 0)
        return QString::number(IndexOfObject(object) + 1);
    if (column != 2 || !object)
        return QString();
    if (IsPlaceholder(object))
        return object->GetName();
    auto* source = dynamic_cast<TLogicID*>(object);
    if (!source)
        return QString();
    IBaseDevice* own = FLogicFct ? FLogicFct->AsKRObject()->GetDevice() : nullptr;
    // The first argument is true when the source lies on another device than the function, so the
    // description can differ for foreign sources.
    return source->GetDescription(source->GetDevice() != own, false);
}

int TEditControllerLogicFctSrc::GetImageIndex(IQuorEditObject* object, int column)
{
    auto* source = column == 1 && !IsPlaceholder(object) ? dynamic_cast<TLogicID*>(object) : nullptr;
    if (!source)
        return -1;
    // On, Off, Raising, Falling.
    static constexpr int images[4] = {3, 0, 1, 2};
    // Flank 2, for example, gives index 1, where the constructor put the image of flank 2. The
    // mask keeps the lookup inside the four entries.
    return images[source->GetFlankType() & 3];
}

bool TEditControllerLogicFctSrc::CanPaste(TQuorEditControllerBase*)
{
    return TKRListShape::ClipboardHolds(this, kClipboardClassID);
}

void TEditControllerLogicFctSrc::RegisterActions()
{
    TKRListShape::RegisterRows(this,
                               {{kActionSourceSelect, u"ECA_SOURCESELECT", u"Add/Edit..."},
                                {7, u"ECA_SRCDEL", u"Remove"},
                                {0, u"ECA_SRCDUMMMY", u"-"},
                                {5, u"ECA_SRCCUT", u"Cut"},
                                {3, u"ECA_SRCCOPY", u"Copy"},
                                {4, u"ECA_SRCPASTE", u"Paste"}},
                               {}, [this](QObject* sender) { OnSourceSelect(sender); });
}

void TEditControllerLogicFctSrc::OnObjectClick(int32_t, int32_t)
{
    // A click reaches the handler directly, so the enabled state has to be checked here.
    if (IsActionEnabled(kActionSourceSelect, nullptr))
        OnSourceSelect(nullptr);
}

uint32_t TEditControllerLogicFctSrc::SourceCount() const
{
    return FLogicFct ? FLogicFct->GetSources()->Size() : 0;
}

ILogicID* TEditControllerLogicFctSrc::SourceAt(uint32_t index) const
{
    if (!FLogicFct || index >= SourceCount())
        return nullptr;
    return &(*FLogicFct->GetSources())[index];
}

void TEditControllerLogicFctSrc::OnSourceSelect(QObject*)
{
    // The function is taken from the context again, so the selection works with the present parent
    // and not with a remembered one.
    FLogicFct = dynamic_cast<ILogicFct*>(FContext ? FContext->GetParent() : nullptr);
    if (!FLogicFct)
        return;
    const int32_t selected = GetSelectedIndex();
    // An index without a source, like no selection at all (-1), falls back to the destination
    // reference, which stands for a new source.
    ILogicID* target = selected >= 0 ? SourceAt(uint32_t(selected)) : nullptr;
    if (!target)
        target = GetLogicDest();
    TQuorEditCtrlDragObject* params = CreateActionParams(kActionSourceSelect, nullptr, true, false);
    SendToApp(kMsgSelectLogicSource, quintptr(params), intptr_t(target ? target->AsLogicID() : nullptr));
    if (params)
        params->Reset();
}

bool TEditControllerLogicFctSrc::OnDragOver(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return true;
    ILogicID* dest = GetLogicDest();
    TLogicID* dragged = nullptr;
    if (params->Objects().Size() == 1)
        dragged = dynamic_cast<TLogicID*>(params->Objects()[0].GetEditObject());
    ILogicID* target = dest;
    // An index at or past the end (or a negative one) adds a new source.
    const int32_t index = params->GetHitIndex();
    // A negative index turns into a huge unsigned number, -1 into 4294967295, so this one
    // comparison covers both ends.
    if (FLogicFct && uint32_t(index) < SourceCount())
        target = SourceAt(uint32_t(index));
    bool accept = false;
    // Dropping on an existing source replaces it and needs no room, but the drag must come from
    // another controller. Dropping on the destination adds a source and therefore needs action 1
    // to be enabled.
    if (params->GetSourceController() != this && target && target != dest && dragged)
        accept = true;
    else if (target == dest && dragged && IsActionEnabled(1, nullptr))
        accept = true;
    // The target has the last word and can refuse a reference that passed the tests above.
    if (!target || (dragged && !target->IsAccepted(dragged, false)))
        accept = false;
    params->SetAccepted(accept);
    return true;
}

void TEditControllerLogicFctSrc::OnDragDrop(TQuorEditCtrlDragObject* params)
{
    if (!params)
        return;
    // The lock lasts to the end of the method and so also covers the final list update.
    TECGUILockScope lock(this);
    if (FUndoManager)
        FUndoManager->BeginEditOperation();
    TLogicID* target = nullptr;
    if (params->Targets().Size() == 1)
        target = dynamic_cast<TLogicID*>(params->Targets()[0].GetEditObject());
    if (!target) {
        // Without exactly one target the drop becomes an add. The drag parameters go along because
        // DoAddElement takes the dragged reference from them.
        if (ExecuteAction(1, params))
            ClearSelection(true);
    } else if (auto* source = params->Objects().Size() != 0
                                  ? dynamic_cast<TLogicID*>(params->Objects()[0].GetEditObject())
                                  : nullptr) {
        // The parent is saved before Assign, which overwrites the old reference; saved afterwards,
        // undo would have nothing to go back to.
        if (FUndoManager && target->GetParent())
            FUndoManager->SaveObject(target->GetParent(), QStringLiteral("Set"), QStringLiteral("Logic Source"),
                                     source->GetDescription(false, false));
        target->Assign(static_cast<ILogicID*>(source));
    }
    // This runs even when nothing was assigned, so that each begun operation is also ended.
    if (FUndoManager)
        FUndoManager->EndEditOperation(QStringLiteral("Modify Logic Fct Source"));
    UpdateObjectsList();
}

bool TEditControllerLogicFctSrc::DoAddElement(IQuorEditObject*& object, TQuorEditCtrlDragObject* params, void* source)
{
    // The base makes the element first, and the dragged reference is then copied into it. Without
    // parameters, or with several dragged objects, the element stays as the base made it. The
    // result is the base's in either case.
    const bool made = TQuorEditControllerBlockValue::DoAddElement(object, params, source);
    auto* element = dynamic_cast<TLogicID*>(object);
    TLogicID* carried = nullptr;
    if (element && params && params->Objects().Size() == 1)
        carried = dynamic_cast<TLogicID*>(params->Objects()[0].GetEditObject());
    if (carried) {
        if (FUndoManager && element->GetParent())
            FUndoManager->SaveObject(element->GetParent(), QStringLiteral("Add"), QStringLiteral("Logic Source"),
                                     carried->GetDescription(false, false));
        element->Assign(static_cast<ILogicID*>(carried));
    }
    return made;
}

void TEditControllerLogicFctSrc::OnElementActionDone(TQuorEditControllerAction, TQuorEditCtrlDragObject* params)
{
    SendToApp(kMsgElementActionDone, quintptr(this), intptr_t(params));
}

void TEditControllerLogicFctSrc::InitOptions()
{
    TQuorEditControllerBlockValue::InitOptions();
    FOptions.set(15);
}

ILogicID* TEditControllerLogicFctSrc::GetLogicDest()
{
    if (FLogicFct && !FLogicDest)
        FLogicDest = std::make_unique<TLogicID>(FLogicFct->AsKRObject()->AsBO(), nullptr, QString(), 4);
    return FLogicDest.get();
}

ILogicID* TEditControllerLogicFctSrc::GetLogicTreeDest()
{
    // SourceAt gives null both without a function and with an empty vector, so one test covers the
    // two cases.
    if (ILogicID* first = SourceAt(0))
        return first;
    return GetLogicDest();
}

void TEditControllerLogicFctSrc::ReleaseLogicDest()
{
    FLogicDest.reset();
}
