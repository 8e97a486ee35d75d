#pragma once
// The upgrade record handed to every property when old data are upgraded.
#include "IDataUpgradeInfo.h"

namespace Bo_ns {

class TDataUpgradeInfo : public IDataUpgradeInfo
{
public:
    TDataUpgradeInfo(quint32 kind, quint32 version1, quint32 version2)
        : m_kind(kind), m_version1(version1), m_version2(version2)
    {
    }
    quint32 GetKind() const override { return m_kind; }
    quint32 GetVersion1() const override { return m_version1; }
    quint32 GetVersion2() const override { return m_version2; }

private:
    quint32 m_kind;
    quint32 m_version1;
    quint32 m_version2;
};

} // namespace Bo_ns
