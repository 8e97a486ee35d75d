#pragma once
// A pot address provider: claims consecutive encoder addresses ("EncoderID")
// in an allocation domain (a device, or the project for project-level pots),
// registers itself so that pot references find it, keeps the references to it
// consistent and creates, renames and deletes the device's pot object of its
// address. Its own 16-bit base word is its stored value; a bound provider
// takes the base word of another provider and selects one address of it by
// its offset. Main thread only.
#include "IAllocProvider.h"
#include "IPotProviderID.h"
#include "QuorPotProviderIDDef.h"

#include "BlockFilter.h"
#include "HexNum.h"
#include "QuorClass.h"
#include "RangeWatchedHexNum.h"

#include <set>

namespace Krd_ns {

class IKRProject;

class TPotProviderID : public Bo_ns::IQuorClass,
                       public TRangeWatchedHexNum<TPotProviderID>,
                       public IPotProviderID
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = TQuorPotProviderIDDef::ValueClassID;
    // An offset that selects no address: the provider is never registered.
    static constexpr quint16 NoOffset = 0xFFFF;
    // Loaded ranges move this far up while the domain's read shift is set.
    static constexpr quint16 ReadShift = 0x2000;
    static constexpr quint32 KindCount = 26;
    static constexpr quint32 KindGlobal = 5;
    static constexpr quint32 TraceAlloc = 0x2005;
    static constexpr quint32 TraceRegister = 0x2006;
    static constexpr quint32 TraceRead = 0x2005;

    // The class broker's form: parameter 0 the device-domain flag (default 1), 1 the kind (default 0);
    // one registered address of its own.
    TPotProviderID(Bo_ns::IBlockObject* owner, Bo_ns::TQuorClassInfo*& info);
    // Count addresses of its own, allocated and registered at once when count is not 0.
    TPotProviderID(IKRObject* owner, quint32 kind, quint16 count, bool registered, IAllocProvider* domain);
    // Bound to another provider's base word at the offset; no addresses of its own.
    TPotProviderID(IKRObject* owner, quint32 kind, const quint16* base, quint16 offset);
    ~TPotProviderID() override;
    TPotProviderID(const TPotProviderID&) = delete;
    TPotProviderID& operator=(const TPotProviderID&) = delete;

    // IQuorClass: a provider is never copied into another.
    bool Assign(Bo_ns::IQuorClass*) override { return false; }
    Bo_ns::IQuorClass* Clone() override { return this; }
    bool CanClone() override { return false; }

    // THexNum: the read hook runs after the base was read from a stream.
    void EndIO(Bo_ns::TBlockFilter* filter, bool wide, bool allocated, bool valid, quint8* bytes) override;

    // IPotProviderID
    IDeviceItem* AsDeviceItem() override { return &m_item; }
    Bo_ns::IQuorClass* AsQuorClass() override { return this; }
    TPotProviderID* AsPotProviderID() override { return this; }
    quint32 GetKind() const override { return m_kind; }
    IBaseDevice* GetDevice() override;
    bool SetOffset(quint16 offset) override;
    quint16 GetOffset() const override { return m_offset; }
    IKRObject* GetOwner() const override { return m_owner; }
    QString GetSourceText(bool withSide) override;
    const quint16* GetBasePtr() const override { return m_base; }
    quint16 GetAddress() const override { return quint16(*m_base + m_offset); }
    bool Deduplicate() override;
    void RemoveFromPotIDs() override;
    QString GetKindName() const override { return KindName(m_kind); }
    QString GetOriginText() override;
    QString GetDescription(quint32 detail, bool withDevice) override;
    bool SetAddrRange(quint16 count) override;
    quint16 GetCount() const override { return m_count; }
    TPotID GetPotID() override;
    void CollectReferences(std::vector<TPotID*>& list) override;
    IEncoder* GetEncoder() override;
    IEncoder* GetOrCreateEncoder(const QString& label, bool keepLabel) override;
    bool DeleteEncoder() override;
    bool IsRegistered() const override { return m_registered; }
    IFixEncoders* AsFixEncoders() override;

    // The domain the provider allocates and registers in: its device's, else the project's.
    IAllocProvider* GetAllocProvider();
    // Reads or writes the base word as a plain 16-bit number under the name; reading runs the read hook.
    qint16 DoIOBase(Bo_ns::TBlockFilter* filter, Bo_ns::TBFName name);
    // Whether the base word is the provider's own.
    bool HasOwnBase() const { return m_base == Bo_ns::THexNum<unsigned short>::GetValuePtr(); }

    // "(None)", "Module", ..., "Fader"; "(unknown)" from 26 on.
    static QString KindName(quint32 kind);
    // Live providers in the process.
    static int InstanceCount();

private:
    void Allocate();
    void RegisterAlloc();
    void UnregisterAlloc();
    void Register();
    void Unregister();
    // Only the own base word is ever written.
    void SetBase(quint16 base);
    void AfterRead();
    friend class TRangeWatchedHexNum<TPotProviderID>;
    // Tells the list of ranges the provider stands in that its address or size changed.
    void TellRangesOfChange();
    IKRProject* GetProject() const;
    QString OwnerName() const;

    IKRObject* m_owner = nullptr;
    // The domain given at construction; only used to find the device.
    IAllocProvider* m_domain = nullptr;
    const quint16* m_base = nullptr;
    quint16 m_count = 0;
    quint16 m_offset = 0;
    quint32 m_kind = 0;
    bool m_registered = false;
    // The domains whose lists hold the provider, so that it leaves the lists it entered.
    IAllocProvider* m_allocatedIn = nullptr;
    IAllocProvider* m_registeredIn = nullptr;
    TProviderDeviceItem m_item{*this};
};

// Effective address ascending; among equal addresses, providers with the registered flag clear first.
void SortPotRanges(TPotProviderList& ranges);

// First fit of size addresses from the candidate on, past the ranges below 0x2000 and the excluded
// addresses; true when the range ends below the limit (the final test takes the limit's low 16 bits).
bool FindFreeEncoderRange(quint16& candidate, quint32 size, quint32 limit, const TPotProviderList& ranges,
                          const std::set<quint32>* excluded);

} // namespace Krd_ns
