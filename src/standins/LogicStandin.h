#pragma once
// Stand-in for the logic side (subsystem 9) until it is built: the logic and
// pot ranges as their allocation domain sees them, the first-fit searches
// over them, and the project's logic monitor. Built into QuorKRData.
#include "IAllocProvider.h"
#include "BaseQuorDataTypeDef.h"
#include "KRObject.h"

#include <set>

namespace Bo_ns {
class TItemIDConverter;
}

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

// Level detect: type tests and its property "Mode".
class ILevelDetect
{
protected:
    virtual ~ILevelDetect() = default;
};

// Type definitions of the logic and pot references (value classes TLogicID,
// TLogicProviderID, TPotID, TPotProviderID).
class TQuorLogicIDDef : public Bo_ns::TBaseQuorDataTypeDef
{
public:
    // {78672BFA-9C5B-412D-8A58-59A10153527D}
    static constexpr Bo_ns::TQuorClassID ValueClassID{0x78672BFA, 0x9C5B, 0x412D, 0x8A, 0x58,
                                                      0x59, 0xA1, 0x01, 0x53, 0x52, 0x7D};
    explicit TQuorLogicIDDef(quint32 options) : TBaseQuorDataTypeDef(&ValueClassID, 29), Options(options) {}
    const quint32 Options;
};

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

class TQuorPotIDDef : public Bo_ns::TBaseQuorDataTypeDef
{
public:
    // {4138F25F-7C80-4321-87EA-F801CCA59C0C}
    static constexpr Bo_ns::TQuorClassID ValueClassID{0x4138F25F, 0x7C80, 0x4321, 0x87, 0xEA,
                                                      0xF8, 0x01, 0xCC, 0xA5, 0x9C, 0x0C};
    // Bit n of the set: pot kind n (0 to 25) is accepted.
    TQuorPotIDDef(quint32 kinds, Bo_ns::TItemIDConverter* converter)
        : TBaseQuorDataTypeDef(&ValueClassID, 29), Kinds(kinds), Converter(converter)
    {
    }
    const quint32 Kinds;
    Bo_ns::TItemIDConverter* const Converter;
};

class TQuorPotProviderIDDef : public Bo_ns::TBaseQuorDataTypeDef
{
public:
    // {453C25B1-D049-4AC5-B4BD-DAB3273467F4}
    static constexpr Bo_ns::TQuorClassID ValueClassID{0x453C25B1, 0xD049, 0x4AC5, 0xB4, 0xBD,
                                                      0xDA, 0xB3, 0x27, 0x34, 0x67, 0xF4};
    TQuorPotProviderIDDef(quint32 first, quint32 second)
        : TBaseQuorDataTypeDef(&ValueClassID, 29), First(first), Second(second)
    {
    }
    const quint32 First;
    const quint32 Second;
};

} // namespace Krd_ns
