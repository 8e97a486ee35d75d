/*
 * Lists a mixer's faders with the channel each carries on the layer FLayer, and assigns, switches
 * or unassigns those channels. A drop selects the target fader, DoOnSelectChange stores it in
 * FSelectedFader, and the action then works on that field, so the selection must come first.
 * Dragged objects travel as item ID providers whose schema tells a channel from a fader.
 * DoOnAction passes the three actions to Assign, which saves undo data, changes the layers,
 * rebuilds the list and restores the selection. InitContext supplies the limit that
 * IsActionEnabled checks.
 */
#include "TEditControllerChAssFader.h"

#include "TEditControllerFaderChs.h"

#include "TQuorEditCtrlDragObject.h"

#include "Audio.h"
#include "FaderCh.h"
#include "IAllocProvider.h"
#include "IBaseDevice.h"
#include "IFaderCh.h"
#include "IKRObject.h"
#include "KRRedirector.h"
#include "Layer.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "IItemIDProvider.h"
#include "IItemIDProviding.h"
#include "ListObject.h"
#include "ObjectIDSchema.h"
#include "IUndoManager.h"

#include <QKeySequence>

#include <memory>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const TQuorECActionSet& UnitActions()
{
    static const TQuorECActionSet actions{54, 100, 101, 102};
    return actions;
}

IFader* AsFader(IQuorEditObject* object)
{
    return object ? dynamic_cast<IFader*>(object) : nullptr;
}

// Returns 0 for a missing provider or schema, so callers can compare the key without a null check
// of their own.
uint32_t SchemaOf(IItemIDProvider* provider)
{
    const TObjectIDSchema* schema = provider ? provider->GetSchema() : nullptr;
    return schema ? schema->SchemaKey : 0;
}

// A detached copy of the fader's layer (its plug-ins among the rest); none without such a layer.
std::unique_ptr<TLayer> CopyOfLayer(IFader* fader, quint32 layer)
{
    IBOBaseVector* layers = fader ? fader->GetLayers() : nullptr;
    // Looked up by ID, not by position in the vector.
    IBlockObject* found = layers ? layers->GetByID(layer) : nullptr;
    if (!found)
        return nullptr;
    // Created without a parent, so the copy belongs to no fader and stays as it is when the
    // original layer is rebuilt. The caller owns it.
    auto copy = std::make_unique<TLayer>(nullptr);
    copy->CopyFrom(found, nullptr);
    return copy;
}

} // namespace

IItemIDProvider* TEditControllerChAssFader::CarriedProvider(TQuorEditCtrlDragObject* object)
{
    // The stored type is checked before the entry is read as IQuorClass, because a drag from
    // another list can hold entries of a different type.
    if (!object || object->Objects().Size() == 0 || !object->Objects()[0].IsType(typeid(IQuorClass)))
        return nullptr;
    auto* carried = object->Objects()[0].GetObject<IQuorClass>();
    return carried ? dynamic_cast<IItemIDProvider*>(carried) : nullptr;
}

void TEditControllerChAssFader::CarryProvider(TQuorEditCtrlDragObject* object, IItemIDProvider* provider)
{
    // CarriedProvider reads entry 0, so older entries must go or the provider would not be found.
    // Neither pointer may be null here.
    object->ClearObjects();
    TListObject entry;
    entry.SetObject<IQuorClass>(provider->AsQuorClass(), false);
    object->Objects().Add(entry);
}

TEditControllerChAssFader::TEditControllerChAssFader(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init),
      FAllowed(std::make_unique<TObjectsList>(nullptr, QStringLiteral("AlwdPrcs")))
{
    FSupportedActions |= UnitActions();
    // Marks the three assignment actions as undoable. Assign saves the faders for them itself.
    FUndoActions.set(kActionAssign);
    FUndoActions.set(kActionSwitch);
    FUndoActions.set(kActionUnassign);
}

TEditControllerChAssFader::~TEditControllerChAssFader() = default;

bool TEditControllerChAssFader::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    IBlockObject* found = nullptr;
    if (!TEditControllerKRBOBase::GetDefaultContext(found, remote) || !found)
        return false;
    // A fader as context stands for all faders of its mixer, so the list is the same whichever of
    // them was picked.
    if (auto* fader = dynamic_cast<IFader*>(found)) {
        IVirtualMixer* mixer = fader->AsMixerChild() ? fader->AsMixerChild()->GetVirtualMixer() : nullptr;
        IKRRedirector* faders = mixer ? mixer->GetFaders() : nullptr;
        if (!faders)
            return false;
        context = faders->AsBlockObject();
        return true;
    }
    if (auto* list = dynamic_cast<IKRRedirector*>(found)) {
        // A redirector is taken as it is; InitContext works out its mixer later.
        context = list->AsBlockObject();
        return true;
    }
    return false;
}

QString TEditControllerChAssFader::GetContextCaption()
{
    return TEditControllerFaderChs::MixerCaption(FMixer);
}

bool TEditControllerChAssFader::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    case 54: {
        IFader* first = params && params->Objects().Size() ? AsFader(params->Objects()[0].GetEditObject()) : nullptr;
        // Only a fader that carries a channel on the current layer can be dragged.
        return first && first->GetChannel(FLayer);
    }
    case kActionAssign: {
        // A dropped channel comes in the parameters; without one the channel the frame offers.
        IFaderCh* source = FSourceChannel;
        if (IItemIDProvider* carried =
                params ? dynamic_cast<IItemIDProvider*>(GetActionParam<IQuorClass*>(params, QStringLiteral("FaderChannelID")))
                       : nullptr)
            source = carried->GetOwner() ? dynamic_cast<IFaderCh*>(carried->GetOwner()) : nullptr;
        // With a limit of 100, an assignment is still possible at 99 and refused at 100. Without a
        // selected fader FAssignments holds no useful count, so the fader is tested as well.
        if (!source || !FSelectedFader || FAssignments >= FFaderLimit)
            return false;
        IAllocProvider* allocator = source->AsKRO()->GetAllocProvider();
        // The channel's device must have room for both kinds of range, otherwise the assignment is
        // not offered.
        return allocator && allocator->CanAllocateLogicRanges(3, 1) && allocator->CanAllocatePotRanges(1, 1);
    }
    // Needs parameters that name the other fader, so a query with null parameters answers false.
    case kActionSwitch: return FSelectedFader && params && GetActionParam<IQuorClass*>(params, QStringLiteral("FaderID"));
    case kActionUnassign: return FSelectedFader && FSelectedFader->GetChannel(FLayer);
    default: return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

QString TEditControllerChAssFader::GetCellText(IQuorEditObject* object, int column)
{
    IFader* fader = AsFader(object);
    if (!fader)
        return QString();
    auto* channel = dynamic_cast<TFaderCh*>(fader->GetChannel(FLayer));
    switch (column) {
    // Row position and fader ID are both shown counted from 1: the first row holding the fader
    // with ID 4 reads "1 (#F5)".
    case 0: return QStringLiteral("%1 (#F%2)").arg(IndexOfObject(object) + 1).arg(fader->AsKRO()->AsBO()->GetID() + 1);
    case 1: return channel ? channel->AsEditObject()->GetName() : QString();
    case 2: return channel ? TFaderCh::GetColumnText(channel, 2) : QString();
    default: return QString();
    }
}

void TEditControllerChAssFader::RegisterActions()
{
    // Registered with an empty handler, since an assignment needs a channel. OnDragDrop is what
    // starts it in this class.
    RegisterAction(kActionAssign, QStringLiteral("ECA_ASSIGN"), QStringLiteral("Assign"), {}, QKeySequence(),
                   QString());
    RegisterAction(kActionUnassign, QStringLiteral("ECA_UNASSIGN"), QStringLiteral("Unassign"),
                   [this](QObject* sender) { OnUnassign(sender); }, QKeySequence(), QString());
}

QString TEditControllerChAssFader::GetActionName(TQuorEditControllerAction action)
{
    switch (action) {
    case kActionAssign: return QStringLiteral("Assign Fader Channel");
    case kActionSwitch: return QStringLiteral("Switch Fader Channel Assignment");
    case kActionUnassign: return QStringLiteral("Unassign Fader Channel");
    default: return TEditControllerKRBOBase::GetActionName(action);
    }
}

void TEditControllerChAssFader::OnUnassign(QObject*)
{
    if (!FSelectedFader)
        return;
    // Assign returns early without parameters, so they are created even though unassigning puts no
    // values into them.
    ExecuteAction(kActionUnassign, CreateActionParams(kActionUnassign, nullptr, true, true));
}

void TEditControllerChAssFader::OnObjectClick(int32_t, int32_t)
{
    // The clicked position is ignored: the selected fader is the one that loses its channel, and
    // only if it carries one on this layer.
    if (IsActionEnabled(kActionUnassign, nullptr))
        OnUnassign(nullptr);
}

void TEditControllerChAssFader::DoDragStart(TQuorEditCtrlDragObject* object)
{
    // Exactly one fader can be dragged, as the carried form holds a single provider.
    if (!object || object->Objects().Size() != 1)
        return;
    IFader* fader = AsFader(object->Objects()[0].GetEditObject());
    if (!fader || !fader->GetChannel(FLayer))
        return;
    IItemIDProvider* provider = fader->AsItemIDProviding() ? fader->AsItemIDProviding()->GetItemIDProvider() : nullptr;
    if (!provider)
        return;
    // Clears the object list, which is why the fader and its provider are read out beforehand.
    CarryProvider(object, provider);
}

IFader* TEditControllerChAssFader::FaderAt(int32_t flatIndex)
{
    // A negative index means that no row was hit. It must be caught before the cast, which would
    // turn -1 into a huge index.
    TListObject* entry = flatIndex >= 0 ? GetListEntry(uint32_t(flatIndex), nullptr) : nullptr;
    return entry ? AsFader(entry->GetEditObject()) : nullptr;
}

bool TEditControllerChAssFader::OnDragOver(TQuorEditCtrlDragObject* object)
{
    if (!object)
        return false;
    IItemIDProvider* carried = CarriedProvider(object);
    const uint32_t schema = SchemaOf(carried);
    // Both a row under the pointer and a known schema are needed. True is returned even for a
    // refusal, as the answer lies in the accepted flag.
    object->SetAccepted(FaderAt(object->GetHitIndex()) && (schema == kSchemaFaderChannel || schema == kSchemaFader));
    return true;
}

void TEditControllerChAssFader::OnDragDrop(TQuorEditCtrlDragObject* object)
{
    IFader* target = object ? FaderAt(object->GetHitIndex()) : nullptr;
    IItemIDProvider* carried = CarriedProvider(object);
    const uint32_t schema = SchemaOf(carried);
    // Also keeps a null provider away from the parameter code below, because SchemaOf gives 0 for
    // it.
    if (!target || (schema != kSchemaFaderChannel && schema != kSchemaFader))
        return;
    ClearSelection(true);
    // The action has no parameter for its target. Selecting the fader sets FSelectedFader, which
    // both IsActionEnabled and Assign read.
    Select(target->AsKRO()->AsEditObject(), true);
    const bool selectNext = FSelectNext;
    // A drop should leave its target selected, so moving on to the next fader is switched off for
    // this one action and restored afterwards.
    FSelectNext = false;
    // A dropped fader swaps channels with the target, while a dropped channel is put onto it. The
    // parameter name follows the same choice.
    const TQuorEditControllerAction action = schema == kSchemaFader ? kActionSwitch : kActionAssign;
    TQuorEditCtrlDragObject* params = CreateActionParams(action, nullptr, true, true);
    SetActionParam<IQuorClass*>(params, schema == kSchemaFader ? QStringLiteral("FaderID") : QStringLiteral("FaderChannelID"),
                                carried->AsQuorClass());
    ExecuteAction(action, params);
    FSelectNext = selectNext;
}

void TEditControllerChAssFader::DoOnSelectChange()
{
    FSelectedFader = AsFader(GetSelectedObject());
    IKRObject* kr = FSelectedFader ? FSelectedFader->AsKRO() : nullptr;
    IBaseDevice* device = kr ? kr->GetDevice() : nullptr;
    auto* audio = device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
    // Counted anew on each selection change and compared with FFaderLimit later. The fields are
    // set before the base class is called, so code it runs sees the new fader.
    FAssignments = audio ? audio->CountFaderLayers() : 0;
    TEditControllerKRBOBase::DoOnSelectChange();
}

bool TEditControllerChAssFader::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                           bool& handled, bool& updateView)
{
    if (action != kActionAssign && action != kActionSwitch && action != kActionUnassign)
        return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
    handled = true;
    // The three actions end here whatever the result; updateView is left alone because Assign
    // rebuilds the list itself.
    return Assign(action, params);
}

bool TEditControllerChAssFader::Assign(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    IFader* fader = FSelectedFader;
    if (!fader || !params)
        return false;
    // Fader and row are kept in locals first: clearing the selection can reset FSelectedFader, and
    // the row is needed at the end to select again.
    const int32_t index = GetSelectedIndex();
    ClearSelection(true);
    // Old list entries are dropped before the layers change and built again by UpdateObjectsList.
    ClearObjectLists();
    const auto ownerOf = [params](const QString& name) -> IBlockObject* {
        // Resolves a parameter to the object behind its provider, and gives null if the parameter
        // is absent or of another kind.
        auto* provider = dynamic_cast<IItemIDProvider*>(GetActionParam<IQuorClass*>(params, name));
        return provider ? provider->GetOwner() : nullptr;
    };
    // A layer's channel is one of its properties, which record nothing themselves: the step keeps
    // the faders this action changes as they were, or its undo would leave them as they are now.
    IFader* other = nullptr;
    if (action == kActionSwitch) {
        IBlockObject* owner = ownerOf(QStringLiteral("FaderID"));
        other = owner ? dynamic_cast<IFader*>(owner) : nullptr;
    }
    // Must come before the first SetChannel. For a switch two faders are saved, otherwise "other"
    // is null and only the selected one is.
    if (IUndoManager* undo = GetUndoManager())
        for (IFader* changed : {fader, other})
            if (changed && changed->AsKRO())
                undo->SaveObject(changed->AsKRO()->AsBO(), GetActionName(action), QString(), QString());
    std::unique_ptr<TLayer> sourcePlugins;
    // Stays null for an unassignment, and passing null to SetChannel below is what takes the
    // channel off.
    IFaderCh* channel = nullptr;
    if (action == kActionAssign) {
        IBlockObject* owner = ownerOf(QStringLiteral("FaderChannelID"));
        channel = owner ? dynamic_cast<IFaderCh*>(owner) : nullptr;
    } else if (action == kActionSwitch) {
        if (other && other != fader) {
            // Both channels are read before either is written. If the selected fader carries
            // channel 1 and the other channel 2, the other receives 1 here and the selected one
            // receives 2 below.
            channel = other->GetChannel(FLayer);
            IFaderCh* own = fader->GetChannel(FLayer);
            // Both layers are taken before either changes: each assignment rebuilds a layer.
            sourcePlugins = CopyOfLayer(other, FLayer);
            std::unique_ptr<TLayer> destinationPlugins = CopyOfLayer(fader, FLayer);
            // The plug-ins move with their channel: the other fader gets the copy of the selected
            // fader's layer, and sourcePlugins goes the opposite way. A fader without such a layer
            // passes null.
            other->SetChannel(FLayer, own, destinationPlugins ? destinationPlugins->AsBO() : nullptr);
        }
    }
    const bool changed = fader->SetChannel(FLayer, channel, sourcePlugins ? sourcePlugins->AsBO() : nullptr);
    // The layer copied from the other fader may already name the channel: what counts is that
    // the fader now carries it.
    const bool result = changed || (channel && fader->GetChannel(FLayer) == channel);
    UpdateObjectsList();
    TECGUILockScope lock(this);
    // The row is found again by its index, since the entries from before the rebuild are gone. An
    // index of -1 selects nothing.
    TListObject* entry = index >= 0 ? GetListEntry(uint32_t(index), nullptr) : nullptr;
    if (IQuorEditObject* object = entry ? entry->GetEditObject() : nullptr) {
        // With FSelectNext set the selection moves on, so that several faders can be filled in
        // turn; otherwise the same fader stays selected.
        if (FSelectNext)
            SelectNext(object);
        else
            Select(object, true);
    }
    return result;
}

bool TEditControllerChAssFader::InitContext(TQuorEditControllerBase*)
{
    FFaders = dynamic_cast<IKRRedirector*>(GetContext());
    FMixer = MixerOfList(FFaders);
    IKRObject* mixer = FMixer ? FMixer->AsKRO() : nullptr;
    // Without a mixer the limit is 0, which disables assigning because the count is never below
    // it.
    FFaderLimit = mixer ? mixer->GetConst(QStringLiteral("RESOURCE.MAX_FADERS"), nullptr, 0) : 0;
    // Cleared even when no device follows, or the list would keep the entries of the previous
    // mixer.
    FAllowed->Clear();
    if (IBaseDevice* device = mixer ? mixer->GetDevice() : nullptr)
        device->ListAllowedProcessings(FAllowed.get());
    // A change is reported on each call, without comparing old and new values.
    return true;
}

void TEditControllerChAssFader::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    // Adds the faders in the order the redirector gives them, which is also the order of the row
    // numbers in column 0.
    if (FFaders && list)
        FFaders->AddItemsToList(list);
}
