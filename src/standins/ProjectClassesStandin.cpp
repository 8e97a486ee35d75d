/*
 * Builds plain project objects that remember which class they stand for.
 */
#include "ProjectClassesStandin.h"

namespace Krd_ns {

TKRClassStandin::TKRClassStandin(Bo_ns::IBlockObject* parent, EKRStandinClass standsFor)
    : TKRObject(parent, 0, false, 0), m_standsFor(standsFor)
{
}

TKRClassStandin::TKRClassStandin(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info,
                                 EKRStandinClass standsFor)
    : TKRObject(parent, info), m_standsFor(standsFor)
{
}

QString TKRClassStandin::GetQualifiedClassName() const
{
    // The enum value indexes the name table, so both must keep the same order.
    return QLatin1String(StandinClassName(m_standsFor));
}

} // namespace Krd_ns
