#pragma once
// The vector of registered identifier values (audio, logic and pot
// references): every element it builds is bound to this vector as its owner
// and to the registry of its element kind.

#include "BVBaseVector.h"
#include "RegisteredValue.h"

#include <type_traits>

namespace Bo_ns {

// The registry an element kind registers in; element types may name another.
template <class T> struct TBVIRegistryOf
{
    using type = TRegisteredValues;
};

template <class T> class TBVIVector : public TBVBaseVector<T>
{
    using Base = TBVBaseVector<T>;

public:
    using TRegistry = typename TBVIRegistryOf<T>::type;

    TBVIVector(IBlockObject* parent, TRegistry* registry, quint32 id, const char16_t* elemName,
               quint32 options)
        : Base(parent, id, elemName, options), m_registry(registry)
    {
    }

    qint16 DoIOObject(TBlockFilter* filter) override
    {
        T temporary = NewValue();
        const qint16 status = this->StreamElements(filter, [&]() -> T& { return temporary; });
        if constexpr (requires { temporary.Reset(); })
            temporary.Reset();
        return status;
    }

    // An element bound to this vector and its registry; a reference class whose constructor also
    // takes a label gets an empty one.
    T NewValue() override
    {
        if constexpr (std::is_constructible_v<T, IBlockObject*, TRegistry*>)
            return T(static_cast<IBlockObject*>(this), m_registry);
        else
            return T(static_cast<IBlockObject*>(this), m_registry, QString());
    }

    using Base::Resize;
    void Resize(quint32 count)
    {
        Quorutil_ns::TBAutoLock guard(this, true, "TBVIVector<T>::Resize");
        Base::Resize(count, NewValue());
    }

    TRegistry* GetRegistry() const { return m_registry; }

private:
    TRegistry* m_registry;
};

} // namespace Bo_ns
