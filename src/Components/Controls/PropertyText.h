#pragma once
// The text of a named property, as the editors read their text options.
#include <QString>

namespace Bo_ns {
class IQuorPropertyManager;
}

// The text of the property `name` (typed sets the value's typed flag before the read): object
// values give their text, wide-string values the string, everything else and a missing property
// an empty text.
QString GetPropertyText(Bo_ns::IQuorPropertyManager *manager, const QString &name, bool typed);
