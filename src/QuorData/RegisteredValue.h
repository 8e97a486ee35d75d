#pragma once
// Values that register themselves, for as long as they live, in a registry of
// their kind handed to them by their creator, and know the object they belong to.
#include "BlockObjectChild.h"
#include "HexNum.h"
#include "RegisteredValues.h"

#include <cstddef>

namespace Bo_ns {

class IRegisteredValue
{
public:
    virtual ~IRegisteredValue() = default;
    virtual IBlockObject *GetParent() const = 0;
    virtual int GetIndex() const = 0;
    virtual void Register() = 0;
    virtual void Unregister() = 0;
    virtual TRegisteredValues *GetRegistry() const = 0;
};

class TRegisteredValue : public IBlockObjectChild, public IRegisteredValue
{
public:
    TRegisteredValue(IBlockObject *parent, TRegisteredValues *registry);
    TRegisteredValue(const TRegisteredValue &other);
    TRegisteredValue &operator=(const TRegisteredValue &) = delete;
    ~TRegisteredValue() override;

    IBlockObject *GetParent() const override { return m_parent; }
    bool SetParent(IBlockObject *parent) override;
    // Which of its parent's values of this registry it is, in address order; -1 when unregistered.
    int GetIndex() const override;
    void Register() override;
    void Unregister() override;
    TRegisteredValues *GetRegistry() const override { return m_registry; }

private:
    friend class TRegisteredValues;

    IBlockObject *m_parent;
    // Owned by the creator and outliving every value in it.
    TRegisteredValues *m_registry;
    // Where the registry keeps this value; the registry's to set.
    std::size_t m_slot = std::size_t(-1);
};

template <typename T>
class THexNumRegistered : public TRegisteredValue, public THexNum<T>
{
public:
    THexNumRegistered(T value, IBlockObject *parent, TRegisteredValues *registry)
        : TRegisteredValue(parent, registry), THexNum<T>(value)
    {
    }
    THexNumRegistered(IBlockObject *parent, TRegisteredValues *registry)
        : TRegisteredValue(parent, registry), THexNum<T>(T(0))
    {
    }
    THexNumRegistered(const THexNumRegistered &other) : TRegisteredValue(other), THexNum<T>(other) {}
    THexNumRegistered &operator=(const THexNumRegistered &other)
    {
        THexNum<T>::operator=(other);
        return *this;
    }
};

} // namespace Bo_ns
