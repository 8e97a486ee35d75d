/*
 * Provides an IPotProviderID with a base, a count and a kind chosen by the test, and neutral
 * answers for the rest. Setters and deletions return false without changing anything, so the range
 * keeps its place while allocation code works around it. The fields are public, and the getters
 * read them afresh on each call.
 */
#pragma once
// A pot range that only knows its base, count and kind: the allocation tests'
// stand-in for a pot provider. It owns no pot references and no encoder.
#include "PotID.h"
#include "PotProviderID.h"

#include <QString>

#include <vector>

namespace krtest {

using namespace Krd_ns;

class TFakePotRange : public IPotProviderID
{
public:
    TFakePotRange(quint16 base, quint16 count, quint32 kind) : base(base), count(count), kind(kind) {}
    IDeviceItem* AsDeviceItem() override { return nullptr; }
    Bo_ns::IQuorClass* AsQuorClass() override { return nullptr; }
    TPotProviderID* AsPotProviderID() override { return nullptr; }
    quint32 GetKind() const override { return kind; }
    IBaseDevice* GetDevice() override { return nullptr; }
    bool SetOffset(quint16) override { return false; }
    quint16 GetOffset() const override { return 0; }
    IKRObject* GetOwner() const override { return nullptr; }
    QString GetSourceText(bool) override { return QString(); }
    // Points into this object, so it must not be kept beyond the object's life.
    const quint16* GetBasePtr() const override { return &base; }
    quint16 GetAddress() const override { return base; }
    bool Deduplicate() override { return false; }
    void RemoveFromPotIDs() override {}
    QString GetKindName() const override { return QString(); }
    QString GetOriginText() override { return QString(); }
    QString GetDescription(quint32, bool) override { return QString(); }
    bool SetAddrRange(quint16) override { return false; }
    quint16 GetCount() const override { return count; }
    TPotID GetPotID() override { return TPotID(0u); }
    // Leaves the caller with an empty list, whatever it held before.
    void CollectReferences(std::vector<TPotID*>& list) override { list.clear(); }
    IEncoder* GetEncoder() override { return nullptr; }
    IEncoder* GetOrCreateEncoder(const QString&, bool) override { return nullptr; }
    bool DeleteEncoder() override { return false; }
    // Fixed to true, whereas TFakeLogicRange takes this from its constructor.
    bool IsRegistered() const override { return true; }
    IFixEncoders* AsFixEncoders() override { return nullptr; }

    quint16 base, count;
    quint32 kind;
};

} // namespace krtest
