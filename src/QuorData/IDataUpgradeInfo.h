#pragma once
// What a property learns when old data are upgraded.
#include <QtGlobal>

namespace Bo_ns {

class IDataUpgradeInfo
{
public:
    // 0 after reading a stream, 1 when called directly.
    virtual quint32 GetKind() const = 0;
    virtual quint32 GetVersion1() const = 0;
    virtual quint32 GetVersion2() const = 0;
    virtual ~IDataUpgradeInfo() = default;
};

} // namespace Bo_ns
