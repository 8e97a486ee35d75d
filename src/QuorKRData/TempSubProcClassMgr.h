#pragma once
// Keeps a process block's sub-process classes across a trial insertion: the
// copy taken at construction is given back by Restore.
#include "DSPProcessBlock.h"

namespace Krd_ns {

class TTempSubProcClassMgr
{
public:
    explicit TTempSubProcClassMgr(TDSPProcessBlock* block);
    void Restore();

private:
    TDSPProcessBlock* m_block;
    TDSPProcessBlock::TClassMap m_saved;
};

} // namespace Krd_ns
