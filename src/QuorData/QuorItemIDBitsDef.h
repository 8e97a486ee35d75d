#pragma once
// Registered definition of a bit set of item-ID providers: schema, filter and
// the ID that bit 0 names.
#include "BaseQuorDataTypeDef.h"
#include "IQuorItemIDDef.h"

namespace Bo_ns {

class TQuorItemIDBitsDef : public TBaseQuorDataTypeDef, public IQuorItemIDDef
{
public:
    // {F4A6E3FD-2444-469A-A6DB-F2BD3D13ECA3}
    static const TQuorClassID* ClassID();

    TQuorItemIDBitsDef(const TObjectIDSchema* schema, TObjectIDFilter* filter, quint32 bitBase,
                       qint32 flags);

    const TObjectIDSchema* GetSchema() const override { return m_schema; }
    TObjectIDFilter* GetFilter() const override { return m_filter; }
    qint32 GetFlags() const override { return m_flags; }
    TBaseQuorDataTypeDef* AsTypeDef() override { return this; }
    quint32 GetBitBase() const { return m_bitBase; }

private:
    const TObjectIDSchema* m_schema;
    TObjectIDFilter* m_filter;
    quint32 m_bitBase;
    qint32 m_flags;
};

} // namespace Bo_ns
