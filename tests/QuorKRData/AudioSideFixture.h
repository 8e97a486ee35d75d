/*
 * Gives tests a device whose lists, mixers and buses they can fill by hand, built on the real
 * TNetDevice and TKRObject classes. TTestDevice overrides the list and mixer getters, so code that
 * asks the device sees the test's own vectors and map. A mixer keeps a pointer back to that
 * device: InsertN1Bus goes through AddBus, so the new bus lands in the same vector that
 * GetCleanFeedBusList returns. Integer properties live in deques beside the objects, and the
 * property descriptors point into them. AudioSideTest registers the snapshot channel class before
 * it adds the device, and unregisters it after the project is gone.
 */
#pragma once
// A project with one network device that carries a fader-channel list, clean-feed buses,
// mixer snapshot channels and virtual mixers of its own, for the fader channel, fader and
// audio-system tests.
#include "AudioIDFixture.h"
#include "IMixerSnapshotChannel.h"
#include "IItemIDProvider.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "Fader.h"
#include "FaderCh.h"
#include "ICleanFeedBus.h"
#include "IDSchemes.h"
#include "ISumBus.h"
#include "KRObjectVec.h"

#include "BVarString2.h"
#include "PropertyDescShared.h"
#include "QuorClassBroker.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

#include <deque>
#include <map>
#include <memory>

namespace krtest {

// A project object with integer and label properties set by the test.
class TPropObject : public TKRObject
{
public:
    TPropObject(IBlockObject* parent, quint32 id) : TKRObject(parent, id, false, 0)
    {
        // Label is bound to the object's own label value, so the property and GetLabelValue read
        // and write the same text.
        TQuorPropertyInfoTypesEx label(QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
                                       tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(),
                                       tpresDefault());
        CreateProperties(&label, 1, FIXED_PROP_GROUP);
    }
    // Adds one 32-bit property under the given name. It can be called at any time after
    // construction, since each call creates a descriptor of its own.
    void AddInt(const QString& name, quint32 value)
    {
        // The value must be stored before the descriptor is built, because the descriptor takes
        // the address of this very element.
        m_values.push_back(value);
        TQuorPropertyInfoTypesEx d(name, *ttypUInt32(), tstor(&m_values.back(), 0, 32), taccDirect(),
                                   tpresDefault());
        CreateProperties(&d, 1, FIXED_PROP_GROUP);
        // The storage already holds the value; this call sends it through the property setter as
        // well.
        SetPropUInt32(name, value);
    }

private:
    // A deque, because push_back leaves existing elements where they are. A vector could move them
    // and leave earlier descriptors with stale addresses.
    std::deque<quint32> m_values;
};

class TTestCleanFeedBus : public TPropObject, public ICleanFeedBus, public ISumBus
{
public:
    TTestCleanFeedBus(IBlockObject* parent, quint32 id) : TPropObject(parent, id)
    {
        // Both properties start at 0; a test sets CFSource to the ID of the fader channel that
        // feeds the bus.
        AddInt(QStringLiteral("CFSource"), 0);
        AddInt(QStringLiteral("BusType"), 0);
    }
    IKRObject* AsCleanFeedKRO() override { return this; }
    // The object is its own sum bus, so code that moves from one interface to the other stays on
    // the same bus.
    ISumBus* AsSumBus() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return nullptr; }
    IPotIDProviding* AsPotIDProviding() override { return nullptr; }
    // A fixed answer that does not depend on the BusType property, which starts at 0.
    quint32 GetBusType() override { return 3; }
    // Format 1 marks the bus stereo and any other format clears the mark. Each format is accepted.
    bool SetBusFormat(quint32 format) override
    {
        stereo = format == 1;
        return true;
    }
    bool stereo = false;
};

// A mixer snapshot channel: the fader channel and mixer key it was given.
class TTestSnapshotChannel : public TKRObject, public IMixerSnapshotChannel
{
public:
    // {3E7B1C44-9A0D-4F61-8E25-6B1F0C9D2A71}
    static const TQuorClassID* ClassID()
    {
        // Static, so the returned pointer stays valid for the broker, the snapshot vector and the
        // class info, which all receive it.
        static const TQuorClassID id{0x3E7B1C44, 0x9A0D, 0x4F61, 0x8E, 0x25, 0x6B, 0x1F, 0x0C, 0x9D, 0x2A, 0x71};
        return &id;
    }
    static IQuorClass* Create(IBlockObject* parent, TQuorClassInfo*&) { return new TTestSnapshotChannel(parent); }
    explicit TTestSnapshotChannel(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
    {
        SetClassInfo(ClassID(), TQuorVarParam());
    }
    IKRObject* AsKRO() override { return this; }
    Bo_ns::TBVVector<quint16>* GetChannelIDs() override { return nullptr; }
    void SetMixerCount(quint32) override {}
    // True when a channel is already held and the asked one differs. Holding 5, the answer is true
    // for 6 and false for 5; with 0 on either side it is false.
    bool MapsOtherChannel(quint32 id) override { return id != 0 && faderCh != 0 && id != faderCh; }
    void SetMixerChannel(quint32 id, quint32 key) override
    {
        faderCh = id;
        // Keeps the low eight bits of the key, so 257 would be stored as 1.
        mixerKey = quint8(key);
    }
    void RemoveChannel(quint32 id) override
    {
        // An ID that is not the held one changes nothing. The mixer key stays as it was even when
        // the channel is removed.
        if (id == faderCh)
            faderCh = 0;
    }
    // 0 means that no channel is assigned.
    quint32 faderCh = 0;
    quint8 mixerKey = 255;
};

// Declared ahead because TTestMixer holds a pointer to the device, while the device's map needs
// the complete mixer class.
class TTestDevice;

class TTestMixer : public TPropObject, public IVirtualMixer
{
public:
    // The key doubles as the object's ID, and GetMixerNumber reads it back from there.
    TTestMixer(IBlockObject* parent, quint8 key, TTestDevice* device) : TPropObject(parent, key), device(device)
    {
        AddInt(QStringLiteral("AutoMixOn"), 0);
    }
    quint8 GetMixerNumber() override { return quint8(GetID()); }
    IKRObject* AsKRO() override { return this; }
    qint32 GetInsertableN1Count(quint32&, qint32 requested, bool, IFaderCh*) override
    {
        // Grants at most the capacity: of 6 requested buses 4 are granted by default, of 3 all 3.
        // The first argument is left untouched.
        return std::min(requested, capacity);
    }
    IBlockObject* InsertN1Bus(quint32 format, IFaderCh* source) override;

    int capacity = 4;
    // Counts the InsertN1Bus calls, so a test can tell how many buses were really made.
    int created = 0;
    TTestDevice* device;
};

class TTestDevice : public TNetDevice
{
public:
    // These vectors belong to the test device and are separate from those of its audio system.
    // Block numbers 8, 9 and 12 are the ones the audio system uses for its lists of the same
    // names.
    explicit TTestDevice(IBlockObject* parent)
        : TNetDevice(parent), channels(&TFaderCh::ClassID, this, 9, u"FaderCh", 128),
          buses(XMLObjectClassID(), this, 12, u"CleanFeed", 0),
          snapshots(TTestSnapshotChannel::ClassID(), this, 30, u"SnapshotChannel", 0),
          faders(&TFader::ClassID, this, 8, u"Fader", 0)
    {
    }
    // A key without a mixer gives null, not a new entry, which is why find is used here and not
    // the index operator.
    IVirtualMixer* GetVirtualMixerByKey(quint8 key) override
    {
        auto it = mixers.find(key);
        return it == mixers.end() ? nullptr : it->second.get();
    }
    // The map iterates by ascending key, so the mixers come out in key order whatever order they
    // were added in.
    std::vector<IVirtualMixer*> GetVirtualMixers() override
    {
        std::vector<IVirtualMixer*> list;
        for (auto& [key, mixer] : mixers)
            list.push_back(mixer.get());
        return list;
    }
    IBOBaseVector* GetFaderList() override { return &faders; }
    IBOBaseVector* GetFaderChList() override { return &channels; }
    IBOBaseVector* GetCleanFeedBusList() override { return &buses; }
    IBOBaseVector* GetMixerSnapshotChannelList() override { return &snapshots; }
    // Adding a key a second time destroys the earlier mixer, so pointers to that one must not be
    // used afterwards.
    TTestMixer* AddMixer(quint8 key)
    {
        auto& mixer = mixers[key];
        mixer = std::make_unique<TTestMixer>(this, key, this);
        return mixer.get();
    }
    TTestCleanFeedBus* AddBus(quint32 source)
    {
        // The ID is the size plus one, so the first bus gets 1 and 0 stays free to mean no bus.
        auto* bus = new TTestCleanFeedBus(&buses, buses.Size() + 1);
        buses.InsertElem(BO_END_POS, bus, false);
        bus->SetPropUInt32(QStringLiteral("CFSource"), source);
        return bus;
    }
    // Null when the insertion fails or the new element is not a TFaderCh.
    TFaderCh* AddChannel() { return dynamic_cast<TFaderCh*>(channels.InsertNew(BO_END_POS)); }
    // Works as TPropObject::AddInt does; it is repeated because the device derives from TNetDevice
    // and not from TPropObject.
    void AddInt(const QString& name, quint32 value)
    {
        m_values.push_back(value);
        TQuorPropertyInfoTypesEx d(name, *ttypUInt32(), tstor(&m_values.back(), 0, 32), taccDirect(),
                                   tpresDefault());
        CreateProperties(&d, 1, FIXED_PROP_GROUP);
        SetPropUInt32(name, value);
    }

    TKRObjectVec channels;
    TKRObjectVec buses;
    TKRObjectVec snapshots;
    TKRObjectVec faders;
    std::map<quint8, std::unique_ptr<TTestMixer>> mixers;

private:
    std::deque<quint32> m_values;
};

// Defined down here because it calls AddBus, which needs the complete TTestDevice; inline because
// a header may be included in several sources.
inline IBlockObject* TTestMixer::InsertN1Bus(quint32 format, IFaderCh*)
{
    ++created;
    // The bus starts with source 0. The fader channel passed in is not recorded.
    TTestCleanFeedBus* bus = device->AddBus(0);
    bus->stereo = format == 1;
    return bus;
}

class AudioSideTest : public AudioIDTest
{
protected:
    void SetUp() override
    {
        AudioIDTest::SetUp();
        // Registered before the device is added, so the broker can already create the snapshot
        // vector's elements.
        GetQuorClassBroker()->RegisterClass(TTestSnapshotChannel::ClassID(), &TTestSnapshotChannel::Create,
                                            "krtest::TTestSnapshotChannel");
        device = AddDevice<TTestDevice>(5);
    }
    void TearDown() override
    {
        device = nullptr;
        // The project goes while the snapshot class is still registered; the class is withdrawn
        // after that.
        project.reset();
        GetQuorClassBroker()->UnregisterClass(TTestSnapshotChannel::ClassID());
        AudioIDTest::TearDown();
    }

    // Set in SetUp and cleared in TearDown; tests use it but do not delete it.
    TTestDevice* device = nullptr;
};

} // namespace krtest
