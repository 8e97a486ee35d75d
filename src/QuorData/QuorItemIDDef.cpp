/*
 * Supplies the base definition with its class ID and the user-defined value type, and keeps the
 * schema and filter as plain pointers without owning them.
 */
#include "QuorItemIDDef.h"

#include "QuorPropertyData.h"

namespace Bo_ns {

const TQuorClassID* TQuorItemIDDef::ClassID()
{
    static const TQuorClassID id(QStringLiteral("{FEA1D340-09B7-44AC-9E39-FCA28534AE28}"));
    return &id;
}

TQuorItemIDDef::TQuorItemIDDef(const TObjectIDSchema* schema, TObjectIDFilter* filter, qint32 flags)
    : TBaseQuorDataTypeDef(ClassID(), TQuorPropertyData::VT_USERDEFINED), m_schema(schema),
      m_filter(filter), m_flags(flags)
{
}

} // namespace Bo_ns
