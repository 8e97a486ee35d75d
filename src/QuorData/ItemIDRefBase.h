#pragma once
// The base of item-ID references: a registered 32-bit number of its owner,
// stored in the width its schema's converter prescribes, resolved to
// providers by an item register and presented by an attached property.
// Main thread only.
#include "IItemIDRefBase.h"
#include "IQuorPropertyCache.h"
#include "QuorClass.h"
#include "RegisteredValue.h"

namespace Bo_ns {

class IQuorProperty;
class TObjectIDSchema;

class TItemIDRefBase : public IQuorClass,
                       public THexNumRegistered<unsigned int>,
                       public IItemIDRefBase,
                       public IQuorPropertyCache
{
public:
    TItemIDRefBase(const TQuorClassID* classID, IBlockObject* owner, IItemRegister* reg,
                   IItemIDProvider* scope, IQuorItemIDDef* def);
    TItemIDRefBase(const TItemIDRefBase& other);
    // The class broker's form: parameters 0 register, 1 definition, 2 scope
    // (pointers); the owner is the parent. The class info is adopted.
    TItemIDRefBase(TQuorClassInfo*& info, IBlockObject* owner);
    ~TItemIDRefBase() override;

    TItemIDRefBase& operator=(const TItemIDRefBase&) = delete;

    // Live references of the process.
    static int LiveCount();

    // IQuorClass
    IQuorClass* Clone() override;
    bool CanClone() override { return true; }

    // IItemIDRefBase
    IRegisteredValue* AsRegisteredValue() override { return this; }
    IQuorClass* AsQuorClass() override { return this; }
    const IQuorClass* AsQuorClass() const override { return this; }
    const IRegisteredValue* AsRegisteredValue() const override { return this; }
    bool IsAssigned() const override;
    IQuorItemIDDef* GetDef() const override { return m_def; }
    IItemIDProvider* GetScope() const override { return m_scope; }
    bool SetScope(IItemIDProvider* scope) override;
    IItemRegister* GetRegister() const override { return m_register; }
    void Notify(int code) override;
    THexNum<unsigned int>* AsNumber() override { return this; }

    // IQuorPropertyCache
    void AttachProperty(IQuorProperty* property) override;
    void PropertyChanging(TQuorPropertyData& value) override;
    void PropertyChanged(const TQuorPropertyData& value) override;

    // The value with notices (false when unchanged), and without the
    // property notices.
    virtual bool SetID(quint32 id);
    virtual bool SetIDQuiet(quint32 id);
    // Back to the schema default through the definition's filter.
    virtual void Clear();
    quint32 GetID() const { return GetValue(); }

    const TObjectIDSchema* GetSchema() const;
    // Bytes of the stored value for this filter (the converter's width).
    quint32 GetBinarySize(TBlockFilter* filter) const;
    QString GetValueName() const;

    // The number's operations run the reference's own.
    bool SetValue(unsigned int value) override { return SetID(value); }
    void ClearValue() override { Clear(); }
    int GetFixedSize(TBlockFilter* filter, bool wide) override;
    quint8* BeginIO(TBlockFilter* filter, bool wide, bool& allocated, quint8* buffer, int length) override;
    void EndIO(TBlockFilter* filter, bool wide, bool allocated, bool valid, quint8* bytes) override;

protected:
    virtual void BeginAttach() {}
    virtual void EndAttach() {}
    // The broker's initial value (parameter 3): a number is the ID, an object
    // is assigned, anything else gives the schema default.
    void TakeInitialValue();
    void TraceConstructed() const;

    IQuorProperty* m_property = nullptr;
    IQuorItemIDDef* m_def;
    IItemRegister* m_register;
    IItemIDProvider* m_scope;
};

} // namespace Bo_ns
