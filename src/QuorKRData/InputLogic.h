#pragma once
// A GPI of an IO unit: a contact on the hardware that becomes a logic source
// of the device through the logic address it owns. Main thread only.
#include "IOLogic.h"
#include "ILogicIDProviding.h"
#include "LogicProviderID.h"

#include <memory>

namespace Krd_ns {

class IInputLogic
{
public:
    virtual IIOLogic* AsIOLogic() = 0;
    virtual IKRObject* AsKRO() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;

protected:
    ~IInputLogic() = default;
};

class TInputLogic : public TIOLogic, public IInputLogic, public ILogicIDProviding
{
public:
    // {ADAE070E-E07A-4078-9DE4-DD6F8C9619AB}
    static const Bo_ns::TQuorClassID ClassID;
    static constexpr quint8 PullUpBit = 0x01;
    // Logic provider type of a GPI.
    static constexpr quint8 ProviderType = 2;

    explicit TInputLogic(Bo_ns::IBlockObject* parent);
    ~TInputLogic() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("GPI"); }
    bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }

    IIOLogic* AsIOLogic() override { return this; }
    IKRObject* AsKRO() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    TLogicProviderID* GetLogicProviderID() { return m_provider.get(); }
    // ILogicIDProviding: the one provider, whatever is asked.
    quint32 GetLogicProviderCount(bool) override { return 1; }
    TLogicProviderID* GetLogicProvider(quint32, bool) override { return m_provider.get(); }

    quint8 GetLogicOptions() const { return m_options; }
    // The logic type of the hardware input ("Type" of its element), held by the port's provider.
    quint8 GetLogicType() const { return quint8(m_provider->GetKind()); }
    void SetLogicType(quint8 type) { m_provider->SetKind(type); }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TInputLogic"); }

private:
    quint8 m_options = 0;
    std::unique_ptr<TLogicProviderID> m_provider;
};

} // namespace Krd_ns
