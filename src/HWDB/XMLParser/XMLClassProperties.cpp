/*
 * Supplies the helpers that the XML-class objects use for their stored values, their texts and
 * their import messages.
 */
#include "XMLClassProperties.h"

#include "HWInfoObject.h"
#include "IHWInfoDB.h"

#include "BlockFilter.h"
#include "CharFilter.h"
#include "QuorDataTrace.h"

namespace Hwinfo_ns::xmlclass {

using namespace Bo_ns;

qint16 DoIOValues(THWInfo* object, TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = object->BeginIOBlock(values, object->GetValuesName(), 1, 0, 0, false);
    values->DoIOProperties(object);
    object->EndIOBlock(values);
    return state;
}

bool ValuesOnly(TBlockFilter* filter)
{
    return (filter->GetFlags() & bffValuesOnly) != 0;
}

// A null manager gives an empty text, so callers can pass the result of a lookup unchecked.
QString Text(IQuorPropertyManager* manager, const QString& name)
{
    return manager ? manager->GetPropertyText(name, nullptr, QString()) : QString();
}

void ReportImport(THWInfo* object, const QString& text, const QDomNode& element)
{
    // The trace comes first and does not depend on a database; without one it is the only record
    // of the fault.
    internal::Trace(0x2003, text);
    if (IHWInfoDB* db = object ? object->GetDB() : nullptr)
        db->AddImportMessage(text, element);
}

const TCharFilter& CharFilterXMLPropertyName()
{
    // Built on the first call and shared afterwards; the language makes this initialisation happen
    // once even with several threads.
    static const TCharFilter filter(u"CharFilterXMLPropertyName",
                                    u"$_0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 3);
    return filter;
}

} // namespace Hwinfo_ns::xmlclass
