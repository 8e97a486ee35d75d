#include "TQuorKR5_ECC_EOOwned.h"

#include "QuorEditObject.h"
#include "WideFormat.h"

QString TQuorKR5_ECC_EOOwned::GetName()
{
    if (!m_owner)
        return QStringLiteral("NO EO-OWNER ECC");
    return platform::WideFormat::sprintf(u"%s(0x%08x)", m_owner->GetName(), quintptr(this));
}
