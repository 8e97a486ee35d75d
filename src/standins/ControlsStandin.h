#pragma once
// Stand-in for the rest of the controls and dialogs (subsystem 19) until they are built: the
// control types' registration. Main thread only.

// The control library's classes with the class registry: the stand-in's controls have none of
// their own yet, so there is nothing to register or to free.
void RegisterControlTypes();
void UnregisterControlTypes();
