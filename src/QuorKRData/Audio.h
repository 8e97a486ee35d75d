#pragma once
// The audio system of one device: the container of all its audio objects
// (fader channels, faders, buses, output functions, fixed processing,
// downmixes, switch inserts, selectors, input pools, selector source lists,
// pots, AES67 stream configurations) and the owner of four device-wide ranges
// (MIDI, VCA, Master PGM, Master AUX) and four balance pot providers.
// Cleans up its pots after loading. Main thread only.
#include "IFaderCh.h"
#include "IFixedProc.h"
#include "KRObject.h"
#include "KRObjectVec.h"
#include "SignalProvidingObject.h"

#include <array>
#include <memory>
#include <vector>

namespace Bo_ns {
class IItemIDProvider;
}

namespace Krd_ns {

class IFader;
class IKRChannel;
class TAudioID;
class TFaderCh;
class TPotProviderID;

class TAudio : public TKRObject, public TSignalProvidingObject, public IAudio
{
public:
    // {DA9C93AF-CFA1-43FC-8B52-83F0D03D7C61}
    static const Bo_ns::TQuorClassID ClassID;

    // The child vectors by their sibling IDs.
    enum EVector : quint32 {
        SelSourceLists = 2,
        MuteLogics = 3,
        InputPools = 4,
        Pots = 7,
        Faders = 8,
        FaderChs = 9,
        PgmBuses = 10,
        CleanFeeds = 12,
        OutputFcts = 13,
        SuperOutputFcts = 14,
        SwitchInserts = 16,
        OutputRoutings = 18,
        FixedProcs = 19,
        Selectors = 21,
        SoftPots = 22,
        Downmixes = 23,
        AES67StreamConfigs = 24,
    };
    static constexpr quint32 VectorCount = 17;
    static constexpr quint32 OwnID = 0x80000000;
    static constexpr quint32 PotCleanUpOrder = 0x10000;
    static constexpr quint32 SelectorUpgradeOrder = 0x7630000;
    static constexpr quint32 LayersPerFader = 4;
    static constexpr quint32 BalancePotCount = 4;
    // The balance pot kinds in stored order: balance 1 left and right, balance 2 left and right.
    static constexpr quint32 BalancePotKinds[BalancePotCount] = {16, 18, 17, 19};
    static constexpr quint32 TracePotCleanUp = 0x2003;
    static constexpr quint32 TraceSelectorLists = 0x20005;

    explicit TAudio(Bo_ns::IBlockObject* parent);
    ~TAudio() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("Audio"); }
    using TKRObject::GetDisplayName;
    QString GetDisplayName() override { return QStringLiteral("Audio System"); }
    bool IsTaggable() override { return false; }
    // Gives the balance pot providers' addresses back.
    void BeforeDelete() override;

    // The vector of a sibling ID; null for other IDs.
    TKRObjectVec* GetVector(quint32 id) const;
    // Kinds 0-3: output functions, super output functions, fixed processing, downmixes.
    TKRObjectVec* GetVectorOfKind(quint32 kind) const;

    Bo_ns::IBlockObject* GetOutputFct(quint32 id);
    Bo_ns::IBlockObject* GetSelector(quint32 id);
    // IAudio: the balance pots, reusing a pot already at a provider's address; a provider without an
    // address gets none.
    void CreateBalancePots() override;
    IEncoder* GetPot(quint32 id) override;
    Bo_ns::IBlockObject* InsertPot() override;
    TKRObjectVec* GetPots() override { return GetVector(Pots); }
    // Balance pot provider 0 to 3 in the order of BalancePotKinds.
    TPotProviderID* GetBalancePotProvider(quint32 index) const;
    // A fader channel with the ID; none once "RESOURCE.MAX_FADER_CHS" channels exist.
    TFaderCh* InsertFaderCh(quint32 id);
    bool DeleteFaderCh(quint32 id);
    // Occupied layer slots over all faders (4 per fader).
    quint32 CountFaderLayers();
    // The i-th occupied layer slot over all faders: the fader, with the slot in layer.
    IFader* GetFaderOfLayer(quint32 index, quint32& layer);
    // Distinct layer numbers below "RESOURCE.MAX_DEVICE_FADER_LAYERS" that any fader uses.
    quint32 CountUsedFaderLayers();
    // Program buses of the type in the mixer (255: any): types 0 and 1 count one each, type 2
    // once per distinct "BusNumber".
    quint32 CountBuses(quint32 busType, quint8 mixerID);
    Bo_ns::IBlockObject* InsertSoftPot();
    bool DeleteSoftPot(quint32 id);
    // ID 0x80000000 gives the device's own output routing (made on first request).
    Bo_ns::IBlockObject* GetOutputRouting(quint32 id);
    Bo_ns::IBlockObject* GetAES67StreamConfig(quint32 id);
    // The position of a program or clean-feed bus over the device's mixers in device order, each
    // with its program buses first, then its clean-feed buses; -1 for a bus not found so.
    qint32 GetBusIndex(Bo_ns::IBlockObject* bus);
    // The bus at that position; null beyond the last.
    Bo_ns::IBlockObject* GetBusByIndex(quint32 index);
    // Every fader channel whose "Pool" refers to the input pool's item-ID provider shows the view
    // by default.
    void SetPoolDefaultView(Bo_ns::IItemIDProvider* pool, quint32 viewID);
    // Output routings fed by a switch insert or a selector.
    quint32 CountSelectorOutputRoutings();
    // IAudio: some clean-feed bus's "CFSource" is the fader channel.
    bool IsCleanFeedSource(IFaderCh* channel) override;
    // Clean-feed buses whose "CFSource" is a fader channel other than the given one.
    quint32 CountCleanFeedsWithOtherSource(IFaderCh* channel);

    // ---- IO channels and selector source lists ----
    // On a network device, the output IO channel of the unit (0: of any unit) that the device's
    // object search lists and one of whose sub-channel addresses is the routing's sibling ID.
    IKRChannel* FindIOChannelOfOutputRouting(Bo_ns::IBlockObject* routing, quint32 unitID);
    // The first IO channel found so for any output routing, in list order.
    IKRChannel* FindIOChannelOfAnyOutputRouting(quint32 unitID);
    // The fader channel whose "Source" is the IO channel's first audio ID; null when the object
    // is no live IO channel.
    TFaderCh* FindFaderChOfChannel(Bo_ns::IBlockObject* channel);
    // The channel's first address with the sub-channel byte or-ed in: no direction, format or
    // device bits.
    quint32 MakeAudioID(IKRChannel* channel, quint8 subChannel);
    // With an output routing: the label of the IO channel it feeds; otherwise "Audio System".
    QString GetDisplayName(Bo_ns::IBlockObject* outputRouting);
    // Entries over all selector source lists.
    quint32 CountSelectorSources();
    // The entry for the audio ID leaves every list (or the list at the position) that has one;
    // the list's entries are numbered from 0 again.
    void RemoveAudioIDFromAllSelectorSourceLists(const TAudioID& audioID);
    bool RemoveAudioIDFromSelectorSourceList(const TAudioID& audioID, quint32 position);
    // Appends an entry for the audio ID to the list at the position, making the list ("RS n",
    // ID n) when the position is just past the last one; nothing beyond that, and no new list
    // once "RESOURCE.MAX_SEL_SOURCES_OVERALL" entries exist. True when an entry was added.
    bool AddAudioIDToSelectorSourceList(const TAudioID& audioID, quint32 position);
    // IAudio: the channel's layer's DSP plug-ins reach the other layers of its pool.
    void SyncPoolProcessings(IFaderCh* channel) override;
    // IAudio: the channel leaves selector source lists 0 and 1, its unit pairs or splits it, and
    // the fader channels of the pair follow: in a guided set-up (a device without "WizMode"
    // counts as in one) the fader channel of the right side goes when the pair is made.
    bool SetIOChannelStereo(IKRChannel* channel, bool stereo) override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TAudio"); }

private:
    struct TVectorInfo
    {
        quint32 id;
        const char16_t* name;
        const char16_t* element;
        quint32 options;
        Bo_ns::TQuorClassID classID;
    };
    static const std::array<TVectorInfo, VectorCount>& Vectors();
    static void UpgradeSelectorLists(void* data);
    // After loading: pots without ID or provider and soft pots without pot go.
    static void CleanUpPots(void* data);
    std::vector<Bo_ns::IBlockObject*> BusesInOrder();
    Bo_ns::IBlockObject* OwnObject(std::unique_ptr<Bo_ns::IQuorClass>& own, quint32 vectorID);
    qint16 DoIOVector(Bo_ns::TBlockFilter* filter, quint32 id);

    std::array<std::unique_ptr<TKRObjectVec>, VectorCount> m_vectors;
    std::unique_ptr<Bo_ns::IQuorClass> m_ownOutputRouting;
    std::unique_ptr<Bo_ns::IQuorClass> m_ownStreamConfig;
    std::array<std::unique_ptr<TPotProviderID>, BalancePotCount> m_balancePots;
};

} // namespace Krd_ns
