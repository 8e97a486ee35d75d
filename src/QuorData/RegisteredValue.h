#pragma once
// Values that register themselves, for as long as they live, in a registry of
// their kind handed to them by their creator, and know the object they belong to.
#include "BlockObjectChild.h"
#include "HexNum.h"

#include <set>

namespace Bo_ns {

class IRegisteredValue;
// Ordered by address; owned by its creator and outliving every value in it.
using TRegisteredValues = std::set<IRegisteredValue *>;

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
    IBlockObject *m_parent;
    TRegisteredValues *m_registry;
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
