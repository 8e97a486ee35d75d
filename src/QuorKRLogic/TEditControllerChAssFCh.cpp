/*
 * Lists the fader channels of a mixer that are on no fader, and acts as both source and target of
 * drags. Whatever object the base class finds as context, a fader or a list, is traced to its
 * mixer and exchanged for that mixer's channel redirector. IsObjectVisible then filters the rows.
 * Drags carry an item ID provider in the form set by TEditControllerChAssFader, and drops and
 * clicks are passed to the callbacks the frame has set.
 */
#include "TEditControllerChAssFCh.h"

#include "TEditControllerChAssFader.h"
#include "TEditControllerFaderChs.h"

#include "TQuorEditCtrlDragObject.h"

#include "BaseDevice.h"
#include "FaderCh.h"
#include "IBaseDevice.h"
#include "IKRObject.h"
#include "KRRedirector.h"

#include "IBlockObject.h"
#include "IItemIDProvider.h"

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const TQuorECActionSet& UnitActions()
{
    static const TQuorECActionSet actions{54};
    return actions;
}

// Goes from the carried provider to its owner. A provider owned by something other than a channel
// gives null, and so does an empty drag object.
TFaderCh* ChannelOfProvider(TQuorEditCtrlDragObject* object)
{
    IItemIDProvider* provider = TEditControllerChAssFader::CarriedProvider(object);
    IBlockObject* owner = provider ? provider->GetOwner() : nullptr;
    return owner ? dynamic_cast<TFaderCh*>(owner) : nullptr;
}

} // namespace

TEditControllerChAssFCh::TEditControllerChAssFCh(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    FSupportedActions |= UnitActions();
}

TEditControllerChAssFCh::~TEditControllerChAssFCh() = default;

bool TEditControllerChAssFCh::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    IBlockObject* found = nullptr;
    if (!TEditControllerKRBOBase::GetDefaultContext(found, remote) || !found)
        return false;
    IVirtualMixer* mixer = nullptr;
    // Both kinds of context lead to the mixer through their mixer child interface. The list is
    // tried first, and an object that is neither leaves the mixer null and ends in false.
    if (auto* list = dynamic_cast<IKRRedirector*>(found))
        mixer = list->AsVirtualMixerChild() ? list->AsVirtualMixerChild()->GetVirtualMixer() : nullptr;
    else if (auto* fader = dynamic_cast<IFader*>(found))
        mixer = fader->AsMixerChild() ? fader->AsMixerChild()->GetVirtualMixer() : nullptr;
    IKRRedirector* channels = mixer ? mixer->GetFaderChannels() : nullptr;
    if (!channels)
        return false;
    // Written only once everything was found, so a failed call leaves the caller's context as it
    // was.
    context = channels->AsBlockObject();
    return true;
}

QString TEditControllerChAssFCh::GetContextCaption()
{
    return TEditControllerFaderChs::MixerCaption(FMixer);
}

bool TEditControllerChAssFCh::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    if (action == 54) {
        // Only the first object decides: it must be one this list would show, so a channel already
        // on a fader disables the action.
        IQuorEditObject* first = params && params->Objects().Size() ? params->Objects()[0].GetEditObject() : nullptr;
        return first && IsObjectVisible(first);
    }
    return TEditControllerKRBOBase::IsActionEnabled(action, params);
}

QString TEditControllerChAssFCh::GetCellText(IQuorEditObject* object, int column)
{
    auto* channel = object ? dynamic_cast<TFaderCh*>(object) : nullptr;
    if (!channel)
        return QString();
    switch (column) {
    // The channel's own ID, not its row: hidden channels leave gaps in the numbers.
    case 0: return QString::number(channel->AsBO()->GetID());
    case 1: return channel->AsEditObject()->GetName();
    case 2: return TFaderCh::GetColumnText(channel, 2);
    default: return QString();
    }
}

bool TEditControllerChAssFCh::IsObjectVisible(IQuorEditObject* object)
{
    auto* channel = object ? dynamic_cast<TFaderCh*>(object) : nullptr;
    if (!channel)
        return TEditControllerKRBOBase::IsObjectVisible(object);
    quint32 layer = 0;
    // A channel disappears from the list as soon as a fader carries it and comes back when it is
    // unassigned.
    return channel->GetFader(layer) == nullptr;
}

void TEditControllerChAssFCh::OnObjectClick(int32_t index, int32_t column)
{
    // A negative column is not reported, and neither is a click before the frame has set its
    // callback.
    if (column >= 0 && FOnClick)
        FOnClick(this, index, column);
}

void TEditControllerChAssFCh::DoDragStart(TQuorEditCtrlDragObject* object)
{
    auto* channel = object ? dynamic_cast<TFaderCh*>(GetSelectedObject()) : nullptr;
    if (!channel)
        return;
    // Without a provider the drag object is left as it came, since CarryProvider would dereference
    // the null.
    if (IItemIDProvider* provider = channel->GetItemIDProvider())
        TEditControllerChAssFader::CarryProvider(object, provider);
}

bool TEditControllerChAssFCh::OnDragOver(TQuorEditCtrlDragObject* object)
{
    if (!object)
        return false;
    TFaderCh* channel = ChannelOfProvider(object);
    quint32 layer = 0;
    // The reverse of IsObjectVisible: a channel without a fader is listed here already and has
    // nothing to unassign. The drag still counts as handled when it is refused.
    object->SetAccepted(channel && channel->GetFader(layer) != nullptr);
    return true;
}

void TEditControllerChAssFCh::OnDragDrop(TQuorEditCtrlDragObject* object)
{
    TFaderCh* channel = ChannelOfProvider(object);
    quint32 layer = 0;
    // The condition of OnDragOver is tested again, because the drop does not look at the accepted
    // flag. The controller changes nothing itself and only reports the channel.
    if (channel && channel->GetFader(layer) && FOnUnassign)
        FOnUnassign(this, channel->AsBO());
}

bool TEditControllerChAssFCh::InitContext(TQuorEditControllerBase*)
{
    auto* channels = dynamic_cast<IKRRedirector*>(GetContext());
    bool changed = channels != FChannels;
    FChannels = channels;
    IVirtualMixer* mixer = MixerOfList(FChannels);
    // Kept apart from the list comparison so that a new mixer behind the same list is noticed too.
    changed = changed || mixer != FMixer;
    FMixer = mixer;
    return changed;
}

void TEditControllerChAssFCh::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    // The rows come from the redirector, not from a vector. Without a context the list stays
    // empty.
    if (FChannels && list)
        FChannels->AddItemsToList(list);
}
