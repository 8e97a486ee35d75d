#pragma once
// The project's item register in bulk update for the steps of one operation:
// switched on when made, off when it goes (also when an exception passes).
#include "IKRProject.h"

#include "IItemRegister.h"

namespace Krd_ns {

class TBulkUpdate
{
public:
    explicit TBulkUpdate(IKRProject* project) : m_register(project ? project->AsIR() : nullptr)
    {
        if (m_register)
            m_register->SetNoIDCheck(true);
    }
    ~TBulkUpdate()
    {
        if (m_register)
            m_register->SetNoIDCheck(false);
    }
    TBulkUpdate(const TBulkUpdate&) = delete;
    TBulkUpdate& operator=(const TBulkUpdate&) = delete;

private:
    Bo_ns::IItemRegister* m_register;
};

} // namespace Krd_ns
