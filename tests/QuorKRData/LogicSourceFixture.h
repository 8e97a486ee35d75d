#pragma once
// Logic sources as a device offers them: the seed database's units with their GPIs, fader
// channels, a virtual mixer with its mixer functions and combined logics, and the device
// logic's system functions (a range of 30 addresses, a source per row of the system-function
// table, then the fader channels' "Channel OFF"); objects that hold one logic reference
// "Source", among them a TFT control.
#include "AudioSideFixture.h"
#include "IOUnitFixture.h"
#include "TFTControlDouble.h"
#include "TFTViewDouble.h"

#include "CombinedLogic.h"
#include "InputLogic.h"
#include "LogicID.h"
#include "LogicSourceText.h"
#include "LogicProviderID.h"

#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace krtest {

// Enters the provider in its domain's lookup list once (providers that enter it themselves are
// left as they are).
inline void EnterProvider(IAllocProvider* domain, ILogicProviderID* provider)
{
    auto& list = domain->GetRegisteredLogicProviders();
    if (std::find(list.begin(), list.end(), provider) == list.end())
        list.push_back(provider);
}

inline void LeaveProvider(IAllocProvider* domain, ILogicProviderID* provider)
{
    auto& list = domain->GetRegisteredLogicProviders();
    list.EraseAll(provider);
}

// A block of sources bound to one range: its owner's logic providers by index.
class TSourceBlock : public TKRObject, public ILogicIDProviding
{
public:
    TSourceBlock(IBlockObject* parent, quint32 id, quint8 kind, quint16 count, IAllocProvider* domain,
                 const TLogicSourceText::TFunctionRow* rows, quint32 rowCount)
        : TKRObject(parent, id, false, 0), range(this, kind, count, false, domain), m_domain(domain)
    {
        for (quint32 row = 0; row < rowCount; ++row) {
            auto source = std::make_unique<TLogicProviderID>(this, kind, range.GetBasePtr(), rows[row].Offset);
            EnterProvider(domain, source.get());
            sources.push_back(std::move(source));
        }
    }
    ~TSourceBlock() override
    {
        for (auto& source : sources)
            LeaveProvider(m_domain, source.get());
    }
    quint32 GetLogicProviderCount(bool base) override { return base ? 1 : quint32(sources.size()); }
    TLogicProviderID* GetLogicProvider(quint32 index, bool base) override
    {
        if (base)
            return &range;
        return index < sources.size() ? sources[index].get() : nullptr;
    }
    quint16 Address(quint32 row) const { return sources[row]->GetAddress(); }

    TLogicProviderID range;
    std::vector<std::unique_ptr<TLogicProviderID>> sources;

private:
    IAllocProvider* m_domain;
};

// A combined logic of a mixer as the source texts read it: its label.
class TTestCombinedLogic : public TKRObject, public ICombinedLogic
{
public:
    TTestCombinedLogic(IBlockObject* parent, quint32 id) : TKRObject(parent, id, false, 0) {}
    IKRObject* AsKRO() override { return this; }
};

// A virtual mixer with its 18 mixer functions and its four combined logics.
class TLogicMixer : public TTestMixer, public ILogicIDProviding
{
public:
    TLogicMixer(IBlockObject* parent, quint8 key, TTestDevice* device, IAllocProvider* domain)
        : TTestMixer(parent, key, device),
          functions(this, 20, 10, 18, domain, TLogicSourceText::MixerFunctions(),
                    TLogicSourceText::MixerFunctionCount),
          combined(XMLObjectClassID(), this, 21, u"CombinedLogic", 0)
    {
        for (quint32 i = 0; i < 4; ++i)
            combined.InsertElem(BO_END_POS, new TTestCombinedLogic(&combined, i + 1), false);
    }
    quint32 GetLogicProviderCount(bool base) override { return functions.GetLogicProviderCount(base); }
    TLogicProviderID* GetLogicProvider(quint32 index, bool base) override
    {
        return functions.GetLogicProvider(index, base);
    }
    TKRObject* Combined(quint32 index) { return dynamic_cast<TKRObject*>(combined.GetByIndex(index)); }
    quint16 GetMixerFunctionBase() override { return functions.range.GetAddress(); }

    TSourceBlock functions;
    TKRObjectVec combined;
};

// A device whose logic offers the system functions and the fader channels' "Channel OFF".
class TLogicDevice : public TTestDevice
{
public:
    static constexpr quint32 ChannelOffIndex = 28;

    explicit TLogicDevice(IBlockObject* parent)
        : TTestDevice(parent), reserve(this, 0, 1, false, this),
          system(this, 7, 9, 30, this, TLogicSourceText::SystemFunctions(),
                 TLogicSourceText::SystemFunctionCount),
          channelOff(&system, 25, 1, false, this)
    {
        EnterProvider(this, &channelOff);
    }
    ~TLogicDevice() override { LeaveProvider(this, &channelOff); }
    TLogicProviderID* GetDeviceLogicProvider(quint32 n) override
    {
        return n == ChannelOffIndex ? &channelOff : system.GetLogicProvider(n, false);
    }
    // A limit of global logics of the test's own; 0 keeps the device's.
    quint32 GetMaxDeviceGlobalLogics(bool sending) override
    {
        return globalLogicLimit != 0 ? globalLogicLimit : TTestDevice::GetMaxDeviceGlobalLogics(sending);
    }
    TLogicMixer* AddLogicMixer(quint8 key)
    {
        auto mixer = std::make_unique<TLogicMixer>(this, key, this, this);
        TLogicMixer* result = mixer.get();
        mixers[key] = std::move(mixer);
        return result;
    }
    // The logic ID of system-function row n.
    quint32 SystemFunction(quint32 row) { return Value(system.Address(row)); }
    quint32 Value(quint16 address) const { return (GetID() << 24) | address; }

    // Taken first, so that the system functions never start at address 0.
    TLogicProviderID reserve;
    TSourceBlock system;
    TLogicProviderID channelOff;
    quint32 globalLogicLimit = 0;
};

// An object that holds one logic reference "Source".
class TLogicHolder : public TKRObject
{
public:
    explicit TLogicHolder(IBlockObject* parent, quint32 id = 40)
        : TKRObject(parent, id, false, 0), source(static_cast<IBlockObject*>(static_cast<TKRObject*>(this)),
                                                  Registry(parent), QStringLiteral("Source"), 0)
    {
    }
    static TRegisteredValues* Registry(IBlockObject* parent)
    {
        auto* project = dynamic_cast<IKRProject*>(parent->GetRoot());
        return project ? project->GetRegisteredValues(1) : nullptr;
    }
    TLogicID source;
};

// A TFT view with its 8-bit "viewtype".
class TLogicTFTView : public TKRObject, public krtest::TTFTViewDouble
{
public:
    TLogicTFTView(IBlockObject* parent, quint32 id, quint8 viewType) : TKRObject(parent, id, false, 0)
    {
        TQuorPropertyInfoTypesEx type(QStringLiteral("viewtype"), *ttypUInt8(), *tstorLocalStored(),
                                      taccDirect(), tpresDefault());
        CreateProperties(&type, 1, FIXED_PROP_GROUP);
        SetPropUInt8(QStringLiteral("viewtype"), viewType);
    }
    IKRObject* AsKRO() override { return this; }
};

// A control of a TFT view that holds a logic reference.
class TLogicTFTControl : public TLogicHolder, public krtest::TTFTControlDouble
{
public:
    TLogicTFTControl(IBlockObject* parent, IBlockObject* view)
        : TLogicHolder(parent, 41), TTFTControlDouble(view), m_view(view)
    {
    }
    IKRObject* AsKRO() override { return this; }

private:
    IBlockObject* m_view;
};

// The seed database, a device "Studio" (ID 3) and a device "Remote" (ID 4) whose logic offers
// the system functions, and a box of the seed database with its GPIs in Studio.
class LogicSourceTest : public IOUnitTest
{
protected:
    void SetUp() override
    {
        IOUnitTest::SetUp();
        GetQuorClassBroker()->RegisterClass(TTestSnapshotChannel::ClassID(), &TTestSnapshotChannel::Create,
                                            "krtest::TTestSnapshotChannel");
        studio = AddDevice<TLogicDevice>(3);
        studio->SetLabel(QStringLiteral("Studio"));
        remote = AddDevice<TLogicDevice>(4);
        remote->SetLabel(QStringLiteral("Remote"));
    }
    void TearDown() override
    {
        studio = nullptr;
        remote = nullptr;
        project.reset();
        GetQuorClassBroker()->UnregisterClass(TTestSnapshotChannel::ClassID());
        IOUnitTest::TearDown();
    }
    // A box of the seed's exchange part ("Door" GPI, "Power" state input, "Spare" GPI) whose
    // inputs are entered for lookup.
    TIOUnit* Box(TLogicDevice* owner, quint32 number, const QString& label)
    {
        TIOUnit* unit = owner->AddUnit(number);
        if (!unit)
            return nullptr;
        const quint32 mode = 0;
        unit->SetPartType(PartType("PT_SEED_XCHG_OLD"), &mode, nullptr, nullptr);
        unit->GetLabelValue()->SetText(label);
        for (quint32 i = 0; i < unit->GetGPIs()->Size(); ++i)
            if (auto* gpi = dynamic_cast<TInputLogic*>(unit->GetGPIs()->GetByIndex(i)))
                EnterProvider(owner, gpi->GetLogicProviderID());
        return unit;
    }
    static TInputLogic* GPI(TIOUnit* unit, quint32 index)
    {
        return dynamic_cast<TInputLogic*>(unit->GetGPIs()->GetByIndex(index));
    }
    // The logic ID of the provider's first source in the device.
    static quint32 ValueOf(TLogicDevice* owner, TLogicProviderID* provider)
    {
        return owner->Value(provider->GetAddress());
    }
    // A temporary reference of the project to the value.
    TLogicID Candidate(quint32 value) { return TLogicID(project.get(), value); }

    TLogicDevice* studio = nullptr;
    TLogicDevice* remote = nullptr;
};

} // namespace krtest
