#pragma once
// The property-cache face of a value object: it keeps the property attached to it
// (null detaches) and hands its change notices to that property. A copy starts
// detached: the property presents the original, not the copy.
#include "IQuorProperty.h"
#include "IQuorPropertyCache.h"

namespace Bo_ns {

class TQuorPropertyCacheLink : public IQuorPropertyCache
{
public:
    void AttachProperty(IQuorProperty* property) override { m_property = property; }
    void PropertyChanging(TQuorPropertyData& value) override
    {
        if (m_property)
            m_property->OnValueChanging(nullptr, value);
    }
    void PropertyChanged(const TQuorPropertyData&) override
    {
        if (m_property)
            m_property->OnValueChanged(0);
    }
    IQuorProperty* GetAttachedProperty() const { return m_property; }

protected:
    TQuorPropertyCacheLink() = default;
    TQuorPropertyCacheLink(const TQuorPropertyCacheLink&) : IQuorPropertyCache() {}
    TQuorPropertyCacheLink& operator=(const TQuorPropertyCacheLink&) { return *this; }
    ~TQuorPropertyCacheLink() override = default;

    IQuorProperty* m_property = nullptr;
};

} // namespace Bo_ns
