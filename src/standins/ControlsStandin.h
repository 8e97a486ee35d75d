#pragma once
// Stand-in for the rest of the controls and dialogs (subsystem 19) until they are built: the
// control types' registration and the graphical editors' cursors. Main thread only.
class QCursor;

// The control library's classes with the class registry: of the stand-in's, only the list-entry
// object of the controllers; nothing without a registry.
void RegisterControlTypes();
void UnregisterControlTypes();

// Numbers of the graphical editors' cursors in the cursor table.
inline constexpr int kCursorPanOpenHand = 10;
inline constexpr int kCursorPanClosedHand = 11;
inline constexpr int kCursorBuildAccepted = 12;
inline constexpr int kCursorBuildRejected = 13;
// Installs the four cursors of the graphical editors under their numbers; true when all four
// are there. Until the program carries its own cursor images, the platform's shapes stand in.
bool QuorResourceLoad();
// The cursor installed under the number; the arrow when none is.
QCursor QuorScreenCursor(int number);
