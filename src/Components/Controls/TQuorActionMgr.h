#pragma once
// The areas are written by the thread that draws (a render thread) and read by the main thread
// for clicks and cursors; the lock makes each operation whole against the others.
#include "IQuorActionMgr.h"

#include "TQuorSyncObject.h"

#include <vector>

class TQuorActionMgr final : public IQuorActionMgr
{
public:
    void Clear() override;
    void AddAction(uint32_t id, uint32_t parameter, const QRect& area, TQuorActionDef::THandler handler,
                   uint32_t kind, int16_t cursor) override;
    bool HandleClick(int x, int y, uint32_t kind) override;
    int16_t GetCursor(int x, int y) override;
    bool FindAction(int x, int y, uint32_t kind, TQuorActionDef& record) override;

    size_t Count() const;
    // A copy of the areas, in insertion order.
    std::vector<TQuorActionDef> Actions() const;

private:
    Quorutil_ns::TQuorSyncObject m_lock;
    std::vector<TQuorActionDef> m_actions;
};
