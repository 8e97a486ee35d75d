#pragma once
// Stand-in for the rest of the controls and dialogs (subsystem 19) until they are built: the
// control types' registration. Main thread only.

// The control library's classes with the class registry: of the stand-in's, only the list-entry
// object of the controllers; nothing without a registry.
void RegisterControlTypes();
void UnregisterControlTypes();
