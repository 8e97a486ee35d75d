#pragma once
// Makes a vector of virtual key carriers (one key each) look like one key
// carrier: its keys are those of the member carriers in vector order, and
// carriers are added and deleted through it. The device owns one over its
// virtual keys; each virtual mixer one over the same vector that counts only
// the carriers of that mixer. Stores nothing. Main thread only.
#include "KeyCarrier.h"

namespace Krd_ns {

class IKeyCarrierCollector
{
public:
    virtual IKeyCarrier* AsKeyCarrier() = 0;
    // The new carrier, or null at the limit "RESOURCE.MAX_VIRTUAL_KEYS".
    virtual IKeyCarrier* AddCarrier() = 0;
    virtual TKRObjectVec* GetCarriers() = 0;

protected:
    ~IKeyCarrierCollector() = default;
};

class TKeyCarrierCollector : public TKeyCarrier, public IKeyCarrierCollector
{
public:
    // {F4F225B3-1434-4421-95C9-E78562624C23}
    static const Bo_ns::TQuorClassID ClassID;

    // The carriers stay their owner's.
    TKeyCarrierCollector(Bo_ns::IBlockObject* parent, TKRObjectVec* carriers, quint8 options);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetDisplayName() override { return QStringLiteral("(unknown)"); }
    using TKRObject::GetDisplayName;

    IKey* GetKeyAt(qint32 position) override;
    qint32 IndexOfKey(IKey* key) override;
    qint32 GetKeyCount() override;
    IKey* GetOrAddKey(quint32 number, quint8 flag) override;
    // Deletes the carrier of the key with the undo step "Delete VKey Carrier" and clears the pointer.
    bool DeleteKey(IKey** key) override;

    // The collector's own mixer key is none; its mixer is its parent.
    quint8 GetMixerKey() override { return 255; }
    IVirtualMixer* GetVirtualMixer() override;

    IKeyCarrier* AsKeyCarrier() override { return this; }
    IKeyCarrier* AddCarrier() override;
    TKRObjectVec* GetCarriers() override { return m_carriers; }

    // Whether the carrier counts for this collector: always unless the collector belongs to a
    // virtual mixer and the carrier to another one.
    bool IsMember(IKRObject* carrier);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKeyCarrierCollector"); }

private:
    TKRObjectVec* m_carriers;
};

} // namespace Krd_ns
