/*
 * Keeps an owner's audio address ranges in line with an array of creation records, where record i
 * belongs to the provider at index i. The initial, rebuilding and growing set-ups all run through
 * one routine and differ in the index they start from and the lock value they hand over. Shrinking
 * does not delete elements: it strips them and leaves them in place, so a later run over the same
 * indexes reuses them. Finding a range for an address is a plain walk in list order.
 */
#include "AudioIDProviders.h"

#include "AudioID.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TAudioIDProviders::ClassID{0x7575A9D9, 0x10C0, 0x450B, 0x94, 0x61,
                                              0xEE, 0x00, 0x05, 0x5F, 0x76, 0x62};

TAudioIDProviders::TAudioIDProviders(IBlockObject* owner, quint32 id)
    : TBaseObjectVector<IBlockObject>(&EmptyClassID, owner, id, u"AudioProviderID", 0)
{
}

TAudioIDProviders::~TAudioIDProviders()
{
    Clear();
}

IBlockObject* TAudioIDProviders::NewElement()
{
    // Providers are made only here, unassigned; a record places them.
    return new TAudioIDProvider(this, nullptr, 0);
}

TAudioIDProvider* TAudioIDProviders::GetProviderAt(quint32 index)
{
    return index < Size() ? dynamic_cast<TAudioIDProvider*>(GetByIndex(index)) : nullptr;
}

IAudioIDProvider* TAudioIDProviders::FindProviderFor(const IAudioAddr& description)
{
    // The low two bits select the format. For AF_7_1 the width is the description's own channel
    // count, while the other formats take theirs from the table.
    const quint32 format = description.GetFormat() & 3;
    const quint32 n = format == AF_7_1 ? description.GetChannelCount() : AudioFormatChannels[format];
    const quint32 address = description.GetFirstAddress();
    for (quint32 i = 0; i < Size(); ++i) {
        TAudioIDProvider* p = GetProviderAt(i);
        // Both ends must lie inside the range: a provider at 10 with 8 channels covers address 16
        // for n = 2 (18 >= 18), but not address 17, which needs 19.
        if (p && p->GetFirstAddress() <= address && p->GetFirstAddress() + p->GetChannelCount() >= address + n &&
            p->IsOutput() == description.IsOutput())
            return p;
    }
    return nullptr;
}

void TAudioIDProviders::Apply(const TAudioIDCreationInfo* records, quint32 from, quint32 n, IBaseDevice* device,
                              quint32 lock)
{
    for (quint32 i = from; i < n; ++i) {
        TAudioIDProvider* p = GetProviderAt(i);
        // Noted before the insertion fills p, because a fresh provider takes its first assignment
        // and an existing one a reassignment.
        const bool made = !p;
        if (!p)
            p = dynamic_cast<TAudioIDProvider*>(InsertNew(quint32(-1)));
        if (!p)
            return;
        // The lock value stays set over both the assignment and the device change; 0 ends it once
        // the provider is complete.
        p->LockUpdates(lock);
        if (made)
            p->AssignFirst(records[i], i + 1);
        else
            p->Reassign(records[i], i + 1);
        if (device)
            p->SetDevice(device, true);
        p->LockUpdates(0);
    }
}

void TAudioIDProviders::InitProviders(const TAudioIDCreationInfo* records, quint32 n, IBaseDevice* device)
{
    Apply(records, 0, n, device, 1);
}

void TAudioIDProviders::RebuildProviders(const TAudioIDCreationInfo* records, quint32 n, IBaseDevice* device)
{
    Apply(records, 0, n, device, 3);
}

void TAudioIDProviders::SetProviderCount(const TAudioIDCreationInfo* records, quint32 n, IBaseDevice* device)
{
    const quint32 count = Size();
    if (n < count) {
        // The dropped ranges stay in the list, without references and outside their parents.
        for (quint32 i = n; i < count; ++i) {
            if (TAudioIDProvider* p = GetProviderAt(i)) {
                p->ReleaseReferences();
                p->Detach();
            }
        }
        return;
    }
    Apply(records, count, n, device, 1);
}

void TAudioIDProviders::RemoveAllProviders()
{
    // References and parents are given up while every element still exists; only then is the list
    // emptied.
    for (quint32 i = 0; i < Size(); ++i) {
        if (TAudioIDProvider* p = GetProviderAt(i)) {
            p->ReleaseReferences();
            p->Detach();
        }
    }
    Clear();
}

} // namespace Krd_ns
