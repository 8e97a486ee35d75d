/*
 * Gives the base definition a fixed class ID, built on the first call of ClassID, and the
 * user-defined value type; schema and filter are only pointed to and not freed here.
 */
#include "QuorItemIDBitsDef.h"

#include "QuorPropertyData.h"

namespace Bo_ns {

const TQuorClassID* TQuorItemIDBitsDef::ClassID()
{
    static const TQuorClassID id(QStringLiteral("{F4A6E3FD-2444-469A-A6DB-F2BD3D13ECA3}"));
    return &id;
}

TQuorItemIDBitsDef::TQuorItemIDBitsDef(const TObjectIDSchema* schema, TObjectIDFilter* filter,
                                       quint32 bitBase, qint32 flags)
    : TBaseQuorDataTypeDef(ClassID(), TQuorPropertyData::VT_USERDEFINED), m_schema(schema),
      m_filter(filter), m_bitBase(bitBase), m_flags(flags)
{
}

} // namespace Bo_ns
