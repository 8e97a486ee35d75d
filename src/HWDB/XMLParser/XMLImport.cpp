#include "XMLImport.h"

#include "HWInfoDefs.h"
#include "StringParser.h"

#include <QDomNamedNodeMap>

namespace Hwinfo_ns {

namespace {

QDomAttr findAttribute(const QDomElement& element, const QString& name)
{
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        if (attribute.name().compare(name, Qt::CaseInsensitive) == 0)
            return attribute;
    }
    return QDomAttr();
}

} // namespace

QString TXMLImport::GetAttrString(const QDomElement& element, const QString& name, const QString& fallback)
{
    const QDomAttr attribute = findAttribute(element, name);
    return attribute.isNull() ? fallback : attribute.value();
}

qint32 TXMLImport::GetAttrInt(const QDomElement& element, const QString& name, qint32 fallback,
                              Bo_ns::IQuorClass* object)
{
    const QDomAttr attribute = findAttribute(element, name);
    if (attribute.isNull())
        return fallback;
    const QString text = attribute.value().trimmed();
    if (text == QLatin1String("/"))
        return HWNotSet;
    if (text == QLatin1String("*"))
        return HWWildcard;
    return TStringParser::Evaluate(object, text, QString(), 0);
}

} // namespace Hwinfo_ns
