#pragma once
// A logic address provider: claims consecutive logic addresses in an
// allocation domain (a device, or the project for global logics), registers
// itself so that logic references find its first source, and keeps the
// references consistent when its addresses move, when it moves to another
// domain or when it goes. Its own 16-bit base word is its stored value; a
// bound provider takes the base word of another object and selects one
// address of it by its offset (0xFFFF: none, never registered). Main thread only.
#include "IAllocProvider.h"
#include "ILogicProviderID.h"
#include "QuorLogicProviderIDDef.h"

#include "BlockFilter.h"
#include "BlockObject.h"
#include "HexNum.h"
#include "QuorClass.h"
#include "RangeWatchedHexNum.h"

#include <set>

namespace Krd_ns {

class IKRProject;

class TLogicProviderID : public Bo_ns::IQuorClass,
                         public TRangeWatchedHexNum<TLogicProviderID>,
                         public ILogicProviderID
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = TQuorLogicProviderIDDef::ValueClassID;
    static constexpr quint16 NoOffset = 0xFFFF;
    // Loaded ranges move this far up while the domain's read shift is set.
    static constexpr quint16 ReadShift = 0x2000;
    static constexpr quint32 KindCount = 32;
    static constexpr quint32 KindSystemFct = 9;
    static constexpr quint32 KindGlobalLogic = 24;
    static constexpr quint32 KindFaderChOff = 25;
    // Project notices of a provider that enters and leaves the registered providers.
    static constexpr quintptr NoticeRegistered = 2;
    static constexpr quintptr NoticeUnregistered = 3;
    static constexpr quint32 TraceRelocate = 0x2004;
    static constexpr quint32 TraceDebug = 0x2005;
    static constexpr quint32 TraceHeavy = 0x2006;

    // The class broker's form: parameter 0 the type definition (a TQuorLogicProviderIDDef).
    TLogicProviderID(Bo_ns::IBlockObject* owner, Bo_ns::TQuorClassInfo*& info);
    // Count addresses of its own (allocated and registered at once when count is not 0).
    TLogicProviderID(IKRObject* owner, quint32 kind, quint16 count, bool registered, IAllocProvider* domain);
    // A single source bound to another object's base word at the offset; registered at once.
    TLogicProviderID(IKRObject* owner, quint32 kind, const quint16* base, quint16 offset);
    ~TLogicProviderID() override;
    TLogicProviderID(const TLogicProviderID&) = delete;
    TLogicProviderID& operator=(const TLogicProviderID&) = delete;

    // IQuorClass: a provider is never copied into another.
    bool Assign(Bo_ns::IQuorClass* source) override;
    Bo_ns::IQuorClass* Clone() override { return this; }
    bool CanClone() override { return false; }

    // THexNum: the read hook runs after the base was read from a stream.
    void EndIO(Bo_ns::TBlockFilter* filter, bool wide, bool allocated, bool valid, quint8* bytes) override;

    // ILogicProviderID
    IDeviceItem* AsDeviceItem() override { return &m_item; }
    quint16 GetBase() const override { return *m_base; }
    quint16 GetAddress() const override { return quint16(*m_base + m_offset); }
    quint16 GetCount() const override { return m_count; }
    bool IsRegistered() const override { return m_registered; }
    TLogicID GetLogicID() override;
    IKRObject* GetOwner() const override { return m_owner; }
    quint16 GetOffset() const override { return m_offset; }
    quint32 GetKind() const override { return m_kind; }
    bool RegisterAll() override;
    const quint16* GetBasePtr() const override { return m_base; }
    bool SetKind(quint32 kind) override;
    void RemoveReferences() override;
    QString GetKindName() const override { return KindName(m_kind); }
    IBaseDevice* GetDevice() override;
    QString GetDescription(bool withDevice) override;
    void CollectReferences(std::vector<TLogicID*>& list) override;
    bool IsReferenced() override;
    bool SetAllocProvider(IAllocProvider* domain) override;
    bool SetBase(quint16 value, bool dropReferences, bool moveReferences) override;
    bool SetCount(quint16 count, bool reallocate, bool moveReferences) override;
    bool SetOffset(quint16 offset, bool dropReferences) override;
    // A bound provider takes a base word of its own with the value; one that has its own sets it.
    void TakeOwnBase(quint16 base);
    bool Deduplicate() override;
    Bo_ns::THexNum<unsigned short>* AsHexNum() override { return this; }
    Bo_ns::IQuorClass* AsQuorClass() override { return this; }
    TLogicProviderID* AsLogicProviderID() override { return this; }

    // The domain the provider allocates and registers in: the project's for global logics, else its
    // device's; none without a device.
    IAllocProvider* GetAllocProvider();
    // Leaves the domain's lists before its owner goes; the destructor does the same.
    void UnregisterAll();
    // Reads or writes the base word as a plain 16-bit number under the name; a read base is entered
    // into the domain's lists and then runs the read hook.
    qint16 DoIOBase(Bo_ns::TBlockFilter* filter, Bo_ns::TBFName name);
    // Whether the base word is the provider's own.
    bool HasOwnBase() const { return m_base == Bo_ns::THexNum<unsigned short>::GetValuePtr(); }
    // Called by a domain that goes while its lists still hold the provider.
    void DetachFrom(IAllocProvider* domain);

    // "Unassigned", "Key", ..., "Logic Port"; "(unknown)" from 31 on.
    static QString KindName(quint32 kind);
    // Live providers in the process (diagnostics).
    static int InstanceCount();

private:
    void Allocate();
    void RegisterAlloc();
    void UnregisterAlloc();
    void Register();
    void Unregister();
    void MoveReferences(quint16 oldBase, qint32 delta);
    void StoreBase(quint16 base);
    void AfterRead();
    void StoreDomain(IAllocProvider* domain);
    // The stored domain while its object lives.
    IAllocProvider* StoredDomain() const;
    void Notify(quintptr code);
    friend class TRangeWatchedHexNum<TLogicProviderID>;
    // Tells the list of ranges the provider stands in that its address or size changed.
    void TellRangesOfChange();
    IKRProject* GetProject() const;
    QString OwnerName() const;

    IKRObject* m_owner = nullptr;
    // The domain given at construction or by SetAllocProvider; only used to find the device. A
    // device may go before the provider: the handle answers when it is gone.
    IAllocProvider* m_domain = nullptr;
    Bo_ns::TBlockObjectHandle m_domainObject;
    bool m_domainIsObject = false;
    const quint16* m_base = nullptr;
    quint16 m_offset = 0;
    quint16 m_count = 0;
    quint8 m_kind = 0;
    bool m_registered = false;
    // The domains whose lists hold the provider, so that it leaves the lists it entered (and a
    // domain that goes first can detach it).
    IAllocProvider* m_allocatedIn = nullptr;
    IAllocProvider* m_registeredIn = nullptr;
    // The project told of the registration, held by a handle: it may be gone at the provider's end.
    Bo_ns::TBlockObjectHandle m_noticeProject;
    TProviderDeviceItem m_item{*this};
};

// Effective address ascending; among equal addresses, providers with the registered flag clear first.
void SortLogicRanges(TLogicProviderList& ranges);

// First fit of size addresses from the candidate on, past the ranges below 0x2000 and the excluded
// addresses; true when the range ends below the limit (the final test takes the limit's low 16 bits).
bool FindFreeAddressRange(quint16& candidate, quint32 size, quint32 limit, const TLogicProviderList& ranges,
                          const std::set<quint32>* excluded);

} // namespace Krd_ns
