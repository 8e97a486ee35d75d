#pragma once
// What other objects ask of a fader channel, a physical fader and a device's
// audio system; the classes are TFaderCh, TFader and TAudio.
#include <QtGlobal>

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class IItemIDProviding;
template <class T> class TBVIVector;
} // namespace Bo_ns

namespace Krd_ns {

class IEncoder;
class IKRChannel;
class IKRObject;
class ILogicIDProviding;
class IPotIDProviding;
class IVirtualMixerVirtualChild;
class ISignalProvidingObject;
class TAudioID;
class IFader;
class TKRObjectVec;

class IFaderCh
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;
    virtual IPotIDProviding* AsPotIDProviding() = 0;
    // The fader the channel is assigned to, with the layer (0 to 3); null and layer 0 when none.
    virtual IFader* GetFader(quint32& layer) = 0;
    virtual IVirtualMixerVirtualChild* AsMixerChild() = 0;
    // Switches the clean feed; true when it changed.
    virtual bool SetCleanFeed(bool on, bool deleteBus) = 0;
    virtual Bo_ns::TBVIVector<TAudioID>* GetMCSources() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;

protected:
    virtual ~IFaderCh() = default;
};

class IFader
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
    virtual IVirtualMixerVirtualChild* AsMixerChild() = 0;
    virtual ISignalProvidingObject* AsSignalProvider() = 0;
    // The layers (sibling ID = layer index 0 to 3).
    virtual Bo_ns::IBOBaseVector* GetLayers() = 0;
    // The fader channel on the layer, or null.
    virtual IFaderCh* GetChannel(quint32 layer) = 0;
    // Assigns the channel to the layer (null removes it); true when something changed.
    virtual bool SetChannel(quint32 layer, IFaderCh* channel, Bo_ns::IBlockObject* templateLayer) = 0;

protected:
    virtual ~IFader() = default;
};

// The audio system of a device (TAudio).
class IAudio
{
public:
    // Gives each of the four balance pot providers its pot, labelled with the provider's kind name.
    virtual void CreateBalancePots() = 0;
    // The device's pot (encoder) with the ID, or null.
    virtual IEncoder* GetPot(quint32 id) = 0;
    // Appends a pot with the undo step "Insert Pot".
    virtual Bo_ns::IBlockObject* InsertPot() = 0;
    // The layers of the other fader channels with the channel's mixer key and "Pool" take over the
    // DSP plug-ins of the channel's layer; nothing when the channel is on no layer.
    virtual void SyncPoolProcessings(IFaderCh* channel) = 0;
    // The device's pots: its encoder list, element "Pot".
    virtual TKRObjectVec* GetPots() = 0;
    // Whether the fader channel is the "CFSource" of one of the device's clean-feed buses.
    virtual bool IsCleanFeedSource(IFaderCh* channel) = 0;
    // Pairs an IO channel with the one after it into a stereo channel, or splits it into two mono
    // ones, with the selector source lists and fader channels that use it; false when nothing
    // changed.
    virtual bool SetIOChannelStereo(IKRChannel* channel, bool stereo) = 0;

protected:
    virtual ~IAudio() = default;
};

} // namespace Krd_ns
