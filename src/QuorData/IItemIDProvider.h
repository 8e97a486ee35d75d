#pragma once
// One object's ID inside one schema, as references and the register see it.
#include "ItemIDTypes.h"

#include <QString>
#include <cstdint>

namespace Bo_ns {

class IBlockValue;
class IBlockObject;
class IQuorClass;
class IQuorPropertyManager;
class IItemIDRefBase;
class TObjectIDSchema;

class IItemIDProvider
{
public:
    // State bits answered by GetState.
    enum : uint32_t {
        psBusy = 0x01,   // an ID change is in progress
        psActive = 0x02, // an ID was assigned and the provider may be referenced
    };

    virtual ~IItemIDProvider() = default;
    virtual IBlockValue* AsValue() = 0;
    virtual const IBlockValue* AsValue() const = 0;
    virtual IQuorClass* AsQuorClass() = 0;
    virtual const IQuorClass* AsQuorClass() const = 0;
    virtual IItemIDProvider* GetScope() const = 0;
    // A null predicate collects every reference.
    virtual void CollectReferences(TRegisteredValueSet& set,
                                   const TItemIDRefPredicate* predicate) = 0;
    virtual void Release() = 0;
    virtual void AssignNewID() = 0;
    virtual void ResetID() = 0;
    virtual bool SetIDValue(uint32_t id) = 0;
    virtual const TObjectIDSchema* GetSchema() const = 0;
    virtual bool IsReferencedBy(IItemIDRefBase* reference) = 0;
    virtual bool IDPathMatch(IItemIDRefBase* reference) = 0;
    virtual bool IDPathMatch(IItemIDProvider* provider) = 0;
    virtual IBlockObject* GetOwner() const = 0;
    virtual QString GetText(IBlockObject* context) = 0;
    virtual IQuorPropertyManager* GetOwnerPropertyManager() = 0;
    virtual uint32_t GetState() const = 0;
    virtual void Activate() = 0;
    virtual void ForceID(uint32_t id) = 0;
    virtual void ValidateReferences() = 0;
    virtual void Deactivate() = 0;
    // The provider's current ID (the register and the ID filters compare it).
    virtual uint32_t GetID() const = 0;
    // The order number of the provider's ID definition, for lists sorted by item-ID order;
    // false when its definition answers none.
    virtual bool GetDefinitionOrder(int32_t& order) const = 0;
};

} // namespace Bo_ns
