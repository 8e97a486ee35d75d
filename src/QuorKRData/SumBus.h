#pragma once
// A summing bus of a device (program, auxiliary or pre-fade listen): a child of
// the audio object's list "PgmBus" that belongs to one mixer through its mixer
// key and provides the bus output as eight signal addresses. Its type follows
// from the list that holds it. Main thread only.
#include "ISumBus.h"
#include "KRXMLObject.h"
#include "SignalProvidingObject.h"
#include "VirtualMixerVirtualChild.h"

namespace Krd_ns {

class TSumBus : public TKRXMLObject, public TVirtualMixerVirtualChild, public TSignalProvidingObject, public ISumBus
{
public:
    // {1BA292F3-5586-41BC-A342-6BDCA50459E1}
    static const Bo_ns::TQuorClassID ClassID;
    enum EBusType : quint32 { PGM = 0, AUX = 1, PFL = 2, CF = 3, Undefined = 99 };
    static constexpr quint32 SignalCount = 8;

    explicit TSumBus(Bo_ns::IBlockObject* parent);
    ~TSumBus() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void BeforeDelete() override;
    void CopyFrom(Bo_ns::IBlockObject* source, const Bo_ns::TBlockFilterVersion* version) override;
    QString GetTypeName() const override { return QStringLiteral("Bus"); }
    QString GetDisplayName() override;
    using TKRObject::GetDisplayName;

    // IVirtualMixerVirtualChild: the key is the property "MixerID".
    bool SetMixerKey(quint8 key) override;
    IVirtualMixer* GetVirtualMixer() override;

    // ISumBus
    IKRObject* AsSumBusKRO() override { return this; }
    IVirtualMixerVirtualChild* AsSumBusMixerChild() override { return this; }
    QString GetBusLabel() override;
    quint32 GetBusType() override;
    bool SetBusType(quint32 type) override;
    quint32 GetMaxBusCount() override;
    quint32 GetBusFormat() override { return GetPropUInt32(QStringLiteral("BusFormat")) & 0xFF; }
    bool SetBusFormat(quint32 format) override;
    void UpdateAudioProvider() override;

    // The bus's index in the list of its type; -1 outside both lists.
    qint32 GetIndexInAudio();
    // The provider kind of a bus type: PGM 2, AUX 3, PFL 1, N-1 8, others 0.
    static quint32 ProviderKindOf(quint32 type);
    QString GetTypeText() const { return m_typeText; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TSumBus"); }
    void OnAfterIO(Bo_ns::TBlockFilter* filter) override;
    // The values of the "Values" block in their order.
    virtual void DoIOValues(Bo_ns::TBlockFilter* values);
    virtual bool IsCleanFeedBus() const { return false; }
    void OnBusTypeChanged();
    void OnCleanFeedSourceChanged(quint32 oldSource, quint32 newSource);
    quint8 m_options = 0;

private:
    void DeclareProperties();
    // The fader channel "CFSource" names in the device, or none.
    IKRObject* GetCleanFeedSource();
    QString m_typeText;
};

} // namespace Krd_ns
