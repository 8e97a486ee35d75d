/*
 * Asks the redirector for its source on each call, so the name follows a changed source.
 */
#include "QuorEditObjectIKRRD.h"

#include "KRRedirector.h"

namespace Krd_ns {

QString TQuorEditObjectIKRRD::GetName() const
{
    // A null redirector gives the same fallback as a missing source.
    Bo_ns::IBlockObject* source = m_redirector ? m_redirector->GetSource() : nullptr;
    const QString mapped = source ? source->GetClassName() : QStringLiteral("NO Mapped BO");
    return QStringLiteral("const TQuorEditObjectIKRRD * - \"%1\"").arg(mapped);
}

} // namespace Krd_ns
