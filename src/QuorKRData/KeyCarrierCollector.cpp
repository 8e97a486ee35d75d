/*
 * Presents a vector of carriers as one carrier by walking it on each call and skipping the
 * elements that IsMember refuses. Positions are therefore not stored and shift when a carrier is
 * added, deleted or given another mixer key. The parent decides the scope: under a virtual mixer
 * only that mixer's carriers count, otherwise all do. AddCarrier and DeleteKey change the shared
 * vector itself, so other collectors over it see the result too, and both save the vector for undo
 * before they touch it.
 */
#include "KeyCarrierCollector.h"

#include "IKey.h"
#include "KRObjectVec.h"

#include "BOBaseVector.h"
#include "BlockFilter.h"
#include "IUndoManager.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TKeyCarrierCollector::ClassID{0xF4F225B3, 0x1434, 0x4421, 0x95, 0xC9,
                                                 0xE7, 0x85, 0x62, 0x62, 0x4C, 0x23};

TKeyCarrierCollector::TKeyCarrierCollector(IBlockObject* parent, TKRObjectVec* carriers, quint8 options)
    : TKeyCarrier(parent, 0, options, QString()), m_carriers(carriers),
      m_redirector(std::make_unique<TKRRedirector<IBOBaseVector>>(parent, 0, carriers))
{
    SetClassInfo(&ClassID, TQuorVarParam());
}

TKeyCarrierCollector::~TKeyCarrierCollector() = default;

// The redirector took its vector at construction, so it is made anew; changing m_carriers alone
// would leave the editors' list on the old vector.
void TKeyCarrierCollector::SetCarriers(TKRObjectVec* carriers)
{
    m_carriers = carriers;
    m_redirector = std::make_unique<TKRRedirector<IBOBaseVector>>(GetParent(), 0, carriers);
}

// Passes the filter's state through without reading or writing anything, as the carriers are not
// this object's data.
qint16 TKeyCarrierCollector::DoIOObject(TBlockFilter* filter)
{
    return filter->GetIOState();
}

IVirtualMixer* TKeyCarrierCollector::GetVirtualMixer()
{
    return dynamic_cast<IVirtualMixer*>(GetParent());
}

// Under mixer 2, a carrier with mixer key 2 counts and one with 255 does not. An element without
// the mixer interface counts everywhere.
bool TKeyCarrierCollector::IsMember(IKRObject* carrier)
{
    IVirtualMixer* mixer = GetVirtualMixer();
    auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(carrier);
    if (!mixer || !child)
        return true;
    return child->GetMixerKey() == quint8(GetParent()->GetID());
}

// Subtracts the key counts of the members passed so far. With one key each and mixer keys 1, 2, 1,
// position 1 for mixer 1 skips the second carrier and ends at key 0 of the third.
IKey* TKeyCarrierCollector::GetKeyAt(qint32 position)
{
    if (!m_carriers || position < 0)
        return nullptr;
    qint32 before = 0;
    for (quint32 i = 0; i < m_carriers->Size(); ++i) {
        IKRObject* element = m_carriers->GetKRObject(i);
        auto* carrier = dynamic_cast<IKeyCarrier*>(element);
        if (!carrier || !IsMember(element))
            continue;
        const qint32 count = carrier->GetKeyCount();
        if (position < before + count)
            return carrier->GetKeyAt(position - before);
        before += count;
    }
    return nullptr;
}

// Advances by one per member carrier and compares only its key number 1, so the result matches
// GetKeyAt as long as each member holds exactly one key.
qint32 TKeyCarrierCollector::IndexOfKey(IKey* key)
{
    if (!m_carriers || !key)
        return -1;
    qint32 position = 0;
    for (quint32 i = 0; i < m_carriers->Size(); ++i) {
        IKRObject* element = m_carriers->GetKRObject(i);
        auto* carrier = dynamic_cast<IKeyCarrier*>(element);
        if (!carrier || !IsMember(element))
            continue;
        if (carrier->GetKey(1) == key)
            return position;
        ++position;
    }
    return -1;
}

qint32 TKeyCarrierCollector::GetKeyCount()
{
    qint32 count = 0;
    for (quint32 i = 0; m_carriers && i < m_carriers->Size(); ++i) {
        IKRObject* element = m_carriers->GetKRObject(i);
        if (auto* carrier = dynamic_cast<IKeyCarrier*>(element); carrier && IsMember(element))
            count += carrier->GetKeyCount();
    }
    return count;
}

// The number is the ID of a carrier, not a position; within that carrier the key is number 1. An
// unknown ID gives null, and no carrier is created for it.
IKey* TKeyCarrierCollector::GetOrAddKey(quint32 number, quint8 flag)
{
    auto* carrier = m_carriers ? dynamic_cast<IKeyCarrier*>(m_carriers->GetKRObjectByID(number)) : nullptr;
    return carrier ? carrier->GetOrAddKey(1, flag) : nullptr;
}

IKeyCarrier* TKeyCarrierCollector::AddCarrier()
{
    if (!m_carriers)
        return nullptr;
    const quint32 maximum = GetConst(QStringLiteral("RESOURCE.MAX_VIRTUAL_KEYS"), this, 0);
    // The size is that of the whole vector, so the limit is shared by all mixers that collect from
    // it.
    if (m_carriers->Size() >= maximum)
        return nullptr;
    if (GetProject())
        if (IUndoManager* undo = GetUndoManager())
            undo->SaveObject(m_carriers, QStringLiteral("Insert VKey Carrier"), QString(), QString());
    IKRObject* made = m_carriers->InsertNewKRObject(quint32(-1));
    if (!made)
        return nullptr;
    // The carrier goes in with a placeholder number and gets its real one here, within 1 to the
    // maximum.
    made->AsBO()->SetID(m_carriers->GetHighestUniqueID(1, maximum), sidNormal);
    // The mixer key makes the new carrier pass IsMember; without it, a mixer's collector would not
    // show what it just added. A collector outside a mixer writes 0.
    if (auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(made)) {
        IVirtualMixer* mixer = GetVirtualMixer();
        child->SetMixerKey(mixer ? quint8(GetParent()->GetID()) : quint8(0));
    }
    return dynamic_cast<IKeyCarrier*>(made);
}

// Removes the whole carrier, not just its key. On false the caller's pointer is left as it was; on
// true it is null, because the key goes with its carrier.
bool TKeyCarrierCollector::DeleteKey(IKey** key)
{
    if (!key || !*key || !m_carriers)
        return false;
    // Only a key of one of the carriers counts as live: the pointer is compared, never followed,
    // until it is found.
    IKRObject* holder = nullptr;
    for (quint32 i = 0; i < m_carriers->Size() && !holder; ++i) {
        IKRObject* element = m_carriers->GetKRObject(i);
        auto* carrier = dynamic_cast<IKeyCarrier*>(element);
        for (qint32 k = 0; carrier && k < carrier->GetKeyCount(); ++k) {
            if (carrier->GetKeyAt(k) == *key) {
                holder = element;
                break;
            }
        }
    }
    if (!holder) {
        return false;
    }
    if (GetProject())
        if (IUndoManager* undo = GetUndoManager())
            undo->SaveObject(m_carriers, QStringLiteral("Delete VKey Carrier"), QString(), QString());
    m_carriers->Delete(holder->AsBO());
    *key = nullptr;
    return true;
}

} // namespace Krd_ns
