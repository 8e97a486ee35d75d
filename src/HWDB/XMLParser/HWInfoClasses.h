#pragma once
// Makes the classes of the hardware database known to the class registry, so
// that containers and block filters can create them by class ID.
namespace Hwinfo_ns {

// Registers every class of the database once per process (a later call does
// nothing until UnregisterHWInfoClasses), and the item-ID type "HWI_HWFITTER".
void RegisterHWInfoClasses();
// Removes the classes again when they are registered.
void UnregisterHWInfoClasses();
bool AreHWInfoClassesRegistered();

} // namespace Hwinfo_ns
