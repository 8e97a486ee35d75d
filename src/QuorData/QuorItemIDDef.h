#pragma once
// Registered definition that ties a family of item-ID references to a schema
// and a filter.
#include "BaseQuorDataTypeDef.h"
#include "IQuorItemIDDef.h"

namespace Bo_ns {

class TQuorItemIDDef : public TBaseQuorDataTypeDef, public IQuorItemIDDef
{
public:
    // {FEA1D340-09B7-44AC-9E39-FCA28534AE28}, also the class ID of TItemID.
    static const TQuorClassID* ClassID();

    TQuorItemIDDef(const TObjectIDSchema* schema, TObjectIDFilter* filter, qint32 flags);

    const TObjectIDSchema* GetSchema() const override { return m_schema; }
    TObjectIDFilter* GetFilter() const override { return m_filter; }
    qint32 GetFlags() const override { return m_flags; }
    TBaseQuorDataTypeDef* AsTypeDef() override { return this; }

private:
    const TObjectIDSchema* m_schema;
    TObjectIDFilter* m_filter;
    qint32 m_flags;
};

} // namespace Bo_ns
