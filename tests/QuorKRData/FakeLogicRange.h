/*
 * Provides an ILogicProviderID whose base, count and registered flag come from the constructor,
 * while the other queries give fixed neutral answers. Requests to change it return false and alter
 * nothing, so allocation code sees a range that stays where the test put it. A test can still
 * write the public fields directly, and the getters follow at once.
 */
#pragma once
// A logic range that only knows its base, count and registered flag: the
// allocation tests' stand-in for a logic provider. Nothing refers to it.
#include "LogicProviderID.h"

#include <QString>

#include <vector>

namespace krtest {

using namespace Krd_ns;

class TFakeLogicRange : public ILogicProviderID
{
public:
    TFakeLogicRange(quint16 base, quint16 count, bool registered = false)
        : base(base), count(count), registered(registered)
    {
    }
    IDeviceItem* AsDeviceItem() override { return nullptr; }
    quint16 GetBase() const override { return base; }
    quint16 GetAddress() const override { return base; }
    quint16 GetCount() const override { return count; }
    bool IsRegistered() const override { return registered; }
    // Hands out a temporary ID of value 0, so it says nothing about this range's base.
    TLogicID GetLogicID() override { return TLogicID(0u, TLogicID::FlagTemporary); }
    IKRObject* GetOwner() const override { return nullptr; }
    quint16 GetOffset() const override { return 0; }
    quint32 GetKind() const override { return 0; }
    bool RegisterAll() override { return false; }
    // Points at the field itself, so the pointer is valid just as long as the object and sees
    // later changes of base.
    const quint16* GetBasePtr() const override { return &base; }
    bool SetKind(quint32) override { return false; }
    void RemoveReferences() override {}
    QString GetKindName() const override { return QString(); }
    IBaseDevice* GetDevice() override { return nullptr; }
    QString GetDescription(bool) override { return QString(); }
    // Empties the caller's list, dropping entries from earlier calls.
    void CollectReferences(std::vector<TLogicID*>& list) override { list.clear(); }
    bool IsReferenced() override { return false; }
    bool SetAllocProvider(IAllocProvider*) override { return false; }
    bool SetBase(quint16, bool, bool) override { return false; }
    bool SetCount(quint16, bool, bool) override { return false; }
    bool SetOffset(quint16, bool) override { return false; }
    bool Deduplicate() override { return false; }
    Bo_ns::THexNum<unsigned short>* AsHexNum() override { return nullptr; }
    Bo_ns::IQuorClass* AsQuorClass() override { return nullptr; }
    TLogicProviderID* AsLogicProviderID() override { return nullptr; }

    quint16 base, count;
    bool registered;
};

} // namespace krtest
