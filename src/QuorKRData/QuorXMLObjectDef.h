#pragma once
// Type definition of a property whose value is an XML-defined object: the
// value class and the XML class name that gives the object its properties.
#include "BaseQuorDataTypeDef.h"

#include <QString>

namespace Krd_ns {

class TQuorXMLObjectDef : public Bo_ns::TBaseQuorDataTypeDef
{
public:
    TQuorXMLObjectDef(const QString& xmlClassName, const Bo_ns::TQuorClassID* classID)
        : TBaseQuorDataTypeDef(classID, 29), m_xmlClassName(xmlClassName)
    {
    }
    // The definition's name is its XML class name.
    const QString& GetName() const { return m_xmlClassName; }

private:
    QString m_xmlClassName;
};

} // namespace Krd_ns
