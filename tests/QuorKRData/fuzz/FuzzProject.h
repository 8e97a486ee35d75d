#pragma once
// The process set-up of the fuzz targets that make projects: the data core,
// the project classes, no message dialogs and a fixed project environment, so
// a run's behaviour never depends on a draw.
#include "KRClasses.h"
#include "KRProject.h"

#include "QuorData.h"
#include "TQuorInfoFormatter.h"

inline void InitFuzzProject()
{
    Bo_ns::InitQuorData();
    Krd_ns::RegisterKRClasses();
    Quorinfo_ns::QuorInfo().EnableMessageDialogs(false);
    Krd_ns::TKRProject::SetEnvironment(Krd_ns::TProjectEnvironment{
        [] { return time_t(1767323045); }, [] { return QStringLiteral("Fuzz"); }, [](quint32) { return 0u; }});
}
