/*
 * Records each requested item and then turns it down, with a trace line and false or, when a
 * failure text is set, with an exception.
 */
#include "InstallerStandin.h"

#include "QuorAppTrace.h"

namespace Inst_ns {

bool TQuorInstaller::Init(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID& componentID)
{
    AddInterfaceID(componentID);
    return true;
}

bool TQuorInstaller::Exit(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID&)
{
    return true;
}

bool TQuorInstaller::Install(uint32_t itemID)
{
    // Stored before the possible throw, so Requests also shows the items that failed.
    m_requests.push_back(itemID);
    if (!m_failure.isEmpty())
        throw std::runtime_error(m_failure.toStdString());
    Quorapp::internal::Trace(kTraceWarning, u"TQuorInstaller::Install - FileType(%s/%i) NOT supported!",
                             QString::number(itemID), 0);
    return false;
}

} // namespace Inst_ns
