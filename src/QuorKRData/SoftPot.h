#pragma once
// A soft pot: a pot that exists only in software and is reached from a TFT
// view or a key. It owns one pot address provider (pot type 6, "Software");
// its sibling ID follows that provider's address, and its label and limits
// are those of the device's pot at that address. Lives in the audio system's
// vector "&SoftPots" (element "SoftPot"). Main thread only.
#include "IEncoder.h"
#include "IPotIDProviding.h"
#include "KRXMLObject.h"

#include <memory>

namespace Krd_ns {

class TPotProviderID;

class TSoftPot : public TKRXMLObject, public IEncoder, public IPotIDProviding
{
public:
    // {98CBDD48-D03A-4F21-9AEB-55544AFC77D1}
    static const Bo_ns::TQuorClassID ClassID;
    static constexpr const char* DefinitionName = "EncoderType.etSoftwareProvider";
    static constexpr quint32 PotType = 6;

    explicit TSoftPot(Bo_ns::IBlockObject* parent);
    ~TSoftPot() override;

    // TKRObject
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    void InitNew() override;
    void BeforeDelete() override;
    // The label of the pot at the provider's address; empty without one.
    QString GetLabel() const override;
    // Renames that pot; false without one.
    bool SetLabel(const QString& text) override;

    // IEncoder
    QString GetEncoderLabel(bool) override { return GetLabel(); }
    IKRObject* AsKRO() override { return this; }
    quint32 GetAddrOffset() override { return 0; }
    IPotProviderID* GetPotProvider() override;
    quint32 GetLocalNumber(quint32) override { return 0; }
    IIOUnit* GetIOUnit(bool) override { return nullptr; }
    quint32 GetPotType() override { return PotType; }
    using TKRObject::GetIOUnit;

    // IPotIDProviding
    quint32 GetPotProviderCount() override { return 1; }
    IPotProviderID* GetPotProvider(bool) override;

    TPotProviderID* GetProvider() const { return m_provider.get(); }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TSoftPot"); }

private:
    void DeclareProperties();
    // "Label", "Min", "Max" and "Default" read and write the values of the pot at the provider's
    // address; they are found anew on every access, so that a deleted pot is never touched.
    void BindEncoderValues();
    void UnbindEncoderValues();
    TKRObject* GetEncoderObject() const;

    std::unique_ptr<TPotProviderID> m_provider;
    quint8 m_mixerKey = 255;
    quint8 m_store = 0;
};

} // namespace Krd_ns
