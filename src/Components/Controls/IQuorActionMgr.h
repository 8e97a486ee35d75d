#pragma once
#include "TQuorActionDef.h"

// Maps the areas a control drew to their handlers and cursors.
class IQuorActionMgr
{
public:
    virtual void Clear() = 0;
    virtual void AddAction(uint32_t id, uint32_t parameter, const QRect& area,
                           TQuorActionDef::THandler handler, uint32_t kind, int16_t cursor) = 0;
    // Calls the handler of the first area of the kind at the point, outside the lock; true when
    // there was one.
    virtual bool HandleClick(int x, int y, uint32_t kind) = 0;
    // The cursor of the first area at the point, whatever its kind; 0 outside every area.
    virtual int16_t GetCursor(int x, int y) = 0;
    virtual bool FindAction(int x, int y, uint32_t kind, TQuorActionDef& record) = 0;

protected:
    ~IQuorActionMgr() = default;
};
