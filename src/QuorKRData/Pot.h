#pragma once
// A pot of a device: a rotary control whose sibling ID is its pot address.
// Its properties come from the hardware database's XML class definition of
// its "Type" in the define namespace "EncoderType" ("EncoderType.etNone" for
// a new pot); its provider is the pot address provider registered at its
// address, which also gives it its type and limits. Lives in the audio
// system's vector "&Pots" (element "Pot"). Main thread only.
#include "IEncoder.h"
#include "KRXMLObject.h"

namespace Krd_ns {

class IAllocProvider;
class TKRObjectVec;

class TPot : public TKRXMLObject, public IEncoder
{
public:
    // {3CA12E84-CE0B-4498-800B-382961751040}
    static const Bo_ns::TQuorClassID ClassID;
    static constexpr const char* InitialClassName = "EncoderType.etNone";
    static constexpr const char* DefineNamespace = "EncoderType";

    explicit TPot(Bo_ns::IBlockObject* parent);
    ~TPot() override;

    // TKRObject
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("Pot"); }
    void OnIDChanged(quint32 oldID, quint32 newID) override;
    // The "Label" property; empty, the text of the provider's pot reference.
    QString GetLabel() const override;
    // A left balance pot names its right partner (sibling ID one higher) first.
    bool SetLabel(const QString& text) override;

    // TKRXMLObject: the definition follows "Type".
    QString GetTypePropertyName() override { return QStringLiteral("Type"); }
    void RefreshXMLClass() override;

    IEncoder* AsEncoder() { return this; }

    // IEncoder
    QString GetEncoderLabel(bool withSide) override;
    IKRObject* AsKRO() override { return this; }
    quint32 GetAddrOffset() override;
    IPotProviderID* GetPotProvider() override;
    // Where the pot's address is provided: its device's domain, or the project's for a pot of none.
    IAllocProvider* GetPotDomain();
    // Address 0 is no address, nor is one beyond 16 bits.
    bool HasPotAddress() const { return GetID() != 0 && GetID() <= 0xFFFF; }
    quint32 GetLocalNumber(quint32 potType) override;
    IIOUnit* GetIOUnit(bool resolve) override;
    quint32 GetPotType() override;
    using TKRObject::GetIOUnit;

    // Takes the XML definition of the pot's "Type": the define name of the type, or
    // "EncoderType.etNone" when the database defines no class for it.
    void UpdateXMLDefinition();

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TPot"); }

private:
    // The device's pot list, where the balance partner is looked for.
    TKRObjectVec* GetDevicePots();
    QString GetLabelProperty();

};

} // namespace Krd_ns
