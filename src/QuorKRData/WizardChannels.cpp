#include "WizardChannels.h"

#include "Audio.h"
#include "AudioID.h"
#include "DSPPluginIDs.h"
#include "FaderCh.h"
#include "IBaseDevice.h"
#include "IFaderCh.h"
#include "IFixedProc.h"
#include "IIOUnit.h"
#include "IKRChannel.h"
#include "IVirtualMixerVirtualChild.h"
#include "IOUnit.h"
#include "KRObject.h"
#include "KRObjectVec.h"
#include "KRTrace.h"
#include "Layer.h"
#include "SelSource.h"
#include "SelSourceList.h"
#include "SignalProvidingObject.h"
#include "UnitItemIdent.h"

#include "BOBaseVector.h"
#include "ListObject.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

constexpr quint32 TraceDebug = 0x2005;
constexpr quint32 TraceHeavy = 0x2006;
// Input channels with audio, as the unit's port-signal list names them.
constexpr quint32 InputAudioSignals = 0x40000001;

bool IsLive(IBlockObject* object)
{
    return object && IBlockObject::IsBlockObject(object);
}

TAudio* AudioOf(IBaseDevice* device)
{
    return device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
}

IFaderCh* FaderChAt(IBOBaseVector* channels, quint32 index)
{
    return channels && index < channels->Size() ? dynamic_cast<IFaderCh*>(channels->GetByIndex(index)) : nullptr;
}

TLayer* LayerOf(IFader* fader, quint32 layer)
{
    IBOBaseVector* layers = fader ? fader->GetLayers() : nullptr;
    return layers ? dynamic_cast<TLayer*>(layers->GetByID(layer)) : nullptr;
}

// Whether the reference's signal comes from one of the object's providers.
bool IsFedBy(TAudioID& source, ISignalProvidingObject* signalSource)
{
    IAudioIDProvider* provider = source.FindProvider();
    if (!provider || !signalSource)
        return false;
    for (quint32 i = 0; i < signalSource->GetProviderCount(); ++i) {
        if (signalSource->GetProvider(i) == provider)
            return true;
    }
    return false;
}

bool HasProvider(TAudioID& reference)
{
    return reference.FindProvider() != nullptr;
}

} // namespace

quint32 TWizardChannels::AddUnitChannelsToInputPool(IIOUnit* unit)
{
    IKRObject* object = unit ? unit->AsKRO() : nullptr;
    IBaseDevice* device = object ? object->GetDevice() : nullptr;
    if (!device)
        return 0;
    TraceFormat(TraceDebug, "Wizard: Add all Channels of Unit %d to InputPool 1", int(unit->GetPartType()));
    TAudio* audio = AudioOf(device);
    TObjectsList inputs;
    unit->ListPortSignals(TUnitItemIdent(), InputAudioSignals, &inputs);
    quint32 count = 0;
    for (const TListObject& entry : inputs) {
        auto* channel = entry.GetObject<IKRChannel>();
        IKRObject* channelObject = channel ? channel->AsKRO() : nullptr;
        if (!channelObject || !IsLive(channelObject->AsBO()))
            continue;
        TFaderCh* made = audio ? audio->InsertFaderCh(0) : nullptr;
        if (!made) {
            count = 0;
            break;
        }
        made->AsMixerChild()->SetMixerKey(0);
        made->SetPropUInt32(QStringLiteral("Pool"), 1);
        // Through the property, so that the channel's "Source" handlers run: a stereo pair makes
        // a stereo channel.
        TAudioID source = channel->GetAudioID(0);
        made->SetPropObject(QStringLiteral("Source"), &source);
        // After the source: taking a source may name the channel after it.
        auto* labelled = dynamic_cast<TKRObject*>(channelObject);
        made->SetPropText(QStringLiteral("Label"),
                          labelled ? labelled->GetLabel() : channelObject->GetLabelValue()->GetText());
        ++count;
    }
    UpdateChannelAssignment(device);
    return count;
}

quint32 TWizardChannels::UpdateChannelAssignment(IBaseDevice* device)
{
    TraceFormat(TraceHeavy, "Wizard: Update Channelassignment.");
    TAudio* audio = AudioOf(device);
    IBOBaseVector* faders = device ? device->GetFaderList() : nullptr;
    IBOBaseVector* channels = device ? device->GetFaderChList() : nullptr;
    quint32 assigned = 0;
    if (!faders || !channels) {
        TraceFormat(TraceHeavy, "Wizard: Assigned %d channels.", int(assigned));
        return assigned;
    }
    // The template: the first fader with a layer in use, and that layer's index.
    quint32 layerIndex = 0;
    IFader* templ = audio ? audio->GetFaderOfLayer(0, layerIndex) : nullptr;
    Quordspinfo_ns::TDSPPluginIDs plugins(nullptr, 0, u"TmpPlugins", 0);
    TLayer* templLayer = templ && IsLive(templ->AsKRO()->AsBO()) ? LayerOf(templ, layerIndex) : nullptr;
    if (templLayer)
        plugins.CopyFrom(static_cast<const TBVVector<Quordspinfo_ns::TDSPPluginID>*>(&templLayer->Plugins()));

    IFaderCh* channel = FaderChAt(channels, 0);
    for (quint32 i = 0; i < faders->Size(); ++i) {
        IBlockObject* element = faders->GetByIndex(i);
        auto* fader = IsLive(element) ? dynamic_cast<IFader*>(element) : nullptr;
        if (!fader)
            continue;
        if (!channel) {
            fader->SetChannel(layerIndex, nullptr, nullptr);
            continue;
        }
        // A channel already in place keeps its layer, and with it the layer's addresses.
        if (fader->GetChannel(layerIndex) != channel)
            fader->SetChannel(layerIndex, channel, nullptr);
        if (TLayer* layer = LayerOf(fader, layerIndex); layer && layer != templLayer)
            layer->Plugins().CopyFrom(static_cast<const TBVVector<Quordspinfo_ns::TDSPPluginID>*>(&plugins));
        ++assigned;
        channel = FaderChAt(channels, assigned);
    }
    TraceFormat(TraceHeavy, "Wizard: Assigned %d channels.", int(assigned));
    return assigned;
}

void TWizardChannels::EnsureFixedProcChannelOnFader(IBaseDevice* device)
{
    TAudio* audio = AudioOf(device);
    TKRObjectVec* procs = audio ? audio->GetVector(TAudio::FixedProcs) : nullptr;
    auto* first = procs && procs->Size() > 0 ? dynamic_cast<IFixedProc*>(procs->GetByIndex(0)) : nullptr;
    ISignalProvidingObject* signalSource = first ? first->AsSignalProvider() : nullptr;
    IBOBaseVector* channels = device->GetFaderChList();
    IBOBaseVector* faders = device->GetFaderList();
    if (!signalSource || !channels || !faders)
        return;
    IFaderCh* found = nullptr;
    for (quint32 i = 0; i < channels->Size() && !found; ++i) {
        IBlockObject* element = channels->GetByIndex(i);
        auto* channel = IsLive(element) ? dynamic_cast<TFaderCh*>(element) : nullptr;
        if (channel && IsFedBy(channel->Source(), signalSource))
            found = channel;
    }
    // No channel carries the fixed processing: the last channel that the search ends on carries
    // some other signal, and laying it onto the first fader would only push the operator's own
    // first channel aside. Nothing is assigned.
    if (!found)
        return;
    for (quint32 i = 0; i < faders->Size(); ++i) {
        IBlockObject* element = faders->GetByIndex(i);
        auto* fader = IsLive(element) ? dynamic_cast<IFader*>(element) : nullptr;
        if (fader && fader->GetChannel(0) == found)
            return;
    }
    if (auto* fader = faders->Size() > 0 ? dynamic_cast<IFader*>(faders->GetByIndex(0)) : nullptr)
        fader->SetChannel(0, found, nullptr);
}

quint32 TWizardChannels::CleanSweeper(IBaseDevice* device)
{
    TraceFormat(TraceDebug, "Wizard: Start CleanSweeper.");
    if (!device || !IsLive(device->AsKRO()->AsBO()))
        return 0;
    EnsureFixedProcChannelOnFader(device);
    quint32 removed = 0;
    TAudio* audio = AudioOf(device);
    if (IBOBaseVector* channels = device->GetFaderChList()) {
        quint32 i = 0;
        while (i < channels->Size()) {
            IBlockObject* element = channels->GetByIndex(i);
            auto* channel = dynamic_cast<TFaderCh*>(element);
            if (channel && !HasProvider(channel->Source()) && audio && audio->DeleteFaderCh(element->GetID())) {
                ++removed;
                continue;
            }
            ++i;
        }
    }
    UpdateChannelAssignment(device);
    TKRObjectVec* lists = audio ? audio->GetVector(TAudio::SelSourceLists) : nullptr;
    for (quint32 l = 0; lists && l < lists->Size(); ++l) {
        IBlockObject* element = lists->GetByIndex(l);
        auto* list = IsLive(element) ? dynamic_cast<ISelSourceList*>(element) : nullptr;
        TKRObjectVec* sources = list ? list->GetSources() : nullptr;
        quint32 i = 0;
        bool changed = false;
        while (sources && i < sources->Size()) {
            IBlockObject* entry = sources->GetByIndex(i);
            auto* source = dynamic_cast<TSelSource*>(entry);
            if (!entry ||
                (source && (HasProvider(source->GetSourceLeft()) || HasProvider(source->GetSourceRight())))) {
                ++i;
                continue;
            }
            sources->Delete(entry);
            changed = true;
            ++removed;
        }
        // The entries are numbered from 0 again, as after every removal from a list.
        if (changed)
            sources->RecalcIDs(0);
    }
    return removed;
}

} // namespace Krd_ns
