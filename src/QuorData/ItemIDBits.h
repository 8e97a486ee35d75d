#pragma once
// A bit set of item-ID providers: bit n names the provider with ID n plus the
// definition's bit base. Only built through the class broker.
#include "IItemIDBits.h"
#include "IValidateData.h"
#include "ItemIDRefBase.h"

namespace Bo_ns {

class TItemIDBits : public TItemIDRefBase, public IItemIDBits, public IValidateData
{
public:
    static const TQuorClassID ClassID;

    TItemIDBits(IBlockObject* owner, IItemRegister* reg, IItemIDProvider* scope, IQuorItemIDDef* def,
                quint32 bitBase = 0);
    TItemIDBits(const TItemIDBits& other);
    TItemIDBits(TQuorClassInfo*& info, IBlockObject* owner);
    // The class broker's creation function (see TItemIDRefBase); the bit
    // base comes from the bit-set definition.
    static IQuorClass* Create(IBlockObject* parent, TQuorClassInfo*& info);
    ~TItemIDBits() override;

    bool Assign(IQuorClass* source) override;

    // IItemIDBits
    bool CollectIfReferences(IItemIDProvider* provider, TRegisteredValueSet& set) override;
    IItemIDRefBase* AsItemIDRefBase() override { return this; }
    const IItemIDRefBase* AsItemIDRefBase() const override { return this; }
    void SetBit(quint32 n) override;
    void MoveBit(quint32 from, quint32 to) override;
    void ClearBit(quint32 n) override;
    bool IsBitSet(quint32 n) const override;

    IItemIDProvider* GetProvider(quint32 bit) override;
    // The providers of the set bits, or the none text; with the value flag
    // the value comes first. (The number's own GetText stays the hexadecimal
    // form that the XML format stores.)
    QString GetItemText(bool withValue);
    // Meaningful bits: 8 per stored byte.
    quint32 BitCount() const;

    // IValidateData
    int Validate() override;
    int Fix(TQuorResultInfo* record, int code) override;
    bool GetOwnerUID(TUID& path) override;

private:
    quint32 m_bitBase;
};

} // namespace Bo_ns
