#pragma once
// The form's test of a part's interfaces, with the context it was made for
// (shown in the query's trace line only).
#include <QString>

namespace Hwinfo_ns {

class IHWInterfaceFilter
{
public:
    // Empty accepts the interface with the value.
    virtual QString GetFilterText(quint32 value) = 0;
    virtual quint32 GetContextType() = 0;
    virtual quint32 GetContextMode() = 0;

protected:
    ~IHWInterfaceFilter() = default;
};

} // namespace Hwinfo_ns
