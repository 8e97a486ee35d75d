#pragma once
// A registered data type: its class ID and property type code (29 for objects).
#include "QuorClassID.h"

namespace Bo_ns {

class IBaseQuorDataTypeDef
{
public:
    virtual const TQuorClassID *GetClassID() const = 0;

protected:
    ~IBaseQuorDataTypeDef() = default;
};

class TBaseQuorDataTypeDef : public IBaseQuorDataTypeDef
{
public:
    TBaseQuorDataTypeDef(const TQuorClassID *classID, qint32 typeCode) : m_classID(classID), m_typeCode(typeCode) {}
    const TQuorClassID *GetClassID() const override { return m_classID; }
    virtual ~TBaseQuorDataTypeDef() = default;

    qint32 GetTypeCode() const { return m_typeCode; }

private:
    const TQuorClassID *m_classID;
    qint32 m_typeCode;
};

} // namespace Bo_ns
