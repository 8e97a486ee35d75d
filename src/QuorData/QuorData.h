#pragma once
// Start and end of the data core: the class broker with the built-in classes and
// the set of live block objects.

namespace Bo_ns {

void InitQuorData();
// Reports every block object still alive, then ends the data core.
void DeinitQuorData();
bool IsQuorDataInitialised();

} // namespace Bo_ns
