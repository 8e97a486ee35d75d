#include "PropertyText.h"

#include "IQuorPropertyManager.h"
#include "QuorPropertyData.h"

QString GetPropertyText(Bo_ns::IQuorPropertyManager *manager, const QString &name, bool typed)
{
    Bo_ns::TQuorPropertyData value;
    if (typed)
        value.SetFlag(Bo_ns::TQuorPropertyData::pdTyped, true);
    if (manager && manager->GetPropertyValue(name, value))
        return value.AsText();
    // A missing property reads as the "not set" number, whose text is empty.
    return Bo_ns::TQuorPropertyData(int(0x7FFFFFFF)).AsText();
}
