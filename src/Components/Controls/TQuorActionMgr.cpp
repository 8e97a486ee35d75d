#include "TQuorActionMgr.h"

#include "QuorResourceLoad.h"

#include "TBAutoLock.h"

using Quorutil_ns::TBAutoLock;

void TQuorActionMgr::Clear()
{
    TBAutoLock guard(&m_lock, true, QUOR_LOCK_SITE("TQuorActionMgr::Clear"));
    m_actions.clear();
}

void TQuorActionMgr::AddAction(uint32_t id, uint32_t parameter, const QRect& area,
                               TQuorActionDef::THandler handler, uint32_t kind, int16_t cursor)
{
    TQuorActionDef d;
    d.Area = area;
    d.Handler = std::move(handler);
    d.Id = id;
    d.Parameter = parameter;
    d.Kind = kind;
    d.Cursor = cursor;
    TBAutoLock guard(&m_lock, true, QUOR_LOCK_SITE("TQuorActionMgr::AddAction"));
    m_actions.push_back(std::move(d));
}

bool TQuorActionMgr::HandleClick(int x, int y, uint32_t kind)
{
    TQuorActionDef found = TQuorActionDef::ForLookup();
    if (!FindAction(x, y, kind, found))
        return false;
    // Outside the lock: the handler may use the manager, and the next frame may refill it.
    if (found.Handler)
        found.Handler(found.Id, found.Parameter);
    return true;
}

int16_t TQuorActionMgr::GetCursor(int x, int y)
{
    TBAutoLock guard(&m_lock, false, QUOR_LOCK_SITE("TQuorActionMgr::GetCursor"));
    for (const TQuorActionDef& d : m_actions)
        if (d.Area.contains(x, y))
            return d.Cursor == -1 ? int16_t(QuorScreenCurrentCursor()) : d.Cursor;
    return 0;
}

bool TQuorActionMgr::FindAction(int x, int y, uint32_t kind, TQuorActionDef& record)
{
    TBAutoLock guard(&m_lock, false, QUOR_LOCK_SITE("TQuorActionMgr::FindAction"));
    for (const TQuorActionDef& d : m_actions) {
        if (d.Kind == kind && d.Area.contains(x, y)) {
            record = d;
            return true;
        }
    }
    return false;
}

size_t TQuorActionMgr::Count() const
{
    TBAutoLock guard(&m_lock, false);
    return m_actions.size();
}

std::vector<TQuorActionDef> TQuorActionMgr::Actions() const
{
    TBAutoLock guard(&m_lock, false);
    return m_actions;
}
