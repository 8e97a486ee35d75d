#include "TCECFilterIntchgCons.h"

#include "ConsoleTypeFilters.h"
#include "IConsoleFilterOwner.h"

#include "EditControllerTrace.h"

namespace {
// The executor kind of the editors' filter runs.
constexpr int kFilterExecKind = 1;
} // namespace

TCECFilterIntchgCons::TCECFilterIntchgCons(IConsoleFilterOwner* owner, const QByteArray& name)
    : TQuorAsyncTaskBase(kFilterExecKind, nullptr, name), m_owner(owner)
{
}

TCECFilterIntchgCons::~TCECFilterIntchgCons()
{
    // The worker reads the copies below: it must be done before they go.
    Detach();
}

void TCECFilterIntchgCons::Prepare()
{
    m_mountIFs.Clear();
    m_criteria.clear();
    m_groups.clear();
    m_currentName.clear();
    m_console = nullptr;
    if (!m_owner)
        return;
    m_owner->SetInterchangeFilterBusy(true);
    m_console = m_owner->GetConsoleUnit();
    m_itemStatusMask = m_owner->GetItemStatusFilter();
    for (const Bo_ns::TListObject& entry : m_owner->GetConsoleMountInterfaces())
        m_mountIFs.Add(entry);
    // The modules are read here, on the main thread: the worker must not read the console's
    // connections while an edit (a connect in the painter, an undo) changes them.
    if (m_console)
        BuildCriterionList(m_console, nullptr, m_criteria, m_mountIFs);
    // The owner and its listeners hold no groups while the filter runs.
    m_owner->UpdateAvailableConsolesEnd(QString(), m_groups);
}

void TCECFilterIntchgCons::Execute()
{
    if (IsCancelled())
        EditControllerTrace::Print(0x2005, u"TCECFilterIntchgCons::Loop canceled before start.");
    if (!m_console || IsCancelled())
        return;
    FilterConsoleGroups(m_console, m_criteria, m_itemStatusMask, [this] { return IsCancelled(); }, m_groups,
                        m_currentName);
}

bool TCECFilterIntchgCons::ProcessResult()
{
    if (m_owner) {
        m_owner->SetInterchangeFilterBusy(false);
        m_owner->UpdateAvailableConsolesEnd(m_currentName, m_groups);
    }
    return true;
}

void TCECFilterIntchgCons::OnCancel()
{
    if (m_owner)
        m_owner->SetInterchangeFilterBusy(false);
}
