#pragma once

// Ends the questions a program shows while it is asked to end (a signal, the end of the session):
// each modal dialog shown now is cancelled as its Cancel button would, so the code that asked goes
// on with the cancel answer instead of holding the program. Main thread only.
namespace Quorinfo_ns {

// Answers how many dialogs were cancelled.
int EndModalDialogs();

} // namespace Quorinfo_ns
