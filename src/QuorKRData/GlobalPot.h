#pragma once
// A global potentiometer: control value n of the project. It owns no
// addresses: its pot address is offset n - 1 of the global data's pot range.
// Main thread only.
#include "GlobalPotBase.h"
#include "IEncoder.h"
#include "IPotIDProviding.h"
#include "PotProviderID.h"

#include <memory>

namespace Krd_ns {

class TGlobalPot : public TGlobalPotBase, public IEncoder, public IPotIDProviding
{
public:
    // {DE7A72AA-BF10-4D2E-9EE6-007B2EA4143C}
    static constexpr Bo_ns::TQuorClassID ClassID{0xDE7A72AA, 0xBF10, 0x4D2E, 0x9E, 0xE6,
                                                 0x00, 0x7B, 0x2E, 0xA4, 0x14, 0x3C};
    static constexpr quint8 PotType = 5;

    explicit TGlobalPot(Bo_ns::IBlockObject* parent);
    ~TGlobalPot() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void BeforeDelete() override;
    void OnIDChanged(quint32 oldID, quint32 newID) override;

    // The encoder's face: its name is the label.
    QString GetEncoderName() const { return GetLabel(); }

    // IEncoder: the label, no offset, unit or local number, the provider's kind.
    QString GetEncoderLabel(bool) override { return GetLabel(); }
    IKRObject* AsKRO() override { return this; }
    quint32 GetAddrOffset() override { return 0; }
    IPotProviderID* GetPotProvider() override { return m_provider.get(); }
    quint32 GetLocalNumber(quint32) override { return 0; }
    IIOUnit* GetIOUnit(bool) override { return nullptr; }
    quint32 GetPotType() override { return m_provider->GetKind(); }
    using TKRObject::GetIOUnit;

    // IPotIDProviding
    quint32 GetPotProviderCount() override { return 1; }
    IPotProviderID* GetPotProvider(bool) override { return m_provider.get(); }

    // The pot in the project's list of pots (item kind 5): its number, its
    // label and its pot address.
    IDeviceItem* AsDeviceItem() { return m_provider->AsDeviceItem(); }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TGlobalPot"); }

private:
    void UpdateOffset();
    // Assigns the source reference its own value again, so that it resolves anew.
    void RefreshSourcePot();

    std::unique_ptr<TPotProviderID> m_provider;
};

} // namespace Krd_ns
