#pragma once
// A global logic: logic signal n of the project, which any device can send
// or use. It owns no addresses: its address is offset n - 1 of the global
// data's logic range. Main thread only.
#include "GlobalLogicBase.h"
#include "ILogicIDProviding.h"
#include "LogicProviderID.h"

#include <memory>

namespace Krd_ns {

class IBaseDevice;

class IGlobalLogic
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;

protected:
    ~IGlobalLogic() = default;
};

class TGlobalLogic : public TGlobalLogicBase, public IGlobalLogic, public ILogicIDProviding
{
public:
    // {D4FCD6D0-0B22-4B1B-B1FF-7FAC6E5F12D3}
    static constexpr Bo_ns::TQuorClassID ClassID{0xD4FCD6D0, 0x0B22, 0x4B1B, 0xB1, 0xFF,
                                                 0x7F, 0xAC, 0x6E, 0x5F, 0x12, 0xD3};
    static constexpr quint8 LogicType = 24;

    explicit TGlobalLogic(Bo_ns::IBlockObject* parent);
    ~TGlobalLogic() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    void BeforeDelete() override;
    void OnIDChanged(quint32 oldID, quint32 newID) override;
    void AssignFrom(Bo_ns::IQuorEditObject* source) override;

    // Whether the logic ID may drive this global logic: not a global logic
    // itself, not an address of the device's own logic, and within the
    // device's number of global logics.
    bool AcceptsLogicSource(quint32 logicID, IBaseDevice* device);

    // IGlobalLogic
    IKRObject* AsKRO() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }

    TLogicProviderID* GetLogicProviderID() { return m_provider.get(); }
    // ILogicIDProviding: the one provider, whatever is asked.
    quint32 GetLogicProviderCount(bool) override { return 1; }
    TLogicProviderID* GetLogicProvider(quint32, bool) override { return m_provider.get(); }

    // The address of this global logic; false while it has no number.
    bool GetAddress(quint16& address) const
    {
        if (m_provider->GetOffset() == TLogicProviderID::NoOffset)
            return false;
        address = m_provider->GetAddress();
        return true;
    }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TGlobalLogic"); }

private:
    void UpdateOffset();

    std::unique_ptr<TLogicProviderID> m_provider;
};

} // namespace Krd_ns
