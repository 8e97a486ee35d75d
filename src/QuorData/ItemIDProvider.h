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
#include <vector>

namespace Bo_ns {

class IIDSpace;
class IItemRegister;

// One part of a composed ID (server program): the provider asks each part for its value.
class TItemIDProviderDef
{
public:
    virtual ~TItemIDProviderDef() = default;
    virtual quint32 GetPartValue() const = 0;
};

class TItemIDProvider : public IQuorClass, public IItemIDProvider, public THexNum<unsigned int>
{
public:
    static const TQuorClassID ClassID;

    // Where the ID comes from. The server program also has a split own number and takes the
    // schema's fixed ID for every other mode.
    enum TIDSource : qint32
    {
        isOwner = 0,
        isOwnValue = 1,
        isOwnValueHalves = 2,
    };

    // The override value's marker for "not set".
    static constexpr quint32 OverrideNotSet = 0x7FFFFFFA;

    TItemIDProvider(IBlockObject* owner, IItemIDProvider* scope, IItemRegister* reg,
                    const TObjectIDSchema* schema, IIDSpace* idSpace);
    // A fixed provider holding its own ID; active at once.
    TItemIDProvider(quint32 id, IItemRegister* reg, const TObjectIDSchema* schema);
    // The class broker's form: parameters 0 register, 1 ID space, 2 schema,
    // 3 scope (pointers); the owner is the parent. Not entered into the
    // register; active at once. The server program also reads 4 the ID mode,
    // 5 the part count and 6... the parts (TItemIDProviderDef pointers), and
    // enters the provider into the register.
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
    // A provider's definition here is its schema, which carries no order number: lists sorted
    // by item-ID order keep such providers in value order.
    bool GetDefinitionOrder(int32_t&) const override { return false; }

    // Renumbers the owner; answers whether references were moved along.
    bool SetID(quint32 id);

    // Server program: the ID with the provider's name, "(0x%08x) %s", or "H(0x%04x) L(0x%04x) %s"
    // for a split number (the shared core gives the name alone).
    QString GetIDText();
    // Points every reference to this provider at the given ID; answers how many there were.
    int MoveReferences(quint32 id);
    bool IsIDChanging() const { return (m_busy & BusyIDChange) != 0; }
    uint32_t GetCurrentID() const { return GetID(); }
    // The ID before the change that runs now; 0 outside a change.
    quint32 GetPreviousID() const { return m_previousID; }
    // Sets the ID directly, or through the schema's assignment when fromSchema is true.
    void SetIDFromValue(quint32 id, bool fromSchema);
    // The owner's value while no override is set (the ID without an owner).
    quint32 GetOverride() const;
    void SetOverride(quint32 value) { m_override = value; }

    // The number: its text is the provider's, setting it sets the ID.
    QString GetText(bool) override { return GetText(static_cast<IBlockObject*>(nullptr)); }
    bool SetValue(unsigned int value) override { return SetID(value); }
    unsigned int GetValue() const override { return GetID(); }

    qint32 GetIDSource() const { return m_idSource; }
    IItemRegister* GetRegister() const { return m_register; }

private:
    // Busy flags: each is set while its operation runs.
    enum : quint8
    {
        BusyIDChange = 0x01,
        BusyFromSchema = 0x04,
        BusyFromValue = 0x08,
        BusyReferenceUpdate = 0x10,
    };
    class TBusy;

    void Register();
    void MoveReferences(const TRegisteredValueSet& references, quint32 from, quint32 to);
    void ReadServerParams(const TQuorVarParam& params);

    quint32 m_state = 0;
    const TObjectIDSchema* m_schema;
    IBlockObject* m_owner = nullptr;
    IIDSpace* m_idSpace = nullptr;
    IItemRegister* m_register;
    IItemIDProvider* m_scope = nullptr;
    qint32 m_idSource = isOwner;
    quint8 m_busy = 0;
    quint32 m_previousID = 0;
    quint32 m_override = OverrideNotSet;
    std::vector<const TItemIDProviderDef*> m_parts;
};

} // namespace Bo_ns
