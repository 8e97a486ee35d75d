#pragma once
// Directory of one data world's item-ID providers and references.
#include "ItemIDTypes.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace Bo_ns {

class IBlockObject;
class IQuorClass;
class IQuorItemIDDef;
class IItemIDProvider;
class IItemIDRefBase;
class IItemRegister;
class TObjectIDSchema;
class TObjectsList;

// Receiver of the register's change events (1 registered, 2 activated,
// 3 about to be unregistered, 4 unregistered, 5 handler attached, 6 detached).
class IItemRegisterChangeHandler
{
public:
    virtual void OnItemRegisterChange(IItemRegister* reg, IItemIDProvider* provider, int event) = 0;

protected:
    virtual ~IItemRegisterChangeHandler() = default;
};

class IItemRegister
{
public:
    virtual void GetProviderList(IBlockObject* context, IQuorItemIDDef* def, TObjectsList& list) = 0;
    virtual void UnregisterProvider(uint32_t key, IItemIDProvider* provider) = 0;
    virtual void RegisterProvider(uint32_t key, IItemIDProvider* provider) = 0;
    virtual IItemIDProvider* FindProvider(const TObjectIDSchema* schema, IItemIDRefBase* scope,
                                          uint32_t id) = 0;
    virtual IItemIDProvider* FindProviderByType(const QString& typeName, uint32_t id) = 0;
    virtual TRegisteredValues* GetReferenceSet(const TObjectIDSchema* schema) = 0;
    virtual void GetSchemaList(TObjectsList& list, bool distinct) = 0;
    virtual uint32_t GetProviderEntries(const TObjectIDSchema* schema, TObjectsList& list) = 0;
    // The first active provider of the schema, in the order GetProviderEntries lists them, that
    // accept takes; null when none does. A register answers without listing the providers' texts.
    virtual IItemIDProvider* FindProviderIf(const TObjectIDSchema* schema,
                                            const std::function<bool(IItemIDProvider*)>& accept);
    virtual void SetChangeHandler(IItemRegisterChangeHandler* handler) = 0;
    virtual void NotifyProviderChanged(IItemIDProvider* provider) = 0;
    virtual void SetNoIDCheck(bool on) = 0;
    virtual bool IsNoIDCheck() const = 0;
    // The object is a provider (codes 0, 1) or a reference (codes 2 to 5).
    virtual void OnItemEvent(IQuorClass* object, int code) = 0;
    // OnItemEvent of a reference's codes, from a caller that holds the reference itself.
    virtual void OnReferenceEvent(IItemIDRefBase* reference, int code) = 0;
    virtual uint32_t GetReferences(IItemIDProvider* provider, TRegisteredValueSet& set) = 0;
    virtual IItemIDProvider* GetCachedProvider(IItemIDRefBase* reference) = 0;

protected:
    virtual ~IItemRegister() = default;
};

} // namespace Bo_ns
