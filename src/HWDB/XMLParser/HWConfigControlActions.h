#pragma once
// The configuration-control actions of a data set, found by link name.
#include "HWDBObjectVector.h"

namespace Hwinfo_ns {

class THWConfigControlAction;

class THWConfigControlActions : public THWDBObjectVector
{
public:
    THWConfigControlActions(Bo_ns::IBlockObject* parent, quint32 id, const char16_t* elemName);
    ~THWConfigControlActions() override;

    // Appends a behaviour to the link name's action, making the action when
    // there is none; the event name is resolved in the namespace
    // "ConfigActionEvent" of the data set (0 when it is not defined).
    // Condition, statement and data source are stored upper-cased.
    THWConfigControlAction* AddAction(const QString& linkName, const QString& eventName,
                                      const QString& condition, const QString& statement,
                                      const QString& dataSource);
    THWConfigControlAction* GetAction(const QString& linkName);
    bool HasAction(const QString& linkName) { return GetAction(linkName) != nullptr; }
};

} // namespace Hwinfo_ns
