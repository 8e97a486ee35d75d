#pragma once
// The native types that edit-controller actions carry as parameters, described for the
// action-parameter registry, and the list-entry class of the controllers with the class registry.
// The application registers them in its own initialisation, before any other type, and lets go of
// them at its exit. Main thread only.

void RegisterControlTypes();
// Frees the string value the object-pointer types store through, and takes back from the registries
// what RegisterControlTypes added to them.
void UnregisterControlTypes();
