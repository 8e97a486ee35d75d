#pragma once
// Enables or disables a control and, recursively, all its child controls; a control whose state
// an action keeps (a tool button with its default action, or a control the action binder marked)
// is left to that action.
//
// Threads: main thread only.
class QObject;

namespace Quor_ctrls {

// The dynamic property by which the action binder marks a control whose action updates it.
inline constexpr char kActionManagedProperty[] = "QuorActionManaged";

void UpdateControlTree(QObject* control, bool enable);

} // namespace Quor_ctrls
