#pragma once
// Stand-in for the logic side (subsystem 9) until it is built: the logic
// ranges as their allocation domain sees them, the first-fit search over them,
// the pot references as values, and the project's logic monitor.
// The pot address providers are real (PotProviderID.h). Built into QuorKRData.
#include "BaseQuorDataTypeDef.h"
#include "IAllocProvider.h"
#include "IPotProviderID.h"
#include "KRObject.h"
#include "KeyCarrier.h"
#include "LogicID.h"
#include "PotID.h"

#include "QuorClass.h"
#include "RegisteredValue.h"

#include <set>

namespace Bo_ns {
class TItemIDConverter;
}

namespace Krd_ns {

class IEncoder;
class IKRObject;

class ILogicProviderID
{
public:
    virtual quint16 GetBaseAddress() const = 0;
    virtual quint16 GetCount() const = 0;

protected:
    ~ILogicProviderID() = default;
};

// Logic address provider. An own provider holds a 16-bit address word and a
// count of addresses taken from its allocation domain; a bound provider refers
// to another provider's address word and selects one address by its offset
// (0xFFFF: none). Its first address is the address word plus the offset.
class TLogicProviderID final : public ILogicProviderID
{
public:
    static constexpr quint16 NoOffset = 0xFFFF;

    // An own range of count addresses, taken from the allocation provider (or the owner's) when
    // count is not 0.
    TLogicProviderID(IKRObject* owner, quint8 type, quint16 count, quint8 flag, IAllocProvider* alloc);
    // Bound to the base provider's address word; count addresses from the offset on.
    TLogicProviderID(IKRObject* owner, quint8 type, const ILogicProviderID* base, quint16 count);
    ~TLogicProviderID();
    TLogicProviderID(const TLogicProviderID&) = delete;
    TLogicProviderID& operator=(const TLogicProviderID&) = delete;

    // The address word: the own one, or the base's.
    quint16 GetBaseAddress() const override;
    quint16 GetCount() const override { return m_count; }
    quint8 GetType() const { return m_type; }
    void SetType(quint8 type) { m_type = type; }
    quint16 GetOffset() const { return m_offset; }
    const ILogicProviderID* GetBase() const { return m_base; }
    // False when unchanged.
    bool SetOffset(quint16 offset, bool notify);
    bool SetAddress(quint16 value, bool flag, bool flag2);
    // Sets the number of addresses and allocates again.
    bool SetCount(quint16 count, bool flag, bool flag2);
    // The first address (address word plus offset); false for a bound provider without an offset.
    bool GetFirstAddress(quint16& address) const;
    // Gives the addresses back (before deletion).
    void Release();
    // Clears every logic reference of the project to the provider's addresses in its owner's
    // domain, so that nothing names a source that goes away.
    void DropReferences();
    // The domain, or null once the domain's object (a device) is gone.
    IAllocProvider* GetAllocProvider() const { return Domain(); }
    // Gives the addresses back and takes them from the other domain (none: keeps none).
    void SetAllocProvider(IAllocProvider* alloc);
    // Enters the range again into its domain's list (after a load).
    void Reregister();
    IKRObject* GetOwner() const { return m_owner; }

private:
    void Allocate();
    IAllocProvider* Domain() const;
    void SetDomain(IAllocProvider* alloc);

    IKRObject* m_owner;
    // A domain that is a block object (a master device) may go before the
    // provider: it is held by a handle as well, which answers when it is gone.
    IAllocProvider* m_alloc;
    Bo_ns::TBlockObjectHandle m_allocObject;
    bool m_allocIsObject = false;
    const ILogicProviderID* m_base = nullptr;
    quint16 m_address = 0;
    quint16 m_count = 0;
    quint16 m_offset = 0;
    quint8 m_type;
    bool m_allocated = false;
};

// An object whose logic addresses come from a provider of its own.
class ILogicIDProviding
{
public:
    virtual bool ProvidesLogicIDs() = 0;
    virtual TLogicProviderID* GetLogicProviderID() = 0;
    // The number of providers; with base, of the base providers only. An object with one range of
    // its own has that one either way.
    virtual quint32 GetLogicProviderCount(bool base)
    {
        (void)base;
        return ProvidesLogicIDs() ? 1 : 0;
    }
    // The provider of the index (or kind); with base, the base provider. Null past the count.
    virtual TLogicProviderID* GetLogicProvider(quint32 index, bool base)
    {
        return base || index == 0 ? GetLogicProviderID() : nullptr;
    }

protected:
    ~ILogicIDProviding() = default;
};

// First fit of size addresses from the candidate on, past the ranges below
// 0x2000 and the excluded addresses; true when the range ends below the limit
// (the final test takes the limit's low 16 bits).
bool FindFreeAddressRange(quint16& candidate, quint32 size, quint32 limit, const TLogicProviderList& ranges,
                          const std::set<quint32>* excluded);

class IKRLogicMonitor
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    ~IKRLogicMonitor() = default;
};

// The project's logic monitor (sibling ID 12, block "LogicMonitor"); holds nothing yet.
class TKRLogicMonitor : public TKRObject, public IKRLogicMonitor
{
public:
    IKRObject* AsKRO() override { return this; }
    static const Bo_ns::TQuorClassID* ClassID();
    explicit TKRLogicMonitor(Bo_ns::IBlockObject* parent);
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKRLogicMonitor"); }
};

// Level detect: type tests and its property "Mode".
class ILevelDetect
{
protected:
    virtual ~ILevelDetect() = default;
};

// A device's Lua script: the project tree names its node by this type.
class IScriptLUA
{
protected:
    virtual ~IScriptLUA() = default;
};

// Type definition of the logic providers (value class TLogicProviderID).
class TQuorLogicProviderIDDef : public Bo_ns::TBaseQuorDataTypeDef
{
public:
    // {4A0B62E4-DCCE-4799-B44F-6D92B62800F6}
    static constexpr Bo_ns::TQuorClassID ValueClassID{0x4A0B62E4, 0xDCCE, 0x4799, 0xB4, 0x4F,
                                                      0x6D, 0x92, 0xB6, 0x28, 0x00, 0xF6};
    TQuorLogicProviderIDDef(quint32 a, quint8 b, quint16 c, quint8 d)
        : TBaseQuorDataTypeDef(&ValueClassID, 29), A(a), B(b), C(c), D(d)
    {
    }
    const quint32 A;
    const quint8 B;
    const quint16 C;
    const quint8 D;
};

// A carrier of one virtual key (key number 1), kept by the device. Stores its
// values, then its key vector as "&Keys" (block ID 2).
class TVirtualKeysCarrier : public TKeyCarrier
{
public:
    // {2BFA0CEB-5D2D-52FB-A136-67AAB14D0EC9}
    static const Bo_ns::TQuorClassID ClassID;

    explicit TVirtualKeysCarrier(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    // "VKey %d: " and the key's label.
    QString GetDisplayName() override;
    using TKRObject::GetDisplayName;

    void UpdateKeysProviderCount() override;
    IKey* GetKey(quint32 number) override;
    IKey* GetKeyAt(qint32 position) override;
    qint32 GetKeyCount() override;
    // Adds the key with the undo step "Insert VKey".
    IKey* GetOrAddKey(quint32 number, quint8 flag) override;
    // Deletes it with the undo step "Delete VKey".
    bool DeleteKey(IKey** key) override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TVirtualKeysCarrier"); }
};

} // namespace Krd_ns
