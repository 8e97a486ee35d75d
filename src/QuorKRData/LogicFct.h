#pragma once
// A logic function of a device: it combines logic sources of the device into
// one new logic source, the output address it owns. The device evaluates the
// combination; here live the sources, the interlock settings and the mode
// bit. Lives in the logic container's vector "LogicFcts". Main thread only.
#include "ILogicIDProviding.h"
#include "KRObject.h"
#include "LogicID.h"
#include "LogicProviderID.h"

#include "BVIVector.h"

#include <memory>

namespace Krd_ns {

using TLogicIDVector = Bo_ns::TBVIVector<TLogicID>;

class ILogicFct
{
public:
    virtual IKRObject* AsKRObject() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;
    virtual TLogicIDVector* GetSources() = 0;
    // Assigns the raw value to the source at the index; 0 past the end.
    virtual bool SetSource(quint32 index, quint32 value) = 0;

protected:
    ~ILogicFct() = default;
};

class TLogicFct : public TKRObject, public ILogicFct, public ILogicIDProviding
{
public:
    // {FB485BBE-8DF3-4A04-9F1F-9F4201BCD54B}
    static constexpr Bo_ns::TQuorClassID ClassID{0xFB485BBE, 0x8DF3, 0x4A04, 0x9F, 0x1F, 0x9F,
                                                 0x42,       0x01,   0xBC, 0xD5, 0x4B};
    static constexpr quint32 SourcesID = 2;
    // The output's logic source kind.
    static constexpr quint32 ProviderKind = 6;
    static constexpr quint8 InterlockOnBit = 0x40;
    static constexpr quint8 AndBit = 0x80;

    explicit TLogicFct(Bo_ns::IBlockObject* parent);
    ~TLogicFct() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    // Every logic reference of the project to the output is cleared, one undo step each.
    void BeforeDelete() override;
    void AssignFrom(Bo_ns::IQuorEditObject* other) override;
    QString GetTypeName() const override { return QStringLiteral("LF"); }
    // Bit 0: the auto-label pass names a function without a label.
    quint32 GetEditObjectFlags() const override { return 1; }

    // ILogicFct
    IKRObject* AsKRObject() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    TLogicIDVector* GetSources() override { return &m_sources; }
    bool SetSource(quint32 index, quint32 value) override;

    // ILogicIDProviding: the output, whatever is asked.
    quint32 GetLogicProviderCount(bool) override { return 1; }
    TLogicProviderID* GetLogicProvider(quint32, bool) override { return m_provider.get(); }

    quint8 GetMode() const { return m_mode; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TLogicFct"); }

private:
    std::unique_ptr<TLogicProviderID> m_provider;
    TLogicIDVector m_sources;
    quint8 m_mode = 0;
};

} // namespace Krd_ns
