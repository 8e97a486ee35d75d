#pragma once
// The attribute readers every element reader of the database's XML import
// uses. Attribute names match without regard to case.
#include <QDomElement>
#include <QString>

namespace Bo_ns {
class IQuorClass;
}

namespace Hwinfo_ns {

class TXMLImport
{
public:
    // The attribute's text, or the default when the element has no such attribute.
    static QString GetAttrString(const QDomElement& element, const QString& name,
                                 const QString& fallback = QString());
    // The attribute evaluated as a condition of the database against the
    // object: the default when absent, 0x7FFFFFFA for "/", 0x7FFFFFFE for "*".
    static qint32 GetAttrInt(const QDomElement& element, const QString& name, qint32 fallback,
                             Bo_ns::IQuorClass* object = nullptr);
};

} // namespace Hwinfo_ns
