#pragma once
// Names for the controls of a frame that carry no text of their own (a check box beside a column
// header, a source field, a list), so that assistive tools, and the tests that drive the program
// from outside as a user does, can tell them apart. A control keeps a name it has; a field that a
// label names (its buddy) is named by that label already.
//
// Threads: main thread only.
class QWidget;

namespace Quor_ctrls {

// Gives every unnamed, text-less control under root its object name as accessible name.
void NameUnlabelledControls(QWidget* root);

} // namespace Quor_ctrls
