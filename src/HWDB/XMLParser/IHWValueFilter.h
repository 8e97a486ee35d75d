#pragma once
// A caller's test of list elements by their value: an empty text accepts the
// element, any other text rejects it (the view-port listing compares the text
// with the command's port type instead).
#include <QString>

namespace Hwinfo_ns {

class IHWValueFilter
{
public:
    virtual QString GetFilterText(quint32 value) = 0;

protected:
    ~IHWValueFilter() = default;
};

} // namespace Hwinfo_ns
