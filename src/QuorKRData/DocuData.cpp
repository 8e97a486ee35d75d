/*
 * Owns the project's tag manager and stores it as a named block after its own values; a filter
 * that wants values only leaves the tags out, and the state returned is the values block's.
 */
#include "DocuData.h"

#include "BlockFilter.h"
#include "ObjectTagManager.h"

namespace Krd_ns {

using namespace Bo_ns;

TDocuData::TDocuData(IBlockObject* parent, IUndoManager* undo) : TKRObject(parent, BlockID, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    m_tags = std::make_unique<TObjectTagManager>(this, 3, undo);
}

TDocuData::~TDocuData()
{
    m_tags.reset();
}

qint16 TDocuData::DoIOObject(TBlockFilter* filter)
{
    const qint16 state = DoIOValuesBlock(filter, false);
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* tags = m_tags.get();
        filter->DoIONamedBO(u"TagManager", tags, 0);
    }
    return state;
}

IObjectTagManager* TDocuData::GetTagManager()
{
    return m_tags.get();
}

} // namespace Krd_ns
