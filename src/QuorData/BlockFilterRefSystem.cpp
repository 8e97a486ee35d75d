/*
 * Walks a block tree in write mode without writing anything, to bring its references to life.
 * Write starts at the root, and DoIONamedBO takes each child block, enables it and then descends
 * into it. Sub-blocks open no new filter: the walk hands this same one down, so the mode and IO
 * state are shared by the whole pass.
 */
#include "BlockFilterRefSystem.h"
#include "CachedCast.h"

#include "IBlockObject.h"
#include "IItemIDProvider.h"
#include "IItemIDProviding.h"
#include "IQuorPropertyManager.h"
#include "IUIDAuto.h"

namespace Bo_ns {

TBlockFilterRefSystem::TBlockFilterRefSystem(quint32 flags, quint8 enable)
    : TBlockFilterBase(static_cast<QIODevice*>(nullptr), flags, nullptr), m_enable(enable)
{
    m_mode = bfmWrite;
    m_filterKind = bfkRefSystem;
}

qint16 TBlockFilterRefSystem::Write(TBFName, IBlockObject* object)
{
    WalkLockedTree(object, "QuorData/BlockFilterRefSystem", "TBlockFilterRefSystem::Write", __LINE__);
    return m_ioState;
}

void TBlockFilterRefSystem::EnableRefs(IBlockObject* object)
{
    if (!m_enable || !object)
        return;
    if (auto* providing = CachedCast<IItemIDProviding>(object)) {
        if (IItemIDProvider* provider = providing->GetItemIDProvider())
            provider->Activate();
    }
    if (auto* reference = CachedCast<IUIDAuto>(object))
        reference->Update();
}

qint16 TBlockFilterRefSystem::DoIOProperties(IQuorPropertyManager* owner)
{
    // A null owner or an empty property set gives 0, as a loop without a single turn would.
    return owner && owner->GetPropertyCount() > 0 ? m_ioState : qint16(0);
}

qint16 TBlockFilterRefSystem::DoIONamedBO(TBFName, IBlockObject*& object, quint32)
{
    if (object) {
        IBlockObject* child = object;
        // Must come before the walk: the other way round, children would resolve their references
        // before their parents are enabled.
        EnableRefs(child);
        GuardedWalk(child, "QuorData/BlockFilterRefSystem", "TBlockFilterRefSystem::DoIONamedBO", __LINE__);
    }
    return m_ioState;
}

void TBlockFilterRefSystem::BeginSubBlock(TBlockFilter*& sub, TBFName, quint32&, quint32&, bool, qint32, bool)
{
    sub = this;
}

qint32 TBlockFilterRefSystem::EndSubBlock(TBlockFilter*& sub, quint32)
{
    return EndPassSubBlock(sub);
}

} // namespace Bo_ns
