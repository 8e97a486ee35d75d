#pragma once
// Gives one object an ID inside one ID schema so that item-ID references can
// name it. Usually the ID is the owner's sibling ID, so changing it renumbers
// the owner; the provider keeps its references on it while it does, clears
// them when it goes, and draws new IDs by its schema's assignment type.
// Main thread only.
#include "HexNum.h"
#include "IItemIDProvider.h"
#include "QuorClass.h"

#include <functional>

namespace Bo_ns {

class IIDSpace;
class IItemRegister;

class TItemIDProvider : public IQuorClass, public IItemIDProvider, public THexNum<unsigned int>
{
public:
    static const TQuorClassID ClassID;

    // Where the ID comes from.
    enum TIDSource : qint32
    {
        isOwner = 0,
        isOwnValue = 1,
        isSchemaDefault = 2
    };

    TItemIDProvider(IBlockObject* owner, IItemIDProvider* scope, IItemRegister* reg,
                    const TObjectIDSchema* schema, IIDSpace* idSpace);
    // A fixed provider holding its own ID; active at once.
    TItemIDProvider(quint32 id, IItemRegister* reg, const TObjectIDSchema* schema);
    // The class broker's form: parameters 0 register, 1 ID space, 2 schema,
    // 3 scope (pointers); the owner is the parent. Not entered into the
    // register; active at once.
    TItemIDProvider(IBlockObject* owner, TQuorClassInfo*& info);
    static IQuorClass* Create(IBlockObject* parent, TQuorClassInfo*& info);
    ~TItemIDProvider() override;

    TItemIDProvider(const TItemIDProvider&) = delete;
    TItemIDProvider& operator=(const TItemIDProvider&) = delete;

    static int LiveCount();
    // Random source of schemas that draw IDs at random (a number below the
    // bound); tests replace it, an empty function restores the system's.
    static void SetRandom(std::function<quint32(quint32 bound)> random);

    // IQuorClass
    IQuorClass* Clone() override { return this; }

    // IItemIDProvider
    IBlockValue* AsValue() override { return this; }
    const IBlockValue* AsValue() const override { return this; }
    IQuorClass* AsQuorClass() override { return this; }
    const IQuorClass* AsQuorClass() const override { return this; }
    IItemIDProvider* GetScope() const override { return m_scope; }
    void CollectReferences(TRegisteredValueSet& set, const TItemIDRefPredicate* predicate) override;
    void Release() override;
    void AssignNewID() override;
    void ResetID() override;
    bool SetIDValue(uint32_t id) override { return SetID(id); }
    const TObjectIDSchema* GetSchema() const override { return m_schema; }
    bool IsReferencedBy(IItemIDRefBase* reference) override;
    bool IDPathMatch(IItemIDRefBase* reference) override;
    bool IDPathMatch(IItemIDProvider* provider) override;
    IBlockObject* GetOwner() const override { return m_owner; }
    QString GetText(IBlockObject* context) override;
    IQuorPropertyManager* GetOwnerPropertyManager() override;
    uint32_t GetState() const override { return m_state; }
    void Activate() override;
    void ForceID(uint32_t id) override;
    void ValidateReferences() override;
    void Deactivate() override;
    uint32_t GetID() const override;

    // Renumbers the owner; answers whether references were moved along.
    bool SetID(quint32 id);

    // The number: its text is the provider's, setting it sets the ID.
    QString GetText(bool) override { return GetText(static_cast<IBlockObject*>(nullptr)); }
    bool SetValue(unsigned int value) override { return SetID(value); }
    unsigned int GetValue() const override { return GetID(); }

    qint32 GetIDSource() const { return m_idSource; }
    IItemRegister* GetRegister() const { return m_register; }

private:
    void Register();
    void MoveReferences(const TRegisteredValueSet& references, quint32 from, quint32 to);

    quint32 m_state = 0;
    const TObjectIDSchema* m_schema;
    IBlockObject* m_owner = nullptr;
    IIDSpace* m_idSpace = nullptr;
    IItemRegister* m_register;
    IItemIDProvider* m_scope = nullptr;
    qint32 m_idSource = isOwner;
};

} // namespace Bo_ns
