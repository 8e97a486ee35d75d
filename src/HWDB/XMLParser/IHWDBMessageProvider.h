#pragma once
// Objects that hold change messages between database versions.
#include <QtGlobal>

namespace Bo_ns {
class TObjectsList;
}

namespace Hwinfo_ns {

class IHWDBMessageProvider
{
public:
    // Counts the messages whose version v has lower < v <= upper; with a list
    // appends {v, "Message"} for each. A data set ignores the third argument;
    // a function block counts only messages of that action.
    virtual int ListChangeMessages(quint32 upper, quint32 lower, quint32 unused,
                                   Bo_ns::TObjectsList* list) = 0;

protected:
    ~IHWDBMessageProvider() = default;
};

} // namespace Hwinfo_ns
