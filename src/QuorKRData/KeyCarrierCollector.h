#pragma once
// Makes a vector of virtual key carriers (one key each) look like one key
// carrier: its keys are those of the member carriers in vector order, and
// carriers are added and deleted through it. The device owns one over its
// virtual keys; each virtual mixer one over the same vector that counts only
// the carriers of that mixer. For the editors it is also a redirector: the
// editable list of the carriers of its mixer. Stores nothing. Main thread only.
#include "KRRedirector.h"
#include "KeyCarrier.h"

#include <memory>

namespace Krd_ns {

class IKeyCarrierCollector
{
public:
    virtual IKeyCarrier* AsKeyCarrier() = 0;
    virtual IKRRedirector* AsRedirector() = 0;
    // The new carrier, or null at the limit "RESOURCE.MAX_VIRTUAL_KEYS".
    virtual IKeyCarrier* AddCarrier() = 0;
    virtual TKRObjectVec* GetCarriers() = 0;

protected:
    ~IKeyCarrierCollector() = default;
};

class TKeyCarrierCollector : public TKeyCarrier, public IKeyCarrierCollector, public IKRRedirector
{
public:
    // {F4F225B3-1434-4421-95C9-E78562624C23}
    static const Bo_ns::TQuorClassID ClassID;

    // The carriers stay their owner's.
    TKeyCarrierCollector(Bo_ns::IBlockObject* parent, TKRObjectVec* carriers, quint8 options);
    ~TKeyCarrierCollector() override;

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

    // IKRRedirector: the owned redirector's list, which shows the carriers whose mixer key is the
    // collector's parent's number; the block object and the redirector are the collector's own.
    Bo_ns::IBlockObject* GetSource() override { return m_redirector->GetSource(); }
    bool MoveItem(quint32 from, quint32 to, quint32 count) override { return m_redirector->MoveItem(from, to, count); }
    void SortItems(int kind) override { m_redirector->SortItems(kind); }
    quint32 GetCount() override { return m_redirector->GetCount(); }
    Bo_ns::IQuorEditObject* GetItem(quint32 index) override { return m_redirector->GetItem(index); }
    Bo_ns::IQuorEditObject* GetItemAt(quint32 index) override { return m_redirector->GetItemAt(index); }
    quint32 IndexOfItem(Bo_ns::IQuorEditObject* item) override { return m_redirector->IndexOfItem(item); }
    void AddItemsToList(Bo_ns::TObjectsList* list) override { m_redirector->AddItemsToList(list); }
    quint32 SourceIndexOf(quint32 index) override { return m_redirector->SourceIndexOf(index); }
    IVirtualMixerVirtualChild* AsVirtualMixerChild() override { return m_redirector->AsVirtualMixerChild(); }
    Bo_ns::IBlockObject* AsBlockObject() override { return this; }
    IKRRedirector* AsRedirector() override { return this; }

    // Whether the carrier counts for this collector: always unless the collector belongs to a
    // virtual mixer and the carrier to another one.
    bool IsMember(IKRObject* carrier);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKeyCarrierCollector"); }
    // For a derived class that owns its carriers and makes them after the collector.
    void SetCarriers(TKRObjectVec* carriers);

private:
    TKRObjectVec* m_carriers;
    // Stands under the collector's parent, so that its mixer is the collector's.
    std::unique_ptr<TKRRedirector<Bo_ns::IBOBaseVector>> m_redirector;
};

} // namespace Krd_ns
