#pragma once
// Stand-in for the logic side (subsystem 9) until it is built: the logic and
// pot ranges as their allocation domain sees them, the first-fit searches
// over them, and the project's logic monitor. Built into QuorKRData.
#include "IAllocProvider.h"
#include "KRObject.h"

#include <set>

namespace Krd_ns {

class IFixEncoders;

class ILogicProviderID
{
public:
    virtual quint16 GetBaseAddress() const = 0;
    virtual quint16 GetCount() const = 0;

protected:
    ~ILogicProviderID() = default;
};

class IPotProviderID
{
public:
    // The kind of the pot range of an up/down TFT element.
    static constexpr quint32 KindTFTUpDown = 23;

    virtual quint16 GetBaseAddress() const = 0;
    virtual quint16 GetCount() const = 0;
    // Base plus offset, modulo 2^16.
    virtual quint16 GetEffectiveAddress() const = 0;
    virtual bool IsRegistered() const = 0;
    virtual quint32 GetKind() const = 0;
    // Gives up (0) or takes an address range.
    virtual void SetAddrRange(quint16 base) = 0;
    virtual IFixEncoders* AsFixEncoders() = 0;

protected:
    ~IPotProviderID() = default;
};

// First fit of size addresses from the candidate on, past the ranges below
// 0x2000 and the excluded addresses; true when the range ends below the limit
// (the final test takes the limit's low 16 bits).
bool FindFreeAddressRange(quint16& candidate, quint32 size, quint32 limit, const TLogicProviderList& ranges,
                          const std::set<quint32>* excluded);
bool FindFreeEncoderRange(quint16& candidate, quint32 size, quint32 limit, const TPotProviderList& ranges,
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

} // namespace Krd_ns
