#pragma once
// A reference to one item-ID provider: its value is the provider's ID in the
// schema of its definition.
#include "IItemID.h"
#include "IValidateData.h"
#include "ItemIDRefBase.h"
#include "SlotPooled.h"

namespace Bo_ns {

// Pooled: a project's objects hold them by the ten thousand, made on opening and freed on closing.
class TItemID : public TItemIDRefBase, public IItemID, public IValidateData, public TSlotPooled<TItemID>
{
public:
    static const TQuorClassID ClassID;

    TItemID(IBlockObject* owner, IItemRegister* reg, IItemIDProvider* scope, IQuorItemIDDef* def);
    TItemID(const TItemID& other);
    TItemID(TQuorClassInfo*& info, IBlockObject* owner);
    // The class broker's creation function (see TItemIDRefBase).
    static IQuorClass* Create(IBlockObject* parent, TQuorClassInfo*& info);
    ~TItemID() override;

    // IItemID
    IItemIDRefBase* AsItemIDRefBase() override { return this; }
    const IItemIDRefBase* AsItemIDRefBase() const override { return this; }
    IValidateData* AsValidateData() override { return this; }
    bool Assign(IQuorClass* source) override;
    void ResetRaw() override;

    IItemIDProvider* GetProvider(quint32 index) override;
    // The provider's text, "(no provider)" when none resolves; with the ID
    // flag the value comes first in the converter's width. (The number's own
    // GetText stays the hexadecimal form that the XML format stores.)
    QString GetItemText(bool withID);

    // IValidateData
    int Validate() override;
    int Fix(TQuorResultInfo* record, int code) override;
    bool GetOwnerUID(TUID& path) override;
};

} // namespace Bo_ns
