#pragma once
// Registered definition of a plain numeric type: limits and the converter of
// its stored width. Its type code is the automation code of the value.
#include "BaseQuorDataTypeDef.h"

namespace Bo_ns {

class TItemIDConverter;

class TQuorNativeTypeDef : public TBaseQuorDataTypeDef
{
public:
    TQuorNativeTypeDef(qint32 typeCode, qint32 minimum, qint32 maximum, TItemIDConverter* converter)
        : TBaseQuorDataTypeDef(&EmptyClassID, typeCode), m_minimum(minimum), m_maximum(maximum),
          m_converter(converter)
    {
    }

    qint32 GetMinimum() const { return m_minimum; }
    qint32 GetMaximum() const { return m_maximum; }
    TItemIDConverter* GetConverter() const { return m_converter; }

private:
    qint32 m_minimum;
    qint32 m_maximum;
    TItemIDConverter* m_converter;
};

} // namespace Bo_ns
