#pragma once
// One edit of an undo manager for a scope: opened when there is a manager, and closed with its
// caption on every path out, so that a user action of several changes is one undo step.
#include "IUndoManager.h"

#include <QString>

#include <utility>

class TUndoEditScope
{
public:
    TUndoEditScope(Bo_ns::IUndoManager* manager, QString caption) : m_manager(manager), m_caption(std::move(caption))
    {
        if (m_manager)
            m_manager->BeginEditOperation();
    }
    ~TUndoEditScope()
    {
        if (m_manager)
            m_manager->EndEditOperation(m_caption);
    }
    TUndoEditScope(const TUndoEditScope&) = delete;
    TUndoEditScope& operator=(const TUndoEditScope&) = delete;

private:
    Bo_ns::IUndoManager* m_manager;
    QString m_caption;
};
