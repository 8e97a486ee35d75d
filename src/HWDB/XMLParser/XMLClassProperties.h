#pragma once
// What the five XML-class objects share: the stored "Values" block, reading
// and writing texts by name, and the character filter of property names.
#include <QDomNode>
#include <QString>

namespace Bo_ns {
class IQuorPropertyManager;
class TBlockFilter;
class TCharFilter;
} // namespace Bo_ns

namespace Hwinfo_ns {
class THWInfo;
}

namespace Hwinfo_ns::xmlclass {

// Opens the "Values" block (ID 1), writes or reads every property, closes it.
qint16 DoIOValues(THWInfo* object, Bo_ns::TBlockFilter* filter);
// Whether the filter asks for the "Values" blocks alone.
bool ValuesOnly(Bo_ns::TBlockFilter* filter);
QString Text(Bo_ns::IQuorPropertyManager* manager, const QString& name);

// A fault of the XML import: traced and added to the database's import messages, which name the
// file and the element.
void ReportImport(THWInfo* object, const QString& text, const QDomNode& element);

// Letters, digits, "_" and "$": the characters of a property name.
const Bo_ns::TCharFilter& CharFilterXMLPropertyName();

} // namespace Hwinfo_ns::xmlclass
