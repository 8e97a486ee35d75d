/*
 * Saves a block's class map and writes it back only when Restore is called; a null block makes
 * both do nothing.
 */
#include "TempSubProcClassMgr.h"

namespace Krd_ns {

TTempSubProcClassMgr::TTempSubProcClassMgr(TDSPProcessBlock* block) : m_block(block)
{
    if (m_block)
        m_saved = m_block->GetClassMap();
}

void TTempSubProcClassMgr::Restore()
{
    if (m_block)
        m_block->SetClassMap(m_saved);
}

} // namespace Krd_ns
