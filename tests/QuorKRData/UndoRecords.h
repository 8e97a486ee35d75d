#pragma once
// What one edit leaves in the project's undo history for an object.
#include "IUndoManager.h"

#include <functional>

namespace krtest {

// The object's records in the undo step of the edit; 0 when the edit left no step.
inline int SavedInEdit(Bo_ns::IUndoManager* undo, Bo_ns::IBlockObject* object, const std::function<void()>& edit)
{
    Bo_ns::IUndoStep* before = undo->GetLastStep();
    undo->BeginEditOperation();
    edit();
    undo->EndEditOperation(QStringLiteral("Edit"));
    Bo_ns::IUndoStep* step = undo->GetLastStep();
    return step && step != before ? step->CountSaved(object) : 0;
}

} // namespace krtest
